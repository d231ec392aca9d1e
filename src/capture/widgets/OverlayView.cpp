/*
 * Lays out rectangles given as fractions of the view's size and animates them in. displayBoxes
 * shrinks away the boxes already shown through removeBox, sorts the new ones by right edge and
 * hands each to addBox with a delay that grows by 0.04 s per box, then schedules the completion on
 * the main queue. addBox records each box in boxViews_. When removeBox's animation finishes, it
 * detaches the box, and deletes it if it still belongs to this overlay.
 */
#include "capture/widgets/OverlayView.h"

#include "platform/Dispatch.h"
#include "platform/ui/ClassRegistry.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(OverlayView);

namespace {

constexpr double boxStep = 0.04;
constexpr double popDuration = 0.2;
constexpr double callbackWait = 1.0;

double number(const QVariantMap& box, const char* key) {
    return box.value(QString::fromLatin1(key)).toDouble();
}

} // namespace

OverlayView::OverlayView() = default;

void OverlayView::displayBoxes(const QList<QVariantMap>& boxes, std::function<void()> completion) {
    for (View* box : boxViews_)
        removeBox(box);
    // The list is emptied at once, so the shrinking boxes are reached only through their own
    // removal animations.
    boxViews_.clear();

    QList<QVariantMap> sorted = boxes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return number(a, "xmax") < number(b, "xmax");
    });
    const double width = std::trunc(frame().width());
    const double height = std::trunc(frame().height());
    double delay = 0;
    for (const QVariantMap& box : sorted) {
        delay += boxStep;
        const double xmin = number(box, "xmin"), ymin = number(box, "ymin");
        // Example: a 300 by 200 view with xmin 0.1, ymin 0.2, xmax 0.5 and ymax 0.6 gives the
        // frame (30, 40, 120, 80).
        addBox(QRectF(xmin * width, ymin * height, (number(box, "xmax") - xmin) * width,
                      (number(box, "ymax") - ymin) * height),
               delay);
    }
    // Truncated to whole seconds: three boxes give trunc(0.12 + 1.2) = 1 s, and no boxes give
    // trunc(1.2) = 1 s.
    const double wait = std::trunc(delay + popDuration + callbackWait);
    dispatchMainAfter(wait, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

void OverlayView::addBox(const QRectF& frame, double delay) {
    auto* box = new View(frame);
    box->setBackgroundColor(Qt::transparent);
    box->layer().setBorderColor(Qt::white);
    box->layer().setBorderWidth(2);
    addSubview(box);
    boxViews_.push_back(box);
    box->setAlpha(0);
    box->setAffineTransform(QTransform::fromScale(1.5, 1.5));
    View::animateSpring(popDuration, delay, 0.5, 0.5, AnimationOption::AllowUserInteraction, [box] {
        box->setAlpha(1);
        box->setAffineTransform(QTransform());
    });
}

void OverlayView::removeBox(View* box) {
    if (!box)
        return;
    QPointer<View> guard(box);
    QPointer<OverlayView> self(this);
    View::animate(
        0.075,
        [box] {
            box->setAlpha(0);
            box->setAffineTransform(QTransform::fromScale(0.1, 0.1));
        },
        [guard, self](bool) {
            // Removed twice, or gone with the overlay: nothing left to do.
            if (!guard)
                return;
            const bool ours = self && guard->superview() == self;
            guard->removeFromSuperview();
            if (ours)
                delete guard.data();
        });
}

} // namespace pellwick
