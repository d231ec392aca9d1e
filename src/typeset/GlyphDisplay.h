#pragma once

#include "typeset/Display.h"
#include "typeset/MathFont.h"

#include <QPainterPath>

namespace pellwick {

/// One glyph (a large operator, a delimiter, a radical sign, an accent), or a glyph assembly:
/// several glyphs stacked or set side by side to build a delimiter of any size. The glyphs sit at
/// offsets from the display's position.
class GlyphDisplay : public Display {
public:
    struct Piece {
        GlyphId glyph;
        QPointF offset;
    };

    /// A single glyph whose baseline lies `shiftDown` below the display's baseline.
    GlyphDisplay(const MathFont& font, GlyphId glyph, double shiftDown = 0);
    /// An assembly of pieces; the caller sets the extents.
    GlyphDisplay(const MathFont& font, std::vector<Piece> pieces);

    const MathFont& font() const { return m_font; }
    const std::vector<Piece>& pieces() const { return m_pieces; }
    bool isAssembly() const { return kind() == Kind::GlyphAssembly; }

    /// Moves the glyphs down (or up, for a negative shift) against the display's baseline.
    void shiftDown(double dy);

    /// The ink as one outline in painter coordinates (y down) with the display's position at
    /// `at`; an assembly's pieces cut where they join, so that none overlaps another.
    QPainterPath outline(QPointF at) const;

    void draw(QPainter& painter, QPointF origin) const override;
    QRectF inkBounds() const override;

private:
    MathFont m_font;
    std::vector<Piece> m_pieces;
};

} // namespace pellwick
