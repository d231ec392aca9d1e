#pragma once

#include "platform/ui/View.h"

#include <array>

namespace pellwick {

/// The crop picker's crop rectangle: a one-point border of four line views and, while a handle
/// is held, a thirds grid of two vertical and two horizontal lines between invisible spacers.
/// The bottom border lies just below the rectangle. Takes no touches.
class CropView : public View {
    Q_OBJECT

public:
    explicit CropView(const QRectF& frame = {});

    static constexpr qreal margin = 0;
    static constexpr qreal lineSize = 1;

    /// Colours all eight lines (the grid too, even while hidden); an invalid colour leaves
    /// them without a colour.
    const QColor& lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);

    /// Hides (true) or shows (false) the four grid lines.
    virtual void hideGrid(bool hide);

    View* topLineView() const { return views_[TopLine]; }
    View* leftLineView() const { return views_[LeftLine]; }
    View* bottomLineView() const { return views_[BottomLine]; }
    View* rightLineView() const { return views_[RightLine]; }
    View* horizontalLeftLineView() const { return views_[HorizontalLeftLine]; }
    View* horizontalRightLineView() const { return views_[HorizontalRightLine]; }
    View* verticalTopLineView() const { return views_[VerticalTopLine]; }
    View* verticalBottomLineView() const { return views_[VerticalBottomLine]; }
    /// The six invisible spacers: left, centre, right columns; top, centre, bottom rows.
    std::array<View*, 6> spacers() const;

    void layoutSubviews() override;

private:
    enum Part {
        TopLine,
        LeftLine,
        BottomLine,
        RightLine,
        HorizontalLeftLine,
        HorizontalRightLine,
        VerticalTopLine,
        VerticalBottomLine,
        HorizontalLeft,
        HorizontalCenter,
        HorizontalRight,
        VerticalTop,
        VerticalCenter,
        VerticalBottom,
        PartCount
    };
    void setup();

    QColor lineColor_ = Qt::white;
    std::array<View*, PartCount> views_{};
};

} // namespace pellwick
