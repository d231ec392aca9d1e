#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <QPointer>

namespace pellwick {

class MathLabel;

/// The place of a typeset formula that may be wider than it: the formula's label, the first
/// typeset label among the subviews, is made as wide as its formula (at least as wide as the
/// place) and as high as the place, and a drag sideways scrolls it. Drags up or down, and drags
/// sideways the formula cannot follow, are left to the views around it: a table scrolls, a row
/// is swiped. A new formula starts at its beginning.
class FormulaScrollView : public ScrollView, private GestureRecognizerDelegate {
    Q_OBJECT

public:
    explicit FormulaScrollView(const QRectF& frame = {});
    ~FormulaScrollView() override;

    MathLabel* formula() const;

    void layoutSubviews() override;

private:
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void formulaChanged();

    QPointer<MathLabel> followed_;
};

} // namespace pellwick
