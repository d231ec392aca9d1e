#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/View.h"

#include <QLineF>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(PanGestureRecognizer);

namespace {
// A window vector in a view's coordinates: the difference of the two mapped ends.
QPointF vectorIn(const View* view, const QPointF& from, const QPointF& to) {
    if (!view)
        return to - from;
    return view->mapFromScene(to) - view->mapFromScene(from);
}
} // namespace

QPointF PanGestureRecognizer::translationIn(const View* view) const {
    return vectorIn(view, origin_, centroid());
}

void PanGestureRecognizer::setTranslation(const QPointF& translation, const View* view) {
    // Find the window vector that reads `translation` in the view.
    const QPointF now = centroid();
    if (view) {
        const QPointF inView = view->mapFromScene(now);
        origin_ = view->mapToScene(inView - translation);
    } else {
        origin_ = now - translation;
    }
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {
    if (numberOfTouches() > maximum_) {
        if (state() == State::Possible)
            setState(State::Failed);
        return;
    }
    // A finger added during the drag moves the centre; keep the translation where it was.
    const QPointF translation = translationIn(nullptr);
    if (state() == State::Possible && numberOfTouches() == 1)
        origin_ = centroid();
    else
        setTranslation(translation, nullptr);
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {
    if (state() == State::Possible) {
        if (numberOfTouches() >= minimum_ && QLineF(origin_, centroid()).length() > hysteresis)
            setState(State::Began);
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&) {
    const bool last = int(touches.size()) >= numberOfTouches();
    if (!last)
        return;
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void PanGestureRecognizer::reset() {
    origin_ = {};
    GestureRecognizer::reset();
}

} // namespace pellwick
