#include "typeset/GlyphDisplay.h"

#include <QGlyphRun>
#include <QPainter>

namespace pellwick {

GlyphDisplay::GlyphDisplay(const MathFont& font, GlyphId glyph, double shiftDown)
    : Display(Kind::Glyph)
    , m_font(font)
    , m_pieces{{glyph, QPointF(0, -shiftDown)}} {
    setWidth(font.advance(glyph));
    setAscent(font.ascent(glyph) - shiftDown);
    setDescent(font.descent(glyph) + shiftDown);
}

GlyphDisplay::GlyphDisplay(const MathFont& font, std::vector<Piece> pieces)
    : Display(Kind::GlyphAssembly)
    , m_font(font)
    , m_pieces(std::move(pieces)) {}

void GlyphDisplay::shiftDown(double dy) {
    for (Piece& p : m_pieces)
        p.offset.ry() -= dy;
    setAscent(ascent() - dy);
    setDescent(descent() + dy);
}

QRectF GlyphDisplay::inkBounds() const {
    QRectF ink;
    for (const Piece& p : m_pieces)
        ink |= m_font.inkRect(p.glyph).translated(position() + p.offset);
    return ink;
}

void GlyphDisplay::draw(QPainter& painter, QPointF origin) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(m_pieces.size()));
    positions.reserve(static_cast<qsizetype>(m_pieces.size()));
    for (const Piece& p : m_pieces) {
        indexes.push_back(p.glyph);
        positions.push_back({p.offset.x(), -p.offset.y()});
    }
    QGlyphRun run;
    run.setRawFont(m_font.rawFont());
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.setPen(textColor());
    painter.drawGlyphRun(toPainter(origin, position()), run);
}

} // namespace pellwick
