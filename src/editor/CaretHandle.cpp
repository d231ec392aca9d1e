/*
 * Draws the caret's drag handle as a filled pentagon with its point at the top centre of its
 * bounds, rebuilt whenever layout runs, and turns finger drags into caret moves on the linked
 * label; the other touch phases are ignored.
 */
#include "editor/CaretHandle.h"

#include "editor/EditableMathLabel.h"

#include <QPainter>

namespace pellwick {

CaretHandle::CaretHandle(const QRectF& frame)
    : View(frame) {
    path_ = createHandlePath();
}

void CaretHandle::setColor(const QColor& color) {
    color_ = color;
    // Any alpha in the given colour is replaced.
    color_.setAlphaF(0.6f);
    setNeedsDisplay();
}

QPainterPath CaretHandle::createHandlePath() const {
    const double w = bounds().width(), h = bounds().height();
    QPainterPath path;
    path.moveTo(w / 2, 0);
    path.lineTo(w, h / 4);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.lineTo(0, h / 4);
    path.closeSubpath();
    return path;
}

bool CaretHandle::pointInside(const QPointF& point) const {
    const QRectF b = bounds();
    // Centred on the bounds whatever their size: a 15 by 20 handle takes touches from (-14.5, -12)
    // to (29.5, 32).
    const QRectF target((b.width() - 44) / 2, (b.height() - 44) / 2, 44, 44);
    return target.contains(point);
}

void CaretHandle::layoutSubviews() {
    View::layoutSubviews();
    path_ = createHandlePath();
    setNeedsDisplay();
}

void CaretHandle::draw(QPainter& painter, const QRectF&) {
    painter.fillPath(path_, color_);
}

void CaretHandle::touchesBegan(const TouchSet&, const TouchEvent&) {}
void CaretHandle::touchesEnded(const TouchSet&, const TouchEvent&) {}
void CaretHandle::touchesCancelled(const TouchSet&, const TouchEvent&) {}

void CaretHandle::touchesMoved(const TouchSet& touches, const TouchEvent&) {
    if (touches.empty() || !label_)
        return;
    // The point above the finger where the bar's top would be.
    QPointF point = touches.front()->locationIn(this);
    // Raises the point by the handle's own y offset within its superview.
    point.ry() -= frame().y();
    label_->moveCaretToPoint(convertPointTo(point, label_));
}

} // namespace pellwick
