/*
 * Counts taps made with up to the required number of fingers. Each press records the fingers'
 * centroid, and moving further than allowableMovement from it fails the gesture. When the last
 * finger lifts, one tap is counted. The gesture is recognised at the required count; below it, a
 * clock deadline waits for the next press and fails the gesture if none comes in time.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TouchDispatcher.h"

#include <QLineF>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(TapGestureRecognizer);

void TapGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {
    // A new press stops the pending deadline, so the gesture fails only when the next tap comes
    // too late.
    deadline_.reset();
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
    // The timer fails and resets the gesture only if it is still Possible, so a gesture that has
    // already ended or failed is left as it is.
    deadline_ =
        std::make_unique<Timer>(TouchDispatcher::multipleTapInterval(), false, [this](Timer&) {
            if (state() == State::Possible) {
                setState(State::Failed);
                reset();
            }
        });
}

void TapGestureRecognizer::reset() {
    deadline_.reset();
    tapsSeen_ = 0;
    GestureRecognizer::reset();
}

} // namespace pellwick
