// Editing speed on a 200-atom formula: one keystroke (the typing rule, the layout and the
// caret's place) and one hit-test of a tapped point, with the median and 99th percentile; and a
// keystroke with the frame that shows it as the window gets it, at 2x, on formulas of 20, 200
// and 1,000 atoms, with the memory the shown editor holds.
#include "LargeFormula.h"
#include "Percentile.h"
#include "WindowFrames.h"
#include "editor/EditableMathLabel.h"
#include "platform/Clock.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <unistd.h>

using namespace pellwick;

namespace {

using Clock = std::chrono::steady_clock;

// An editor showing the formula, editing, with the caret in the middle of it.
struct Editing {
    Window window;
    View root{QRectF(0, 0, 390, 844)};
    EditableMathLabel* editor = new EditableMathLabel(QRectF(0, 100, 390, 120));
    explicit Editing(qsizetype atoms = 200) {
        root.addSubview(editor);
        window.setRootView(&root);
        editor->setMathList(std::make_shared<MathList>(bench::largeFormula(atoms)));
        editor->becomeFirstResponder();
        window.layoutIfNeeded();
    }
    ~Editing() {
        editor->resignFirstResponder();
        window.setRootView(nullptr);
    }
};

void Keystroke(benchmark::State& state) {
    Editing e;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        e.editor->moveCaretToPoint({195, 160});
        const auto start = Clock::now();
        e.editor->insertText(QStringLiteral("7"));
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        state.PauseTiming();
        e.editor->deleteBackward();
        state.ResumeTiming();
    }
    state.counters["median_us"] = bench::percentile(samples, 0.5);
    state.counters["p99_us"] = bench::percentile(samples, 0.99);
}
BENCHMARK(Keystroke)->Unit(benchmark::kMicrosecond);

void HitTest(benchmark::State& state) {
    Editing e;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    double x = 0;
    for (auto _ : state) {
        x = x > 390 ? 0 : x + 7.3; // points across the shown part of the formula
        const auto start = Clock::now();
        benchmark::DoNotOptimize(e.editor->closestIndexToPoint({x, 160}));
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["median_us"] = bench::percentile(samples, 0.5);
    state.counters["p99_us"] = bench::percentile(samples, 0.99);
}
BENCHMARK(HitTest)->Unit(benchmark::kMicrosecond);

// Kilobytes this process holds in memory now.
double residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024;
}

// A keystroke at the end of the formula (where the caret stands while typing) and the window's
// frame at 2x that puts it on screen, as Qt paints it.
void KeystrokeWithFrame(benchmark::State& state) {
    const double before = residentKb();
    ScopedManualClock clock;
    Editing e(state.range(0));
    e.window.setScale(2);
    e.editor->insertText(QStringLiteral("7"));
    bench::WindowFrames frames(*clock, e.window);
    int n = 0;
    for (auto _ : state) {
        frames.begin();
        if (++n % 2)
            e.editor->insertText(QStringLiteral("7"));
        else
            e.editor->deleteBackward();
        frames.present();
    }
    frames.report(state);
    state.counters["memory_kb"] = residentKb() - before;
}
BENCHMARK(KeystrokeWithFrame)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
