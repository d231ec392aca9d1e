// A screen sliding over another, as a navigation push and pop show them, at every scale the
// window can have: each frame shows exactly what the screens show resting where they are drawn,
// however the frame lays kept pictures and leaves out what lies under opaque screens.
#include "platform/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace pellwick {
namespace {

// Text of its own, drawn as a view's drawing.
struct Text : View {
    using View::View;
    void draw(QPainter& painter, const QRectF&) override {
        painter.setPen(Qt::black);
        painter.drawText(QPointF(6, 20), QStringLiteral("x² − 5x + 6 = 0"));
    }
};

// Two screens, in a window at `scale`: the one below holds rows of rounded cells, a translucent
// row and text; the one on top text, a bordered card and a view reaching out past its right edge.
struct Scene {
    explicit Scene(double scale) {
        window.setScale(scale);
        root->setBackgroundColor(Qt::black);
        below->setBackgroundColor(QColor(245, 245, 247));
        for (int row = 0; row < 6; ++row) {
            auto* line = new View(QRectF(0, 60 + 40 * row, 390, 38));
            line->setBackgroundColor(Qt::white);
            line->setAlpha(row == 3 ? 0.6 : 1);
            below->addSubview(line);
            for (int col = 0; col < 8; ++col) {
                auto* cell = new View(QRectF(4.5 + 43 * col, 3, 38, 32));
                cell->setBackgroundColor(QColor::fromHsv((row * 8 + col) * 13 % 360, 120, 230));
                cell->layer().setCornerRadius(6);
                line->addSubview(cell);
            }
        }
        below->addSubview(new Text(QRectF(10, 400, 300, 30)));
        top->setBackgroundColor(Qt::white);
        for (int i = 0; i < 4; ++i)
            top->addSubview(new Text(QRectF(10, 60 + 50 * i, 300, 30)));
        card->setBackgroundColor(QColor(230, 240, 255));
        card->layer().setCornerRadius(10);
        card->layer().setBorderWidth(1.5);
        top->addSubview(card);
        auto* reaching = new View(QRectF(360, 500, 60, 40));
        reaching->setBackgroundColor(QColor(200, 0, 120, 160));
        top->addSubview(reaching);
        root->addSubview(below);
        root->addSubview(top);
        // Over both, large opaque views that hide nothing whole: one cut by what holds it, which
        // has rounded corners, one in a translucent veil; and a translucent bar.
        auto* cut = new View(QRectF(20, 330, 350, 180));
        cut->setClipsToBounds(true);
        cut->layer().setCornerRadius(12);
        auto* tall = new View(QRectF(0, 0, 390, 400));
        tall->setBackgroundColor(QColor(255, 250, 220));
        cut->addSubview(tall);
        root->addSubview(cut);
        auto* veil = new View(QRectF(0, 600, 390, 200));
        veil->setAlpha(0.5);
        auto* sheet = new View(QRectF(0, 0, 390, 200));
        sheet->setBackgroundColor(QColor(220, 255, 230));
        veil->addSubview(sheet);
        root->addSubview(veil);
        auto* bar = new View(QRectF(0, 0, 390, 50));
        bar->setBackgroundColor(QColor(250, 250, 250, 235));
        root->addSubview(bar);
        window.setRootView(root.get());
    }
    ~Scene() { window.setRootView(nullptr); }

    Window window;
    std::unique_ptr<View> root = std::make_unique<View>(QRectF(0, 0, 390, 844));
    View* below = new View(QRectF(0, 0, 390, 844));
    View* top = new View(QRectF(0, 0, 390, 844));
    View* card = new View(QRectF(40.5, 300, 200, 120));
};

// The largest difference of a colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Rests `resting` where `sliding` is drawn now: the renderer moves a sliding layer by whole
// pixels from where it rests.
void restWhereShown(View& resting, const View& sliding, double scale) {
    const QTransform shown =
        LayerRenderer::placed(sliding.layer(), QTransform::fromScale(scale, scale));
    resting.setFrame(QRectF(QPointF(shown.dx(), shown.dy()) / scale, sliding.bounds().size()));
}

// Every frame shows what a full repaint shows, and what the screens show resting where they are
// drawn. Qt rasterises an edge a shade apart at some places on the device and with a clip beside
// it, and a picture kept while it slides keeps the shade of where it was drawn; a stale picture,
// a part left undrawn or a layer left out where it shows differs by far more. At rest, a frame
// shows the fresh pixels exactly.
TEST(WindowSlideTest, EveryFrameOfAPushAndAPopShowsTheScreensAsTheyShowResting) {
    for (const double scale : {2.0, 1.0, 700.0 / 844, 1.37}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        ScopedManualClock clock;
        Scene sliding(scale);
        Scene resting(scale);
        sliding.window.updateFrame();
        const QRectF screen(0, 0, 390, 844);
        const auto expectFramesMatch = [&](const char* what) {
            for (int frame = 0; frame < 24; ++frame) {
                SCOPED_TRACE(testing::Message() << what << ", frame " << frame);
                clock->advance(1.0 / 60);
                sliding.window.updateFrame();
                EXPECT_LE(
                    largestDifference(sliding.window.frame(), sliding.window.renderToImage(scale)),
                    1);
                restWhereShown(*resting.below, *sliding.below, scale);
                restWhereShown(*resting.top, *sliding.top, scale);
                const QImage expected = resting.window.renderToImage(scale);
                ASSERT_EQ(sliding.window.frame().size(), expected.size());
                EXPECT_LE(largestDifference(sliding.window.frame(), expected), 1);
            }
            EXPECT_EQ(sliding.window.frame(), resting.window.renderToImage(scale)) << "at rest";
        };
        // The push: the top screen comes in from the right over the one below, which moves a
        // third of the way out; then the pop takes it back.
        sliding.top->setFrame(screen.translated(390, 0));
        View::animate(0.35, 0, AnimationOption::CurveEaseOut, [&] {
            sliding.top->setFrame(screen);
            sliding.below->setFrame(screen.translated(-130, 0));
        });
        expectFramesMatch("a push");
        // What the screen shows changes while it rests, and the pop shows the change.
        for (Scene* scene : {&sliding, &resting})
            scene->card->setBackgroundColor(QColor(255, 220, 200));
        clock->advance(1);
        sliding.window.updateFrame();
        View::animate(0.35, 0, AnimationOption::CurveEaseOut, [&] {
            sliding.top->setFrame(screen.translated(390, 0));
            sliding.below->setFrame(screen);
        });
        expectFramesMatch("a pop");
    }
}

} // namespace
} // namespace pellwick
