#pragma once

#include <QImage>

namespace pellwick {

/// A blank image of `size` and `format` whose memory the system may hand out in large pages:
/// the 48 megabytes of a 12-megapixel photograph are then touched in a few dozen faults
/// instead of twelve thousand, which can cost more than decoding it. Its pixels are not
/// cleared. A null image when the memory cannot be had.
QImage largeImage(QSize size, QImage::Format format);

} // namespace pellwick
