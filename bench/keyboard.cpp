// Costs of the maths keyboard: a key's popup from the touch to the drawn frame, and a page
// switch with the frames of its cross-fade.
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Clock.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>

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

void setPercentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Touch down on a key until the root view with its popup is laid out and rendered at 2x.
void touchDownToPopupDrawn(benchmark::State& state) {
    Scene scene;
    const char* keys[] = {"x", "7", "exponent", "special", "backspace"};
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        View* key = scene.key(keys[i++ % 5]);
        const auto start = std::chrono::steady_clock::now();
        scene.touch.press(key, {5, 5});
        scene.keyboard->layoutIfNeeded();
        QImage frame = scene.keyboard->renderToImage(2);
        benchmark::DoNotOptimize(frame.constBits());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        state.PauseTiming();
        scene.touch.cancel();
        scene.clock->advance(1);
        state.ResumeTiming();
    }
    setPercentiles(state, ms);
}
BENCHMARK(touchDownToPopupDrawn)->Unit(benchmark::kMillisecond);

// A tab switch and the seven frames of its 0.1 s cross-fade at 60 frames a second, at 2x.
void pageSwitchWithCrossFade(benchmark::State& state) {
    Scene scene;
    std::vector<double> ms;
    int page = 0;
    for (auto _ : state) {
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
    }
    setPercentiles(state, ms);
}
BENCHMARK(pageSwitchWithCrossFade)->Unit(benchmark::kMillisecond);

} // namespace
