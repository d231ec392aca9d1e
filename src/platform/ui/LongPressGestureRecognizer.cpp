#include "platform/ui/LongPressGestureRecognizer.h"

#include <QLineF>
#include <QPointer>

namespace pellwick {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    stopTimer();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {
    if (state() != State::Possible)
        return;
    stopTimer();
    if (numberOfTouches() > fingers_) {
        setState(State::Failed);
        return;
    }
    start_ = centroid();
    if (numberOfTouches() < fingers_)
        return;
    QPointer<LongPressGestureRecognizer> self(this);
    timer_ = Clock::current().scheduleAfter(duration_, [self] {
        if (!self)
            return;
        self->timer_ = 0;
        if (self->state() == State::Possible && self->numberOfTouches() == self->fingers_)
            self->setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {
    if (state() == State::Possible) {
        if (QLineF(start_, centroid()).length() > movement_) {
            stopTimer();
            setState(State::Failed);
        }
        return;
    }
    setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const TouchEvent&) {
    stopTimer();
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void LongPressGestureRecognizer::stopTimer() {
    if (timer_)
        Clock::current().cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::reset() {
    stopTimer();
    GestureRecognizer::reset();
}

} // namespace pellwick
