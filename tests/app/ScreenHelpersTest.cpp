/*
 * Tests the screen helpers in the app's test scene. One test snapshots a view into an image at the
 * window's scale and then inverts its colours. One shows and hides the shared loading indicator
 * from more than one thread. One shows the error popup through the main queue and closes it with
 * its button or with a tap outside its card. Each test uses the window, navigation stack, manual
 * clock and touch driver that test::AppScene supplies.
 */
#include "AppScene.h"

#include "app/ScreenHelpers.h"
#include "platform/Dispatch.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/Button.h"

#include <QPainter>

#include <thread>

namespace pellwick {
namespace {

using ScreenHelpersTest = test::AppScene;

TEST_F(ScreenHelpersTest, SnapshotIsAtTheScreensScaleAndInvertingKeepsTheStrokes) {
    // At scale 3 the 100 x 50 point box becomes a 300 x 150 pixel bitmap.
    window.setScale(3);
    View box(QRectF(0, 0, 100, 50));
    box.setBackgroundColor(Qt::white);
    // The stroke covers points 20 to 24 down, which is pixels 60 to 72 at scale 3. So pixel row 66
    // lies inside it, and pixel (5, 5) lies on the white background.
    auto* stroke = new View(QRectF(10, 20, 80, 4));
    stroke->setBackgroundColor(Qt::black);
    box.addSubview(stroke);
    nav->topViewController()->view()->addSubview(&box);
    const Image shot = snapshotImage(box);
    box.removeFromSuperview();
    EXPECT_EQ(shot.size(), QSizeF(100, 50));
    EXPECT_EQ(shot.scale(), 3);
    EXPECT_EQ(shot.bitmap().size(), QSize(300, 150));

    const auto inverted = invertedColors(shot);
    ASSERT_TRUE(inverted);
    // The inverted image has scale 1, so its size in points equals its pixel size.
    EXPECT_EQ(inverted->scale(), 1);
    EXPECT_EQ(inverted->size(), QSizeF(300, 150));
    EXPECT_EQ(QColor(inverted->bitmap().pixel(5, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(inverted->bitmap().pixel(150, 66)), QColor(Qt::white));
    EXPECT_FALSE(invertedColors(Image()));
}

TEST_F(ScreenHelpersTest, LoadingIndicatorShowsAtOnceAndHidesFromAnyThread) {
    hideLoading(); // nothing shown: nothing happens
    EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating());
    showLoading();
    // Two shows followed by one hide leave the indicator off, so calls are not counted.
    showLoading();
    View* overlay = ActivityIndicatorPresenter::shared().overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->frame(), QRectF(0, 0, 390, 844));
    EXPECT_EQ(overlay->backgroundColor(), QColor(0, 0, 0, 128));
    // A hide from another thread only queues the work. The indicator keeps animating until the
    // main queue is drained.
    std::thread([] { hideLoading(); }).join();
    EXPECT_TRUE(ActivityIndicatorPresenter::shared().isAnimating()) << "queued to the main queue";
    test::drainMainQueue();
    EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating()) << "not counted";
}

TEST_F(ScreenHelpersTest, ErrorPopupComesAfterTheCurrentWorkAndClosesOnOkOrOutside) {
    showLoading();
    // Even on the main thread the popup is queued, so nothing appears until the queue runs.
    showError(top(), "Error", "Something went wrong");
    EXPECT_EQ(test::descendant<AlertPopup>(window.alertLevel()), nullptr) << "always queued";
    test::drainMainQueue();
    auto* popup = test::descendant<AlertPopup>(window.alertLevel());
    ASSERT_NE(popup, nullptr);
    // Waiting out the fade lets the popup finish appearing before it is inspected or tapped.
    test::runFor(*clock, AlertPopup::fadeDuration + 0.05);
    // Over the loading indicator.
    const auto& order = window.alertLevel()->subviews();
    // A later place in the alert level's subviews means the popup is drawn above the loading
    // overlay.
    EXPECT_GT(
        std::find(order.begin(), order.end(), popup),
        std::find(order.begin(), order.end(), ActivityIndicatorPresenter::shared().overlay()));
    touch.tap(popup->closeButton(), QPointF(10, 10));
    test::runFor(*clock, AlertPopup::fadeDuration + 0.05);
    EXPECT_EQ(test::descendant<AlertPopup>(window.alertLevel()), nullptr);

    showError(top(), "Error", "again");
    test::drainMainQueue();
    popup = test::descendant<AlertPopup>(window.alertLevel());
    ASSERT_NE(popup, nullptr);
    test::runFor(*clock, AlertPopup::fadeDuration + 0.05);
    // This point is 40 points below the card's top edge, so it lands on the card and must not
    // close the popup.
    touch.tap(popup,
              QPointF(popup->card()->frame().center().x(), popup->card()->frame().top() + 40));
    test::runFor(*clock, AlertPopup::fadeDuration + 0.05);
    EXPECT_NE(test::descendant<AlertPopup>(window.alertLevel()), nullptr)
        << "a tap on the card stays";
    // The point (20, 20) lies outside the card, so the tap closes the popup.
    touch.tap(popup, QPointF(20, 20));
    test::runFor(*clock, AlertPopup::fadeDuration + 0.05);
    EXPECT_EQ(test::descendant<AlertPopup>(window.alertLevel()), nullptr);
    hideLoading();
}

} // namespace
} // namespace pellwick
