#include "TouchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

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
        scroll->setMinimumZoomScale(0.3);
        scroll->setMaximumZoomScale(5);
        zoomer.zooming = picture;
        scroll->setDelegate(&zoomer);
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

    const std::pair<qreal, qreal> limits[] = {{10, 5}, {0.1, 0.3}, {1, 1}};
    for (const auto& [asked, got] : limits) {
        scroll->setZoomScale(asked);
        EXPECT_EQ(scroll->zoomScale(), got);
    }
    EXPECT_EQ(zoomer.zooms, 4);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsSize) {
    scroll->setZoomScale(2);
    // Points on the window, which does not scroll.
    View* window = scene.root.get();
    scene.touch.press(window, {200, 200});
    scene.touch.move(window, {180, 170});
    scene.touch.move(window, {150, 150});
    EXPECT_EQ(scroll->contentOffset(), QPointF(50, 50));
    scene.touch.move(window, {-200, 150});
    scene.touch.release(window, {-200, 150});
    EXPECT_EQ(scroll->contentOffset(), QPointF(300, 50)); // no further than the content's edge

    scroll->setScrollEnabled(false);
    scene.touch.press(window, {100, 200});
    scene.touch.move(window, {150, 300});
    scene.touch.release(window, {150, 300});
    EXPECT_EQ(scroll->contentOffset(), QPointF(300, 50));
}

} // namespace
} // namespace pellwick
