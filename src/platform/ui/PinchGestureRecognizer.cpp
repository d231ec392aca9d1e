/*
 * Reads a pinch as a scale: the base scale times the fingers' current distance over their distance
 * at the start. Wheel zooming drives the same states, and a rest timer ends the gesture.
 * changeScale keeps a velocity between changes.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include "platform/ui/ClassRegistry.h"

#include <QLineF>

#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(PinchGestureRecognizer);

qreal PinchGestureRecognizer::fingerDistance() const {
    const auto& fingers = touches();
    // Only the first two touches count; fewer than two give 0, which touchesMoved treats as no
    // pinch.
    if (fingers.size() < 2)
        return 0;
    return QLineF(fingers[0]->windowLocation(), fingers[1]->windowLocation()).length();
}

void PinchGestureRecognizer::setScale(qreal scale) {
    scale_ = baseScale_ = scale;
    startDistance_ = fingerDistance();
}

void PinchGestureRecognizer::changeScale(qreal scale) {
    const double now = Clock::current().now();
    // Scale change per second; 1.0 to 1.2 over 0.1 s gives 2.0. Zero when no time has passed.
    velocity_ = now > lastChange_ ? (scale - scale_) / (now - lastChange_) : 0;
    lastChange_ = now;
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const TouchEvent&) {
    // The scale carries on from where it was when a finger is added or replaced.
    if (numberOfTouches() >= 2)
        setScale(scale_);
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const TouchEvent&) {
    const qreal distance = fingerDistance();
    if (startDistance_ <= 0 || distance <= 0)
        return;
    if (state() == State::Possible) {
        if (std::abs(distance - startDistance_) <= hysteresis)
            return;
        // Stamping now first makes the first change's velocity zero instead of measuring from a
        // stale time.
        lastChange_ = Clock::current().now();
        changeScale(baseScale_ * distance / startDistance_);
        setState(State::Began);
        return;
    }
    changeScale(baseScale_ * distance / startDistance_);
    setState(State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent&) {
    // Lifting one of three fingers keeps the pinch going.
    const int remaining = numberOfTouches() - int(touches.size());
    if (remaining >= 2)
        return;
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (remaining == 0)
        setState(State::Failed);
    // With no start distance, moves are ignored until two touches set one again.
    startDistance_ = 0;
}

void PinchGestureRecognizer::zoomByWheel(const QPointF& windowPoint, qreal factor) {
    if (!isEnabled() || !touches().empty() || factor <= 0)
        return;
    setWindowLocation(windowPoint);
    if (state() == State::Possible) {
        lastChange_ = Clock::current().now();
        scale_ = 1;
        changeScale(factor);
        setState(State::Began);
        if (state() != State::Began) { // refused
            reset();
            return;
        }
    } else if (state() == State::Began || state() == State::Changed) {
        changeScale(scale_ * factor);
        setState(State::Changed);
    }
    if (!wheelRest_)
        wheelRest_ = std::make_unique<Timer>(wheelRest, false, [this](Timer&) { wheelRested(); });
    else
        wheelRest_->setFireDate(Clock::current().now() + wheelRest);
}

void PinchGestureRecognizer::wheelRested() {
    // Moved out so the timer outlives reset(), which clears wheelRest_ while this callback runs.
    auto rest = std::move(wheelRest_);
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    reset();
}

void PinchGestureRecognizer::reset() {
    scale_ = baseScale_ = 1;
    startDistance_ = 0;
    velocity_ = 0;
    wheelRest_.reset();
    GestureRecognizer::reset();
}

} // namespace pellwick
