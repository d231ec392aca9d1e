#pragma once

#include "platform/ui/View.h"
#include "typeset/MathLabelContent.h"

namespace pellwick {

/// The typeset math label: a view that shows a formula, given as LaTeX or as a math list, at a
/// font size and colour, aligned within its content insets. A LaTeX text that does not parse
/// shows its error text instead. Its display tree (y up from the bottom of the bounds) is what
/// the editor hit-tests and places the caret on.
class MathLabel : public View {
    Q_OBJECT
    Q_PROPERTY(QString latex READ latex WRITE setLatex)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QMarginsF contentInsets READ contentInsets WRITE setContentInsets)

public:
    explicit MathLabel(const QRectF& frame = {});

    void setLatex(const QString& latex);
    const QString& latex() const { return m_content.latex(); }
    void setMathList(std::shared_ptr<MathList> list);
    const std::shared_ptr<MathList>& mathList() const { return m_content.mathList(); }
    const QString& errorText() const { return m_content.errorText(); }

    double fontSize() const { return m_content.fontSize(); }
    void setFontSize(double size);
    QColor textColor() const { return m_content.textColor(); }
    void setTextColor(const QColor& color);
    MathTextAlignment textAlignment() const { return m_content.alignment(); }
    void setTextAlignment(MathTextAlignment alignment);
    QMarginsF contentInsets() const { return m_content.contentInsets(); }
    void setContentInsets(const QMarginsF& insets);
    MathLabelMode labelMode() const { return m_content.mode(); }
    void setLabelMode(MathLabelMode mode);
    /// Draws the formula this far (points, y down) from where the alignment places it: an
    /// editor slides a formula wider than itself so.
    QPointF contentOffset() const { return m_content.offset(); }
    void setContentOffset(const QPointF& offset);

    /// The display tree as placed by the last layout; null when nothing is shown.
    MathListDisplay* displayList() const { return m_content.currentDisplayList(); }

    /// The list changed in place: lays it out and draws it again.
    void invalidate();

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;
    QRectF drawingArea() const override;

signals:
    /// The formula, its size or its placement changed: what fits it may have too.
    void contentChanged();

private:
    void changed();

    mutable MathLabelContent m_content;
};

} // namespace pellwick
