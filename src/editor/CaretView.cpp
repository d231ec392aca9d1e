/*
 * Builds the caret from a bar subview and a CaretHandle, all sized by scale_, which is the font
 * size over 30. The blink timer exists only while the view has a superview: didMoveToSuperview
 * creates it to toggle the bar every 0.5 s and drops it on removal. delayBlink pushes the timer's
 * next firing 0.7 s out.
 */
#include "editor/CaretView.h"

#include "editor/EditableMathLabel.h"
#include "platform/Clock.h"

namespace pellwick {

namespace {
constexpr double unitFontSize = 30;
constexpr double blinkInterval = 0.5;
constexpr double steadyAfterMove = 0.7;
} // namespace

CaretView::CaretView(EditableMathLabel* editor)
    : View(QRectF())
    , scale_(editor->fontSize() / unitFontSize) {
    blinker_ = new View(QRectF());
    blinker_->setBackgroundColor(caretColor_);
    addSubview(blinker_);
    handle_ = new CaretHandle(QRectF(0, 0, 15 * scale_, 20 * scale_));
    handle_->setBackgroundColor(Qt::transparent);
    handle_->setHidden(true);
    handle_->setLabel(editor);
    addSubview(handle_);
}

CaretView::~CaretView() {
    if (blinkTimer_)
        blinkTimer_->invalidate();
}

void CaretView::setCaretColor(const QColor& color) {
    caretColor_ = color;
    handle_->setColor(color);
    blinker_->setBackgroundColor(color);
}

void CaretView::setPosition(QPointF point) {
    // Zero-sized frame: with scale 1, the point (10, 50) puts the origin at (10, 25).
    setFrame(QRectF(point.x(), point.y() - 25 * scale_, 0, 0));
}

void CaretView::setFontSize(double size) {
    scale_ = size / unitFontSize;
    // The new scale reaches the subviews only at the next layoutSubviews.
    setNeedsLayout();
}

void CaretView::showHandle(bool show) {
    handle_->setHidden(!show);
}

void CaretView::blink() {
    blinker_->setHidden(!blinker_->isHidden());
}

void CaretView::delayBlink() {
    setHidden(false);
    blinker_->setHidden(false);
    if (blinkTimer_)
        blinkTimer_->setFireDate(Clock::current().now() + steadyAfterMove);
}

void CaretView::didMoveToSuperview() {
    setHidden(false);
    if (!superview()) {
        if (blinkTimer_)
            blinkTimer_->invalidate();
        blinkTimer_.reset();
        return;
    }
    blinkTimer_ = std::make_unique<Timer>(blinkInterval, true, [this](Timer&) { blink(); });
    delayBlink();
}

bool CaretView::pointInside(const QPointF& point) const {
    // While the handle shows, only the handle's target counts, so the bar takes no touches.
    if (handle_->isHidden())
        return View::pointInside(point);
    return handle_->pointInside(convertPointTo(point, handle_));
}

void CaretView::layoutSubviews() {
    View::layoutSubviews();
    blinker_->setFrame(QRectF(0, 0, 3 * scale_, 32 * scale_));
    // The handle's centre, -6 + 7.5 = 1.5 scaled points, lines up with the bar's centre, and its
    // top sits 8 scaled points below the bar's bottom.
    handle_->setFrame(QRectF(-6 * scale_, 40 * scale_, 15 * scale_, 20 * scale_));
}

} // namespace pellwick
