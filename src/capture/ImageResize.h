#pragma once

#include "platform/Expected.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace pellwick {

/// How finely a resized picture is sampled; the values are those of the drawing layer.
enum class InterpolationQuality { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };

/// The whole pixels that `rect` (in points) reaches into at `scale`: its edges rounded outward,
/// which is what a cut takes. Empty for a rectangle beyond any picture's size.
QRect pixelsCovering(const QRectF& rect, qreal scale);

/// Cuts `rect` (in points, over the stored pixels as they are) out of `image`. The result
/// keeps the image's scale and is upright; a rectangle that does not meet the pixels gives a
/// null image. Turn a photograph upright first with `fixOrientation`. The cut shares the
/// image's pixels (of 32-bit formats) rather than copying them.
Image croppedImage(const Image& image, const QRectF& rect);

/// Cuts `rect` (in points, over the image as displayed) out of the stored pixels; the result
/// keeps the image's scale and orientation, so it shows that part of the picture. A rectangle
/// that does not meet the picture gives a null image. Shares the pixels as `croppedImage` does.
Image croppedKeepingOrientation(const Image& image, const QRectF& rect);

/// The same pixels as `croppedImage(fixOrientation(image), rect)`, turning only the part that is
/// kept: for a photograph, far cheaper than turning all of it.
Image croppedUpright(const Image& image, const QRectF& rect);

/// The image with its pixels turned and mirrored to run the way it is displayed, orientation
/// up and the same scale; an upright image is returned as it is.
Image fixOrientation(const Image& image);

/// The transform that turns a drawing of `newSize` points upright for the image's orientation,
/// in the drawing layer's coordinates (y grows upwards).
QTransform transformForOrientation(const Image& image, const QSizeF& newSize);

/// The image drawn upright into `newSize` points.
Image resizedImage(const Image& image, const QSizeF& newSize, InterpolationQuality quality);

/// The image scaled to fit (`ScaleAspectFit`) or to fill (`ScaleAspectFill`) `bounds`,
/// keeping its aspect ratio; any other mode is refused with "Unsupported content mode: N".
Expected<Image> resizedImageWithContentMode(const Image& image, ContentMode mode,
                                            const QSizeF& bounds, InterpolationQuality quality);

/// The image drawn under `transform` into a new bitmap of `newSize` points, into the transposed
/// rectangle when `drawTransposed`; the result keeps the scale and is upright.
Image resizedImage(const Image& image, const QSizeF& newSize, const QTransform& transform,
                   bool drawTransposed, InterpolationQuality quality);

} // namespace pellwick
