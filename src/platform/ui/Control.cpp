/*
 * Turns the touches a control receives into control events and runs the actions registered for
 * them. Each touch handler follows one tracked touch id: touchesBegan claims it, touchesMoved
 * updates inside and highlight and sends drag events, and touchesEnded or touchesCancelled release
 * it and send touch-up or cancel. The subclass hooks beginTracking, continueTracking, endTracking
 * and cancelTracking run alongside, and tracking_ records whether the subclass still wants moves.
 * An action or stateDidChange may destroy the control, so each step checks a QPointer before it
 * reads members again.
 */
#include "platform/ui/Control.h"

#include "platform/FatalError.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(Control);

Control::Control(const QRectF& frame)
    : View(frame) {}

Control::~Control() = default;

void Control::addTarget(QObject* target, const QString& action, ControlEvents events) {
    // A failed bind is fatal; the message names the target's class, or "nothing" for a null
    // target.
    auto bound = Action::bind(target, action);
    if (!bound)
        fatalError(QStringLiteral("unrecognized selector %1 sent to %2")
                       .arg(action, QString::fromLatin1(target ? target->metaObject()->className()
                                                               : "nothing")));
    entries_.push_back({events, *bound});
}

void Control::addAction(std::function<void(Control&, const TouchEvent*)> action,
                        ControlEvents events) {
    // The sender passed in is the control itself, since sendActions passes this, so the cast back
    // to Control holds.
    entries_.push_back({events, Action::fromFunction([action = std::move(action)](
                                                         QObject* sender, const TouchEvent* e) {
                            action(*static_cast<Control*>(sender), e);
                        })});
}

void Control::removeTarget(QObject* target, ControlEvents events) {
    // Only the given bits are cleared, so removing TouchDown from a TouchDown|TouchUpInside entry
    // keeps that entry for TouchUpInside; an entry left with no events is then dropped.
    for (Entry& entry : entries_)
        if (entry.action.target() == target)
            entry.events &= ~events;
    std::erase_if(entries_, [](const Entry& e) { return e.events == ControlEvents(); });
}

void Control::sendActions(ControlEvents events, const TouchEvent* event) {
    QPointer<Control> alive(this);
    // Each event in its own order, so that a touch down's actions run before a repeat's.
    for (unsigned bit = 1; bit != 0 && bit <= unsigned(ControlEvent::PrimaryActionTriggered);
         bit <<= 1) {
        if (!(events.toInt() & bit))
            continue;
        // A copy, so an action that adds or removes entries does not disturb this pass; an entry
        // removed mid-pass still runs for this bit.
        const auto entries = entries_;
        for (const Entry& entry : entries) {
            if (!(entry.events.toInt() & bit))
                continue;
            entry.action(this, event);
            // An action may have deleted the control; stop before entries_ or this is read again.
            if (!alive)
                return;
        }
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    // Every step of a touch comes through here even when the value is unchanged; only a real
    // change refreshes the look.
    const bool changed = highlighted != highlighted_;
    highlighted_ = highlighted;
    if (changed)
        stateDidChange();
}

ControlStates Control::state() const {
    // Normal is zero, so an enabled, unselected, unhighlighted control gives an empty set; bits
    // combine, so disabled and selected gives 6.
    ControlStates s = ControlState::Normal;
    if (highlighted_)
        s |= ControlState::Highlighted;
    if (!enabled_)
        s |= ControlState::Disabled;
    if (selected_)
        s |= ControlState::Selected;
    return s;
}

bool Control::isInside(const Touch& touch) const {
    // With touchMargin 70, a 100 by 40 control counts x from -70 to 170 and y from -70 to 110, in
    // its own coordinates, as inside.
    const QRectF area = bounds().adjusted(-touchMargin, -touchMargin, touchMargin, touchMargin);
    return area.contains(touch.locationIn(this));
}

bool Control::beginTracking(const Touch&, const TouchEvent&) {
    return true;
}
bool Control::continueTracking(const Touch&, const TouchEvent&) {
    return true;
}
void Control::endTracking(const Touch*, const TouchEvent&) {}
void Control::cancelTracking(const TouchEvent&) {}

void Control::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
    // An empty set, or a second touch while one is tracked, is dropped; only a disabled control
    // passes its touches on to TouchResponder.
    if (!enabled_ || trackedTouch_ || touches.empty()) {
        if (!enabled_)
            TouchResponder::touchesBegan(touches, event);
        return;
    }
    // The last touch of the set becomes the tracked one.
    const Touch& touch = *touches.back();
    trackedTouch_ = touch.id();
    touchInside_ = true;
    tracking_ = beginTracking(touch, event);
    QPointer<Control> alive(this);
    // setHighlighted may run stateDidChange, which could destroy the control.
    setHighlighted(true);
    if (!alive)
        return;
    ControlEvents events = ControlEvent::TouchDown;
    // A second or later tap sends TouchDown and TouchDownRepeat together; sendActions runs all
    // TouchDown actions first.
    if (touch.tapCount() > 1)
        events |= ControlEvent::TouchDownRepeat;
    sendActions(events, &event);
}

void Control::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch* t) {
        return trackedTouch_ && t->id() == *trackedTouch_;
    });
    // Moves of any touch other than the tracked one are ignored.
    if (!enabled_ || it == touches.end()) {
        if (!enabled_)
            TouchResponder::touchesMoved(touches, event);
        return;
    }
    const Touch& touch = **it;
    const bool wasInside = touchInside_;
    touchInside_ = isInside(touch);
    QPointer<Control> alive(this);
    // Once continueTracking returns false it is not asked again for this touch, but drag events
    // still go out.
    if (tracking_)
        tracking_ = continueTracking(touch, event);
    setHighlighted(touchInside_);
    if (!alive)
        return;
    ControlEvents events;
    // For example, a finger leaving the control gives wasInside true and touchInside_ false, so
    // Exit|Outside; Exit is sent alone first, then Outside.
    if (touchInside_)
        events = wasInside ? ControlEvents(ControlEvent::TouchDragInside)
                           : ControlEvent::TouchDragEnter | ControlEvent::TouchDragInside;
    else
        events = wasInside ? ControlEvent::TouchDragExit | ControlEvent::TouchDragOutside
                           : ControlEvents(ControlEvent::TouchDragOutside);
    // Exit comes before outside and enter before inside.
    if (events.testFlag(ControlEvent::TouchDragExit))
        sendActions(ControlEvent::TouchDragExit, &event);
    else if (events.testFlag(ControlEvent::TouchDragEnter))
        sendActions(ControlEvent::TouchDragEnter, &event);
    if (!alive)
        return;
    sendActions(events & (ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside), &event);
}

void Control::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch* t) {
        return trackedTouch_ && t->id() == *trackedTouch_;
    });
    if (!enabled_ || it == touches.end()) {
        if (!enabled_)
            TouchResponder::touchesEnded(touches, event);
        return;
    }
    const Touch& touch = **it;
    touchInside_ = isInside(touch);
    QPointer<Control> alive(this);
    // endTracking is skipped when the subclass stopped tracking earlier.
    if (tracking_)
        endTracking(&touch, event);
    // The touch is released before highlight and actions, so an action sees an idle control and
    // may start a new touch.
    tracking_ = false;
    trackedTouch_.reset();
    setHighlighted(false);
    if (!alive)
        return;
    if (touchInside_)
        sendActions(ControlEvent::TouchUpInside, &event);
    else
        sendActions(ControlEvent::TouchUpOutside, &event);
    // touchInside_ stays true while TouchUpInside actions run and is cleared after them.
    if (alive)
        touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch* t) {
        return trackedTouch_ && t->id() == *trackedTouch_;
    });
    // Unlike the other handlers, this one does not check enabled_, so a control disabled mid-touch
    // still releases it and sends TouchCancel.
    if (it == touches.end()) {
        if (!enabled_)
            TouchResponder::touchesCancelled(touches, event);
        return;
    }
    QPointer<Control> alive(this);
    if (tracking_)
        cancelTracking(event);
    tracking_ = false;
    trackedTouch_.reset();
    touchInside_ = false;
    setHighlighted(false);
    if (alive)
        sendActions(ControlEvent::TouchCancel, &event);
}

bool Control::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    auto* tap = qobject_cast<TapGestureRecognizer*>(&recognizer);
    // Only a single-tap, single-touch recogniser on another view is refused, and only while
    // enabled; a recogniser on this control, or any multi-tap one, begins.
    if (tap && tap->view() != this && tap->numberOfTapsRequired() == 1 &&
        tap->numberOfTouchesRequired() == 1 && enabled_)
        return false;
    return true;
}

} // namespace pellwick
