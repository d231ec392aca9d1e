// Costs of the screens: a push frame by frame, loading the solution screen, scrolling the
// history. Frames are rendered at 2x, as on the phone-sized window.
#include "app/MathSolutionVC.h"
#include "app/SavedSolutionsListVC.h"
#include "platform/Clock.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "solver/SavedSolutions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pellwick;

namespace {

// The program's resources and private preferences, once per process.
std::shared_ptr<const Storyboard> storyboard() {
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        Bundle::setMainPath(QCoreApplication::applicationDirPath() + "/..");
        return true;
    }();
    (void)ready;
    auto board = Storyboard::named("Main");
    return board ? *board : nullptr;
}

void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString steps(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("Apply rule %1:").arg(i + 1) << QString("x^2 - %1 = 0").arg(i)
              << QString("x = \\pm\\sqrt{%1}").arg(i);
    return lines.join("\n");
}

MathSolutionVC* solutionScreen(const Storyboard& board, int stepCount) {
    auto* screen = board.instantiateViewController<MathSolutionVC>("MathSolutionVC");
    screen->solutionModel = SolutionModel{"x^2-4=0", "x=\\pm 2", steps(stepCount)};
    return screen;
}

// One frame of a push or a pop of the solution screen: the clock moves a frame and the window
// is drawn at 2x. Pushes and pops follow each other for as long as the benchmark runs.
void pushAnimationFrame(benchmark::State& state) {
    auto board = storyboard();
    ScopedManualClock clock;
    Window window;
    window.setScale(2);
    NavigationController nav(solutionScreen(*board, 3));
    nav.setNavigationBarHidden(true);
    setRootViewController(window, &nav);
    clock->advance(1);
    drain();
    for (auto _ : state) {
        if (!nav.isTransitioning()) {
            if (nav.viewControllers().size() == 1)
                nav.pushViewController(solutionScreen(*board, 3), true);
            else
                nav.popViewController(true);
        }
        clock->advance(AnimationEngine::frameInterval);
        QImage frame = window.renderToImage(2);
        benchmark::DoNotOptimize(frame.constBits());
        drain();
    }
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
        benchmark::DoNotOptimize(screen->shareTbl->contentSize());
    }
    drain();
}
BENCHMARK(solutionScreenLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A history of 20 entries scrolled by a finger's worth each frame, drawn at 2x.
void historyScrollFrame(benchmark::State& state) {
    auto board = storyboard();
    QList<SolutionModel> list;
    for (int i = 0; i < 20; ++i)
        list << SolutionModel{QString("\\frac{x^{%1}}{%1}+\\sqrt{%1}=0").arg(i + 2), "x", "a:"};
    Preferences::standard().setDataArray(historyKey, archiveSolutions(list));
    ScopedManualClock clock;
    Window window;
    window.setScale(2);
    NavigationController nav(board->instantiateViewController<MathHistoryVC>("MathHistoryVC"));
    nav.setNavigationBarHidden(true);
    setRootViewController(window, &nav);
    auto* history = qobject_cast<MathHistoryVC*>(nav.topViewController());
    TableView* table = history->latexTbl;
    table->layoutIfNeeded();
    const double range = std::max(1.0, table->contentSize().height() - table->bounds().height());
    double y = 0, step = 12;
    for (auto _ : state) {
        y += step;
        if (y > range || y < 0) {
            step = -step;
            y += 2 * step;
        }
        table->setContentOffset(QPointF(0, y));
        clock->advance(AnimationEngine::frameInterval);
        QImage frame = window.renderToImage(2);
        benchmark::DoNotOptimize(frame.constBits());
    }
    setRootViewController(window, nullptr);
}
BENCHMARK(historyScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace
