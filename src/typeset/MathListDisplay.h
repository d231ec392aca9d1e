#pragma once

#include "typeset/Display.h"

namespace pellwick {

/// The display of a whole math list: its parts in order, placed relative to its own position.
/// The root of a display tree is one, and so is each script of an atom.
class MathListDisplay : public Display {
public:
    /// What the list is: the main line, or the superscript or subscript of an atom.
    enum class LineType { Regular = 0, Subscript = 1, Superscript = 2 };

    MathListDisplay()
        : Display(Kind::MathList) {}

    LineType lineType() const { return m_lineType; }
    void setLineType(LineType type) { m_lineType = type; }

    /// For a script: the position of the atom that carries it, in the list around it.
    qsizetype index() const { return m_index; }
    void setIndex(qsizetype index) { m_index = index; }

    const std::vector<DisplayPtr>& subDisplays() const { return m_subDisplays; }
    void addSubDisplay(DisplayPtr display) { m_subDisplays.push_back(std::move(display)); }
    /// Takes the parts out, for a caller that regroups them.
    std::vector<DisplayPtr> takeSubDisplays() { return std::exchange(m_subDisplays, {}); }

    /// Sets width, ascent and descent from the parts.
    void fitToSubDisplays();

    void setTextColor(const QColor& color) override;
    void draw(QPainter& painter, QPointF origin) const override;
    QRectF inkBounds() const override;

private:
    LineType m_lineType = LineType::Regular;
    qsizetype m_index = -1;
    std::vector<DisplayPtr> m_subDisplays;
};

} // namespace pellwick
