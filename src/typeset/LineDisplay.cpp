/*
 * A line display keeps parallel per-glyph vectors: glyph id, x, the index of the character it
 * stands for, and its font. addGlyph fills them during layout and feeds the same text to the text
 * line, so points on the line map to characters. Raised glyphs and colour runs live in side lists
 * consulted per glyph. atomNucleus slices the text at the positions beginAtom recorded. draw and
 * inkBounds read these vectors after layout.
 */
#include "typeset/LineDisplay.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace pellwick {

// An atom runs from its own start to the next atom's start, or to the end of the text for the last
// one. An index out of range gives an empty view.
QStringView LineDisplay::atomNucleus(qsizetype i) const {
    if (i < 0 || i >= atomCount())
        return {};
    const qsizetype start = m_atomStarts[static_cast<std::size_t>(i)];
    const qsizetype end =
        i + 1 < atomCount() ? m_atomStarts[static_cast<std::size_t>(i + 1)] : text().size();
    return QStringView(text()).mid(start, end - start);
}

// Must come before the atom's text is added, since the text's current length becomes the atom's
// start.
void LineDisplay::beginAtom() {
    m_atomStarts.push_back(text().size());
}

void LineDisplay::addGlyph(GlyphId glyph, double x, QStringView text, double endX, double raise) {
    m_glyphs.push_back(glyph);
    m_glyphX.push_back(x);
    if (raise != 0)
        m_raised.emplace_back(m_glyphs.size() - 1, raise);
    // A glyph without text of its own (an ellipsis's later dots, a combining mark) stands for
    // the character of the glyph before it, and takes its colour.
    m_glyphText.push_back(text.isEmpty() && !m_glyphText.empty() ? m_glyphText.back()
                                                                 : this->text().size());
    // Every glyph starts in the maths font; addFallbackGlyph overwrites this entry afterwards.
    m_glyphFont.push_back(0);
    m_textLine.append(text, x, endX);
}

double LineDisplay::glyphRaise(std::size_t glyph) const {
    for (const auto& [index, raise] : m_raised) {
        if (index == glyph)
            return raise;
    }
    return 0;
}

void LineDisplay::addFallbackGlyph(const QRawFont& font, GlyphId glyph, double x, QStringView text,
                                   double endX) {
    // Fallback fonts are found by equality and stored once; a glyph refers to one as 1 + its
    // index.
    auto known = std::find(m_fallbacks.begin(), m_fallbacks.end(), font);
    if (known == m_fallbacks.end())
        known = m_fallbacks.insert(m_fallbacks.end(), font);
    addGlyph(glyph, x, text, endX);
    m_glyphFont.back() = quint16(1 + (known - m_fallbacks.begin()));
}

void LineDisplay::addText(QStringView text, double x) {
    m_textLine.append(text, x, x);
}

QRectF LineDisplay::inkBounds() const {
    QRectF ink;
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        QRectF glyph;
        // Boxes here are y up, so Qt's y-down box is flipped. For example, a down box from y -10
        // to 2 becomes one from -2 to 10.
        if (m_glyphFont[i] == 0) {
            glyph = m_font.inkRect(m_glyphs[i]);
        } else {
            // Qt's box has y down.
            const QRectF down = m_fallbacks[m_glyphFont[i] - 1].boundingRect(m_glyphs[i]);
            glyph = QRectF(down.x(), -down.bottom(), down.width(), down.height());
        }
        // The raise is added because y is up here; draw subtracts it for the painter.
        ink |= glyph.translated(position() + QPointF(m_glyphX[i], glyphRaise(i)));
    }
    return ink;
}

void LineDisplay::setCharacterColor(qsizetype start, qsizetype length, const QColor& color) {
    if (length > 0)
        m_colorRuns.push_back({start, start + length, color});
}

// Runs are searched from the last added, so a later colour wins over an earlier one it overlaps. A
// glyph in no run takes the display's colour.
QColor LineDisplay::colorOfGlyph(std::size_t glyph) const {
    const qsizetype at = m_glyphText[glyph];
    for (auto it = m_colorRuns.rbegin(); it != m_colorRuns.rend(); ++it) {
        if (at >= it->start && at < it->end)
            return it->color;
    }
    return textColor();
}

void LineDisplay::draw(QPainter& painter, QPointF origin) const {
    if (m_glyphs.empty())
        return;
    const QRawFont raw = m_font.rawFont();
    const QPointF base = toPainter(origin, position());
    // One glyph run per stretch of one colour and font.
    std::size_t begin = 0;
    while (begin < m_glyphs.size()) {
        const QColor color = colorOfGlyph(begin);
        const quint16 font = m_glyphFont[begin];
        std::size_t end = begin + 1;
        // Consecutive glyphs sharing colour and font go into one run. Each colour change starts a
        // new run, even within the same font.
        while (end < m_glyphs.size() && colorOfGlyph(end) == color && m_glyphFont[end] == font)
            ++end;
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(static_cast<qsizetype>(end - begin));
        positions.reserve(static_cast<qsizetype>(end - begin));
        for (std::size_t i = begin; i < end; ++i) {
            indexes.push_back(m_glyphs[i]);
            // The raise is negated because the painter's y axis points down.
            positions.push_back({m_glyphX[i], -glyphRaise(i)});
        }
        QGlyphRun run;
        run.setRawFont(font == 0 ? raw : m_fallbacks[font - 1]);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.setPen(color);
        painter.drawGlyphRun(base, run);
        begin = end;
    }
}

} // namespace pellwick
