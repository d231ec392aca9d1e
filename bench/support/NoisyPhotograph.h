#pragma once

#include <QImage>

namespace pellwick::bench {

/// A picture of smooth shading with sensor noise drawn from `seed`, 4000 x 3000 unless asked
/// otherwise: it compresses and scales like a photograph, unlike a flat fill.
QImage noisyPhotograph(quint32 seed, QSize size = QSize(4000, 3000));

} // namespace pellwick::bench
