/*
 * Times the program's window frame by frame under a manual clock. `begin` stamps thread CPU and
 * steady wall time, `bring` moves the clock and drains posted events while an event filter counts
 * the viewport's paints, and `record` stores the sample in `FrameSamples`. The constructor
 * installs the filter and settles the window, so the show is never timed. `report` turns the
 * samples into counters beside a bare Qt window timed in the same run, and a process-wide flag
 * lets only the first road of a process run.
 */
#include "WindowFrames.h"

#include "Percentile.h"
#include "platform/Clock.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <string>
#include <utility>

namespace pellwick::bench {

double cpuMs() {
    timespec t{};
    // Only this thread's CPU time: 1 s and 2500000 ns give 1002.5 ms.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void runPostedEvents() {
    QCoreApplication::sendPostedEvents();
    // The plain call leaves deferred deletions undelivered; they need their own call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Percentiles of wall and processor time, and the slowest of `first`, as counters.
void setCounters(benchmark::State& state, const std::vector<double>& wall,
                 const std::vector<double>& cpu, const std::vector<double>& first) {
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["wall_p50_ms"] = percentile(wall, 0.5);
    state.counters["wall_p99_ms"] = percentile(wall, 0.99);
    // `first_cpu_ms` appears only when some frame was marked first.
    if (!first.empty())
        state.counters["first_cpu_ms"] = *std::max_element(first.begin(), first.end());
}

} // namespace

WindowFrames::WindowFrames(ManualClock& clock, Window& window)
    : clock_(clock)
    , window_(window) {
    // The filter goes on before the show, so every viewport paint from then on bumps `paints_`.
    window.viewport()->installEventFilter(this);
    window.show();
    settle();
}

WindowFrames::~WindowFrames() {
    window_.viewport()->removeEventFilter(this);
}

bool WindowFrames::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++paints_;
    // The paint is only counted, never swallowed.
    return false;
}

void WindowFrames::begin() {
    cpuStart_ = cpuMs();
    wallStart_ = std::chrono::steady_clock::now();
}

bool WindowFrames::bring() {
    // A frame due at once (the first of a push after a while of nothing) is drawn at once and is
    // this frame; otherwise the clock moves a refresh, to the next.
    const int painted = paints_;
    // A zero step fires whatever is due now without moving time.
    clock_.advance(0);
    runPostedEvents();
    // No paint yet, say `paints_` still 3: a whole refresh passes, and the frame counts only if
    // that brings a fourth paint.
    if (paints_ == painted) {
        clock_.advance(window_.refreshInterval());
        runPostedEvents();
    }
    return paints_ > painted;
}

void WindowFrames::record(bool first) {
    samples_.add(
        cpuMs() - cpuStart_,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_)
            .count(),
        first || firstFollows_);
    // The frame after a first one is marked first too: present(true) sets the flag, the next
    // record reports first and then clears it.
    firstFollows_ = first;
}

void WindowFrames::present(bool first) {
    // An unpainted frame is still timed and kept, and the count makes `report` fail.
    if (!bring())
        samples_.addUnpainted();
    record(first);
}

void WindowFrames::untilSettled(int limit) {
    for (int i = 0; i < limit; ++i) {
        // A refresh without a paint is not recorded but still uses up one of `limit`.
        if (!AnimationEngine::instance().isTicking() && !window_.isFrameScheduled())
            return;
        begin();
        if (bring())
            record();
    }
}

void WindowFrames::settle() {
    QCoreApplication::processEvents(); // the windowing system's events, exposes among them
    runPostedEvents();
    // Moves the clock just past now so that frames due at once are drawn before timing starts.
    clock_.advance(1);
    runPostedEvents();
}

void FrameSamples::add(double cpuMs, double wallMs, bool first) {
    cpu_.push_back(cpuMs);
    wall_.push_back(wallMs);
    if (first)
        firstCpu_.push_back(cpuMs);
}

void FrameSamples::report(benchmark::State& state) const {
    // Two unpainted frames of 40 give "2 of 40 timed frames were never painted by Qt".
    if (unpainted_ > 0 || cpu_.empty()) {
        const std::string error = std::to_string(unpainted_) + " of " +
                                  std::to_string(cpu_.size()) +
                                  " timed frames were never painted by Qt";
        state.SkipWithError(error.c_str());
        return;
    }
    setCounters(state, wall_, cpu_, firstCpu_);
    state.counters["frames"] = double(cpu_.size());
    // The 60 bare frames are timed now, in the same process, so both figures share the machine's
    // load.
    const BareFrames bare = bareWindowFrames(60);
    state.counters["bare_cpu_p50_ms"] = percentile(bare.cpu, 0.5);
    state.counters["bare_cpu_p99_ms"] = percentile(bare.cpu, 0.99);
}

bool firstRoadOfProcess(benchmark::State& state) {
    static bool taken = false;
    // The exchange returns the old value, so every call after the first in a process fails.
    if (std::exchange(taken, true)) {
        state.SkipWithError(
            "run each road in a process of its own: --benchmark_filter='^ROAD(/|$)'");
        return false;
    }
    return true;
}

namespace {

// A window that fills itself with one colour, a different one each frame.
class BareWindow : public QWidget {
public:
    int frame = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromHsv(frame * 7 % 360, 40, 250));
    }
};

// A bare window of the phone window's size at 2x, shown; `frame()` repaints it whole.
struct ShownBareWindow {
    ShownBareWindow() {
        window.resize((Window::defaultSize * 2).toSize());
        window.show();
        // Delivers the show's expose and first paint before any frame is timed.
        QCoreApplication::processEvents();
        runPostedEvents();
    }
    // One frame, timed into `frames`; false when Qt did not paint it.
    bool frame(BareFrames& frames) {
        const int painted = window.paints;
        const double cpuStart = cpuMs();
        const auto wallStart = std::chrono::steady_clock::now();
        ++window.frame;
        // `update` only posts the paint; `runPostedEvents` delivers it within the timed span.
        window.update();
        runPostedEvents();
        frames.cpu.push_back(cpuMs() - cpuStart);
        frames.wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count());
        return window.paints > painted;
    }
    BareWindow window;
};

} // namespace

BareFrames bareWindowFrames(int count) {
    ShownBareWindow bare;
    BareFrames frames;
    for (int i = 0; i < count; ++i)
        bare.frame(frames);
    return frames;
}

void bareQtWindowFullFrame(benchmark::State& state) {
    ShownBareWindow bare;
    BareFrames frames;
    bool painted = true;
    for (auto _ : state)
        painted = bare.frame(frames) && painted;
    if (!painted)
        state.SkipWithError("a timed frame was never painted by Qt");
    else
        setCounters(state, frames.wall, frames.cpu, {});
}

} // namespace pellwick::bench
