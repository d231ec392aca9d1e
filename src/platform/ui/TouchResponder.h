#pragma once

#include "platform/ui/Touch.h"

namespace pellwick {

class GestureRecognizer;
class View;

/// Implemented by views that handle touches themselves. A view that does not implement it, or
/// an implementation that calls the base, passes the touches on to its superview.
class TouchResponder {
public:
    virtual ~TouchResponder() = default;

    virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);

    /// Asked before a recogniser of this view, or of a view above one that a touch went down
    /// on, leaves its possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

    /// Hands touches to the nearest view from `view` upwards that handles touches.
    static void deliver(View* view, TouchPhase phase, const TouchSet& touches,
                        const TouchEvent& event);

private:
    void passOn(TouchPhase phase, const TouchSet& touches, const TouchEvent& event);
};

} // namespace pellwick
