#pragma once

#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>

#include <string>
#include <vector>

namespace pellwick::test {

/// A controller that records its load and appearance calls.
class RecordingController : public ViewController {
public:
    explicit RecordingController(std::string name, std::vector<std::string>* log)
        : name_(std::move(name))
        , log_(log) {}

protected:
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

/// Runs queued main-queue work and deferred deletions.
inline void drainMainQueue() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// Steps the manual clock frame by frame for `seconds`, draining the main queue between.
inline void runFor(ManualClock& clock, double seconds) {
    const double end = clock.now() + seconds;
    while (clock.now() < end - 1e-9) {
        clock.advance(std::min(1.0 / 60, end - clock.now()));
        drainMainQueue();
    }
    drainMainQueue();
}

} // namespace pellwick::test
