#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTransform>

class QPainter;
class QRectF;

namespace pellwick {

/// How the stored pixels of an image are turned to be shown. The values are those that stored
/// data and callers use.
enum class ImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

/// Whether an image is drawn with its own colours or as a stencil in the tint colour.
enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

/// True for left, right and their mirrored forms, whose displayed width is the stored height.
bool isSideways(ImageOrientation orientation);

/// An immutable picture: a bitmap of stored pixels, a scale (pixels per point) and the
/// orientation in which the bitmap is shown. Copies are cheap (the bitmap is shared).
class Image {
public:
    Image() = default;
    explicit Image(QImage bitmap, qreal scale = 1.0,
                   ImageOrientation orientation = ImageOrientation::Up);

    /// Reads a PNG, JPEG or any format Qt reads. An "@2x" or "@3x" before the extension gives
    /// the scale; the file's own orientation tag becomes the orientation. A file that cannot be
    /// read gives a null image.
    static Image fromFile(const QString& path);
    /// Reads encoded image data (its orientation tag becomes the orientation).
    static Image fromData(const QByteArray& data, qreal scale = 1.0);

    bool isNull() const { return bitmap_.isNull(); }
    /// The stored pixels, not turned.
    const QImage& bitmap() const { return bitmap_; }
    qreal scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }
    ImageRenderingMode renderingMode() const { return renderingMode_; }
    Image withRenderingMode(ImageRenderingMode mode) const;

    /// The size in points as displayed: width and height are exchanged for sideways images.
    QSizeF size() const;
    /// The pixels as displayed, turned upright.
    QImage uprightBitmap() const;

    /// Maps stored pixel coordinates to displayed pixel coordinates (y down) for a bitmap of
    /// `storedSize` pixels.
    static QTransform orientationTransform(ImageOrientation orientation, QSize storedSize);

    /// Draws the image, turned as displayed, into `target` (in points of the painter).
    void draw(QPainter& painter, const QRectF& target) const;
    /// The image as a stencil filled with `color`, keeping only its alpha.
    Image tinted(const QColor& color) const;

    /// JPEG data of the displayed pixels; `quality` runs from 0 to 1.
    QByteArray jpegData(qreal quality) const;
    /// PNG data of the displayed pixels.
    QByteArray pngData() const;

    /// Two images are identical when they share the same bitmap and attributes.
    bool isIdenticalTo(const Image& other) const;

private:
    QImage bitmap_;
    qreal scale_ = 1.0;
    ImageOrientation orientation_ = ImageOrientation::Up;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
};

} // namespace pellwick
