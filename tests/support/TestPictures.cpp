/*
 * Builds JPEG bytes for the image tests: jpegOf encodes an image at a given quality,
 * blackPhotograph encodes a black frame of a given size, and jpegClaiming patches a 64 by 48 JPEG
 * so its header claims a different size.
 */
#include "TestPictures.h"

#include <QBuffer>

namespace pellwick::test {

QByteArray jpegOf(const QImage& image, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return data;
}

QByteArray blackPhotograph(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return jpegOf(image, 50);
}

QByteArray jpegClaiming(QSize size) {
    QByteArray jpeg = jpegOf(QImage(64, 48, QImage::Format_RGB32));
    // The baseline frame header: marker, length, precision, then height and width.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    if (frame < 0)
        return {};
    // Each dimension is written as two big-endian bytes, so only its low 16 bits fit: a height of
    // 300 writes 01 and 2C.
    jpeg[frame + 5] = char(size.height() >> 8);
    jpeg[frame + 6] = char(size.height() & 0xff);
    jpeg[frame + 7] = char(size.width() >> 8);
    jpeg[frame + 8] = char(size.width() & 0xff);
    return jpeg;
}

} // namespace pellwick::test
