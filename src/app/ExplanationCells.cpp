/*
 * Lays out the two kinds of rows of a step explanation. Header rows hide the connecting line above
 * the first step or below the last. Content rows take their height from the wrapped label text and
 * stretch the label and the vertical line to the row. Both classes are registered so interface
 * files can create them by name.
 */
#include "app/ExplanationCells.h"

#include "platform/ui/ClassRegistry.h"

#include <algorithm>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(ExplanationHeaderTVC);
PELLWICK_INTERFACE_CLASS(ExplanationContentTVC);

namespace {
// Room the content label keeps above and below its text.
constexpr double verticalPadding = 6;
constexpr double minimumRowHeight = 30;
constexpr double rightMargin = 16;
} // namespace

ExplanationHeaderTVC::ExplanationHeaderTVC(const QRectF& frame)
    : TableViewCell(frame) {}

ExplanationHeaderTVC::~ExplanationHeaderTVC() = default;

void ExplanationHeaderTVC::awakeFromNib() {
    applyPosition();
}

void ExplanationHeaderTVC::applyPosition() {
    // Outlets not yet connected leave the lines alone. Both lines are shown first, so a position
    // applied earlier does not leave a line hidden.
    if (!topLineIV || !bottomLineIV)
        return;
    topLineIV->setHidden(false);
    bottomLineIV->setHidden(false);
    if (positionType == ExSolvePosition::start)
        topLineIV->setHidden(true);
    else if (positionType == ExSolvePosition::end)
        bottomLineIV->setHidden(true);
}

ExplanationContentTVC::ExplanationContentTVC(const QRectF& frame)
    : TableViewCell(frame) {}

ExplanationContentTVC::~ExplanationContentTVC() = default;

double ExplanationContentTVC::heightForWidth(double width) {
    if (!contentLbl)
        return TableViewCell::heightForWidth(width);
    // Example: width 320 with the label at x 40 gives a text width of 320 - 40 - 16 = 264. A
    // 40-point text then needs 40 + 2*6 = 52, while a 10-point text is raised to 30.
    const double textWidth = std::max(10.0, width - contentLbl->frame().left() - rightMargin);
    const double text = contentLbl->sizeThatFits(QSizeF(textWidth, 0)).height();
    return std::max(minimumRowHeight, text + 2 * verticalPadding);
}

void ExplanationContentTVC::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!contentLbl)
        return;
    QRectF f = contentLbl->frame();
    f.setTop(verticalPadding);
    // The right edge keeps the same margin that heightForWidth measured with, so the text laid out
    // fits the height that was asked for.
    f.setRight(std::max(f.left() + 10, bounds().width() - rightMargin));
    f.setBottom(bounds().height() - verticalPadding);
    contentLbl->setFrame(f);
    if (lineIV) {
        QRectF l = lineIV->frame();
        l.setTop(0);
        l.setBottom(bounds().height());
        lineIV->setFrame(l);
    }
}

} // namespace pellwick
