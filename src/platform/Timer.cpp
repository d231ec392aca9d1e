#include "platform/Timer.h"

#include <algorithm>

namespace pellwick {

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(std::max(interval, 0.0001))
    , repeats_(repeats)
    , callback_(std::move(callback)) {
    setFireDate(Clock::current().now() + interval_);
}

Timer::~Timer() {
    *alive_ = false;
    invalidate();
}

void Timer::setFireDate(double time) {
    if (!valid_)
        return;
    fireDate_ = time;
    arm();
}

void Timer::arm() {
    Clock& clock = Clock::current();
    clock.cancel(task_);
    task_ = clock.schedule(fireDate_, [this] { onDue(); });
}

void Timer::onDue() {
    task_ = 0;
    if (repeats_) {
        // The next date follows the planned one, skipping firings that were missed.
        const double now = Clock::current().now();
        double next = fireDate_ + interval_;
        if (next <= now)
            next = now + interval_;
        fireDate_ = next;
        arm();
    } else {
        valid_ = false;
    }
    // A copy, because the callback may destroy this timer and with it `callback_`.
    const Callback callback = callback_;
    callback(*this);
}

void Timer::fire() {
    if (!valid_)
        return;
    const auto alive = alive_;
    const Callback callback = callback_;
    callback(*this);
    if (*alive && !repeats_)
        invalidate();
}

void Timer::invalidate() {
    valid_ = false;
    Clock::current().cancel(task_);
    task_ = 0;
}

} // namespace pellwick
