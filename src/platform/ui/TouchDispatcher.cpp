/*
 * Turns the window viewport's mouse, touch and wheel events into Touch objects, kept in a map by
 * id: the mouse is one touch and each finger is another. touchBegan hit-tests the view, counts
 * repeated taps and collects the recognisers of that view and its ancestors. step updates the
 * touch, and deliver hands it first to those recognisers, then to the views, and drops it on end
 * or cancel. recognizerClaimsTouches may run during delivery or from a timer, and reuses the event
 * being delivered when there is one.
 */
#include "platform/ui/TouchDispatcher.h"

#include "platform/Clock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace pellwick {

namespace {

// How far apart two presses may be and still count as one double tap.
constexpr qreal multipleTapDistance = 44;

// A recogniser still taking part: present, enabled and not in a final state (Ended, Cancelled or
// Failed).
bool isActive(const GestureRecognizer* r) {
    return r && r->isEnabled() && r->state() != GestureRecognizer::State::Ended &&
           r->state() != GestureRecognizer::State::Cancelled &&
           r->state() != GestureRecognizer::State::Failed;
}

} // namespace

// Shared by every dispatcher and set only while deliver runs, so a claim made from a timer can
// tell it is outside any event.
TouchEvent* TouchDispatcher::currentEvent_ = nullptr;

TouchDispatcher::TouchDispatcher(Window* window)
    : QObject(window)
    , window_(window) {
    // Qt sends touch events only to widgets with this attribute, and the filter then sees each
    // viewport event before the viewport does.
    window->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    window->viewport()->installEventFilter(this);
}

TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher* TouchDispatcher::of(Window* window) {
    // Only a direct child counts, so each window gets at most one dispatcher through this call.
    if (auto* existing = window->findChild<TouchDispatcher*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TouchDispatcher(window);
}

double TouchDispatcher::multipleTapInterval() {
    // The style hint is in milliseconds; dividing by 1000 gives seconds, the unit the press times
    // use.
    return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
}

QPointF TouchDispatcher::toWindowPoints(const QPointF& viewportPoint) const {
    // Undoes the viewport transform to turn viewport pixels back into window points; with the
    // window gone, the point is passed through unchanged.
    return window_ ? window_->viewportTransform().inverted().map(viewportPoint) : viewportPoint;
}

bool TouchDispatcher::eventFilter(QObject*, QEvent* event) {
    // The mouse acts as a single touch with an id of its own.
    constexpr int mouseId = -1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click is treated as a plain press; the dispatcher counts repeated taps itself.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Every press is consumed, even one with another button, so the viewport never handles
        // mouse presses itself.
        if (mouse->button() == Qt::LeftButton)
            touchBegan(mouseId, toWindowPoints(mouse->position()));
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves count only while the left button is held; hover moves are consumed without making
        // a touch.
        if (mouse->buttons() & Qt::LeftButton)
            touchMoved(mouseId, toWindowPoints(mouse->position()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            touchEnded(mouseId, toWindowPoints(mouse->position()));
        return true;
    }
    case QEvent::UngrabMouse:
        // Losing the grab cancels the mouse touch; returning false lets the viewport handle the
        // event too.
        touchCancelled(mouseId);
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // Stationary and other point states are ignored, since only changed points step a touch.
        for (const QEventPoint& p : touch->points()) {
            const QPointF point = toWindowPoints(p.position());
            switch (p.state()) {
            case QEventPoint::Pressed:
                touchBegan(p.id(), point);
                break;
            case QEventPoint::Updated:
                touchMoved(p.id(), point);
                break;
            case QEventPoint::Released:
                touchEnded(p.id(), point);
                break;
            default:
                break;
            }
        }
        // Accepting the touch begin is what keeps Qt sending the updates and the end for these
        // points.
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // The system has taken every touch away, so each open touch is cancelled.
        cancelAll();
        return true;
    case QEvent::Wheel: {
        auto* wheelEvent = static_cast<QWheelEvent*>(event);
        wheel(toWindowPoints(wheelEvent->position()), *wheelEvent);
        return true;
    }
    default:
        return false;
    }
}

void TouchDispatcher::touchBegan(int id, const QPointF& point) {
    // A stale touch with the same id is cancelled first, so its recognisers and view get a cancel
    // before the map entry is replaced.
    if (touches_.count(id))
        touchCancelled(id); // a press we never saw lift
    View* hit = window_ ? window_->hitTest(point) : nullptr;
    // A press on no view makes no touch, so later moves and the release with this id are ignored.
    if (!hit)
        return;
    auto touch = std::make_unique<Touch>();
    touch->id_ = id;
    touch->view_ = hit;
    touch->location_ = touch->previous_ = point;
    const double now = Clock::current().now();
    // With a 0.4 s interval, a press at (100,100) at t=2.0 and another at (120,110) at t=2.3 are
    // 22.4 points and 0.3 s apart, both within bounds, so the second gets tapCount 2. The initial
    // lastPressTime_ of -1e9 makes the first press count 1.
    const bool repeat = now - lastPressTime_ <= multipleTapInterval() &&
                        QLineF(point, lastPressPoint_).length() <= multipleTapDistance;
    touch->tapCount_ = repeat ? lastTapCount_ + 1 : 1;
    // Every press becomes the new reference, so a third quick press nearby counts 3.
    lastPressTime_ = now;
    lastPressPoint_ = point;
    lastTapCount_ = touch->tapCount_;

    // Recognisers of the view and of every view above it, innermost first.
    for (View* v = hit; v; v = v->superview())
        for (GestureRecognizer* r : gestureRecognizers(v)) {
            // Only recognisers still taking part get the touch, and a delegate may refuse it touch
            // by touch.
            if (!r->isEnabled() || !isActive(r))
                continue;
            if (r->delegate() && !r->delegate()->gestureRecognizerShouldReceiveTouch(*r, *touch))
                continue;
            touch->recognizers_.push_back(r);
        }
    // The map owns the touch; the raw pointer stays valid until deliver erases the entry on end or
    // cancel.
    Touch* raw = touch.get();
    touches_[id] = std::move(touch);
    step(raw, TouchPhase::Began, point);
}

void TouchDispatcher::touchMoved(int id, const QPointF& point) {
    if (auto it = touches_.find(id); it != touches_.end())
        step(it->second.get(), TouchPhase::Moved, point);
}

void TouchDispatcher::touchEnded(int id, const QPointF& point) {
    if (auto it = touches_.find(id); it != touches_.end())
        step(it->second.get(), TouchPhase::Ended, point);
}

void TouchDispatcher::touchCancelled(int id) {
    // A cancel keeps the last known position, so it reports no movement.
    if (auto it = touches_.find(id); it != touches_.end())
        step(it->second.get(), TouchPhase::Cancelled, it->second->location_);
}

void TouchDispatcher::wheel(const QPointF& point, const QWheelEvent& event) {
    View* hit = window_ ? window_->hitTest(point) : nullptr;
    // With Ctrl, the wheel zooms through the first enabled pinch recogniser found from the
    // innermost view outwards; with none, the wheel does nothing at all.
    if (event.modifiers() & Qt::ControlModifier) {
        // One notch is 120 eighths of a degree. For example, y=240 gives 2 notches and a zoom
        // factor of wheelStep squared, while -120 gives wheelStep to the power -1.
        const qreal notches = event.angleDelta().y() / 120.0;
        for (View* v = hit; v; v = v->superview())
            for (GestureRecognizer* r : gestureRecognizers(v))
                if (auto* pinch = qobject_cast<PinchGestureRecognizer*>(r);
                    pinch && pinch->isEnabled()) {
                    pinch->zoomByWheel(point, std::pow(PinchGestureRecognizer::wheelStep, notches));
                    return;
                }
        return;
    }
    // A touchpad tells how far to go in pixels; a wheel in notches. Turning the wheel towards
    // the user (a negative delta) moves the content up: the offset grows.
    const QPointF distance = event.pixelDelta().isNull()
                                 ? -QPointF(event.angleDelta()) / 120.0 * wheelNotch
                                 : -QPointF(event.pixelDelta()) / (window_ ? window_->scale() : 1);
    // A scroll view whose scrollByWheel returns false passes the wheel on to the next ancestor.
    for (View* v = hit; v; v = v->superview())
        if (auto* scroll = qobject_cast<ScrollView*>(v); scroll && scroll->scrollByWheel(distance))
            return;
}

void TouchDispatcher::cancelAll() {
    // The ids are copied first because each cancel erases its entry from touches_ while the loop
    // runs.
    std::vector<int> ids;
    for (const auto& [id, touch] : touches_)
        ids.push_back(id);
    for (int id : ids)
        touchCancelled(id);
}

void TouchDispatcher::step(Touch* touch, TouchPhase phase, const QPointF& point) {
    // On a begin, the previous position equals the new one, so the first step reports no jump.
    touch->previous_ = phase == TouchPhase::Began ? point : touch->location_;
    touch->location_ = point;
    touch->phase_ = phase;
    touch->timestamp_ = Clock::current().now();
    deliver({touch}, phase);
}

void TouchDispatcher::deliver(const std::vector<Touch*>& changed, TouchPhase phase) {
    // The event lists every live touch, not just the changed ones, so allTouches includes fingers
    // that stayed still.
    event_.touches_.clear();
    for (const auto& [id, touch] : touches_)
        event_.touches_.push_back(touch.get());
    event_.timestamp_ = Clock::current().now();
    // The outer event is saved so that a delivery nested inside another puts it back on return.
    TouchEvent* outer = currentEvent_;
    currentEvent_ = &event_;

    // Recognisers first, so that one that recognises now can still take the touch away.
    std::vector<QPointer<GestureRecognizer>> recognizers;
    // Each recogniser is listed once, in first-seen order; QPointer skips recognisers that have
    // been destroyed.
    for (Touch* touch : changed)
        for (const auto& r : touch->recognizers_)
            if (r && std::find(recognizers.begin(), recognizers.end(), r) == recognizers.end())
                recognizers.push_back(r);
    for (const auto& r : recognizers) {
        // This is checked again for each recogniser, because an earlier one in this loop may have
        // claimed the touches and failed or cancelled it.
        if (!isActive(r))
            continue;
        // Each recogniser gets only the changed touches it was assigned when they began.
        TouchSet mine;
        for (Touch* touch : changed)
            if (std::find(touch->recognizers_.begin(), touch->recognizers_.end(), r) !=
                touch->recognizers_.end())
                mine.push_back(touch);
        r->dispatchTouches(phase, mine, event_);
    }

    // Then the views, grouped by the view each touch went down on.
    std::vector<Touch*> pending;
    // This runs after the recognisers, so a touch claimed with cancelsTouchesInView during this
    // same delivery is already kept from its view.
    for (Touch* touch : changed)
        if (!touch->cancelledForView_ && touch->view_)
            pending.push_back(touch);
    // For example, touches A and B on view X and C on view Y give X the group {A,B}, then Y the
    // group {C}, in order of first appearance.
    while (!pending.empty()) {
        View* view = pending.front()->view_;
        TouchSet group;
        for (auto it = pending.begin(); it != pending.end();) {
            if ((*it)->view_ == view) {
                group.push_back(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        TouchResponder::deliver(view, phase, group, event_);
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (Touch* touch : changed) {
            // The recognisers are told first; erasing the entry destroys the Touch, so nothing
            // here may use it afterwards.
            for (const auto& r : touch->recognizers_)
                if (r)
                    r->touchFinished(touch);
            touches_.erase(touch->id_);
        }
    }
    // Restores the saved outer event, or nullptr if there was none.
    currentEvent_ = outer;
}

void TouchDispatcher::recognizerClaimsTouches(GestureRecognizer& recognizer) {
    std::vector<Touch*> taken;
    for (Touch* touch : recognizer.touches()) {
        for (const auto& other : touch->recognizers_) {
            // Skips the claiming recogniser itself, any destroyed entries and any recogniser that
            // has already finished.
            if (!other || other == &recognizer || !isActive(other))
                continue;
            // Either side's delegate allowing simultaneous recognition spares the other
            // recogniser.
            const bool together =
                (recognizer.delegate() &&
                 recognizer.delegate()->gestureRecognizerShouldRecognizeSimultaneously(recognizer,
                                                                                       *other)) ||
                (other->delegate() &&
                 other->delegate()->gestureRecognizerShouldRecognizeSimultaneously(*other,
                                                                                   recognizer));
            if (together)
                continue;
            // A competitor that has not started yet fails; one that has already begun is
            // cancelled.
            other->setState(other->state() == GestureRecognizer::State::Possible
                                ? GestureRecognizer::State::Failed
                                : GestureRecognizer::State::Cancelled);
        }
        // The flag stops a second cancel and keeps deliver from sending the view any later phase
        // of this touch.
        if (recognizer.cancelsTouchesInView() && !touch->cancelledForView_) {
            touch->cancelledForView_ = true;
            // A touch the view has not seen yet is simply kept from it.
            if (touch->phase_ != TouchPhase::Began || !currentEvent_)
                taken.push_back(touch);
        }
    }
    if (taken.empty())
        return;
    // Outside a touch event (a long press firing on the clock) the event holds these touches.
    TouchEvent own;
    own.touches_ = taken;
    own.timestamp_ = Clock::current().now();
    // The cancel goes with the event being delivered when there is one, else with an event built
    // from the taken touches.
    const TouchEvent& event = currentEvent_ ? *currentEvent_ : own;
    for (Touch* touch : taken)
        if (touch->view_)
            TouchResponder::deliver(touch->view_, TouchPhase::Cancelled, {touch}, event);
}

} // namespace pellwick
