/*
 * Builds the crop rectangle's fourteen child views once in the constructor, gives them their
 * starting look in setup, and places them again on every layout pass. The four border lines start
 * visible, while the four grid lines and six spacers start hidden. hideGrid changes only the grid
 * lines' alpha, and setLineColor colours only the eight lines, never the spacers. Layout works in
 * whole line widths: the border and grid lines take their fixed size first, and the three columns
 * and rows share what is left.
 */
#include "capture/widgets/CropView.h"

#include "platform/ui/ClassRegistry.h"

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CropView);

CropView::CropView(const QRectF& frame)
    : View(frame) {
    // Every slot is filled before setup runs, because setup and layoutSubviews index views_ by
    // part without checking for null.
    for (View*& view : views_) {
        view = new View;
        addSubview(view);
    }
    setup();
}

void CropView::setup() {
    setUserInteractionEnabled(false);
    setBackgroundColor(Qt::transparent);
    for (int part = TopLine; part <= RightLine; ++part)
        views_[part]->setAlpha(1);
    // This range relies on the enum order, so it hides the six spacers along with the grid lines.
    for (int part = HorizontalLeftLine; part < PartCount; ++part)
        views_[part]->setAlpha(0);
}

void CropView::setLineColor(const QColor& color) {
    // An invalid colour paints the lines transparent, but lineColor_ still stores the invalid
    // colour as it was given.
    for (int part : {TopLine, BottomLine, LeftLine, RightLine, HorizontalRightLine,
                     HorizontalLeftLine, VerticalTopLine, VerticalBottomLine})
        views_[part]->setBackgroundColor(color.isValid() ? color : QColor(Qt::transparent));
    lineColor_ = color;
}

void CropView::hideGrid(bool hide) {
    // Only alpha changes here, so the colour set by setLineColor holds while the grid is hidden.
    for (int part : {HorizontalRightLine, HorizontalLeftLine, VerticalTopLine, VerticalBottomLine})
        views_[part]->setAlpha(hide ? 0 : 1);
}

std::array<View*, 6> CropView::spacers() const {
    return {views_[HorizontalLeft], views_[HorizontalCenter], views_[HorizontalRight],
            views_[VerticalTop],    views_[VerticalCenter],   views_[VerticalBottom]};
}

void CropView::layoutSubviews() {
    View::layoutSubviews();
    // The border lines hug the inside of the top, left and right edges; the bottom line lies
    // below the bottom edge. Three equal columns and rows fill the inside between them, with a
    // grid line after each of the first two.
    const qreal w = bounds().width(), h = bounds().height(), s = lineSize;
    // Four line widths come off the width: the left and right borders and the two grid lines. For
    // example, w = 100 gives a = 32, with columns at x = 1, 34 and 67, and the last one ends at
    // 99, where the right line starts.
    const qreal a = (w - 4 * s) / 3; // column width
    // For example, h = 100 gives d = 32.33, and the bottom row ends at 100, exactly where the
    // bottom line begins.
    const qreal d = (h - 3 * s) / 3; // row height: the bottom line is outside
    views_[TopLine]->setFrame(QRectF(0, 0, w, s));
    views_[LeftLine]->setFrame(QRectF(0, 0, s, h));
    views_[BottomLine]->setFrame(QRectF(0, h, w, s));
    views_[RightLine]->setFrame(QRectF(w - s, 0, s, h));
    const qreal columnsTop = s, columnsHeight = h - s;
    views_[HorizontalLeft]->setFrame(QRectF(s, columnsTop, a, columnsHeight));
    views_[HorizontalLeftLine]->setFrame(QRectF(s + a, columnsTop, s, columnsHeight));
    views_[HorizontalCenter]->setFrame(QRectF(2 * s + a, columnsTop, a, columnsHeight));
    views_[HorizontalRightLine]->setFrame(QRectF(2 * s + 2 * a, columnsTop, s, columnsHeight));
    views_[HorizontalRight]->setFrame(QRectF(3 * s + 2 * a, columnsTop, a, columnsHeight));
    const qreal rowsLeft = s, rowsWidth = w - 2 * s;
    views_[VerticalTop]->setFrame(QRectF(rowsLeft, s, rowsWidth, d));
    views_[VerticalTopLine]->setFrame(QRectF(rowsLeft, s + d, rowsWidth, s));
    views_[VerticalCenter]->setFrame(QRectF(rowsLeft, 2 * s + d, rowsWidth, d));
    views_[VerticalBottomLine]->setFrame(QRectF(rowsLeft, 2 * s + 2 * d, rowsWidth, s));
    views_[VerticalBottom]->setFrame(QRectF(rowsLeft, 3 * s + 2 * d, rowsWidth, d));
}

} // namespace pellwick
