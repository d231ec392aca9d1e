#pragma once

#include <QObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace pellwick {
class ManualClock;
class Window;
} // namespace pellwick

namespace pellwick::bench {

/// Milliseconds of this thread's processor time: on a shared machine, wall time mostly
/// measures the other programs.
double cpuMs();

/// What the event loop does between two refreshes: posted events, then deferred deletions.
void runPostedEvents();

/// The frames of a window as the user gets them, timed one by one. The window is shown; a frame
/// is whatever the program does to start it (a push, a touch), the clock moving a refresh so
/// that the window draws what changed into its picture, and then the posted events, among them
/// Qt's paint of the window from that picture and its flush into the window's backing store.
class WindowFrames : public QObject {
public:
    WindowFrames(ManualClock& clock, Window& window);
    ~WindowFrames() override;

    /// Starts timing a frame: what the program does from here on counts in it.
    void begin();
    /// Brings the frame to the window and ends its timing. A first frame is one the user sees
    /// the first time (a screen's first push, a page's first showing); it and the frame after
    /// it, where what it brings first comes into sight, are reported apart too, and count in
    /// the percentiles all the same.
    void present(bool first = false);
    /// A frame with nothing before it: the clock's refresh and what it brings.
    void next() {
        begin();
        present();
    }
    /// Brings what is pending to the window, untimed.
    void settle();

    /// The percentiles of processor and wall time a frame, and the slowest first frame, as the
    /// benchmark's counters. Fails the benchmark when Qt never painted the window.
    void report(benchmark::State& state) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ManualClock& clock_;
    Window& window_;
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0;
    std::vector<double> wall_, cpu_, firstCpu_;
    int paints_ = 0;
    bool firstFollows_ = false;
};

/// The anchor of the frame benchmarks: a bare Qt window of the phone window's size at 2x, fully
/// repainted and flushed each frame, timed as `WindowFrames` times the program's.
void bareQtWindowFullFrame(benchmark::State& state);

} // namespace pellwick::bench
