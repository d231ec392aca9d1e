#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/TouchDispatcher.h"

#include <QLineF>

namespace pellwick {

TapGestureRecognizer::~TapGestureRecognizer() {
    stopWaiting();
}

void TapGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {
    stopWaiting();
    if (numberOfTouches() > fingers_) {
        setState(State::Failed);
        return;
    }
    start_ = centroid();
}

void TapGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {
    if (QLineF(start_, centroid()).length() > allowableMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&) {
    // A tap ends when its last finger lifts.
    if (int(touches.size()) < numberOfTouches())
        return;
    if (++tapsSeen_ >= taps_)
        setState(Recognized);
    else
        waitForNextTap();
}

void TapGestureRecognizer::waitForNextTap() {
    QPointer<TapGestureRecognizer> self(this);
    deadline_ = Clock::current().scheduleAfter(TouchDispatcher::multipleTapInterval(), [self] {
        if (!self)
            return;
        self->deadline_ = 0;
        if (self->state() == State::Possible) {
            self->setState(State::Failed);
            self->reset();
        }
    });
}

void TapGestureRecognizer::stopWaiting() {
    if (deadline_)
        Clock::current().cancel(deadline_);
    deadline_ = 0;
}

void TapGestureRecognizer::reset() {
    stopWaiting();
    tapsSeen_ = 0;
    GestureRecognizer::reset();
}

} // namespace pellwick
