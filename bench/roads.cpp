// The user's roads, frame by frame as the window gets them at 2x: the keyboard's pages each shown
// the first time, the photo preview pushed over the main screen with the camera's picture and
// its rating prompt, "later" on that prompt, the solution pushed over the preview and popped, the
// history and a solution pushed over the main screen and popped, and typing on the physical keys
// at 20 atoms, where the formula outgrows its box, and at the end of a formula of 60, and on the
// on-screen keys as the formula outgrows its box. Each road
// runs in a process of its own
// (--benchmark_filter='^ROAD(/|$)'; CTest runs them so), so that what it draws first is drawn
// there for the first time. The goal is 8 ms of main-thread processor time a frame at p99 and in
// the slowest first frame, beside the bare window's repaint of the same run.
#include "AppScreens.h"
#include "LargeFormula.h"
#include "WindowFrames.h"
#include "app/MainVC.h"
#include "app/MathEquationVC.h"
#include "app/RatingPrompt.h"
#include "editor/EditableMathLabel.h"
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Clock.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pellwick;

namespace {

// The program's main screen in a window at 2x, the camera's picture on its capture tab.
struct MainScreen {
    MainScreen() {
        CameraBackend::setShared(std::make_unique<PictureFileCamera>(
            QCoreApplication::applicationDirPath() + "/../SamplePictures"));
        window.setScale(2);
        setRootViewController(window, nav.get());
        // As a user finds it a few seconds after the start: the camera's set-up and its fades
        // over, and the idle time after them past, in which the program draws ahead what it
        // will show.
        for (int second = 0; second < 3; ++second)
            frames.settle();
    }
    ~MainScreen() {
        setRootViewController(window, nullptr);
        nav.reset();
        CameraBackend::setShared(nullptr);
    }
    MainVC* main() const { return qobject_cast<MainVC*>(nav->viewControllers().front()); }
    // The type tab with the keyboard up, its first page shown.
    EditableMathLabel* startTyping() {
        main()->onBtnTab(main()->typeTabV);
        main()->startTyping();
        frames.settle();
        return main()->typeMathLbl;
    }
    // The recognised problem's preview pushed over the main screen, as after the shutter.
    void pushPreview(bool animated) {
        auto* preview = board->instantiateViewController<MathEquationVC>("MathEquationVC");
        preview->inputLatex = QStringLiteral("x^2-5x+6=0");
        nav->pushViewController(preview, animated);
    }

    std::shared_ptr<const Storyboard> board = bench::storyboard();
    ScopedManualClock clock;
    Window window;
    std::unique_ptr<NavigationController> nav{
        board->instantiateViewController<NavigationController>("MainNav")};
    bench::WindowFrames frames{*clock, window};
};

// The ≤ √ page, then f(x) and abc, each shown the first time, with the frames of its cross-fade.
void keyboardPagesFirstShown(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    auto* keyboard = qobject_cast<MathKeyboardRootView*>(scene.startTyping()->inputView());
    int page = 0;
    for (auto _ : state) {
        scene.frames.firstShowing([&] { keyboard->switchKeyboard(++page); });
    }
    scene.frames.report(state);
}
BENCHMARK(keyboardPagesFirstShown)->Iterations(3)->Unit(benchmark::kMillisecond);

// The photo preview pushed over the main screen, and its rating prompt coming in over it.
void photoPreviewPushed(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    for (auto _ : state) {
        scene.frames.firstShowing([&] { scene.pushPreview(true); });
    }
    scene.frames.report(state);
}
BENCHMARK(photoPreviewPushed)->Iterations(1)->Unit(benchmark::kMillisecond);

// "later" tapped on the rating prompt over the photo preview, until the prompt has gone.
void ratingPromptLater(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    scene.pushPreview(false);
    scene.frames.settle();
    auto* prompt =
        qobject_cast<AlertController*>(scene.nav->topViewController()->presentedViewController());
    Button* later = prompt ? prompt->buttonForAction(1) : nullptr; // "Yes, sure", "later"
    if (!later) {
        state.SkipWithError("no rating prompt");
        return;
    }
    TouchDriver touch(scene.window);
    for (auto _ : state) {
        scene.frames.firstShowing([&] { touch.tap(later, later->bounds().center()); });
    }
    scene.frames.report(state);
}
BENCHMARK(ratingPromptLater)->Iterations(1)->Unit(benchmark::kMillisecond);

// The solution pushed over the photo preview, then popped back to it.
void solutionOverPreview(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    Preferences::standard().setBoolean(userRatedKey, true); // no prompt over the preview
    scene.pushPreview(false);
    scene.frames.settle();
    for (auto _ : state) {
        scene.frames.firstShowing(
            [&] { scene.nav->pushViewController(bench::solutionScreen(*scene.board, 3), true); });
        scene.frames.firstShowing([&] { scene.nav->popViewController(true); });
    }
    scene.frames.report(state);
}
BENCHMARK(solutionOverPreview)->Iterations(1)->Unit(benchmark::kMillisecond);

// The history pushed over the main screen and popped, then the solution of a typed problem.
void historyAndSolutionPushedAndPopped(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    bench::storeHistory();
    MainScreen scene;
    for (auto _ : state) {
        scene.frames.firstShowing([&] { scene.main()->onBtnHistory(nullptr); });
        scene.frames.firstShowing([&] { scene.nav->popViewController(true); });
        scene.frames.firstShowing(
            [&] { scene.nav->pushViewController(bench::solutionScreen(*scene.board, 3), true); });
        scene.frames.firstShowing([&] { scene.nav->popViewController(true); });
    }
    scene.frames.report(state);
}
BENCHMARK(historyAndSolutionPushedAndPopped)->Iterations(1)->Unit(benchmark::kMillisecond);

// A key of the physical keyboard typed into the window, as Qt hands it over.
void typeKey(Window& window, QChar key) {
    QKeyEvent press(QEvent::KeyPress, key.unicode(), Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key.unicode(), Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(&window, &release);
}

// Each of `keys` typed on the physical keyboard into the formula, until the frame that shows it.
void typeFrameByFrame(benchmark::State& state, MainScreen& scene, const QString& keys) {
    scene.frames.settle();
    int i = 0;
    for (auto _ : state) {
        scene.frames.begin();
        typeKey(scene.window, keys[i++ % keys.size()]);
        scene.frames.present();
        state.PauseTiming();
        scene.frames.settle(); // the caret's blink and what else follows the key
        state.ResumeTiming();
    }
    if (!scene.main()->typeMathLbl->hasText()) {
        state.SkipWithError("the keys did not reach the formula");
        return;
    }
    scene.frames.report(state);
}

// Keys typed on the physical keyboard into the main screen's formula, from 15 atoms to 27, wider
// than its box from about 20 on.
void typingPastTheBox(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    scene.startTyping();
    for (QChar key : QStringLiteral("12345+67890=12"))
        typeKey(scene.window, key);
    typeFrameByFrame(state, scene, QStringLiteral("3456789+1234"));
}
BENCHMARK(typingPastTheBox)->Iterations(12)->Unit(benchmark::kMillisecond);

// Keys typed at the end of a formula of 60 atoms, fractions, powers and roots among them, far
// wider than its box: a key costs what the box shows, not what the formula holds.
void typingALongFormula(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    EditableMathLabel* editor = scene.startTyping();
    editor->setMathList(std::make_shared<MathList>(bench::largeFormula(60)));
    typeFrameByFrame(state, scene, QStringLiteral("3456789+1234"));
}
BENCHMARK(typingALongFormula)->Iterations(12)->Unit(benchmark::kMillisecond);

// The on-screen keys tapped into the main screen's formula as it outgrows its box, from 12 atoms
// to 24: each key's press until the frame that shows it pressed, and its release until the frame
// that shows what it typed.
void tappingKeysPastTheBox(benchmark::State& state) {
    if (!bench::firstRoadOfProcess(state))
        return;
    MainScreen scene;
    EditableMathLabel* editor = scene.startTyping();
    auto* keyboard = qobject_cast<MathKeyboardRootView*>(editor->inputView());
    const auto key = [keyboard](QChar title) -> View* {
        for (View* view : keyboard->currentKeyboard()->subviews())
            if (auto* key = qobject_cast<MathKeyboardButton*>(view);
                key && key->titleStr() == title)
                return key;
        return nullptr;
    };
    TouchDriver touch(scene.window);
    for (QChar title : QStringLiteral("12345+67890="))
        touch.tap(key(title), {5, 5});
    scene.frames.settle();
    const QString titles = QStringLiteral("987654+32109");
    int i = 0;
    for (auto _ : state) {
        View* pressed = key(titles[i++ % titles.size()]);
        if (!pressed) {
            state.SkipWithError("no such key");
            return;
        }
        scene.frames.begin();
        touch.press(pressed, {5, 5});
        scene.frames.present();
        scene.frames.begin();
        touch.release(pressed, {5, 5});
        scene.frames.present();
        state.PauseTiming();
        scene.frames.settle(); // the key's highlight fading and the caret's blink
        state.ResumeTiming();
    }
    if (editor->mathList()->size() < 24) {
        state.SkipWithError("the keys did not reach the formula");
        return;
    }
    scene.frames.report(state);
}
BENCHMARK(tappingKeysPastTheBox)->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace
