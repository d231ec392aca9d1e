#pragma once

#include <QObject>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace pellwick {
class ManualClock;
class Window;
} // namespace pellwick

namespace pellwick::bench {

/// The frames of a road as the user gets them: each one's main-thread processor and wall time,
/// those of first showings (a screen's first frame and the one after it, where what it brings
/// first comes into sight) also apart, and how many frames timed Qt never painted.
class FrameSamples {
public:
    void add(double cpuMs, double wallMs, bool first = false);
    /// A frame timed that Qt did not paint: it never reached the screen, and would count as a
    /// cheap one.
    void addUnpainted() { ++unpainted_; }

    /// The percentiles of processor and wall time a frame, and the slowest first frame, as the
    /// benchmark's counters, with those of a bare Qt window of the same size repainted whole in
    /// this same run. Fails the benchmark when a frame timed was not painted, or none was.
    void report(benchmark::State& state) const;

private:
    std::vector<double> cpu_, wall_, firstCpu_;
    int unpainted_ = 0;
};

/// A road run after another in the same process would find what it draws first drawn already:
/// false, and the benchmark failed, unless this is the process's first road.
bool firstRoadOfProcess(benchmark::State& state);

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
    /// The frames that running animations and asked-for changes bring, each timed, until none
    /// is pending or `limit` refreshes have passed. A refresh that Qt paints nothing in is no
    /// frame (an animation waiting for its start) and is not counted.
    void untilSettled(int limit = 240);
    /// What `start` brings (a push, a page switch, a tap) shown the first time: timed from
    /// `start` into the frame that shows it first, then the frames of its animations until the
    /// window settles.
    void firstShowing(const std::function<void()>& start) {
        begin();
        start();
        present(true);
        untilSettled();
    }
    /// Brings what is pending to the window, untimed.
    void settle();

    /// The frames' figures as the benchmark's counters (see `FrameSamples::report`).
    void report(benchmark::State& state) const { samples_.report(state); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Moves the clock to the next frame and runs Qt's paint; false when nothing was painted.
    bool bring();
    /// Counts the frame begun as one more sample.
    void record(bool first = false);

    ManualClock& clock_;
    Window& window_;
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_ = 0;
    FrameSamples samples_;
    int paints_ = 0;
    bool firstFollows_ = false;
};

/// Processor and wall time of frames, in milliseconds.
struct BareFrames {
    std::vector<double> cpu, wall;
};
/// `count` frames of a bare Qt window of the phone window's size at 2x, each repainted whole
/// and flushed: the anchor that every frame benchmark reports beside its own frames.
BareFrames bareWindowFrames(int count);

/// The anchor of the frame benchmarks: a bare Qt window of the phone window's size at 2x, fully
/// repainted and flushed each frame, timed as `WindowFrames` times the program's.
void bareQtWindowFullFrame(benchmark::State& state);

} // namespace pellwick::bench
