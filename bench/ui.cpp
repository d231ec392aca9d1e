// Drawing and animation costs of the view layer.
#include "platform/Clock.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "WindowFrames.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace pellwick;

namespace {

// A phone screen of 200 views: 20 rows of 10 cells, rounded, bordered and half of them
// translucent, as a busy list or keyboard would. Returns the cells too.
std::unique_ptr<View> screenOf200Views(std::vector<View*>* cells = nullptr) {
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
            if (cells)
                cells->push_back(cell);
        }
    }
    return root;
}

// The drawing of the old renderer: every layer drawn afresh, the whole screen every frame.
struct OldRenderer {
    explicit OldRenderer(bool old)
        : mode(LayerRenderer::layerImages()) {
        if (old)
            LayerRenderer::setLayerImages(LayerRenderer::LayerImages::None);
    }
    ~OldRenderer() { LayerRenderer::setLayerImages(mode); }
    LayerRenderer::LayerImages mode;
};

// A snapshot of the whole still screen. Arguments: scale, then 1 for the old renderer.
void renderScreenOf200Views(benchmark::State& state) {
    const double scale = double(state.range(0));
    OldRenderer renderer(state.range(1) != 0);
    auto screen = screenOf200Views();
    for (auto _ : state) {
        QImage image = screen->renderToImage(scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderScreenOf200Views)
    ->ArgNames({"scale", "old"})
    ->ArgsProduct({{1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// One frame of the 200-view screen in a window while 20 of its cells, one per row, pulse in
// scale and alpha: the clock's tick and the frame it causes, as Qt paints it. The old renderer
// draws the whole window into a picture; the new one draws again only what the animations
// changed. Arguments: scale, then 1 for the old renderer.
void frameWith20Of200ViewsAnimating(benchmark::State& state) {
    const double scale = double(state.range(0));
    const bool old = state.range(1) != 0;
    OldRenderer renderer(old);
    ScopedManualClock clock;
    Window window;
    window.setScale(scale);
    std::vector<View*> cells;
    auto screen = screenOf200Views(&cells);
    window.setRootView(screen.get());
    for (std::size_t i = 0; i < cells.size(); i += 9) {
        View* cell = cells[i];
        View::animate(0.6, 0, AnimationOption::Repeat | AnimationOption::Autoreverse, [cell] {
            cell->setAffineTransform(QTransform::fromScale(0.8, 0.8));
            cell->setAlpha(0.5);
        });
    }
    if (old) {
        for (auto _ : state) {
            clock->advance(AnimationEngine::frameInterval);
            QImage image = window.renderToImage(scale);
            benchmark::DoNotOptimize(image.constBits());
        }
        return;
    }
    bench::WindowFrames frames(*clock, window);
    for (auto _ : state)
        frames.next();
    frames.report(state);
    window.setRootView(nullptr);
}
BENCHMARK(frameWith20Of200ViewsAnimating)
    ->ArgNames({"scale", "old"})
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// A tick of the clock with 50 running animations, and the frame it causes as Qt paints it: a
// window at 1x whose bare root holds a row of 50 dots of 6 points, each growing from nothing
// and fading to half, over and over, starting one after another.
void clockTickWith50Animations(benchmark::State& state) {
    ScopedManualClock clock;
    Window window;
    View root;
    window.setRootView(&root);
    for (int i = 0; i < 50; ++i) {
        auto* dot = new View(QRectF(10 + 7 * i, 100, 6, 6));
        dot->setBackgroundColor(Qt::darkBlue);
        root.addSubview(dot);
        dot->setAffineTransform(QTransform::fromScale(0.01, 0.01));
        View::animate(0.6, 0.01 * i, AnimationOption::Repeat | AnimationOption::Autoreverse, [dot] {
            dot->setAffineTransform(QTransform());
            dot->setAlpha(0.5);
        });
    }
    bench::WindowFrames frames(*clock, window);
    for (auto _ : state)
        frames.next();
    frames.report(state);
    window.setRootView(nullptr);
}
BENCHMARK(clockTickWith50Animations)->Unit(benchmark::kMicrosecond);

} // namespace
