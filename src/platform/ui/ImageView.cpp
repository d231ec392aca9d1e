/*
 * Places and draws an image. contentRect works out the rectangle for a content mode. ImageView
 * draws its shown image into that rectangle: the highlighted image when highlighted and one is
 * set, the normal image otherwise. Template images are drawn tinted in the view's tint colour.
 * Each setter asks for a redraw only when the visible result can change.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/ClassRegistry.h"

#include <QPainter>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(ImageView);

QRectF contentRect(ContentMode mode, const QSizeF& content, const QRectF& bounds) {
    // Content with zero width or height fills the bounds, which also keeps sx and sy from dividing
    // by zero.
    if (content.isEmpty())
        return bounds;
    const qreal sx = bounds.width() / content.width();
    const qreal sy = bounds.height() / content.height();
    QSizeF size = content;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
        // Fit takes the smaller factor so that all the content shows. For 200x100 content in
        // 100x100 bounds, sx is 0.5 and sy is 1, so the content becomes 100x50, centred at y 25.
        // Fill takes the larger factor, keeps 200x100 and starts at x -50.
        size = content * std::min(sx, sy);
        break;
    case ContentMode::ScaleAspectFill:
        size = content * std::max(sx, sy);
        break;
    // Center and the edge and corner modes keep the content at its own size.
    default:
        break;
    }
    // Horizontal and vertical placement: 0 start, 0.5 centre, 1 end.
    struct Place {
        qreal x, y;
    };
    Place place{0.5, 0.5};
    switch (mode) {
    case ContentMode::Top:
        place = {0.5, 0};
        break;
    case ContentMode::Bottom:
        place = {0.5, 1};
        break;
    case ContentMode::Left:
        place = {0, 0.5};
        break;
    case ContentMode::Right:
        place = {1, 0.5};
        break;
    case ContentMode::TopLeft:
        place = {0, 0};
        break;
    case ContentMode::TopRight:
        place = {1, 0};
        break;
    case ContentMode::BottomLeft:
        place = {0, 1};
        break;
    case ContentMode::BottomRight:
        place = {1, 1};
        break;
    default:
        break;
    }
    // The place fractions share out the leftover space; when the content is larger, the leftover
    // is negative and the content overflows away from its anchored side.
    return {bounds.x() + (bounds.width() - size.width()) * place.x,
            bounds.y() + (bounds.height() - size.height()) * place.y, size.width(), size.height()};
}

ImageView::ImageView(const QRectF& frame)
    : View(frame) {
    // Image views do not take touches unless this is changed.
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image)
    : ImageView(QRectF(QPointF(0, 0), image.size())) {
    image_ = image;
}

ImageView::~ImageView() = default;

void ImageView::setImage(const Image& image) {
    // An identical image skips the redraw.
    if (image.isIdenticalTo(image_))
        return;
    image_ = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image) {
    highlightedImage_ = image;
    // Only a highlighted view shows this image, so a view that is not highlighted needs no redraw.
    if (highlighted_)
        setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    // Without a highlighted image, highlighting changes nothing on screen.
    if (!highlightedImage_.isNull())
        setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    setNeedsDisplay();
}

const Image& ImageView::shownImage() const {
    return highlighted_ && !highlightedImage_.isNull() ? highlightedImage_ : image_;
}

// The offered size is ignored; the answer is always the shown image's own size.
QSizeF ImageView::sizeThatFits(const QSizeF&) const {
    return shownImage().size();
}

void ImageView::draw(QPainter& painter, const QRectF&) {
    const Image& image = shownImage();
    if (image.isNull())
        return;
    const QRectF target = contentRect(mode_, image.size(), bounds());
    if (image.renderingMode() == ImageRenderingMode::AlwaysTemplate)
        image.tinted(tintColor()).draw(painter, target);
    else
        image.draw(painter, target);
}

} // namespace pellwick
