/*
 * Builds a picture that is the same for the same seed, filling one RGB32 scanline at a time.
 */
#include "NoisyPhotograph.h"

#include <QRandomGenerator>

namespace pellwick::bench {

QImage noisyPhotograph(quint32 seed, QSize size) {
    QImage bitmap(size, QImage::Format_RGB32);
    QRandomGenerator noise(seed);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const int n = int(noise.bounded(24));
            // Each channel rises a step every 16, 12 or 20 pixels, and one noise value n shifts
            // all three: x=40, y=0, n=5 gives red 7.
            line[x] = qRgb((x / 16 + n) & 255, (y / 12 + n) & 255, ((x + y) / 20 + n) & 255);
        }
    }
    return bitmap;
}

} // namespace pellwick::bench
