#include "WindowFrames.h"

#include "Percentile.h"
#include "platform/Clock.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <string>

namespace pellwick::bench {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void runPostedEvents() {
    QCoreApplication::sendPostedEvents();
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
    if (!first.empty())
        state.counters["first_cpu_ms"] = *std::max_element(first.begin(), first.end());
}

} // namespace

WindowFrames::WindowFrames(ManualClock& clock, Window& window)
    : clock_(clock)
    , window_(window) {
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
    return false;
}

void WindowFrames::begin() {
    cpuStart_ = cpuMs();
    wallStart_ = std::chrono::steady_clock::now();
}

void WindowFrames::present(bool first) {
    // A frame due at once (the first of a push after a while of nothing) is drawn at once and is
    // this frame; otherwise the clock moves a refresh, to the next.
    const int painted = paints_;
    clock_.advance(0);
    runPostedEvents();
    if (paints_ == painted) {
        clock_.advance(window_.refreshInterval());
        runPostedEvents();
    }
    const double cpu = cpuMs() - cpuStart_;
    cpu_.push_back(cpu);
    wall_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_)
            .count());
    if (first || firstFollows_)
        firstCpu_.push_back(cpu);
    firstFollows_ = first;
}

void WindowFrames::settle() {
    QCoreApplication::processEvents(); // the windowing system's events, exposes among them
    runPostedEvents();
    clock_.advance(1);
    runPostedEvents();
}

void WindowFrames::report(benchmark::State& state) const {
    if (paints_ == 0) {
        state.SkipWithError("Qt never painted the window");
        return;
    }
    setCounters(state, wall_, cpu_, firstCpu_);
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

} // namespace

void bareQtWindowFullFrame(benchmark::State& state) {
    BareWindow window;
    window.resize((Window::defaultSize * 2).toSize());
    window.show();
    QCoreApplication::processEvents();
    runPostedEvents();
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const double cpuStart = cpuMs();
        const auto wallStart = std::chrono::steady_clock::now();
        ++window.frame;
        window.update();
        runPostedEvents();
        cpu.push_back(cpuMs() - cpuStart);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count());
    }
    if (window.paints == 0)
        state.SkipWithError("Qt never painted the window");
    else
        setCounters(state, wall, cpu, {});
}

} // namespace pellwick::bench
