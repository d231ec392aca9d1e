#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace pellwick {

/// The one source of time for delayed work, timers and animations. Every call happens on the
/// main thread. The program runs on a `RealClock`; tests install a `ManualClock` and advance it,
/// so nothing ever sleeps.
class Clock {
public:
    using Callback = std::function<void()>;
    using TaskId = quint64;

    virtual ~Clock();

    /// Seconds since the clock was made.
    virtual double now() const = 0;
    /// The calendar's time now, for what is kept across runs (dates in the preferences).
    virtual QDateTime date() const = 0;

    /// Runs `callback` once `now()` has reached `time`. Tasks due at the same time run in the
    /// order they were scheduled.
    TaskId schedule(double time, Callback callback);
    TaskId scheduleAfter(double delay, Callback callback) {
        return schedule(now() + delay, std::move(callback));
    }
    /// Forgets a task; ids that are unknown or have already run are ignored.
    void cancel(TaskId id);
    bool isScheduled(TaskId id) const { return times_.count(id) != 0; }
    /// The due time of the earliest task, if any.
    std::optional<double> nextDueTime() const;

    /// The clock the whole program uses.
    static Clock& current();
    /// Makes `clock` (not owned) the current one; nullptr goes back to the real clock.
    static void setCurrent(Clock* clock);

protected:
    /// Removes and returns the earliest task due at or before `limit`.
    std::optional<std::pair<double, Callback>> takeDue(double limit);
    /// Called whenever the earliest due time may have changed.
    virtual void scheduleChanged() {}

private:
    std::map<std::pair<double, TaskId>, Callback> tasks_;
    std::unordered_map<TaskId, double> times_;
    // Ids are unique across clocks, so an id kept from a clock since replaced (tests swap
    // clocks) is never taken for a task of the current one.
    static inline TaskId nextId_ = 1;
};

/// Wall time, driven by the Qt event loop of the main thread.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    double now() const override;
    QDateTime date() const override { return QDateTime::currentDateTimeUtc(); }

private:
    void scheduleChanged() override;
    void fire();
    struct Private;
    Private* d_;
};

/// Time that moves only when a test says so.
class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    /// Moves with `now()`, from the start of 2025 (UTC) unless set.
    QDateTime date() const override { return date_.addMSecs(qint64(now_ * 1000)); }
    /// Sets the calendar's time, as between two runs, without running anything that is due.
    void setDate(const QDateTime& date) { date_ = date.addMSecs(-qint64(now_ * 1000)); }
    /// Moves time forward by `seconds`, running every task that falls due on the way, each
    /// with `now()` at its own due time.
    void advance(double seconds);
    void advanceTo(double time);

private:
    double now_ = 0;
    QDateTime date_ = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
};

/// Installs a manual clock as the current one for the lifetime of this object.
class ScopedManualClock {
public:
    ScopedManualClock() { Clock::setCurrent(&clock_); }
    ~ScopedManualClock() { Clock::setCurrent(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ManualClock& operator*() { return clock_; }
    ManualClock* operator->() { return &clock_; }

private:
    ManualClock clock_;
};

} // namespace pellwick
