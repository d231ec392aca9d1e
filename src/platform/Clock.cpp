/*
 * Keeps pending tasks in two maps that schedule, cancel and takeDue always update together:
 * tasks_, keyed by (due time, id) so its first entry is the earliest task and tasks due at the
 * same time run in id order, and times_, from id to due time, so cancel can rebuild a task's key.
 * scheduleChanged tells a subclass when the earliest time may have moved. RealClock arms one
 * single-shot Qt timer for that time and runs every due task when it fires; ManualClock runs due
 * tasks while a test advances it.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace pellwick {

Clock::~Clock() = default;

Clock::TaskId Clock::schedule(double time, Callback callback) {
    // The counter is shared by all clocks and only grows, so a later call always gets a larger id
    // and sorts after an earlier task due at the same time.
    const TaskId id = nextId_++;
    tasks_.emplace(std::make_pair(time, id), std::move(callback));
    times_.emplace(id, time);
    scheduleChanged();
    return id;
}

void Clock::cancel(TaskId id) {
    const auto it = times_.find(id);
    if (it == times_.end())
        return;
    // The tasks_ key is rebuilt from the stored due time, and it is erased while `it` still points
    // into times_.
    tasks_.erase({it->second, id});
    times_.erase(it);
    scheduleChanged();
}

std::optional<double> Clock::nextDueTime() const {
    if (tasks_.empty())
        return std::nullopt;
    return tasks_.begin()->first.first;
}

std::optional<std::pair<double, Clock::Callback>> Clock::takeDue(double limit) {
    if (tasks_.empty() || tasks_.begin()->first.first > limit)
        return std::nullopt;
    auto node = tasks_.extract(tasks_.begin());
    // The id leaves times_ before the callback runs, so isScheduled is already false inside it and
    // cancelling its own id there does nothing.
    times_.erase(node.key().second);
    return std::make_pair(node.key().first, std::move(node.mapped()));
}

namespace {
Clock* installed = nullptr;
} // namespace

// With nothing installed, a RealClock made on first use serves the whole program.
Clock& Clock::current() {
    if (installed)
        return *installed;
    static RealClock real;
    return real;
}

void Clock::setCurrent(Clock* clock) {
    installed = clock;
}

struct RealClock::Private {
    QElapsedTimer elapsed;
    QTimer timer;
};

RealClock::RealClock()
    : d_(new Private) {
    d_->elapsed.start();
    d_->timer.setSingleShot(true);
    d_->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d_->timer, &QTimer::timeout, [this] { fire(); });
}

RealClock::~RealClock() {
    delete d_;
}

double RealClock::now() const {
    return double(d_->elapsed.nsecsElapsed()) / 1e9;
}

void RealClock::scheduleChanged() {
    const auto due = nextDueTime();
    if (!due) {
        d_->timer.stop();
        return;
    }
    // An overdue task gets a wait of zero. The wait is rounded up to whole milliseconds, so 0.0004
    // s becomes 1 ms and the timer is not set to fire before the due time. It is capped at 1e9 ms
    // so it fits an int.
    const double wait = std::max(0.0, *due - now());
    d_->timer.start(int(std::min(std::ceil(wait * 1000.0), 1e9)));
}

void RealClock::fire() {
    // The limit is read once. A task that a callback schedules for later than this moment waits
    // for the re-armed timer and does not run in this loop.
    const double limit = now();
    while (auto task = takeDue(limit))
        task->second();
    // Re-arms the timer for the earliest remaining task, or stops it if none is left.
    scheduleChanged();
}

void ManualClock::advance(double seconds) {
    advanceTo(now_ + seconds);
}

void ManualClock::advanceTo(double time) {
    while (auto task = takeDue(time)) {
        // Time moves to each task's due time before its callback runs, but never backwards. A task
        // that was scheduled in the past runs with now_ left unchanged.
        now_ = std::max(now_, task->first);
        task->second();
    }
    // After the loop, time ends at `time` even if nothing fell due; a `time` earlier than now_
    // leaves it where it is.
    now_ = std::max(now_, time);
}

} // namespace pellwick
