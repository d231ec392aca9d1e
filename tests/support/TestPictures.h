#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace pellwick::test {

/// `image` as JPEG data.
QByteArray jpegOf(const QImage& image, int quality = 90);

/// A colour JPEG of `size` pixels, all black: a photograph's size in a small file.
QByteArray blackPhotograph(QSize size);

/// A small JPEG whose frame header claims `size` pixels: a picture refused, or decoded, from its
/// header's word alone.
QByteArray jpegClaiming(QSize size);

} // namespace pellwick::test
