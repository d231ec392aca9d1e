/*
 * Holds a decoded bitmap as stored, together with its point scale, an orientation and a rendering
 * mode. The orientation is applied only when the image is drawn, encoded or asked for upright.
 * Loaders read the orientation from the file's metadata instead of rotating the pixels.
 * orientationTransform is the single mapping from stored pixels to upright ones, and draw,
 * uprightBitmap and size all depend on it. Tinting and changing the rendering mode return new
 * images.
 */
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pellwick {

namespace {

ImageOrientation orientationFromTransformation(QImageIOHandler::Transformations t) {
    // Switched on as an int because the type is a flag set. TransformationNone and any other
    // combination fall to Up.
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror:
        return ImageOrientation::UpMirrored;
    case QImageIOHandler::TransformationRotate180:
        return ImageOrientation::Down;
    case QImageIOHandler::TransformationFlip:
        return ImageOrientation::DownMirrored;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return ImageOrientation::LeftMirrored;
    case QImageIOHandler::TransformationRotate90:
        return ImageOrientation::Right;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return ImageOrientation::RightMirrored;
    case QImageIOHandler::TransformationRotate270:
        return ImageOrientation::Left;
    default:
        return ImageOrientation::Up;
    }
}

Image readImage(QImageReader& reader, qreal scale) {
    // Auto-transform is switched off so the pixels stay as stored and the orientation is kept
    // separately. The transformation is read before read().
    reader.setAutoTransform(false);
    const QImageIOHandler::Transformations transformation = reader.transformation();
    QImage bitmap = reader.read();
    // An unreadable file or stream gives a default Image.
    if (bitmap.isNull())
        return {};
    return Image(std::move(bitmap), scale, orientationFromTransformation(transformation));
}

QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A failed save gives an empty array rather than partial data.
    if (!image.save(&buffer, format, quality))
        return {};
    return data;
}

} // namespace

bool isSideways(ImageOrientation orientation) {
    switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        return true;
    default:
        return false;
    }
}

Image::Image(QImage bitmap, qreal scale, ImageOrientation orientation)
    : bitmap_(std::move(bitmap))
    , scale_(scale > 0 ? scale : 1.0)
    , orientation_(orientation) {}

Image Image::fromFile(const QString& path) {
    static const QRegularExpression scaleSuffix(QStringLiteral("@([1-9])x$"));
    const auto match = scaleSuffix.match(QFileInfo(path).completeBaseName());
    const qreal scale = match.hasMatch() ? match.captured(1).toInt() : 1;
    QImageReader reader(path);
    return readImage(reader, scale);
}

Image Image::fromData(const QByteArray& data, qreal scale) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readImage(reader, scale);
}

Image Image::withRenderingMode(ImageRenderingMode mode) const {
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
}

QSizeF Image::size() const {
    // A 200×100 bitmap at scale 2 is 100×50 points, and 50×100 when sideways.
    const QSizeF points = QSizeF(bitmap_.size()) / scale_;
    return isSideways(orientation_) ? points.transposed() : points;
}

QTransform Image::orientationTransform(ImageOrientation orientation, QSize storedSize) {
    const qreal w = storedSize.width();
    const qreal h = storedSize.height();
    // Each row: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
    switch (orientation) {
    case ImageOrientation::Up:
        return {};
    case ImageOrientation::Down:
        return QTransform(-1, 0, 0, -1, w, h);
    case ImageOrientation::Left: // shown turned a quarter anticlockwise
        // x' = y and y' = w − x: for a stored w×h bitmap, (0, 0) goes to (0, w) and (w, 0) to (0,
        // 0), filling an h×w box.
        return QTransform(0, -1, 1, 0, 0, w);
    case ImageOrientation::Right: // shown turned a quarter clockwise
        return QTransform(0, 1, -1, 0, h, 0);
    case ImageOrientation::UpMirrored:
        return QTransform(-1, 0, 0, 1, w, 0);
    case ImageOrientation::DownMirrored:
        return QTransform(1, 0, 0, -1, 0, h);
    case ImageOrientation::LeftMirrored: // transposed
        return QTransform(0, 1, 1, 0, 0, 0);
    case ImageOrientation::RightMirrored: // transposed across the other diagonal
        return QTransform(0, -1, -1, 0, h, w);
    }
    return {};
}

QImage Image::uprightBitmap() const {
    if (orientation_ == ImageOrientation::Up || bitmap_.isNull())
        return bitmap_;
    // Rotations and mirrors map pixels one to one, so fast sampling loses nothing.
    return bitmap_.transformed(orientationTransform(orientation_, bitmap_.size()),
                               Qt::FastTransformation);
}

void Image::draw(QPainter& painter, const QRectF& target) const {
    if (bitmap_.isNull() || target.isEmpty())
        return;
    const QSize stored = bitmap_.size();
    const QSizeF shown = isSideways(orientation_) ? QSizeF(stored).transposed() : QSizeF(stored);
    // The product applies the orientation first, then scales the upright size to the target, then
    // moves it to the target's corner. The result is combined with the painter's own transform.
    QTransform transform = orientationTransform(orientation_, stored);
    transform *=
        QTransform::fromScale(target.width() / shown.width(), target.height() / shown.height());
    transform *= QTransform::fromTranslate(target.x(), target.y());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(transform, true);
    painter.drawImage(QPointF(0, 0), bitmap_);
    painter.restore();
}

Image Image::tinted(const QColor& color) const {
    if (bitmap_.isNull())
        return *this;
    QImage stencil = bitmap_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&stencil);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the shape survives in the
    // single tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(stencil.rect(), color);
    painter.end();
    Image result(std::move(stencil), scale_, orientation_);
    // The tinted copy is marked AlwaysOriginal whatever the source's mode was.
    result.renderingMode_ = ImageRenderingMode::AlwaysOriginal;
    return result;
}

QByteArray Image::jpegData(qreal quality) const {
    // Quality 0..1 becomes 0..100: 0.85 gives 85, and values outside the range are clamped first.
    const int q = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    const QImage upright = uprightBitmap();
    if (!upright.hasAlphaChannel()) // photographs: no copy, which costs more than the encoding
        return encode(upright, "JPEG", q);
    // JPEG has no alpha: flatten onto white as a photograph would be.
    QImage flat(upright.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, upright);
    painter.end();
    return encode(flat, "JPEG", q);
}

QByteArray Image::pngData() const {
    // A quality of -1 leaves the writer's default.
    return encode(uprightBitmap(), "PNG", -1);
}

bool Image::isIdenticalTo(const Image& other) const {
    // cacheKey compares the bitmap's shared data, not its pixels, so two equal pictures loaded
    // separately do not count as identical.
    return bitmap_.cacheKey() == other.bitmap_.cacheKey() && scale_ == other.scale_ &&
           orientation_ == other.orientation_ && renderingMode_ == other.renderingMode_;
}

} // namespace pellwick
