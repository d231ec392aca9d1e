#pragma once

#include <QImage>

namespace pellwick::bench {

/// A 4000 x 3000 picture of smooth shading with sensor noise drawn from `seed`: it compresses
/// and scales like a photograph, unlike a flat fill.
QImage noisyPhotograph(quint32 seed);

} // namespace pellwick::bench
