/*
 * Draws and measures displays built from child parts and filled rules. Each part sits in the
 * parent's space at its own offset from the composite's position, so moving or recolouring the
 * composite must be passed on to every part. Subclasses add parts, rules, fills and strokes
 * through the protected builders and then call fitToParts to size the box. Fills are drawn under
 * the parts, and strokes and rules over them. A joined rule and glyph are drawn last as one
 * outline.
 */
#include "typeset/CompositeDisplay.h"

#include "typeset/JoinedOutline.h"
#include "typeset/MathListDisplay.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace pellwick {

// Parts live in the parent's space, so each moves to the new position plus the offset it was added
// with. Rules, fills and strokes are stored relative to the position and need no update.
void CompositeDisplay::setPosition(QPointF position) {
    Display::setPosition(position);
    for (Part& p : m_parts)
        p.display->setPosition(position + p.offset);
}

// The parts get textColor() rather than color, so a local colour on this display reaches the parts
// and overrides the colour passed down from above.
void CompositeDisplay::setTextColor(const QColor& color) {
    Display::setTextColor(color);
    for (Part& p : m_parts)
        p.display->setTextColor(textColor());
}

void CompositeDisplay::draw(QPainter& painter, QPointF origin) const {
    const QPointF at = toPainter(origin, position());
    // Rules and fills are y up, with y() as their lowest edge, so the painter's top is at.y()
    // minus their top. For example, a rule at y 2 with height 0.5 and at.y() 100 gets a painter
    // top of 97.5.
    auto toPainterRect = [&at](const QRectF& r) {
        return QRectF(at.x() + r.x(), at.y() - r.y() - r.height(), r.width(), r.height());
    };
    for (const Fill& f : m_fills)
        painter.fillRect(toPainterRect(f.area), f.color);
    // The joined glyph is skipped here, and its rule in the rule loop below; both are drawn once
    // at the end.
    const Display* joined = m_join ? m_join->glyph : nullptr;
    for (const Part& p : m_parts) {
        if (p.display.get() != joined)
            p.display->draw(painter, origin);
    }
    if (!m_strokes.empty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        for (const Stroke& s : m_strokes) {
            // Flat caps keep each stroke from running past its end points.
            painter.setPen(QPen(textColor(), s.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(at.x() + s.line.x1(), at.y() - s.line.y1()),
                             QPointF(at.x() + s.line.x2(), at.y() - s.line.y2()));
        }
        painter.restore();
    }
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        if (!m_join || i != m_join->rule)
            painter.fillRect(toPainterRect(m_rules[i]), textColor());
    }
    if (m_join) {
        // The rule and the glyph outline are united into one path, so their overlap is filled once
        // in the glyph's colour.
        QPainterPath rule;
        rule.addRect(toPainterRect(m_rules[m_join->rule]));
        const QPainterPath glyph =
            m_join->glyph->outline(toPainter(origin, m_join->glyph->position()));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(unitedOutline(glyph, rule), m_join->glyph->textColor());
        painter.restore();
    }
}

QRectF CompositeDisplay::inkBounds() const {
    QRectF ink;
    // Parts report ink already in the parent's space. Rules, fills and strokes are relative to the
    // position and are shifted, and a stroke is padded by half its width on each side. With
    // nothing to draw, the result stays null.
    for (const Part& p : m_parts)
        ink |= p.display->inkBounds();
    for (const QRectF& r : m_rules)
        ink |= r.translated(position());
    for (const Fill& f : m_fills)
        ink |= f.area.translated(position());
    for (const Stroke& s : m_strokes) {
        const double half = s.width / 2;
        ink |= QRectF(s.line.p1(), s.line.p2())
                   .normalized()
                   .adjusted(-half, -half, half, half)
                   .translated(position());
    }
    return ink;
}

QPointF CompositeDisplay::offsetOf(const Display* part) const {
    for (const Part& p : m_parts) {
        if (p.display.get() == part)
            return p.offset;
    }
    // A display that is not one of the parts gets a zero offset.
    return {};
}

void CompositeDisplay::fitToParts() {
    // Starting from zero makes the box always enclose the origin. A part at offset (0, -3) with
    // descent 1 needs a descent of 4, and a rule whose lowest y is -0.5 needs a descent of 0.5.
    double right = 0, ascent = 0, descent = 0;
    for (const Part& p : m_parts) {
        right = std::max(right, p.offset.x() + p.display->width());
        ascent = std::max(ascent, p.offset.y() + p.display->ascent());
        descent = std::max(descent, p.display->descent() - p.offset.y());
    }
    for (const QRectF& r : m_rules) {
        right = std::max(right, r.x() + r.width());
        ascent = std::max(ascent, r.y() + r.height());
        descent = std::max(descent, -r.y());
    }
    setWidth(right);
    setAscent(ascent);
    setDescent(descent);
}

void FractionDisplay::setParts(std::unique_ptr<MathListDisplay> numerator, QPointF numeratorOffset,
                               std::unique_ptr<MathListDisplay> denominator,
                               QPointF denominatorOffset, double linePosition, double lineThickness,
                               double barX, double barWidth) {
    m_numerator = addPart(std::move(numerator), numeratorOffset);
    m_denominator = addPart(std::move(denominator), denominatorOffset);
    m_linePosition = linePosition;
    m_lineThickness = lineThickness;
    // The bar is centred on linePosition: at 2.5 with thickness 0.4 it spans y 2.3 to 2.7. A
    // thickness of zero or less adds no rule.
    if (lineThickness > 0)
        addRule(QRectF(barX, linePosition - lineThickness / 2, barWidth, lineThickness));
}

void FractionDisplay::addDelimiter(DisplayPtr delimiter, QPointF offset) {
    addPart(std::move(delimiter), offset);
}

void RadicalDisplay::setRadicand(std::unique_ptr<MathListDisplay> radicand, QPointF offset) {
    m_radicand = addPart(std::move(radicand), offset);
}

void RadicalDisplay::setDegree(std::unique_ptr<MathListDisplay> degree, QPointF offset) {
    m_degree = addPart(std::move(degree), offset);
}

void LargeOperatorDisplay::setUpperLimit(std::unique_ptr<MathListDisplay> limit, QPointF offset) {
    m_upper = addPart(std::move(limit), offset);
}

void LargeOperatorDisplay::setLowerLimit(std::unique_ptr<MathListDisplay> limit, QPointF offset) {
    m_lower = addPart(std::move(limit), offset);
}

void AccentDisplay::setAccentee(std::unique_ptr<MathListDisplay> accentee, QPointF offset) {
    m_accentee = addPart(std::move(accentee), offset);
}

void BarDisplay::setInner(std::unique_ptr<MathListDisplay> inner, QPointF offset) {
    m_inner = addPart(std::move(inner), offset);
}

void InnerDisplay::setInner(std::unique_ptr<MathListDisplay> inner, QPointF offset) {
    m_inner = addPart(std::move(inner), offset);
}

MathListDisplay* TableDisplay::cell(int row, int column) const {
    // Out-of-range rows or columns answer null, as do the gaps that addCell pads with.
    if (row < 0 || row >= rowCount() || column < 0)
        return nullptr;
    const auto& cells = m_cells[static_cast<std::size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)]
                                                   : nullptr;
}

void TableDisplay::addCell(int row, int column, std::unique_ptr<MathListDisplay> cell,
                           QPointF offset) {
    // Cells may arrive in any order: missing rows are created empty and a short row is padded with
    // nulls up to the column.
    if (row >= rowCount())
        m_cells.resize(static_cast<std::size_t>(row) + 1);
    auto& cells = m_cells[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(column) + 1, nullptr);
    cells[static_cast<std::size_t>(column)] = addPart(std::move(cell), offset);
}

} // namespace pellwick
