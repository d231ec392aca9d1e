#pragma once

#include "platform/Clock.h"

#include <functional>
#include <memory>

namespace pellwick {

/// A run-loop timer on the current clock: fires once or repeatedly every `interval` seconds,
/// with a fire date that can be moved. The owner may destroy or invalidate it from inside its
/// own callback.
class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    /// Makes a timer that first fires `interval` seconds from now.
    Timer(double interval, bool repeats, Callback callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    bool isValid() const { return valid_; }
    double fireDate() const { return fireDate_; }
    /// Moves the next firing to `time` (on the clock's time line).
    void setFireDate(double time);
    /// Runs the callback now; a one-shot timer is then spent, a repeating one keeps its date.
    void fire();
    /// Stops the timer for good.
    void invalidate();

private:
    void arm();
    void onDue();

    double interval_;
    bool repeats_;
    Callback callback_;
    bool valid_ = true;
    double fireDate_ = 0;
    Clock::TaskId task_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace pellwick
