#include "platform/ui/PanGestureRecognizer.h"

#include "platform/Clock.h"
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
// The velocity is measured over the moves of this last stretch of time.
constexpr double velocityWindow = 0.1;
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

QPointF PanGestureRecognizer::velocityIn(const View* view) const {
    if (samples_.size() < 2)
        return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double elapsed = last.time - first.time;
    if (elapsed <= 0)
        return {};
    return vectorIn(view, first.point, last.point) / elapsed;
}

void PanGestureRecognizer::sample() {
    const double now = Clock::current().now();
    samples_.push_back({now, centroid()});
    // Keep one sample from before the window, so a steady drag measures the whole window.
    while (samples_.size() > 2 && samples_[1].time < now - velocityWindow)
        samples_.erase(samples_.begin());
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
    samples_.clear(); // the centre jumps when a finger is added
    sample();
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {
    sample();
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
    sample();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void PanGestureRecognizer::reset() {
    origin_ = {};
    samples_.clear();
    GestureRecognizer::reset();
}

} // namespace pellwick
