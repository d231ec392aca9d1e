/*
 * Produces compressed bodies for the HTTP decoding tests. gzip, zlib-wrapped and raw deflate share
 * one zlib helper that picks the wrapper by window bits, and brotli uses the encoder's one-shot
 * call. Each returns an empty array when compression fails.
 */
#include "Compression.h"

#include <brotli/encode.h>
#include <zlib.h>

namespace pellwick::test {

namespace {

// Compresses in one deflate call into a buffer of deflateBound size, so Z_FINISH can end the
// stream in a single pass; any result other than Z_STREAM_END gives an empty array.
QByteArray zlibCompressed(const QByteArray& bytes, int windowBits) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // Measured after init, so the bound includes the header and trailer chosen by windowBits.
    QByteArray out(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

QByteArray gzipped(const QByteArray& bytes) {
    // Adding 16 to the window bits makes zlib write a gzip header and trailer.
    return zlibCompressed(bytes, 16 + MAX_WBITS);
}

QByteArray deflated(const QByteArray& bytes, bool wrapped) {
    // Negative window bits give raw deflate, without a zlib header or checksum.
    return zlibCompressed(bytes, wrapped ? MAX_WBITS : -MAX_WBITS);
}

QByteArray brotliCompressed(const QByteArray& bytes) {
    // An upper bound; the encoder overwrites size with the bytes actually written, which the
    // truncate below uses.
    size_t size = BrotliEncoderMaxCompressedSize(size_t(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               size_t(bytes.size()),
                               reinterpret_cast<const uint8_t*>(bytes.constData()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return {};
    out.truncate(qsizetype(size));
    return out;
}

} // namespace pellwick::test
