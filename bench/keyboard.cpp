// Costs of the maths keyboard: a key's popup from the touch to the window's drawn frame, a page
// switch with the frames of its cross-fade, and a keystroke from the touch to the formula redrawn.
#include "editor/EditableMathLabel.h"
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Clock.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>

#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace pellwick;

namespace {

// The keyboard from the program's own interface files, shown in a phone window at 2x.
struct Scene {
    Scene() {
        Bundle::setMainPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        keyboard.reset(MathKeyboardRootView::load());
        window.setScale(2);
        window.setRootView(&root);
        root.addSubview(keyboard.get()); // no editor: committed keys go nowhere
        keyboard->setFrame(QRectF(0, 544, 390, 300));
        keyboard->renderToImage(2);
        // The first page fades in; keys under a running animation take no touches.
        clock->advance(1);
    }
    ~Scene() {
        window.setRootView(nullptr);
        keyboard->removeFromSuperview();
    }
    View* key(const char* title) {
        for (View* v : keyboard->currentKeyboard()->subviews())
            if (auto* k = qobject_cast<MathKeyboardButton*>(v); k && k->titleStr() == title)
                return k;
        return nullptr;
    }

    ScopedManualClock clock;
    Window window;
    View root{QRectF(0, 0, 390, 844)};
    std::unique_ptr<MathKeyboardRootView> keyboard;
    TouchDriver touch{window};
};

// Milliseconds of this thread's processor time: on a shared machine, wall time mostly
// measures the other programs.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void setPercentiles(benchmark::State& state, std::vector<double>& wall, std::vector<double>& cpu) {
    for (const auto& series : {std::pair{&wall, "wall"}, std::pair{&cpu, "cpu"}}) {
        // Plain names, not a structured binding: this clang cannot capture one in a lambda.
        std::vector<double>* samples = series.first;
        const char* name = series.second;
        if (samples->empty())
            continue;
        std::sort(samples->begin(), samples->end());
        const auto at = [&](size_t percent) {
            return (*samples)[std::min(samples->size() - 1, samples->size() * percent / 100)];
        };
        state.counters[std::string(name) + "_p50_ms"] = at(50);
        state.counters[std::string(name) + "_p99_ms"] = at(99);
    }
}

// Touch down on a key until the window's next frame, at 2x, has drawn its popup: the frame
// the user sees, drawn where it changed.
void touchDownToPopupDrawn(benchmark::State& state) {
    Scene scene;
    scene.window.updateFrame();
    const char* keys[] = {"x", "7", "exponent", "special", "backspace"};
    std::vector<double> ms, cpu;
    int i = 0;
    for (auto _ : state) {
        View* key = scene.key(keys[i++ % 5]);
        const double startCpu = cpuMs();
        const auto start = std::chrono::steady_clock::now();
        scene.touch.press(key, {5, 5});
        QRegion drawn = scene.window.updateFrame();
        benchmark::DoNotOptimize(drawn);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpu.push_back(cpuMs() - startCpu);
        state.PauseTiming();
        scene.touch.cancel();
        scene.clock->advance(1);
        scene.window.updateFrame();
        state.ResumeTiming();
    }
    setPercentiles(state, ms, cpu);
}
BENCHMARK(touchDownToPopupDrawn)->Unit(benchmark::kMillisecond);

// A tab switch and the seven frames of its 0.1 s cross-fade at 60 frames a second, at 2x.
void pageSwitchWithCrossFade(benchmark::State& state) {
    Scene scene;
    std::vector<double> ms, cpu;
    int page = 0;
    for (auto _ : state) {
        const double startCpu = cpuMs();
        const auto start = std::chrono::steady_clock::now();
        page = (page + 1) % 4;
        scene.keyboard->switchKeyboard(page);
        for (int frame = 0; frame <= 6; ++frame) {
            QImage image = scene.keyboard->renderToImage(2);
            benchmark::DoNotOptimize(image.constBits());
            scene.clock->advance(1.0 / 60);
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpu.push_back(cpuMs() - startCpu);
    }
    setPercentiles(state, ms, cpu);
}
BENCHMARK(pageSwitchWithCrossFade)->Unit(benchmark::kMillisecond);

// A key tapped on the keyboard under a formula being edited in the window, until the window's
// next frame has drawn what changed at 2x. Three keys, then three backspaces, over a short
// problem, so the formula keeps its size.
void keystrokeToFormulaRedrawn(benchmark::State& state) {
    Scene scene;
    scene.keyboard->removeFromSuperview();
    auto* editor = new EditableMathLabel(QRectF(0, 150, 390, 120));
    scene.root.addSubview(editor);
    editor->setKeyboard(scene.keyboard.get());
    editor->becomeFirstResponder();
    for (const char* key : {"3", "x", "+", "5", "=", "2", "0"})
        scene.touch.tap(scene.key(key), {5, 5});
    scene.clock->advance(1);
    scene.window.updateFrame();
    if (!editor->hasText()) {
        state.SkipWithError("the keys did not reach the formula");
        return;
    }
    const char* keys[] = {"7", "+", "x", "backspace", "backspace", "backspace"};
    std::vector<double> ms, cpu;
    int i = 0;
    for (auto _ : state) {
        View* key = scene.key(keys[i++ % 6]);
        const double startCpu = cpuMs();
        const auto start = std::chrono::steady_clock::now();
        scene.touch.tap(key, {5, 5});
        QRegion drawn = scene.window.updateFrame();
        benchmark::DoNotOptimize(drawn);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpu.push_back(cpuMs() - startCpu);
        state.PauseTiming();
        scene.clock->advance(1); // the key's highlight and the caret's blink settle
        scene.window.updateFrame();
        state.ResumeTiming();
    }
    editor->resignFirstResponder();
    setPercentiles(state, ms, cpu);
}
BENCHMARK(keystrokeToFormulaRedrawn)->Unit(benchmark::kMillisecond);

} // namespace
