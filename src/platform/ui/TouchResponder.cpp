/*
 * Passes touches along the view chain. Each default phase handler hands its touches to the nearest
 * TouchResponder above this view. deliver walks from a view up its superviews, calls the handler
 * for the phase on the first TouchResponder it finds and stops there. An override that does not
 * call the base keeps the touches from going any higher.
 */
#include "platform/ui/TouchResponder.h"

#include "platform/ui/View.h"

namespace pellwick {

void TouchResponder::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
    passOn(TouchPhase::Began, touches, event);
}
void TouchResponder::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    passOn(TouchPhase::Moved, touches, event);
}
void TouchResponder::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    passOn(TouchPhase::Ended, touches, event);
}
void TouchResponder::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    passOn(TouchPhase::Cancelled, touches, event);
}

// By default this responder lets any gesture begin.
bool TouchResponder::gestureRecognizerShouldBegin(GestureRecognizer&) {
    return true;
}

void TouchResponder::passOn(TouchPhase phase, const TouchSet& touches, const TouchEvent& event) {
    // Only a responder that is also a View has a superview to pass to; otherwise the touches stop
    // here.
    if (auto* self = dynamic_cast<View*>(this))
        deliver(self->superview(), phase, touches, event);
}

void TouchResponder::deliver(View* view, TouchPhase phase, const TouchSet& touches,
                             const TouchEvent& event) {
    for (; view; view = view->superview()) {
        auto* responder = dynamic_cast<TouchResponder*>(view);
        if (!responder)
            continue;
        switch (phase) {
        case TouchPhase::Began:
            responder->touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
        // A stationary phase is handled as a move.
        case TouchPhase::Stationary:
            responder->touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            responder->touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            responder->touchesCancelled(touches, event);
            break;
        }
        // Only the nearest responder is called; it decides through passOn whether the touches go
        // any higher.
        return;
    }
}

} // namespace pellwick
