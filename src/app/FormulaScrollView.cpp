/*
 * Keeps a typeset formula scrollable sideways. Each layout finds the first MathLabel subview,
 * follows its content changes, sizes the label and the content area, and clamps the offset. A
 * formula change resets the offset to the start and asks for a new layout. As its own pan
 * gesture's delegate, the view starts only horizontal drags that still have room to scroll.
 */
#include "app/FormulaScrollView.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "typeset/MathLabel.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(FormulaScrollView);

FormulaScrollView::FormulaScrollView(const QRectF& frame)
    : ScrollView(frame) {
    panGestureRecognizer()->setDelegate(this);
}

FormulaScrollView::~FormulaScrollView() {
    panGestureRecognizer()->setDelegate(nullptr);
}

MathLabel* FormulaScrollView::formula() const {
    for (View* view : subviews())
        if (auto* label = qobject_cast<MathLabel*>(view))
            return label;
    return nullptr;
}

void FormulaScrollView::layoutSubviews() {
    ScrollView::layoutSubviews();
    MathLabel* label = formula();
    // The connection moves only when the label found differs from the one followed, so repeated
    // layouts never connect the same label twice.
    if (label != followed_) {
        if (followed_)
            disconnect(followed_, nullptr, this, nullptr);
        if (label)
            connect(label, &MathLabel::contentChanged, this, &FormulaScrollView::formulaChanged);
        followed_ = label;
    }
    if (!label)
        return;
    const QSizeF place = bounds().size();
    const qreal width = std::max(place.width(), std::ceil(label->sizeThatFits(place).width()));
    label->setFrame(QRectF(0, 0, width, place.height()));
    setContentSize(QSizeF(width, place.height()));
    // A formula that became narrower does not leave the place empty.
    const qreal x = std::clamp(contentOffset().x(), 0.0, width - place.width());
    // Example: the place is 300 wide and the formula shrinks from 500 to 350. An offset of 180 is
    // clamped to 350 - 300 = 50.
    if (x != contentOffset().x())
        setContentOffset(QPointF(x, 0));
}

void FormulaScrollView::formulaChanged() {
    setContentOffset(QPointF());
    setNeedsLayout();
}

bool FormulaScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    auto* pan = qobject_cast<PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return true;
    const QPointF moved = pan->translationIn(this);
    // A drag at least as vertical as it is horizontal is refused and left to the surrounding
    // views.
    if (std::abs(moved.x()) <= std::abs(moved.y()))
        return false;
    // Half a point short of an edge counts as there.
    const qreal x = contentOffset().x();
    const qreal end = contentSize().width() - bounds().width();
    // A leftward drag (negative x) scrolls toward the end and begins only before the end. A
    // rightward drag begins only past the start.
    return moved.x() < 0 ? x < end - 0.5 : x > 0.5;
}

} // namespace pellwick
