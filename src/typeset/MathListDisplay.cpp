#include "typeset/MathListDisplay.h"

#include <QPainter>

#include <algorithm>
#include <optional>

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
    // A painter clipped to part of a long formula draws only what falls in it. Ink may reach a
    // little past a display's box (an italic letter, an accent): a margin of the display's
    // height covers it.
    const std::optional<QRectF> clip =
        painter.hasClipping() ? std::optional(painter.clipBoundingRect()) : std::nullopt;
    for (const DisplayPtr& d : m_subDisplays) {
        if (clip) {
            const double margin = d->ascent() + d->descent();
            const double left = inner.x() + d->position().x();
            if (left - margin > clip->right() || left + d->width() + margin < clip->left())
                continue;
        }
        d->draw(painter, inner);
    }
}

} // namespace pellwick
