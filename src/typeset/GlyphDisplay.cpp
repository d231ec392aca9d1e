#include "typeset/GlyphDisplay.h"

#include <QGlyphRun>
#include <QPainter>

#include <cmath>
#include <optional>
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
        positions.push_back({p.offset.x(), -p.offset.y()});
    }
    QGlyphRun run;
    run.setRawFont(font.rawFont());
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(at, run);
}

// Where two overlapping pieces of an assembly part, along its axis in painter coordinates: the
// device pixel boundary nearest the middle of their overlap. None when the overlap holds no
// boundary: a sliver within one pixel is left painted twice, which darkens it less than a cut
// outside the overlap would lighten it.
std::optional<double> cutBetween(double from, double to, double scale, double translate) {
    const double a = scale * from + translate, b = scale * to + translate;
    const double cut = std::round((a + b) / 2);
    if (cut < std::min(a, b) || cut > std::max(a, b))
        return std::nullopt;
    return (cut - translate) / scale;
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

void GlyphDisplay::draw(QPainter& painter, QPointF origin) const {
    const QPointF at = toPainter(origin, position());
    painter.setPen(textColor());
    const QTransform device = painter.combinedTransform();
    if (m_pieces.size() < 2 || device.type() > QTransform::TxScale) {
        drawGlyphs(painter, at, m_font, m_pieces);
        return;
    }
    // The pieces of an assembly overlap where they join: painted one over another, the
    // antialiased edges there would come out darker than the rest of it. So each piece is
    // clipped to its share, cut on a device pixel boundary inside the overlap.
    const bool horizontal = m_pieces.back().offset.x() != m_pieces.front().offset.x();
    auto span = [&](const Piece& p) {
        const QRectF ink = m_font.inkRect(p.glyph).translated(p.offset);
        return horizontal ? std::pair(at.x() + ink.left(), at.x() + ink.right())
                          : std::pair(at.y() - ink.bottom(), at.y() - ink.top());
    };
    const double scale = horizontal ? device.m11() : device.m22();
    const double translate = horizontal ? device.dx() : device.dy();
    struct Cut {
        double at;
        bool nextAfter; // the next piece lies beyond the cut, further along the painter's axis
    };
    std::vector<std::optional<Cut>> cuts(m_pieces.size() - 1);
    bool anyCut = false;
    for (std::size_t i = 0; i + 1 < m_pieces.size(); ++i) {
        const auto [a0, a1] = span(m_pieces[i]);
        const auto [b0, b1] = span(m_pieces[i + 1]);
        const double from = std::max(a0, b0), to = std::min(a1, b1);
        if (from >= to)
            continue;
        if (const auto cut = cutBetween(from, to, scale, translate)) {
            cuts[i] = Cut{*cut, a0 + a1 < b0 + b1};
            anyCut = true;
        }
    }
    if (!anyCut) {
        drawGlyphs(painter, at, m_font, m_pieces);
        return;
    }
    // Across the axis the clip reaches well past the ink.
    const QRectF ink = inkBounds();
    const double margin = m_font.size();
    const QRectF area =
        QRectF(origin.x() + ink.x(), origin.y() - ink.bottom(), ink.width(), ink.height())
            .adjusted(-margin, -margin, margin, margin);
    auto limit = [horizontal](QRectF& clip, double cut, bool keepBefore) {
        if (horizontal)
            keepBefore ? clip.setRight(cut) : clip.setLeft(cut);
        else
            keepBefore ? clip.setBottom(cut) : clip.setTop(cut);
    };
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        QRectF clip = area;
        if (i > 0 && cuts[i - 1])
            limit(clip, cuts[i - 1]->at, !cuts[i - 1]->nextAfter);
        if (i + 1 < m_pieces.size() && cuts[i])
            limit(clip, cuts[i]->at, cuts[i]->nextAfter);
        painter.save();
        painter.setClipRect(clip, Qt::IntersectClip);
        drawGlyphs(painter, at, m_font, std::span(m_pieces).subspan(i, 1));
        painter.restore();
    }
}

} // namespace pellwick
