/*
 * Tests a scroll view whose one subview, an image view, is pinned to its content edges and sized
 * to it, and is zoomed through a delegate. The fixture builds this inside a touch scene with a
 * manual clock, so that time only moves when a test advances it. Zoom is driven by setZoomScale,
 * two fingers and Ctrl with the wheel; scrolling by drags, the plain wheel and flicks that glide.
 * Each result is checked against the 300 x 400 bounds, the content size and the minimum 0.3 and
 * maximum 5 scales.
 */
#include "TouchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// Delegate that names the view to zoom and counts scrollViewDidZoom calls, so tests can see how
// many zooms took place.
struct Zoomer : ScrollViewDelegate {
    View* zooming = nullptr;
    int zooms = 0;
    View* viewForZoomingInScrollView(ScrollView&) override { return zooming; }
    void scrollViewDidZoom(ScrollView&) override { ++zooms; }
};

class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() {
        scene.root->addSubview(scroll);
        scroll->addSubview(picture);
        // Pinned to the content's edges and as large as the scroll view, as the crop picker
        // lays out its picture.
        autolayout::addEdgeConstraints(scroll, picture, 0);
        autolayout::addSizeConstraints(scroll, picture, 0);
        // With these limits, asked scales outside 0.3 to 5 are clamped, as the zoom tests check.
        scroll->setMinimumZoomScale(0.3);
        scroll->setMaximumZoomScale(5);
        zoomer.zooming = picture;
        scroll->setDelegate(&zoomer);
        // Lays out once so that the picture already has the scroll view's size, 300 x 400, when
        // each test starts.
        scroll->layoutIfNeeded();
    }

    ScopedManualClock clock;
    test::TouchScene scene;
    ScrollView* scroll = new ScrollView(QRectF(0, 0, 300, 400));
    ImageView* picture = new ImageView;
    Zoomer zoomer;
};

TEST_F(ScrollViewTest, ZoomingScalesTheContentWithinItsBounds) {
    EXPECT_EQ(picture->frame(), QRectF(0, 0, 300, 400));
    EXPECT_EQ(scroll->contentSize(), QSizeF(300, 400));

    // At scale 2 both the picture's frame and the content size double, to 600 x 800, and the
    // delegate hears of it once.
    scroll->setZoomScale(2);
    EXPECT_EQ(picture->frame(), QRectF(0, 0, 600, 800));
    EXPECT_EQ(scroll->contentSize(), QSizeF(600, 800));
    EXPECT_EQ(zoomer.zooms, 1);

    // A later layout keeps the scale, even with the content scrolled.
    scroll->setContentOffset({150, 200});
    scroll->setNeedsLayout();
    scroll->layoutIfNeeded();
    EXPECT_EQ(picture->frame(), QRectF(0, 0, 600, 800));
    EXPECT_EQ(picture->convertPointTo({0, 0}, scroll), QPointF(0, 0));
    EXPECT_EQ(scroll->convertPointTo({150, 200}, nullptr), QPointF(0, 0));

    // Pairs of asked and resulting scale: 10 is clamped to the maximum 5, 0.1 to the minimum 0.3,
    // and 1 is kept; each call counts as a zoom, so 1 + 3 = 4.
    const std::pair<qreal, qreal> limits[] = {{10, 5}, {0.1, 0.3}, {1, 1}};
    for (const auto& [asked, got] : limits) {
        scroll->setZoomScale(asked);
        EXPECT_EQ(scroll->zoomScale(), got);
    }
    EXPECT_EQ(zoomer.zooms, 4);
    // At scale 1 the content is 300 x 400, as large as the bounds, so the largest offset is (0,
    // 0).
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0)) << "the offset shrinks with the content";
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsSize) {
    scroll->setZoomScale(2);
    // Points on the window, which does not scroll.
    View* window = scene.root.get();
    scene.touch.press(window, {200, 200});
    scene.touch.move(window, {180, 170});
    scene.touch.move(window, {150, 150});
    // The finger went from (200, 200) to (150, 150), so the content follows it: the offset grows
    // by (50, 50).
    EXPECT_EQ(scroll->contentOffset(), QPointF(50, 50));
    scene.touch.move(window, {-200, 150});
    scene.touch.release(window, {-200, 150});
    // Moving to x = -200 asks for 50 + 350 = 400, but 600 wide content in 300 points of bounds
    // allows at most 300.
    EXPECT_EQ(scroll->contentOffset(), QPointF(300, 50)); // no further than the content's edge

    scroll->setScrollEnabled(false);
    scene.touch.press(window, {100, 200});
    scene.touch.move(window, {150, 300});
    scene.touch.release(window, {150, 300});
    // With scrolling off the drag changes nothing.
    EXPECT_EQ(scroll->contentOffset(), QPointF(300, 50));
}

TEST_F(ScrollViewTest, TwoFingersZoomAboutTheirCentreWithinTheZoomLimits) {
    View* window = scene.root.get();
    scene.touch.pressFinger(0, window, {100, 200});
    scene.touch.pressFinger(1, window, {200, 200});
    // The fingers part in small steps about (150, 200), 100 points apart at first.
    auto part = [&](qreal from, qreal to) {
        for (qreal d = from + 10; d <= to; d += 10) {
            scene.touch.moveFinger(0, window, {150 - d / 2, 200});
            scene.touch.moveFinger(1, window, {150 + d / 2, 200});
        }
    };
    part(100, 150);
    EXPECT_EQ(scroll->zoomScale(), 1.5);
    part(150, 200);
    EXPECT_EQ(scroll->zoomScale(), 2);
    // The content point that was under the fingers' centre, (150, 200), is still near it.
    EXPECT_NEAR(scroll->contentOffset().x(), 150, 3);
    EXPECT_NEAR(scroll->contentOffset().y(), 200, 3);

    // Finger 0 is at 50, so a gap of 1950 asks for 19.5, clamped to 5; then a gap of 1 asks for
    // 0.01, clamped to 0.3.
    scene.touch.moveFinger(1, window, {2000, 200});
    EXPECT_EQ(scroll->zoomScale(), 5) << "no further than the maximum";
    scene.touch.moveFinger(1, window, {51, 200});
    EXPECT_EQ(scroll->zoomScale(), 0.3) << "no smaller than the minimum";
    scene.touch.releaseFinger(1, window, {51, 200});
    EXPECT_EQ(scroll->pinchGestureRecognizer()->state(), GestureRecognizer::State::Ended);
    scene.touch.releaseFinger(0, window, {50, 200});
    EXPECT_EQ(scroll->zoomScale(), 0.3);
}

TEST_F(ScrollViewTest, CtrlAndTheWheelZoomAboutThePointerOtherwiseTheWheelScrolls) {
    View* window = scene.root.get();
    PinchGestureRecognizer* pinch = scroll->pinchGestureRecognizer();
    std::vector<GestureRecognizer::State> states;
    pinch->addAction([&](GestureRecognizer& r) { states.push_back(r.state()); });
    // Each 120 notch with Ctrl scales by 1.1, so three give 1.331; with the pointer at the corner
    // the offset stays (0, 0).
    for (int notch = 0; notch < 3; ++notch)
        scene.touch.wheel(window, {0, 0}, {0, 120}, Qt::ControlModifier);
    EXPECT_NEAR(scroll->zoomScale(), 1.1 * 1.1 * 1.1, 1e-9);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0)) << "about the pointer, at the corner";
    // The pinch ends once the wheel has rested for wheelRest, so three notches record Began, two
    // Changed, then Ended.
    clock->advance(PinchGestureRecognizer::wheelRest);
    using State = GestureRecognizer::State;
    EXPECT_EQ(states, (std::vector{State::Began, State::Changed, State::Changed, State::Ended}));
    // Forty notches at once push past a limit, so the scale stops at the minimum, then at the
    // maximum; resting between them makes each a separate pinch.
    scene.touch.wheel(window, {0, 0}, {0, -120 * 40}, Qt::ControlModifier);
    EXPECT_EQ(scroll->zoomScale(), 0.3);
    clock->advance(PinchGestureRecognizer::wheelRest);
    scene.touch.wheel(window, {0, 0}, {0, 120 * 40}, Qt::ControlModifier);
    EXPECT_EQ(scroll->zoomScale(), 5);
    clock->advance(PinchGestureRecognizer::wheelRest);

    // Without Ctrl: a notch towards the user moves the content up, within its edges.
    scroll->setZoomScale(2); // 600 x 800 of content in 300 x 400
    scroll->setContentOffset({0, 0});
    scene.touch.wheel(window, {100, 100}, {0, -120});
    // 120 wheel units scroll 40 points, and the negative delta moves the offset down into the
    // content: (0, 0) becomes (0, 40), and -240 across adds 80 to x.
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 40));
    scene.touch.wheel(window, {100, 100}, {-240, 0});
    EXPECT_EQ(scroll->contentOffset(), QPointF(80, 40));
    scene.touch.wheel(window, {100, 100}, {0, -120 * 100});
    // Content 800 high in 400 of bounds caps y at 400; one notch back brings it to 360.
    EXPECT_EQ(scroll->contentOffset(), QPointF(80, 400));
    scene.touch.wheel(window, {100, 100}, {0, 120});
    EXPECT_EQ(scroll->contentOffset(), QPointF(80, 360));
    EXPECT_EQ(scroll->zoomScale(), 2);
}

TEST_F(ScrollViewTest, ADragThatEndsMovingGlidesOnAndBouncesBackFromTheEdge) {
    scroll->setZoomScale(2); // the offset goes up to (300, 400)
    View* window = scene.root.get();
    // Six moves, 1/60 s apart, of stepPerFrame each upwards; resting 0.5 s before lifting means no
    // speed remains at release.
    auto flick = [&](qreal stepPerFrame, bool restBeforeLifting) {
        scene.touch.press(window, {150, 380});
        qreal y = 380;
        for (int frame = 0; frame < 6; ++frame) {
            clock->advance(1.0 / 60);
            y -= stepPerFrame;
            scene.touch.move(window, {150, y});
        }
        if (restBeforeLifting)
            clock->advance(0.5);
        scene.touch.release(window, {150, y});
    };

    flick(10, true);
    EXPECT_FALSE(scroll->isDecelerating()) << "the finger stopped before it lifted";
    const QPointF rested = scroll->contentOffset();
    clock->advance(1);
    EXPECT_EQ(scroll->contentOffset(), rested);

    scroll->setContentOffset({0, 0});
    // 5 points per frame at 60 frames a second is 300 points a second, enough to keep gliding
    // after the finger lifts.
    flick(5, false); // 300 points a second
    EXPECT_TRUE(scroll->isDecelerating());
    const qreal lifted = scroll->contentOffset().y();
    clock->advance(0.2);
    const qreal glided = scroll->contentOffset().y();
    EXPECT_GT(glided, lifted + 20);
    clock->advance(0.2);
    EXPECT_GT(scroll->contentOffset().y(), glided);
    // The second 0.2 s covers less than the first, so the glide slows; after 5 s it has stopped
    // short of the 400 edge.
    EXPECT_LT(scroll->contentOffset().y() - glided, glided - lifted) << "slowing down";
    clock->advance(5);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_LT(scroll->contentOffset().y(), 400);
    EXPECT_EQ(scroll->contentOffset().x(), 0) << "no sideways drift";

    // Fast enough to overshoot the edge: the content goes past it, then settles on it.
    scroll->setContentOffset({0, 300});
    // 40 points per frame is 2400 points a second. The loop lets at most 180 frames, 3 s, pass
    // while it watches the furthest offset pass 410 and then come back to exactly 400.
    flick(40, false);
    qreal furthest = 0;
    for (int frame = 0; frame < 180 && scroll->isDecelerating(); ++frame) {
        clock->advance(1.0 / 60);
        furthest = std::max(furthest, scroll->contentOffset().y());
    }
    EXPECT_GT(furthest, 410);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 400));

    // A touch that starts a new drag stops the glide.
    scroll->setContentOffset({0, 0});
    flick(5, false);
    // A press and a move while gliding begin a new drag, which ends the deceleration.
    scene.touch.press(window, {150, 200});
    scene.touch.move(window, {150, 180});
    EXPECT_FALSE(scroll->isDecelerating());
    scene.touch.release(window, {150, 180});
}

} // namespace
} // namespace pellwick
