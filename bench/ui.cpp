// Drawing and animation costs of the view layer.
#include "platform/Clock.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace pellwick;

namespace {

// A phone screen of 200 views: 20 rows of 10 cells, rounded, bordered and half of them
// holding a translucent badge, as a busy list or keyboard would.
std::unique_ptr<View> screenOf200Views() {
    auto root = std::make_unique<View>(QRectF(QPointF(0, 0), Window::defaultSize));
    root->setBackgroundColor(QColor(245, 245, 247));
    int made = 1;
    for (int row = 0; row < 20 && made < 200; ++row) {
        auto* line = new View(QRectF(0, 40 * row + 20, 390, 38));
        line->setBackgroundColor(Qt::white);
        root->addSubview(line);
        ++made;
        for (int col = 0; col < 9 && made < 200; ++col, ++made) {
            auto* cell = new View(QRectF(4 + 43 * col, 3, 38, 32));
            cell->setBackgroundColor(QColor::fromHsv((row * 9 + col) * 7 % 360, 120, 230));
            cell->layer().setCornerRadius(6);
            cell->layer().setBorderWidth(1);
            cell->layer().setBorderColor(QColor(0, 0, 0, 40));
            if (col % 2 == 0)
                cell->setAlpha(0.8);
            line->addSubview(cell);
        }
    }
    return root;
}

void renderScreenOf200Views(benchmark::State& state) {
    const double scale = double(state.range(0));
    auto screen = screenOf200Views();
    for (auto _ : state) {
        QImage image = screen->renderToImage(scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderScreenOf200Views)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void clockTickWith50Animations(benchmark::State& state) {
    ScopedManualClock clock;
    Window window;
    View root;
    window.setRootView(&root);
    for (int i = 0; i < 50; ++i) {
        auto* dot = new View(QRectF(10 + 7 * i, 100, 6, 6));
        root.addSubview(dot);
        dot->setAffineTransform(QTransform::fromScale(0.01, 0.01));
        View::animate(0.6, 0.01 * i, AnimationOption::Repeat | AnimationOption::Autoreverse, [dot] {
            dot->setAffineTransform(QTransform());
            dot->setAlpha(0.5);
        });
    }
    for (auto _ : state)
        clock->advance(AnimationEngine::frameInterval);
}
BENCHMARK(clockTickWith50Animations)->Unit(benchmark::kMicrosecond);

} // namespace
