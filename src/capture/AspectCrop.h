#pragma once

#include "platform/ui/Image.h"

#include <QSizeF>

namespace pellwick {

/// The largest rectangle of `imageSize` with the aspect ratio of `target`, centred: a relatively
/// wider image loses equal strips left and right, a taller one top and bottom. Empty when either
/// size is empty.
QRectF aspectCropRect(const QSizeF& imageSize, const QSizeF& target);

/// `image` cut, centred, to the aspect ratio of `target` as it is displayed; null when nothing
/// is left. The cut keeps the orientation: turning it upright is left to the next cut, which
/// then turns only what it keeps.
Image croppedToAspect(const Image& image, const QSizeF& target);

} // namespace pellwick
