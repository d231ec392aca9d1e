// Costs of the maths keyboard: a key's popup from the touch to the window's frame, a page switch
// with the frames of its cross-fade, and a keystroke from the touch to the formula redrawn; whole
// frames as the window gets them at 2x, beside a bare Qt window's frame of the same size.
#include "editor/EditableMathLabel.h"
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Clock.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include "WindowFrames.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pellwick;

namespace {

// The keyboard from the program's own interface files, shown in a phone window at 2x.
struct Scene {
    Scene() {
        Bundle::setMainPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
        window.setScale(2);
        window.setRootView(&root);
        newKeyboard();
    }
    ~Scene() {
        window.setRootView(nullptr);
        keyboard->removeFromSuperview();
    }
    // A keyboard just made in place of the one shown, on its first page, none of the others
    // shown yet. The first page fades in; keys under a running animation take no touches.
    void newKeyboard() {
        if (keyboard)
            keyboard->removeFromSuperview();
        keyboard.reset(MathKeyboardRootView::load());
        root.addSubview(keyboard.get()); // no editor: committed keys go nowhere
        keyboard->setFrame(QRectF(0, 544, 390, 300));
        frames.settle();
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
    bench::WindowFrames frames{*clock, window};
};

BENCHMARK(bench::bareQtWindowFullFrame)->Unit(benchmark::kMillisecond);

// Touch down on a key until the window has its next frame, the key's popup drawn.
void touchDownToPopupDrawn(benchmark::State& state) {
    Scene scene;
    const char* keys[] = {"x", "7", "exponent", "special", "backspace"};
    int i = 0;
    for (auto _ : state) {
        View* key = scene.key(keys[i++ % 5]);
        scene.frames.begin();
        scene.touch.press(key, {5, 5});
        scene.frames.present();
        state.PauseTiming();
        scene.touch.cancel();
        scene.frames.settle();
        state.ResumeTiming();
    }
    scene.frames.report(state);
}
BENCHMARK(touchDownToPopupDrawn)->Unit(benchmark::kMillisecond);

// A tab switch and the frames of its 0.1 s cross-fade, as the window gets them. With `first`,
// every switch shows its page for the first time: a new keyboard comes every round of pages.
void pageSwitchWithCrossFade(benchmark::State& state) {
    Scene scene;
    const bool first = state.range(0) != 0;
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % 4;
        if (first && page == 0) {
            state.PauseTiming();
            scene.newKeyboard();
            page = 1;
            state.ResumeTiming();
        }
        scene.frames.begin();
        scene.keyboard->switchKeyboard(page);
        scene.frames.present(first);
        for (int frame = 0; frame < 30 && (AnimationEngine::instance().isTicking() ||
                                           scene.window.isFrameScheduled());
             ++frame)
            scene.frames.next();
    }
    scene.frames.report(state);
}
// One run of a set length each, so that the process's first showing of each page is among the
// frames reported.
BENCHMARK(pageSwitchWithCrossFade)
    ->ArgName("first")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

// A key tapped on the keyboard under a formula being edited in the window, until the window has
// its next frame with what changed. Three keys, then three backspaces, over a short problem, so
// the formula keeps its size.
void keystrokeToFormulaRedrawn(benchmark::State& state) {
    Scene scene;
    scene.keyboard->removeFromSuperview();
    auto* editor = new EditableMathLabel(QRectF(0, 150, 390, 120));
    scene.root.addSubview(editor);
    editor->setKeyboard(scene.keyboard.get());
    editor->becomeFirstResponder();
    for (const char* key : {"3", "x", "+", "5", "=", "2", "0"})
        scene.touch.tap(scene.key(key), {5, 5});
    scene.frames.settle();
    if (!editor->hasText()) {
        state.SkipWithError("the keys did not reach the formula");
        return;
    }
    const char* keys[] = {"7", "+", "x", "backspace", "backspace", "backspace"};
    int i = 0;
    for (auto _ : state) {
        View* key = scene.key(keys[i++ % 6]);
        scene.frames.begin();
        scene.touch.tap(key, {5, 5});
        scene.frames.present();
        state.PauseTiming();
        scene.frames.settle(); // the key's highlight and the caret's blink settle
        state.ResumeTiming();
    }
    editor->resignFirstResponder();
    scene.frames.report(state);
}
BENCHMARK(keystrokeToFormulaRedrawn)->Unit(benchmark::kMillisecond);

} // namespace
