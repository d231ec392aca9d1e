#pragma once

#include <QByteArray>

namespace pellwick::test {

/// `bytes` as a server sends them with a content coding, for the decoding tests.
QByteArray gzipped(const QByteArray& bytes);
/// A zlib stream ("deflate" as HTTP means it), or bare deflate data when `wrapped` is false.
QByteArray deflated(const QByteArray& bytes, bool wrapped = true);
QByteArray brotliCompressed(const QByteArray& bytes);

} // namespace pellwick::test
