/*
 * A canvas that keeps one finger's samples as the growing stroke current_, moves it into strokes_
 * when the finger lifts, and repaints everything through draw. The touch handlers follow only
 * trackedTouch_, so a second finger is ignored until the first ends or is cancelled. The delegate
 * may veto a stroke at its start and hears its begin, each move, its finish and its cancel.
 */
#include "platform/ui/DrawingView.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Touch.h"

#include <QPainterPath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(DrawingView);

namespace {

// A quadratic curve through the midpoints, with the touched points as controls, so a stroke
// has no corners where the finger's samples meet.
QPainterPath smoothPath(const std::vector<QPointF>& points) {
    QPainterPath path(points.front());
    // points must not be empty; paintStroke checks. A single point gives a zero-length path, which
    // paintStroke draws as a dot.
    if (points.size() == 1) {
        path.lineTo(points.front());
        return path;
    }
    // With points a, b, c, d the path starts at a, curves with control b to the middle of b and c,
    // then with control c to the middle of c and d, then runs straight to d; two points give one
    // straight line.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        path.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    path.lineTo(points.back());
    return path;
}

void paintStroke(QPainter& painter, const DrawingView::Stroke& stroke) {
    if (stroke.points.empty())
        return;
    const auto& brush = stroke.brush;
    QPen pen(brush.color, brush.width * brush.adjustedWidthFactor, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.save();
    painter.setCompositionMode(brush.blendMode);
    // The brush opacity multiplies whatever opacity the painter already has.
    painter.setOpacity(painter.opacity() * brush.opacity);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // One path per stroke: its overlaps are covered once, so opacity stays even.
    const QPainterPath path = smoothPath(stroke.points);
    // A stroke whose points all coincide also has length zero and lands on the dot.
    if (path.length() > 0)
        painter.drawPath(path);
    else // a tap leaves a dot; an empty path would draw nothing
        painter.drawPoint(stroke.points.front());
    painter.restore();
}

} // namespace

DrawingView::DrawingView(const QRectF& frame)
    : View(frame) {}

// undo leaves a growing stroke in place.
void DrawingView::undo() {
    if (strokes_.empty())
        return;
    strokes_.pop_back();
    setNeedsDisplay();
}

void DrawingView::clear() {
    strokes_.clear();
    // The growing stroke and its finger are dropped too, so later moves of that finger are
    // ignored.
    current_ = {};
    trackedTouch_.reset();
    setNeedsDisplay();
}

QImage DrawingView::snapshotImage(double scale) {
    return renderToImage(scale);
}

void DrawingView::draw(QPainter& painter, const QRectF&) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& stroke : strokes_)
        paintStroke(painter, stroke);
    // The growing stroke is painted above the finished ones; when empty, it paints nothing.
    paintStroke(painter, current_);
}

Touch* DrawingView::trackedIn(const TouchSet& touches) const {
    for (Touch* touch : touches)
        if (trackedTouch_ && touch->id() == *trackedTouch_)
            return touch;
    return nullptr;
}

void DrawingView::touchesBegan(const TouchSet& touches, const TouchEvent&) {
    if (trackedTouch_ || touches.empty())
        return;
    // After a veto trackedTouch_ stays empty, so the rest of that touch is ignored.
    if (delegate_ && !delegate_->drawingViewShouldBeginDrawing(*this))
        return;
    trackedTouch_ = touches.front()->id();
    current_ = Stroke{brush_, {touches.front()->locationIn(this)}};
    if (delegate_)
        delegate_->drawingViewDidBeginDrawing(*this);
    setNeedsDisplay();
}

void DrawingView::touchesMoved(const TouchSet& touches, const TouchEvent&) {
    Touch* touch = trackedIn(touches);
    if (!touch)
        return;
    current_.points.push_back(touch->locationIn(this));
    setNeedsDisplay();
    if (delegate_)
        delegate_->drawingViewIsDrawing(*this);
}

void DrawingView::touchesEnded(const TouchSet& touches, const TouchEvent&) {
    Touch* touch = trackedIn(touches);
    if (!touch)
        return;
    // The end point is added only when it differs from the last sample, so a tap with no moves
    // stays one point and draws a dot.
    if (touch->locationIn(this) != current_.points.back())
        current_.points.push_back(touch->locationIn(this));
    // exchange leaves current_ empty for the next stroke.
    strokes_.push_back(std::exchange(current_, {}));
    trackedTouch_.reset();
    setNeedsDisplay();
    if (delegate_)
        delegate_->drawingViewDidFinishDrawing(*this);
}

void DrawingView::touchesCancelled(const TouchSet& touches, const TouchEvent&) {
    if (!trackedIn(touches))
        return;
    // A cancelled stroke is thrown away, not kept.
    current_ = {};
    trackedTouch_.reset();
    setNeedsDisplay();
    if (delegate_)
        delegate_->drawingViewDidCancelDrawing(*this);
}

} // namespace pellwick
