#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace pellwick {

// In a namespace of its own, so that the meta-object knows the mode names.
namespace contentModes {
Q_NAMESPACE

/// How content is placed in a view's bounds. The values are those interface files use.
enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};
Q_ENUM_NS(ContentMode)

} // namespace contentModes
using contentModes::ContentMode;

/// Where content of `content` size goes in `bounds` under `mode`.
QRectF contentRect(ContentMode mode, const QSizeF& content, const QRectF& bounds);

/// Shows an image placed by its content mode. A template image is drawn in the tint colour.
class ImageView : public View {
    Q_OBJECT
    Q_PROPERTY(pellwick::Image image READ image WRITE setImage)
    Q_PROPERTY(pellwick::Image highlightedImage READ highlightedImage WRITE setHighlightedImage)
    Q_PROPERTY(pellwick::ContentMode contentMode READ contentMode WRITE setContentMode)

public:
    explicit ImageView(const QRectF& frame = {});
    explicit ImageView(const Image& image);
    ~ImageView() override;

    const Image& image() const { return image_; }
    void setImage(const Image& image);
    const Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    /// The image's size in points.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    const Image& shownImage() const;

    Image image_;
    Image highlightedImage_;
    bool highlighted_ = false;
    ContentMode mode_ = ContentMode::ScaleToFill;
};

} // namespace pellwick
