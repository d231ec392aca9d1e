#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace pellwick {

/// A step header's place in the list of steps: the first has no line above it, the last none
/// below it.
enum class ExSolvePosition { start = 0, middle = 1, end = 2 };

/// The header row of a step group.
class ExplanationHeaderTVC : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(pellwick::ImageView* topLineIV MEMBER topLineIV)
    Q_PROPERTY(pellwick::ImageView* bottomLineIV MEMBER bottomLineIV)
    Q_PROPERTY(pellwick::Label* titleLbl MEMBER titleLbl)

public:
    explicit ExplanationHeaderTVC(const QRectF& frame = {});
    ~ExplanationHeaderTVC() override;

    ImageView* topLineIV = nullptr;
    ImageView* bottomLineIV = nullptr;
    Label* titleLbl = nullptr;
    ExSolvePosition positionType = ExSolvePosition::middle;

    void awakeFromNib() override;
    void applyPosition();
};

/// One line of a step, as tall as its wrapped text needs.
class ExplanationContentTVC : public TableViewCell {
    Q_OBJECT
    Q_PROPERTY(pellwick::ImageView* lineIV MEMBER lineIV)
    Q_PROPERTY(pellwick::Label* contentLbl MEMBER contentLbl)

public:
    explicit ExplanationContentTVC(const QRectF& frame = {});
    ~ExplanationContentTVC() override;

    ImageView* lineIV = nullptr;
    Label* contentLbl = nullptr;

    double heightForWidth(double width) override;
    void layoutSubviews() override;
};

} // namespace pellwick
