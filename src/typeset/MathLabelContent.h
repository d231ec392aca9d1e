#pragma once

#include "typeset/MathFont.h"
#include "typeset/MathList.h"
#include "typeset/MathListDisplay.h"

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;

namespace pellwick {

/// How a typeset label sets its formula: as a display (limits above and below, large fractions)
/// or inline in text.
enum class MathLabelMode { Display, Text };

enum class MathTextAlignment { Left = 0, Center = 1, Right = 2 };

/// What a typeset label shows and how, without the view: a formula given as LaTeX or as a math
/// list, laid out on demand into a display tree, placed in the label's bounds by the alignment
/// and the content insets, and painted. A LaTeX text that does not parse shows its error instead.
///
/// Display-tree coordinates have y pointing up from the bottom of the bounds.
class MathLabelContent {
public:
    MathLabelContent();

    /// Reads `latex` into a new math list; on a parse error there is no list and the error text
    /// is shown in its place.
    void setLatex(const QString& latex);
    const QString& latex() const { return m_latex; }

    /// Shows `list` (shared: the editor changes it in place and then calls `setNeedsLayout`).
    /// None shows nothing.
    void setMathList(std::shared_ptr<MathList> list);
    const std::shared_ptr<MathList>& mathList() const { return m_list; }

    /// The parse error of the last `setLatex`, or the font's loading error; empty when none.
    const QString& errorText() const { return m_error; }

    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    MathTextAlignment alignment() const { return m_alignment; }
    void setAlignment(MathTextAlignment alignment) { m_alignment = alignment; }
    QMarginsF contentInsets() const { return m_insets; }
    void setContentInsets(const QMarginsF& insets) { m_insets = insets; }
    MathLabelMode mode() const { return m_mode; }
    void setMode(MathLabelMode mode);
    /// How far the formula is drawn from where the alignment and the insets place it, in
    /// points: an editor slides a formula wider than its label this way.
    QPointF offset() const { return m_offset; }
    void setOffset(const QPointF& offset) { m_offset = offset; }

    /// The list changed in place: lay it out again before the next use.
    void setNeedsLayout() { m_display.reset(); }

    /// The display tree laid out and placed for `bounds`; null when there is nothing to show.
    MathListDisplay* displayList(const QSizeF& bounds);
    /// The display tree as last placed, without laying out; null when there is none.
    MathListDisplay* currentDisplayList() const { return m_display.get(); }

    /// The formula's size plus the insets (or the error text's size).
    QSizeF sizeThatFits(const QSizeF& size);

    /// Where `paint` puts ink in `bounds` (painter coordinates, y down), with a margin for
    /// smoothed edges; the whole bounds for an error text.
    QRectF drawnArea(const QSizeF& bounds);
    /// Paints the formula, or the error text, into `bounds` (painter coordinates, y down).
    void paint(QPainter& painter, const QSizeF& bounds);

private:
    void layoutIfNeeded();
    QSizeF errorSize() const;

    QString m_latex;
    std::shared_ptr<MathList> m_list;
    QString m_error;
    MathFont m_font;
    double m_fontSize = 20;
    QColor m_textColor = Qt::black;
    MathTextAlignment m_alignment = MathTextAlignment::Left;
    QMarginsF m_insets;
    MathLabelMode m_mode = MathLabelMode::Display;
    QPointF m_offset;
    std::unique_ptr<MathListDisplay> m_display;
};

} // namespace pellwick
