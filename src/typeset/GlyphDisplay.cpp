/*
 * Measures and paints either one glyph or an assembly of glyph pieces, each placed at an offset
 * from the display's position. Offsets are kept y up, as fonts measure, and painting is y down, so
 * both drawGlyphs and outline negate each offset's y. The single-glyph constructor and shiftDown
 * change the pieces' offsets and the ascent and descent by the same amount, so the extents keep
 * matching the ink. A single glyph is drawn as a glyph run; an assembly is merged by joinedOutline
 * and filled once with antialiasing.
 */
#include "typeset/GlyphDisplay.h"

#include "typeset/JoinedOutline.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <span>

namespace pellwick {

namespace {

void drawGlyphs(QPainter& painter, QPointF at, const MathFont& font,
                std::span<const GlyphDisplay::Piece> pieces) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(pieces.size()));
    positions.reserve(static_cast<qsizetype>(pieces.size()));
    for (const GlyphDisplay::Piece& p : pieces) {
        indexes.push_back(p.glyph);
        // Offsets are y up and run positions y down, so y is negated: a piece at offset (0, -3),
        // three units below the baseline, is placed at (0, 3).
        positions.push_back({p.offset.x(), -p.offset.y()});
    }
    QGlyphRun run;
    run.setRawFont(font.rawFont());
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(at, run);
}

} // namespace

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

QPainterPath GlyphDisplay::outline(QPointF at) const {
    if (m_pieces.empty())
        return {};
    const QRawFont raw = m_font.rawFont();
    std::vector<QPainterPath> shapes;
    shapes.reserve(m_pieces.size());
    for (const Piece& p : m_pieces)
        shapes.push_back(
            raw.pathForGlyph(p.glyph).translated(at.x() + p.offset.x(), at.y() - p.offset.y()));
    // A horizontal assembly's first and last pieces differ in x. A vertical one's share x, and so
    // does a single piece, so both of those are joined along the vertical axis.
    const bool horizontal = m_pieces.back().offset.x() != m_pieces.front().offset.x();
    return joinedOutline(shapes, horizontal ? Qt::Horizontal : Qt::Vertical);
}

void GlyphDisplay::draw(QPainter& painter, QPointF origin) const {
    const QPointF at = toPainter(origin, position());
    if (!isAssembly()) {
        painter.setPen(textColor());
        // The pen's colour is the colour the glyph run is painted in.
        drawGlyphs(painter, at, m_font, m_pieces);
        return;
    }
    // Filled as one outline: drawn glyph by glyph, the pieces would each be placed on the pixel
    // grid on their own and painted one over another where they overlap.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(at), textColor());
    painter.restore();
}

} // namespace pellwick
