// Costs of the screens: a push frame by frame, loading and opening the solution screen, scrolling
// a solution and the history. Frames are whole frames as the window gets them at 2x, as on the
// phone-sized window, beside a bare Qt window's frame of the same size.
#include "app/MainVC.h"
#include "app/MathSolutionVC.h"
#include "app/SavedSolutionsListVC.h"
#include "platform/Clock.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include "AppScreens.h"
#include "WindowFrames.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace pellwick;

namespace {

using bench::solutionScreen;
using bench::storeHistory;
using bench::storyboard;

BENCHMARK(bench::bareQtWindowFullFrame)->Unit(benchmark::kMillisecond);

// The frames of pushing the solution screen over another and popping it, one after the other
// for as long as the benchmark runs; the push or pop starts in the frame that shows it first.
void pushAnimationFrame(benchmark::State& state) {
    auto board = storyboard();
    ScopedManualClock clock;
    Window window;
    window.setScale(2);
    NavigationController nav(solutionScreen(*board, 3));
    nav.setNavigationBarHidden(true);
    setRootViewController(window, &nav);
    bench::WindowFrames frames(*clock, window);
    for (auto _ : state) {
        frames.begin();
        const bool starts = !nav.isTransitioning();
        if (starts) {
            if (nav.viewControllers().size() == 1)
                nav.pushViewController(solutionScreen(*board, 3), true);
            else
                nav.popViewController(true);
        }
        frames.present(starts);
    }
    frames.report(state);
    setRootViewController(window, nullptr);
}
BENCHMARK(pushAnimationFrame)->Unit(benchmark::kMillisecond);

// Loading the solution screen of a 30-step solution and its first layout, then the same with
// every step expanded.
void solutionScreenLoad(benchmark::State& state) {
    auto board = storyboard();
    const bool expand = state.range(0) != 0;
    ScopedManualClock clock;
    for (auto _ : state) {
        std::unique_ptr<MathSolutionVC> screen(solutionScreen(*board, 30));
        screen->view()->layoutIfNeeded();
        if (expand)
            screen->expandAllSteps();
        benchmark::DoNotOptimize(screen->explanationTbl->contentSize());
    }
    bench::runPostedEvents();
}
BENCHMARK(solutionScreenLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Scroll offsets a finger's worth apart, down to `bottom` and back up, for as long as asked.
struct FingerScroll {
    explicit FingerScroll(double bottom)
        : bottom(bottom) {}
    double next() {
        y += step;
        if (y > bottom || y < 0) {
            step = -step;
            y += 2 * step;
        }
        return y;
    }
    double bottom, y = 0, step = 12;
};

// A solution screen of `stepCount` steps in a window at 2x, over a plain root screen.
struct SolutionScene {
    SolutionScene()
        : board(storyboard()) {
        window.setScale(2);
        nav.setNavigationBarHidden(true);
        setRootViewController(window, &nav);
    }
    ~SolutionScene() { setRootViewController(window, nullptr); }

    // Pushes the screen, lets its steps expand and brings the frame that shows them.
    MathSolutionVC* open(int stepCount) {
        auto* screen = solutionScreen(*board, stepCount);
        nav.pushViewController(screen, false);
        frames.settle();
        return screen;
    }
    void close() {
        nav.popToRootViewController(false);
        frames.settle();
    }

    std::shared_ptr<const Storyboard> board;
    ScopedManualClock clock;
    Window window;
    NavigationController nav{new ViewController};
    bench::WindowFrames frames{*clock, window};
};

// Opening a solution of 200 steps, and of 20 for comparison: the push, its first frame, the
// steps expanding after their delay and the frame that shows them.
void longSolutionOpen(benchmark::State& state) {
    SolutionScene scene;
    for (auto _ : state) {
        auto* screen = solutionScreen(*scene.board, int(state.range(0)));
        scene.nav.pushViewController(screen, false);
        scene.frames.next();
        scene.clock->advance(MathSolutionVC::expandDelay);
        scene.frames.next();
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        scene.close();
        state.ResumeTiming();
    }
}
BENCHMARK(longSolutionOpen)->ArgName("steps")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// One frame of scrolling the steps of an open solution by a finger's worth, drawn at 2x, at 20
// and at 200 steps: the same rows are in sight in both.
void solutionScrollFrame(benchmark::State& state) {
    SolutionScene scene;
    TableView* table = scene.open(int(state.range(0)))->explanationTbl;
    const double range = std::max(1.0, table->contentSize().height() - table->bounds().height());
    FingerScroll scroll(std::min(range, 1200.0)); // within the first 20 steps
    for (auto _ : state) {
        scene.frames.begin();
        table->setContentOffset(QPointF(0, scroll.next()));
        scene.frames.present();
    }
    scene.frames.report(state);
}
BENCHMARK(solutionScrollFrame)->ArgName("steps")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// A history of 20 entries scrolled by a finger's worth each frame, drawn at 2x.
void historyScrollFrame(benchmark::State& state) {
    auto board = storyboard();
    storeHistory();
    ScopedManualClock clock;
    Window window;
    window.setScale(2);
    NavigationController nav(board->instantiateViewController<MathHistoryVC>("MathHistoryVC"));
    nav.setNavigationBarHidden(true);
    setRootViewController(window, &nav);
    auto* history = qobject_cast<MathHistoryVC*>(nav.topViewController());
    TableView* table = history->latexTbl;
    bench::WindowFrames frames(*clock, window);
    FingerScroll scroll(std::max(1.0, table->contentSize().height() - table->bounds().height()));
    for (auto _ : state) {
        frames.begin();
        table->setContentOffset(QPointF(0, scroll.next()));
        frames.present();
    }
    frames.report(state);
    setRootViewController(window, nullptr);
}
BENCHMARK(historyScrollFrame)->Unit(benchmark::kMillisecond);

// The frames of pushing the history over the main screen, and of going back, as the window gets
// them at 2x, each push or pop starting in the frame that first shows it. Under the history, a
// screen full of problems, lies the main screen with the camera's picture on the capture tab.
void historyPushOverMainScreenFrame(benchmark::State& state) {
    auto board = storyboard();
    storeHistory();
    CameraBackend::setShared(std::make_unique<PictureFileCamera>(
        QCoreApplication::applicationDirPath() + "/../SamplePictures"));
    {
        ScopedManualClock clock;
        Window window;
        window.setScale(2);
        std::unique_ptr<NavigationController> nav(
            board->instantiateViewController<NavigationController>("MainNav"));
        setRootViewController(window, nav.get());
        auto* main = qobject_cast<MainVC*>(nav->topViewController());
        // The capture screen is embedded and its camera shows a picture.
        bench::WindowFrames frames(*clock, window);
        for (auto _ : state) {
            frames.begin();
            const bool starts = !nav->isTransitioning();
            if (starts) {
                if (nav->viewControllers().size() == 1)
                    main->onBtnHistory(nullptr);
                else
                    nav->popViewController(true);
            }
            frames.present(starts);
        }
        frames.report(state);
        setRootViewController(window, nullptr);
    }
    CameraBackend::setShared(nullptr);
}
// One run of a set length, so that the process's first push is among the frames reported.
BENCHMARK(historyPushOverMainScreenFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
