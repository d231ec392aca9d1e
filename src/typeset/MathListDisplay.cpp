#include "typeset/MathListDisplay.h"

#include <algorithm>

namespace pellwick {

void MathListDisplay::fitToSubDisplays() {
    double right = 0, ascent = 0, descent = 0;
    for (const DisplayPtr& d : m_subDisplays) {
        right = std::max(right, d->position().x() + d->width());
        ascent = std::max(ascent, d->position().y() + d->ascent());
        descent = std::max(descent, d->descent() - d->position().y());
    }
    setWidth(right);
    setAscent(ascent);
    setDescent(descent);
}

void MathListDisplay::setTextColor(const QColor& color) {
    Display::setTextColor(color);
    for (const DisplayPtr& d : m_subDisplays)
        d->setTextColor(textColor());
}

QRectF MathListDisplay::inkBounds() const {
    QRectF ink;
    for (const DisplayPtr& d : m_subDisplays)
        ink |= d->inkBounds();
    return ink.isNull() ? ink : ink.translated(position());
}

void MathListDisplay::draw(QPainter& painter, QPointF origin) const {
    const QPointF inner = toPainter(origin, position());
    for (const DisplayPtr& d : m_subDisplays)
        d->draw(painter, inner);
}

} // namespace pellwick
