#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace pellwick {
class ManualClock;
}

namespace pellwick::test {

/// Processes events until `done` holds or `timeoutMs` of real time has passed; returns `done()`.
/// The bound is a safety net for a hung test, generous for slow sanitizer builds on busy machines.
/// For waiting on real I/O (sockets, threads) only: time inside the program is stepped with the
/// manual clock instead.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 60000);

/// Runs queued main-queue work and deferred deletions.
void drainMainQueue();

/// Runs queued main-queue work until none is left; false when work keeps coming after
/// `rounds` rounds (a program that never settles).
bool drainMainQueueToEmpty(int rounds = 200);

/// Steps the manual clock a frame at a time for `seconds`, with the main queue drained between.
void runFor(ManualClock& clock, double seconds);

/// Holds every thread of the shared background pool while it exists, so that work handed to the
/// pool waits until it goes away: shows what a road leaves to the background and what it does
/// itself.
class HeldPool {
public:
    HeldPool();
    ~HeldPool();
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int holding_ = 0;
    bool released_ = false;
};

/// The path of a fixture file beside the tests of a folder.
QString fixturePath(const char* testDataDir, const QString& name);

} // namespace pellwick::test
