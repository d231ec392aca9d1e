/*
 * A centred crop to an aspect ratio: the rectangle is computed first, then the image is cut to it
 * without changing its orientation.
 */
#include "capture/AspectCrop.h"

#include "capture/ImageResize.h"

namespace pellwick {

QRectF aspectCropRect(const QSizeF& imageSize, const QSizeF& target) {
    if (imageSize.isEmpty() || target.isEmpty())
        return {};
    const qreal w = imageSize.width();
    const qreal h = imageSize.height();
    // Example with a 1 x 1 target: 400 x 300 fails the test, so c = 300 and the rectangle is (50,
    // 0, 300, 300); 300 x 400 passes, giving (0, 50, 300, 300).
    if (h / target.height() >= w / target.width()) {
        const qreal c = w * target.height() / target.width();
        return {0, (h - c) / 2, w, c};
    }
    const qreal c = h * target.width() / target.height();
    return {(w - c) / 2, 0, c, h};
}

Image croppedToAspect(const Image& image, const QSizeF& target) {
    const QRectF rect = aspectCropRect(image.size(), target);
    if (rect.isEmpty())
        return {};
    return croppedKeepingOrientation(image, rect);
}

} // namespace pellwick
