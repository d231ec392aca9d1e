/*
 * Maps touch positions from window coordinates into a view's coordinates, and picks out the
 * touches of an event that went down on a view or inside it.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace pellwick {

namespace {
QPointF inView(const View* view, const QPointF& windowPoint) {
    return view ? view->mapFromScene(windowPoint) : windowPoint;
}
} // namespace

QPointF Touch::locationIn(const View* view) const {
    return inView(view, location_);
}

QPointF Touch::previousLocationIn(const View* view) const {
    return inView(view, previous_);
}

TouchSet TouchEvent::touchesFor(const View* view) const {
    TouchSet out;
    // A touch whose view has been destroyed belongs to no view and is skipped.
    for (Touch* touch : touches_)
        if (touch->view() && (touch->view() == view || touch->view()->isDescendantOf(view)))
            out.push_back(touch);
    return out;
}

} // namespace pellwick
