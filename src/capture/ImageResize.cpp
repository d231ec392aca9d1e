#include "capture/ImageResize.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pellwick {

namespace {

// The rotation step and then the mirror step that turn a drawing upright, in y-up coordinates.
QTransform orientationSteps(ImageOrientation orientation, qreal w, qreal h) {
    using O = ImageOrientation;
    QTransform t;
    switch (orientation) {
    case O::Down:
    case O::DownMirrored:
        t.translate(w, h);
        t.rotateRadians(std::numbers::pi);
        break;
    case O::Left:
    case O::LeftMirrored:
        t.translate(w, 0);
        t.rotateRadians(std::numbers::pi / 2);
        break;
    case O::Right:
    case O::RightMirrored:
        t.translate(0, h);
        t.rotateRadians(-std::numbers::pi / 2);
        break;
    default:
        break;
    }
    switch (orientation) {
    case O::UpMirrored:
    case O::DownMirrored:
        t.translate(w, 0);
        t.scale(-1, 1);
        break;
    case O::LeftMirrored:
    case O::RightMirrored:
        t.translate(h, 0);
        t.scale(-1, 1);
        break;
    default:
        break;
    }
    return t;
}

} // namespace

QRect pixelsCovering(const QRectF& rect, qreal scale) {
    // An edge within rounding noise of a pixel boundary stays on it, so a rectangle meant to be
    // whole does not gain a row.
    const auto snap = [](qreal v) {
        const qreal whole = std::round(v);
        return std::abs(v - whole) < 1e-6 ? whole : v;
    };
    const qreal left = std::floor(snap(rect.left() * scale));
    const qreal top = std::floor(snap(rect.top() * scale));
    const qreal right = std::ceil(snap(rect.right() * scale));
    const qreal bottom = std::ceil(snap(rect.bottom() * scale));
    // Pictures are far smaller than this; anything beyond it (or not a number) meets no pixel.
    constexpr qreal limit = 1 << 30;
    for (const qreal edge : {left, top, right, bottom})
        if (!(std::abs(edge) < limit))
            return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

namespace {

// The pixels of `rect` (inside the bitmap) without copying them: a photograph's cut is tens of
// megabytes, which take longer to copy than to encode. The part keeps the whole bitmap alive,
// and anything that would change it works on a copy of its own.
QImage sharedPart(const QImage& bitmap, const QRect& rect) {
    if (rect == bitmap.rect())
        return bitmap;
    // Lines of whole 32-bit pixels keep every line of the part aligned as Qt wants it.
    if (bitmap.depth() != 32)
        return bitmap.copy(rect);
    auto* whole = new QImage(bitmap);
    const uchar* first =
        whole->constBits() + qsizetype(rect.y()) * whole->bytesPerLine() + qsizetype(rect.x()) * 4;
    QImage part(
        first, rect.width(), rect.height(), whole->bytesPerLine(), whole->format(),
        [](void* kept) { delete static_cast<QImage*>(kept); }, whole);
    part.setColorSpace(whole->colorSpace());
    part.setDotsPerMeterX(whole->dotsPerMeterX());
    part.setDotsPerMeterY(whole->dotsPerMeterY());
    return part;
}

} // namespace

Image croppedImage(const Image& image, const QRectF& rect) {
    const qreal s = std::max<qreal>(image.scale(), 1);
    const QRect cut = pixelsCovering(rect, s).intersected(image.bitmap().rect());
    if (cut.isEmpty())
        return {};
    return Image(sharedPart(image.bitmap(), cut), image.scale(), ImageOrientation::Up);
}

Image croppedKeepingOrientation(const Image& image, const QRectF& rect) {
    if (image.isNull())
        return {};
    const qreal s = std::max<qreal>(image.scale(), 1);
    const QSize stored = image.bitmap().size();
    const QSize shown = isSideways(image.orientation()) ? stored.transposed() : stored;
    const QRect pixels = pixelsCovering(rect, s).intersected(QRect(QPoint(), shown));
    if (pixels.isEmpty())
        return {};
    // Quarter turns and mirrors map pixel edges onto pixel edges: the stored rectangle is exact.
    const QTransform toStored = Image::orientationTransform(image.orientation(), stored).inverted();
    const QRect cut = toStored.mapRect(QRectF(pixels)).toRect();
    return Image(sharedPart(image.bitmap(), cut), image.scale(), image.orientation());
}

Image croppedUpright(const Image& image, const QRectF& rect) {
    return fixOrientation(croppedKeepingOrientation(image, rect));
}

Image fixOrientation(const Image& image) {
    if (image.orientation() == ImageOrientation::Up)
        return image;
    // Whole quarter turns and mirrors map pixels onto pixels, so nothing is resampled and the
    // full resolution is kept.
    return Image(image.uprightBitmap(), image.scale(), ImageOrientation::Up);
}

QTransform transformForOrientation(const Image& image, const QSizeF& newSize) {
    return orientationSteps(image.orientation(), newSize.width(), newSize.height());
}

Image resizedImage(const Image& image, const QSizeF& newSize, InterpolationQuality quality) {
    return resizedImage(image, newSize, transformForOrientation(image, newSize),
                        isSideways(image.orientation()), quality);
}

Expected<Image> resizedImageWithContentMode(const Image& image, ContentMode mode,
                                            const QSizeF& bounds, InterpolationQuality quality) {
    const QSizeF size = image.size();
    const qreal h = bounds.width() / size.width();
    const qreal v = bounds.height() / size.height();
    qreal ratio = 0;
    switch (mode) {
    case ContentMode::ScaleAspectFit:
        ratio = std::min(h, v);
        break;
    case ContentMode::ScaleAspectFill:
        ratio = std::max(h, v);
        break;
    default:
        return Unexpected(Error{QStringLiteral("NSInvalidArgumentException"), 0,
                                QStringLiteral("Unsupported content mode: %1").arg(int(mode))});
    }
    return resizedImage(image, size * ratio, quality);
}

Image resizedImage(const Image& image, const QSizeF& newSize, const QTransform& transform,
                   bool drawTransposed, InterpolationQuality quality) {
    const qreal s = std::max<qreal>(image.scale(), 1);
    const QRect newRect = QRectF(0, 0, newSize.width() * s, newSize.height() * s).toAlignedRect();
    if (newRect.isEmpty() || image.isNull())
        return {};
    const QRectF target =
        drawTransposed ? QRectF(0, 0, newRect.height(), newRect.width()) : QRectF(newRect);
    QImage bitmap(newRect.size(), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          quality != InterpolationQuality::None &&
                              quality != InterpolationQuality::Low);
    // The drawing layer's y axis points up: flip the painter, apply the transform there, and
    // draw the bitmap with its first row at the top of the target, as that layer does.
    QTransform flip = QTransform::fromTranslate(0, newRect.height());
    flip.scale(1, -1);
    QTransform draw = QTransform::fromTranslate(target.x(), target.y() + target.height());
    draw.scale(1, -1);
    painter.setTransform(draw * transform * flip);
    painter.drawImage(QRectF(QPointF(0, 0), target.size()), image.bitmap());
    painter.end();
    return Image(std::move(bitmap), image.scale(), ImageOrientation::Up);
}

} // namespace pellwick
