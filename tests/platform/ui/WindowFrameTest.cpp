#include "platform/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace pellwick {
namespace {

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// A view with a drawing of its own, which counts its drawings and keeps the last part drawn.
struct Drawn : View {
    using View::View;
    int draws = 0;
    QRectF drawnPart;
    void draw(QPainter& painter, const QRectF& part) override {
        ++draws;
        drawnPart = part;
        painter.setPen(Qt::black);
        painter.drawText(QPointF(6, 20), QStringLiteral("x² − 5x + 6 = 0"));
    }
};

// A screen of rows of rounded, bordered cells, a shape, a shadowed card and a translucent
// row, shown at 2x.
class WindowFrameTest : public ::testing::Test {
protected:
    WindowFrameTest() {
        window.setScale(2);
        root->setBackgroundColor(QColor(245, 245, 247));
        for (int row = 0; row < 6; ++row) {
            auto* line = new View(QRectF(0, 40 * row + 20, 390, 38));
            line->setBackgroundColor(Qt::white);
            root->addSubview(line);
            rows.push_back(line);
            for (int col = 0; col < 8; ++col) {
                auto* cell = new View(QRectF(4 + 43 * col, 3, 38, 32));
                cell->setBackgroundColor(QColor::fromHsv((row * 8 + col) * 13 % 360, 120, 230));
                cell->layer().setCornerRadius(6);
                cell->layer().setBorderWidth(1.5);
                cell->layer().setBorderColor(QColor(0, 0, 0, 60));
                line->addSubview(cell);
                cells.push_back(cell);
            }
        }
        rows[3]->setAlpha(0.6);
        card->setBackgroundColor(Qt::white);
        card->layer().setCornerRadius(10);
        card->layer().setShadowOpacity(0.5);
        card->layer().setShadowRadius(6);
        root->addSubview(card);
        shape->setFillColor(Qt::transparent);
        shape->setStrokeColor(Qt::darkGreen);
        shape->setLineWidth(5);
        shape->setPath(zigzag(0));
        root->layer().addSublayer(shape);
        window.setRootView(root.get());
    }
    ~WindowFrameTest() override { window.setRootView(nullptr); }

    static QPainterPath zigzag(double lift) {
        QPainterPath path;
        path.moveTo(20, 600);
        for (int i = 1; i < 8; ++i)
            path.lineTo(20 + 40 * i, i % 2 ? 560 - lift : 600);
        return path;
    }

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // Changes of every kind a screen makes: colour, border, place, alpha, hiding, removal,
    // addition, shadows, shape paths, transforms.
    std::vector<Change> changes() {
        return {
            {"a cell's colour", [this] { cells[3]->setBackgroundColor(Qt::red); }},
            {"a cell's border", [this] { cells[9]->layer().setBorderWidth(4); }},
            {"a cell moved",
             [this] { cells[10]->setCenter(cells[10]->center() + QPointF(7.5, 3)); }},
            {"a cell in the translucent row", [this] { cells[26]->setBackgroundColor(Qt::blue); }},
            {"the translucent row's alpha", [this] { rows[3]->setAlpha(0.3); }},
            {"a cell hidden", [this] { cells[40]->setHidden(true); }},
            {"a cell taken out", [this] { delete cells[41]; }},
            {"a view added",
             [this] {
                 auto* added = new View(QRectF(100, 700, 50, 50));
                 added->setBackgroundColor(Qt::magenta);
                 root->addSubview(added);
             }},
            {"the shadowed card moved",
             [this] { card->setCenter(card->center() + QPointF(0, 30)); }},
            {"a shape's path", [this] { shape->setPath(zigzag(30)); }},
            {"a row scaled",
             [this] { rows[1]->setAffineTransform(QTransform::fromScale(0.9, 0.7)); }},
            {"a row brought to the front", [this] { root->bringSubviewToFront(rows[2]); }},
        };
    }

    // The frame matches a full repaint exactly: one with the images that layers keep, and one
    // with every layer drawn afresh, so no pixel is stale.
    void expectFrameIsWhole(const char* what) {
        const QImage full = window.renderToImage(2);
        ASSERT_EQ(window.frame().size(), full.size());
        EXPECT_EQ(window.frame(), full) << what;
        LayerRenderer::setLayerImages(LayerRenderer::LayerImages::Afresh);
        const QImage afresh = window.renderToImage(2);
        LayerRenderer::setLayerImages(LayerRenderer::LayerImages::Kept);
        EXPECT_EQ(window.frame(), afresh) << what;
    }

    ScopedManualClock clock;
    Window window;
    std::unique_ptr<View> root = std::make_unique<View>(QRectF(0, 0, 390, 844));
    std::vector<View*> rows;
    std::vector<View*> cells;
    View* card = new View(QRectF(40, 300, 200, 120));
    std::shared_ptr<ShapeLayer> shape = std::make_shared<ShapeLayer>();
};

TEST_F(WindowFrameTest, AFrameDrawsOnlyWhatChangedAndMatchesAFullRepaint) {
    const QRect everything(0, 0, 780, 1688);
    EXPECT_EQ(window.updateFrame(), QRegion(everything));
    expectFrameIsWhole("the first frame");
    EXPECT_TRUE(window.updateFrame().isEmpty()) << "nothing changed, nothing drawn";

    for (const Change& change : changes()) {
        change.make();
        clock->advance(1); // past any implicit animation
        const QRegion drawn = window.updateFrame();
        EXPECT_FALSE(drawn.isEmpty()) << change.what;
        const QRect box = drawn.boundingRect();
        EXPECT_LT(box.width() * box.height(), everything.width() * everything.height() / 4)
            << change.what;
        expectFrameIsWhole(change.what);
    }
}

TEST_F(WindowFrameTest, FramesOfRunningAnimationsMatchAFullRepaint) {
    window.updateFrame();
    for (std::size_t i = 0; i < cells.size(); i += 7) {
        View* cell = cells[i];
        View::animate(0.5, 0, AnimationOption::Repeat | AnimationOption::Autoreverse, [cell] {
            cell->setAffineTransform(QTransform::fromScale(0.5, 0.8));
            cell->setAlpha(0.4);
        });
    }
    for (int frame = 0; frame < 12; ++frame) {
        clock->advance(1.0 / 60);
        EXPECT_FALSE(window.updateFrame().isEmpty());
        expectFrameIsWhole("an animation frame");
    }
}

// A screen sliding in from the edge, as a push does, at a pace that puts it on fractions of
// pixels: every frame matches a full repaint, the drawing of its views is kept while it moves
// rather than made again at every frame, and at rest it falls on the pixels a fresh drawing gives.
TEST_F(WindowFrameTest, ASlidingScreenKeepsItsDrawingAndRestsOnFreshPixels) {
    auto* sheet = new View(QRectF(390, 0, 390, 844));
    sheet->setBackgroundColor(Qt::white);
    std::vector<Drawn*> labels;
    for (int i = 0; i < 5; ++i) {
        auto* label = new Drawn(QRectF(10, 60 + 50 * i, 300, 30));
        sheet->addSubview(label);
        labels.push_back(label);
    }
    root->addSubview(sheet);
    window.updateFrame();

    View::animate(0.35, 0, {}, [sheet] { sheet->setCenter(QPointF(195.25, 422)); });
    for (int frame = 0; frame < 24; ++frame) {
        clock->advance(1.0 / 60);
        window.updateFrame();
        // Qt rasterises an edge on a fraction of a pixel a shade apart with and without a clip
        // beside it; a stale picture differs by far more.
        EXPECT_LE(largestDifference(window.frame(), window.renderToImage(2)), 2)
            << "frame " << frame;
    }
    expectFrameIsWhole("at rest");
    for (const Drawn* label : labels)
        EXPECT_LE(label->draws, 2) << "drawn when it came in sight and at most once more at rest";
}

// A row fading out while its cells change, come, go and move: every frame shows the row as it
// is then, not the picture of it laid at the fade's start.
TEST_F(WindowFrameTest, AFadingRowFollowsChangesWithinIt) {
    window.updateFrame();
    View* row = rows[3];
    View::animate(0.5, 0, {}, [row] { row->setAlpha(0.1); });
    const std::vector<std::function<void()>> during = {
        {},
        [this] { cells[26]->setBackgroundColor(Qt::blue); },
        {},
        [this] { cells[27]->setHidden(true); },
        [this] { delete cells[28]; },
        [row] {
            auto* added = new View(QRectF(200, 4, 30, 30));
            added->setBackgroundColor(Qt::magenta);
            row->addSubview(added);
        },
        [this] { cells[29]->setCenter(cells[29]->center() + QPointF(5, 0)); },
        [this] { cells[30]->layer().setMask(std::make_shared<Layer>()); },
        {},
    };
    for (const auto& change : during) {
        if (change)
            change();
        clock->advance(1.0 / 60);
        window.updateFrame();
        expectFrameIsWhole("a frame of the fade");
    }
}

// A layer that counts how often its own drawing is made.
struct CountedLayer : Layer {
    mutable int draws = 0;
    void drawContent(QPainter& painter) const override {
        ++draws;
        painter.fillRect(bounds(), Qt::darkCyan);
    }
};

// Fading or sliding a layer shows the drawing it has; nothing in it is drawn again, neither as
// the animation starts nor as it ends, whether the layer fades alone or with what it holds, and
// whether or not it slides across the window's edge as it fades, as a pushed screen does.
TEST_F(WindowFrameTest, AFadeOrASlideDrawsNothingAgain) {
    const std::vector<std::vector<const char*>> changes = {
        {"opacity"}, {"position"}, {"opacity", "position"}};
    for (const auto& keys : changes) {
        for (const bool holding : {false, true}) {
            std::string what;
            for (const char* key : keys)
                what += (what.empty() ? "" : " and ") + std::string(key);
            auto layer = std::make_shared<CountedLayer>();
            layer->setFrame(QRectF(-40, 20, 100, 60)); // partly beyond the window's left edge
            if (holding) {
                auto inner = std::make_shared<Layer>();
                inner->setFrame(QRectF(10, 10, 20, 20));
                inner->setBackgroundColor(Qt::yellow);
                layer->addSublayer(inner);
            }
            root->layer().addSublayer(layer);
            window.updateFrame();
            const int drawn = layer->draws;
            for (const char* key : keys) {
                BasicAnimation change(key);
                change.duration = 0.2;
                change.toValue =
                    std::string(key) == "opacity" ? LayerValue(0.4) : LayerValue(QPointF(200, 300));
                layer->addAnimation(change, key);
            }
            for (int frame = 0; frame < 20; ++frame) {
                clock->advance(1.0 / 60);
                window.updateFrame();
            }
            EXPECT_EQ(layer->draws, drawn) << what << (holding ? ", holding a layer" : "");
            expectFrameIsWhole(what.c_str());
            layer->removeFromSuperlayer();
        }
    }
}

// A hidden layer drawn ahead, as a keyboard's page is, has its picture drawn once the frames
// pause, a picture a turn, and then nothing is left to do; its fade in draws nothing of it again,
// and every frame of the fade matches a full repaint.
TEST_F(WindowFrameTest, ALayerDrawnAheadFadesInWithThePictureDrawnWhileIdle) {
    window.show();
    std::vector<std::shared_ptr<CountedLayer>> pages;
    for (int i = 0; i < 2; ++i) {
        auto page = std::make_shared<CountedLayer>();
        page->setFrame(QRectF(0, 544, 390, 300));
        auto key = std::make_shared<Layer>();
        key->setFrame(QRectF(10, 10, 60, 40));
        key->setBackgroundColor(Qt::white);
        page->addSublayer(key);
        page->setHidden(true);
        page->setDrawnAhead(true);
        root->layer().addSublayer(page);
        pages.push_back(page);
    }
    test::runFor(*clock, 1);
    for (const auto& page : pages)
        EXPECT_EQ(page->draws, 1) << "drawn while idle";
    EXPECT_FALSE(clock->nextDueTime().has_value()) << "nothing left to do when idle";

    CountedLayer& shown = *pages[1];
    shown.setHidden(false);
    shown.setOpacity(0.5);
    BasicAnimation fade("opacity");
    fade.duration = 0.1;
    fade.fromValue = LayerValue(0.5);
    fade.toValue = LayerValue(1.0);
    shown.addAnimation(fade, "fade");
    shown.setOpacity(1);
    clock->advance(1.0 / 60);
    window.updateFrame();
    EXPECT_EQ(shown.draws, 1) << "the fade lays the picture drawn ahead";
    for (int frame = 0; frame < 10; ++frame) {
        expectFrameIsWhole("a frame of the fade");
        clock->advance(1.0 / 60);
        window.updateFrame();
    }
    window.hide();
}

// A view far wider than the window, as a long formula is, draws only what the window shows of
// it when it changes, so that a change costs the same however wide it is.
TEST_F(WindowFrameTest, AViewFarWiderThanTheWindowDrawsWhatTheWindowShows) {
    auto* wide = new Drawn(QRectF(-900, 500, 3000, 40));
    root->addSubview(wide);
    window.updateFrame();
    for (const double left : {-900.0, -2000.0, 0.0}) {
        wide->setFrame(QRectF(left, 500, 3000, 40));
        wide->setNeedsDisplay();
        clock->advance(1);
        window.updateFrame();
        EXPECT_LE(wide->drawnPart.width(), 391) << left;
        EXPECT_TRUE(wide->drawnPart.intersects(wide->convertRectFrom(root->bounds(), root.get())))
            << left;
        expectFrameIsWhole("a wide view changed");
    }
}

// What the windowing system holds of the window (a screen grab reads its copy) is what the views
// hold after every change, however Qt's own paints fall between the program's frames.
TEST_F(WindowFrameTest, TheWindowsOwnPixelsFollowEveryChange) {
    window.show();
    const auto settle = [this] {
        clock->advance(1);                 // past implicit animations, a frame at each refresh
        QCoreApplication::processEvents(); // the windowing system's events (the first expose)
        test::drainMainQueue();
    };
    const auto onScreen = [this] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto expected = [this] {
        return window.renderToImage(window.scale()).convertToFormat(QImage::Format_RGB32);
    };
    settle();
    ASSERT_EQ(onScreen().size(), expected().size());
    ASSERT_EQ(onScreen(), expected()) << "the first frame";
    for (const Change& change : changes()) {
        change.make();
        // Qt puts part of the window on screen of its own accord (an expose) before the
        // program's frame comes.
        window.viewport()->repaint(QRect(0, 0, 8, 8));
        settle();
        EXPECT_EQ(onScreen(), expected()) << change.what;
    }
    EXPECT_FALSE(window.isFrameScheduled()) << "nothing changed since the last frame";
}

TEST_F(WindowFrameTest, FramesFollowTheDisplaysPace) {
    window.show();
    clock->advance(1);
    test::drainMainQueue();
    // Changes as fast as the program can make them are drawn at most once a refresh.
    const double refresh = window.refreshInterval();
    int frames = 0;
    for (int i = 0; i < 600; ++i) {
        cells[std::size_t(i) % cells.size()]->setBackgroundColor(QColor::fromHsv(i % 360, 90, 200));
        const bool due = window.isFrameScheduled();
        clock->advance(refresh / 10);
        if (due && !window.isFrameScheduled())
            ++frames;
    }
    EXPECT_LE(frames, 61) << "60 refreshes passed";
    EXPECT_GE(frames, 59) << "every refresh with a change draws it";
}

// Work for idle time waits while frames come, then runs in order, a turn each. A view drawn
// unshown leaves the window's picture alone, and once shown draws nothing again.
TEST_F(WindowFrameTest, IdleWorkWaitsForFramesToPauseAndRunsATurnEach) {
    window.show();
    test::runFor(*clock, 1);
    std::vector<double> ran;
    auto* unshown = new Drawn(QRectF(0, 300, 200, 40));
    window.whenIdle([&] {
        ran.push_back(clock->now());
        window.drawUnshown(*unshown);
    });
    window.whenIdle([&] { ran.push_back(clock->now()); });
    const QImage before = window.frame().copy();
    for (int i = 0; i < 6; ++i) {
        cells[i]->setBackgroundColor(i % 2 ? Qt::red : Qt::blue);
        test::runFor(*clock, 0.1);
        EXPECT_TRUE(ran.empty()) << "ran while frames came, " << i;
    }
    const QImage changed = window.frame().copy();
    test::runFor(*clock, 1);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_LT(ran[0], ran[1]) << "a turn each";
    const int draws = unshown->draws;
    EXPECT_GT(draws, 0);
    EXPECT_EQ(window.frame(), changed);
    EXPECT_NE(before, changed);
    EXPECT_FALSE(clock->nextDueTime().has_value()) << "nothing left to do when idle";

    root->addSubview(unshown);
    test::runFor(*clock, 0.1);
    EXPECT_EQ(unshown->draws, draws) << "shown with the drawing made unshown";
    expectFrameIsWhole("the view drawn unshown, shown");
    window.hide();
}

} // namespace
} // namespace pellwick
