/*
 * Keeps a label's formula and turns it into ink. Setters store LaTeX, a list or a style and drop
 * the cached display tree; layoutIfNeeded rebuilds that tree from the list and font on demand, and
 * displayList places it in the bounds. Sizing, drawn area and painting all go through displayList,
 * or use the error text when one is set. A font-loading error stays set, since setLatex and
 * setMathList leave it alone while the font is invalid.
 */
#include "typeset/MathLabelContent.h"

#include "typeset/LatexParser.h"
#include "typeset/Typesetter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace pellwick {

namespace {

QFont errorFont(double fontSize) {
    QFont font = QGuiApplication::font();
    // Error text is 60% of the formula size, held between 8 and 24 points: a size of 20 gives 12,
    // and 50 gives 24.
    font.setPointSizeF(std::clamp(fontSize * 0.6, 8.0, 24.0));
    return font;
}

const QColor errorColor(0xd0, 0x20, 0x20);

// The display's box grown to hold all its ink, from its position, y up.
QRectF extentOf(const Display& display) {
    // The box runs from -descent up to ascent. Ink is in the parent's coordinates, so it is
    // shifted back by the position before it is joined to the box.
    const QRectF box(0, -display.descent(), display.width(), display.ascent() + display.descent());
    const QRectF ink = display.inkBounds();
    return ink.isNull() ? box : box | ink.translated(-display.position());
}

} // namespace

MathLabelContent::MathLabelContent() {
    QString error;
    auto face = MathFontFace::standard(&error);
    if (face)
        m_font = MathFont(face, m_fontSize);
    else
        m_error = error;
}

void MathLabelContent::setLatex(const QString& latex) {
    m_latex = latex;
    m_display.reset();
    if (!m_font.isValid())
        return; // the font's error stays on show
    LatexError error;
    auto list = LatexParser::parse(latex, &error);
    if (list) {
        m_list = std::make_shared<MathList>(std::move(*list));
        m_error.clear();
    } else {
        m_list.reset();
        m_error = error.message;
    }
}

void MathLabelContent::setMathList(std::shared_ptr<MathList> list) {
    m_list = std::move(list);
    m_latex.clear();
    // A font-loading error stays; otherwise an earlier parse error no longer applies to the new
    // list.
    if (m_font.isValid())
        m_error.clear();
    m_display.reset();
}

void MathLabelContent::setFontSize(double size) {
    // Non-finite or non-positive sizes fall back to the minimum before clamping; an unchanged size
    // keeps the cached tree.
    if (!std::isfinite(size) || size <= 0)
        size = Typesetter::minFontSize;
    size = std::clamp(size, Typesetter::minFontSize, Typesetter::maxFontSize);
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    if (m_font.isValid())
        m_font = m_font.withSize(size);
    m_display.reset();
}

void MathLabelContent::setTextColor(const QColor& color) {
    m_textColor = color;
    // Recolours the cached tree in place, with no new layout; layoutIfNeeded colours any later
    // tree.
    if (m_display)
        m_display->setTextColor(color);
}

void MathLabelContent::setMode(MathLabelMode mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_display.reset();
}

void MathLabelContent::layoutIfNeeded() {
    if (m_display || !m_list || !m_font.isValid())
        return;
    LayoutDiagnostics diagnostics;
    m_display = Typesetter::layout(
        *m_list, m_font, m_mode == MathLabelMode::Display ? LineStyle::Display : LineStyle::Text,
        &diagnostics);
    if (!diagnostics.missingCharacters.isEmpty())
        qWarning("Typeset label: no font has the characters %s",
                 qUtf8Printable(diagnostics.missingCharacters));
    m_display->setTextColor(m_textColor);
}

MathListDisplay* MathLabelContent::displayList(const QSizeF& bounds) {
    layoutIfNeeded();
    if (!m_display)
        return nullptr;
    // Placed by its extent, so that ink beyond the box (an accent, an overhang) stays inside.
    const QRectF extent = extentOf(*m_display);
    const double available = bounds.width() - m_insets.left() - m_insets.right();
    // Puts the leftmost ink, not the box origin, at the left inset. Example: width 200, insets 10,
    // extent x -2 and width 100: x is 12, and Center adds (180 - 100) / 2 for 52.
    double x = m_insets.left() - extent.x();
    switch (m_alignment) {
    case MathTextAlignment::Left:
        break;
    case MathTextAlignment::Center:
        x += (available - extent.width()) / 2;
        break;
    case MathTextAlignment::Right:
        x += available - extent.width();
        break;
    }
    // Centred vertically between the insets, y measured up from the bottom.
    const double inner = bounds.height() - m_insets.top() - m_insets.bottom();
    // y runs up from the bottom, so the bottom inset is added and extent.y(), which is below zero
    // by the descent, is subtracted.
    const double y = m_insets.bottom() + (inner - extent.height()) / 2 - extent.y();
    // The offset is in painter space with y down, so its y is negated.
    m_display->setPosition(QPointF(x, y) + QPointF(m_offset.x(), -m_offset.y()));
    return m_display.get();
}

QSizeF MathLabelContent::errorSize() const {
    const QFontMetricsF metrics(errorFont(m_fontSize));
    return {metrics.horizontalAdvance(m_error), metrics.height()};
}

// The proposed size is ignored; the content's natural size plus the insets is returned.
QSizeF MathLabelContent::sizeThatFits(const QSizeF&) {
    QSizeF content;
    if (!m_error.isEmpty()) {
        content = errorSize();
    } else {
        layoutIfNeeded();
        if (m_display)
            content = extentOf(*m_display).size();
    }
    return {content.width() + m_insets.left() + m_insets.right(),
            content.height() + m_insets.top() + m_insets.bottom()};
}

QRectF MathLabelContent::drawnArea(const QSizeF& bounds) {
    if (!m_error.isEmpty())
        return QRectF(QPointF(0, 0), bounds);
    const MathListDisplay* display = displayList(bounds);
    if (!display)
        return {};
    // Flips y up to painter y down: the extent's upper edge, bottom() in y-up terms, lands at the
    // bounds height minus it.
    const QRectF extent = extentOf(*display).translated(display->position());
    constexpr double margin = 2; // smoothing, and the rounding of the ink's measures
    return QRectF(extent.x(), bounds.height() - extent.bottom(), extent.width(), extent.height())
        .adjusted(-margin, -margin, margin, margin);
}

void MathLabelContent::paint(QPainter& painter, const QSizeF& bounds) {
    if (!m_error.isEmpty()) {
        painter.save();
        painter.setFont(errorFont(m_fontSize));
        painter.setPen(errorColor);
        const QRectF area(m_insets.left(), m_insets.top(),
                          bounds.width() - m_insets.left() - m_insets.right(),
                          bounds.height() - m_insets.top() - m_insets.bottom());
        // Indexed by MathTextAlignment's values 0 to 2.
        static constexpr int flags[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        painter.drawText(area, flags[static_cast<int>(m_alignment)] | Qt::AlignVCenter, m_error);
        painter.restore();
        return;
    }
    MathListDisplay* display = displayList(bounds);
    if (!display)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The tree's y-up origin is the bounds' bottom-left corner.
    display->draw(painter, QPointF(0, bounds.height()));
    painter.restore();
}

} // namespace pellwick
