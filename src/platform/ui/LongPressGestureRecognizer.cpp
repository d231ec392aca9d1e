/*
 * Turns touches into a long press. Once the required number of touches is down, a timer of
 * minimumPressDuration is armed, and firing it moves the gesture to Began. Later moves report
 * Changed, and a lift ends it. Moving past allowableMovement first, or putting down too many
 * touches, fails it.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/ui/ClassRegistry.h"

#include <QLineF>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(LongPressGestureRecognizer);

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {
    if (state() != State::Possible)
        return;
    timer_.reset();
    if (numberOfTouches() > fingers_) {
        setState(State::Failed);
        return;
    }
    start_ = centroid();
    // With fewer touches than required, each new touch re-records the start point and the gesture
    // waits for more.
    if (numberOfTouches() < fingers_)
        return;
    timer_ = std::make_unique<Timer>(duration_, false, [this](Timer&) {
        if (state() == State::Possible && numberOfTouches() == fingers_)
            setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {
    if (state() == State::Possible) {
        if (QLineF(start_, centroid()).length() > movement_) {
            timer_.reset();
            setState(State::Failed);
        }
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent&) {
    timer_.reset();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void LongPressGestureRecognizer::reset() {
    timer_.reset();
    GestureRecognizer::reset();
}

} // namespace pellwick
