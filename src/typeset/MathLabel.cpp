/*
 * Forwards the label view's properties to its MathLabelContent. Changes that can move or resize
 * the formula ask for a new layout and a redraw, and emit contentChanged. Layout places the
 * display tree for the current bounds. Drawing shifts the painter to the bounds' corner so the
 * content paints in its own coordinates.
 */
#include "typeset/MathLabel.h"

#include "platform/ui/ClassRegistry.h"

#include <QPainter>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MathLabel);

MathLabel::MathLabel(const QRectF& frame)
    : View(frame) {}

void MathLabel::changed() {
    setNeedsLayout();
    setNeedsDisplay();
    emit contentChanged();
}

void MathLabel::setLatex(const QString& latex) {
    m_content.setLatex(latex);
    changed();
}

void MathLabel::setMathList(std::shared_ptr<MathList> list) {
    m_content.setMathList(std::move(list));
    changed();
}

void MathLabel::invalidate() {
    m_content.setNeedsLayout();
    changed();
}

void MathLabel::setFontSize(double size) {
    m_content.setFontSize(size);
    changed();
}

// Colour alters neither size nor placement, so this asks only for a redraw and emits no
// contentChanged.
void MathLabel::setTextColor(const QColor& color) {
    m_content.setTextColor(color);
    setNeedsDisplay();
}

void MathLabel::setTextAlignment(MathTextAlignment alignment) {
    m_content.setAlignment(alignment);
    changed();
}

void MathLabel::setContentInsets(const QMarginsF& insets) {
    m_content.setContentInsets(insets);
    changed();
}

void MathLabel::setContentOffset(const QPointF& offset) {
    // An unchanged offset asks for nothing, so no contentChanged is emitted.
    if (offset == m_content.offset())
        return;
    m_content.setOffset(offset);
    changed();
}

void MathLabel::setLabelMode(MathLabelMode mode) {
    m_content.setMode(mode);
    changed();
}

QSizeF MathLabel::sizeThatFits(const QSizeF& size) const {
    return m_content.sizeThatFits(size);
}

void MathLabel::layoutSubviews() {
    View::layoutSubviews();
    m_content.displayList(bounds().size());
}

QRectF MathLabel::drawingArea() const {
    // The content's area is local to the bounds, so it is moved by the bounds' origin.
    return m_content.drawnArea(bounds().size()).translated(bounds().topLeft());
}

void MathLabel::draw(QPainter& painter, const QRectF&) {
    painter.save();
    painter.translate(bounds().topLeft());
    m_content.paint(painter, bounds().size());
    painter.restore();
}

} // namespace pellwick
