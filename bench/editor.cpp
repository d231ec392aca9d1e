// Editing speed on a 200-atom formula: one keystroke (the typing rule, the layout and the
// caret's place) and one hit-test of a tapped point, with the median and 99th percentile.
#include "LargeFormula.h"
#include "Percentile.h"
#include "editor/EditableMathLabel.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace pellwick;

namespace {

using Clock = std::chrono::steady_clock;

// An editor showing the formula, editing, with the caret in the middle of it.
struct Editing {
    Window window;
    View root;
    EditableMathLabel* editor = new EditableMathLabel(QRectF(0, 100, 390, 120));
    Editing() {
        root.addSubview(editor);
        window.setRootView(&root);
        editor->setMathList(std::make_shared<MathList>(bench::largeFormula()));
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

} // namespace
