/*
 * Tests DrawingView, which records strokes from touches, draws them with its brush over the
 * background and reports each stage to a delegate. The fixture puts a 200x100 canvas with a black
 * background and a white brush into a touch scene. stroke presses, moves to the midpoint and the
 * end, then releases. The tests check the delegate sequence, rendered pixels, a refused stroke, a
 * cancelled stroke, undo and clear.
 */
#include "TouchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/DrawingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellwick {
namespace {

// allow is returned from the should-begin call, so a test can refuse a stroke; every callback
// appends its name to calls.
struct RecordingDelegate : DrawingViewDelegate {
    bool allow = true;
    std::vector<std::string> calls;
    bool drawingViewShouldBeginDrawing(DrawingView&) override {
        calls.push_back("should-begin");
        return allow;
    }
    void drawingViewDidBeginDrawing(DrawingView&) override { calls.push_back("begin"); }
    void drawingViewIsDrawing(DrawingView&) override { calls.push_back("drawing"); }
    void drawingViewDidFinishDrawing(DrawingView&) override { calls.push_back("finish"); }
    void drawingViewDidCancelDrawing(DrawingView&) override { calls.push_back("cancel"); }
};

using Calls = std::vector<std::string>;

class DrawingViewTest : public ::testing::Test {
protected:
    DrawingViewTest() {
        canvas->setBackgroundColor(Qt::black);
        // The 0.9 in the brush is the opacity the pixel check in the first test relies on.
        canvas->setBrush({QColor(Qt::white), 3.0, 0.9});
        canvas->setDelegate(&delegate);
        scene.root->addSubview(canvas);
    }

    void stroke(QPointF from, QPointF to) {
        scene.touch.press(canvas, from);
        // Two moves give two "drawing" calls between begin and finish.
        scene.touch.move(canvas, (from + to) / 2);
        scene.touch.move(canvas, to);
        scene.touch.release(canvas, to);
    }

    ScopedManualClock clock;
    test::TouchScene scene;
    DrawingView* canvas = new DrawingView(QRectF(0, 0, 200, 100));
    RecordingDelegate delegate;
};

TEST_F(DrawingViewTest, StrokeDrawsWithBrushAndTellsDelegate) {
    stroke({20, 50}, {180, 50});

    EXPECT_EQ(delegate.calls, (Calls{"should-begin", "begin", "drawing", "drawing", "finish"}));
    ASSERT_EQ(canvas->strokes().size(), 1u);
    EXPECT_EQ(canvas->strokes()[0].points.front(), QPointF(20, 50));
    EXPECT_EQ(canvas->strokes()[0].points.back(), QPointF(180, 50));

    // At scale 2 the canvas renders as 400x200, and pixel (200, 100) is point (100, 50) on the
    // line. White at 0.9 over black gives about 0.9 times 255, roughly 230, equal in each channel.
    // Pixel (200, 20) is point (100, 10), away from the line.
    const QImage image = canvas->snapshotImage(2.0);
    ASSERT_EQ(image.size(), QSize(400, 200));
    // On the line: white at 0.9 opacity over black; off it: the background.
    const QColor onLine = image.pixelColor(200, 100);
    EXPECT_NEAR(onLine.red(), 230, 3);
    EXPECT_EQ(onLine.red(), onLine.blue());
    EXPECT_EQ(image.pixelColor(200, 20), QColor(Qt::black));
}

TEST_F(DrawingViewTest, RefusedStrokeLeavesNothing) {
    delegate.allow = false;
    stroke({20, 50}, {180, 50});
    // A refusal stops after should-begin and keeps no stroke.
    EXPECT_EQ(delegate.calls, (Calls{"should-begin"}));
    EXPECT_TRUE(canvas->strokes().empty());
}

TEST_F(DrawingViewTest, CancelledStrokeIsDropped) {
    stroke({10, 10}, {50, 50});
    scene.touch.press(canvas, {60, 60});
    scene.touch.move(canvas, {90, 90});
    // The cancelled stroke is dropped while the completed first one stays. Point (80, 80) on the
    // cancelled path stays black.
    scene.touch.cancel();
    EXPECT_EQ(delegate.calls.back(), "cancel");
    EXPECT_EQ(canvas->strokes().size(), 1u);
    EXPECT_EQ(canvas->snapshotImage().pixelColor(80, 80), QColor(Qt::black));
}

TEST_F(DrawingViewTest, UndoAndClear) {
    stroke({20, 20}, {180, 20});
    stroke({20, 80}, {180, 80});

    // undo removes the latest stroke at y 80 and keeps the one at y 20.
    canvas->undo();
    ASSERT_EQ(canvas->strokes().size(), 1u);
    QImage image = canvas->snapshotImage();
    EXPECT_NE(image.pixelColor(100, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 80), QColor(Qt::black));

    // clear empties the strokes and the undo history, so a later undo changes nothing.
    canvas->clear();
    EXPECT_FALSE(canvas->canUndo());
    canvas->undo(); // nothing left to undo
    image = canvas->snapshotImage();
    EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::black));

    stroke({20, 50}, {180, 50}); // the canvas still draws after a clear
    EXPECT_EQ(canvas->strokes().size(), 1u);
}

} // namespace
} // namespace pellwick
