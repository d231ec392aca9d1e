#pragma once

#include "typeset/Display.h"
#include "typeset/MathFont.h"
#include "typeset/TextLine.h"

#include <QStringView>

#include <utility>
#include <vector>

namespace pellwick {

/// A run of atoms set on one baseline in one font and size: their glyphs, and the text line that
/// maps between points along it and positions in the atoms' text (the atoms' nuclei, one after
/// another).
class LineDisplay : public Display {
public:
    explicit LineDisplay(MathFont font)
        : Display(Kind::Line)
        , m_font(std::move(font)) {}

    const MathFont& font() const { return m_font; }
    const TextLine& textLine() const { return m_textLine; }
    /// The atoms' nuclei, one after another.
    const QString& text() const { return m_textLine.text(); }

    /// How many atoms the line shows, and the nucleus of each.
    qsizetype atomCount() const { return static_cast<qsizetype>(m_atomStarts.size()); }
    QStringView atomNucleus(qsizetype i) const;

    /// Layout: starts the next atom; the text added until the next call is its nucleus.
    void beginAtom();
    /// Layout: adds a glyph at `x`, `raise` above the baseline, standing for `text` (part of the
    /// current atom's nucleus), taking the room up to `endX`.
    void addGlyph(GlyphId glyph, double x, QStringView text, double endX, double raise = 0);
    /// Layout: the same for a glyph of another font, for a character the maths font lacks.
    void addFallbackGlyph(const QRawFont& font, GlyphId glyph, double x, QStringView text,
                          double endX);
    /// Layout: adds text that shows no glyph of its own (an empty nucleus keeps its place).
    void addText(QStringView text, double x);

    const std::vector<GlyphId>& glyphs() const { return m_glyphs; }
    const std::vector<double>& glyphX() const { return m_glyphX; }
    /// How far a glyph stands above the baseline (the dots of \vdots do).
    double glyphRaise(std::size_t glyph) const;

    /// Colours the characters [start, start + length) of the text, over the display's colour.
    void setCharacterColor(qsizetype start, qsizetype length, const QColor& color);
    /// Removes every character colour.
    void clearCharacterColors() { m_colorRuns.clear(); }

    void draw(QPainter& painter, QPointF origin) const override;
    QRectF inkBounds() const override;

private:
    struct ColorRun {
        qsizetype start, end;
        QColor color;
    };
    QColor colorOfGlyph(std::size_t glyph) const;

    MathFont m_font;
    TextLine m_textLine;
    std::vector<GlyphId> m_glyphs;
    std::vector<double> m_glyphX;
    // The few glyphs raised off the baseline, by index: most lines have none, and keep no room
    // for them.
    std::vector<std::pair<std::size_t, double>> m_raised;
    std::vector<qsizetype> m_glyphText; // string index of the character each glyph stands for
    std::vector<quint16> m_glyphFont;   // 0 for the maths font, else 1 + index in m_fallbacks
    std::vector<QRawFont> m_fallbacks;
    std::vector<qsizetype> m_atomStarts;
    std::vector<ColorRun> m_colorRuns;
};

} // namespace pellwick
