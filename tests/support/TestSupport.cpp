/*
 * Test helpers that drive the Qt event loop and the program's manual clock, and that hold the
 * shared thread pool. processEventsUntil waits on real I/O against a wall-clock deadline.
 * drainMainQueue and drainMainQueueToEmpty deliver posted events and deferred deletions. runFor
 * steps simulated time in frame-sized increments, with a drain after each step. HeldPool keeps
 * every pool thread blocked from its constructor to its destructor, using one mutex and condition
 * variable.
 */
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/ThreadHop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThreadPool>

#include <algorithm>

namespace pellwick::test {

bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

HeldPool::HeldPool() {
    // Through the program's own hand-off, so that ThreadSanitizer sees this one as it sees
    // theirs.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    for (int i = 0; i < threads; ++i)
        hopToPool([this] {
            std::unique_lock lock(mutex_);
            ++holding_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            --holding_;
            changed_.notify_all();
        });
    std::unique_lock lock(mutex_);
    // Returns only once every pool thread sits inside a held task, so work handed to the pool
    // afterwards cannot start before the destructor.
    changed_.wait(lock, [&] { return holding_ == threads; });
}

HeldPool::~HeldPool() {
    std::unique_lock lock(mutex_);
    released_ = true;
    changed_.notify_all();
    // Waits for every held task to leave, so no task still touches mutex_ or changed_ once the
    // members are destroyed.
    changed_.wait(lock, [this] { return holding_ == 0; });
}

void drainMainQueue() {
    // Four rounds, so that events posted while an earlier round was delivered are delivered too.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Counts the events the application delivers.
class EventCounter : public QObject {
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override {
        ++count;
        return false;
    }
};

} // namespace

bool drainMainQueueToEmpty(int rounds) {
    EventCounter delivered;
    for (int i = 0; i < rounds; ++i) {
        delivered.count = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A round that delivered nothing means the queue was already empty.
        if (delivered.count == 0)
            return true;
    }
    return false;
}

void runFor(ManualClock& clock, double seconds) {
    const double end = clock.now() + seconds;
    // The 1e-9 slack stops floating-point rounding from leaving a vanishing last step. Steps are
    // capped at 1/60 s, so 0.05 s takes three of them.
    while (clock.now() < end - 1e-9) {
        clock.advance(std::min(1.0 / 60, end - clock.now()));
        drainMainQueue();
    }
    drainMainQueue();
}

QString fixturePath(const char* testDataDir, const QString& name) {
    return QString::fromUtf8(testDataDir) + "/" + name;
}

} // namespace pellwick::test
