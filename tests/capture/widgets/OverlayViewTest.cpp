/*
 * Tests how OverlayView shows boxes given as maps of normalised xmin, ymin, xmax and ymax. It
 * covers their frames and order, the pop-in timing, the delay before the completion callback,
 * replacement by a new set, and removal. startTimes steps a manual clock 5 ms at a time and
 * records when each box's presented opacity first rises above zero. The last test saves PNG frames
 * of the pop for inspection.
 */
#include "capture/widgets/OverlayView.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace pellwick {
namespace {

QVariantMap box(double xmin, double ymin, double xmax, double ymax) {
    return {{"xmin", xmin}, {"ymin", ymin}, {"xmax", xmax}, {"ymax", ymax}};
}

// Presented opacity follows the running animation, while alpha() returns the model value at once.
double shownAlpha(const View* view) {
    return view->layer().presented<double>("opacity");
}

// The clock time at which each box starts to appear, found by stepping in small steps.
std::vector<double> startTimes(ManualClock& clock, const std::vector<View*>& boxes, double until) {
    // -1 marks a box not yet seen. With 5 ms steps a start is found at most one step late, which
    // the tests' 0.0051 tolerance allows.
    std::vector<double> starts(boxes.size(), -1);
    const double step = 0.005;
    for (double t = clock.now(); t < until; t += step) {
        clock.advanceTo(t);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (starts[i] < 0 && shownAlpha(boxes[i]) > 0)
                starts[i] = t;
    }
    return starts;
}

TEST(OverlayView, BoxesPopInBySmallestXmaxFirstAndTheCallbackWaitsWholeSeconds) {
    ScopedManualClock clock;
    OverlayView overlay;
    overlay.setFrame(QRectF(0, 0, 375.6, 200));
    std::optional<double> calledAt;
    // By xmax (0.2, 0.4, 0.9), the order becomes the second box, then the third, then the first.
    // The second box gets x 0.1 × 375 = 37.5, y 0.5 × 200 = 100, width 37.5 and height 20.
    overlay.displayBoxes({box(0.5, 0.1, 0.9, 0.2), box(0.1, 0.5, 0.2, 0.6), box(0.2, 0, 0.4, 1)},
                         [&] { calledAt = clock->now(); });

    const auto& boxes = overlay.boxViews();
    ASSERT_EQ(boxes.size(), 3u);
    // Sorted by xmax, placed on a width cut to 375.
    EXPECT_EQ(boxes[0]->frame(), QRectF(0.1 * 375, 100, 0.1 * 375, 0.1 * 200));
    EXPECT_EQ(boxes[1]->frame(), QRectF(0.2 * 375, 0, 0.2 * 375, 200));
    EXPECT_EQ(boxes[2]->frame().left(), 0.5 * 375);
    EXPECT_EQ(boxes[0]->layer().borderWidth(), 2);
    EXPECT_EQ(boxes[0]->layer().borderColor(), QColor(Qt::white));
    EXPECT_EQ(boxes[0]->alpha(), 1);

    const auto starts = startTimes(*clock, boxes, 0.2);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(starts[i], 0.04 * double(i + 1), 0.0051) << i;

    // The callback has not fired just before 1 s and has fired exactly at 1 s.
    clock->advanceTo(0.999);
    EXPECT_FALSE(calledAt);
    clock->advanceTo(1.0);
    EXPECT_EQ(calledAt, 1.0) << "1.32 s cut to 1";
    // By then the last box's transform is back to identity, so its pop has finished.
    EXPECT_EQ(boxes[2]->layer().presented<QTransform>("transform"), QTransform());
}

TEST(OverlayView, TwentyBoxesWaitTwoSecondsNewBoxesReplaceOldOnes) {
    ScopedManualClock clock;
    OverlayView overlay;
    overlay.setFrame(QRectF(0, 0, 100, 100));
    QList<QVariantMap> many;
    // xmax falls from 0.2 to 0.01, so sorting reverses the list. The last sorted box is i = 0 and
    // starts at 20 × 0.04 = 0.8 s.
    for (int i = 0; i < 20; ++i)
        many.append(box(0, 0, 0.01 * (20 - i), 0.5));
    std::optional<double> calledAt;
    overlay.displayBoxes(many, [&] { calledAt = clock->now(); });
    const std::vector<View*> first = overlay.boxViews();
    EXPECT_NEAR(startTimes(*clock, {first.back()}, 0.85)[0], 0.8, 0.0051);
    clock->advanceTo(1.9);
    EXPECT_FALSE(calledAt);
    clock->advanceTo(2.0);
    EXPECT_EQ(calledAt, 2.0) << "0.8 + 1.2 cut to 2";

    // No boxes: the old ones shrink away and leave; the callback still comes after 1 s.
    calledAt.reset();
    // The box list empties at once, but the 20 old views stay until their 0.075 s shrink ends. The
    // callback fires 1 s after this call at 2.0, at 3.0, while the clock itself runs on to 3.075.
    overlay.displayBoxes({}, [&] { calledAt = clock->now(); });
    EXPECT_TRUE(overlay.boxViews().empty());
    EXPECT_EQ(overlay.subviews().size(), 20u) << "still shrinking";
    clock->advance(0.075);
    EXPECT_TRUE(overlay.subviews().empty());
    clock->advance(1.0);
    EXPECT_EQ(calledAt, 3.0);

    // Removing a box twice is harmless.
    overlay.addBox(QRectF(0, 0, 10, 10), 0);
    View* box = overlay.boxViews().front();
    overlay.removeBox(box);
    overlay.removeBox(box);
    clock->advance(1);
    EXPECT_TRUE(overlay.subviews().empty());
}

// Renders the overlay during and after its pop for a look by eye.
TEST(OverlayView, RendersForReview) {
    ScopedManualClock clock;
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    View backdrop(QRectF(0, 0, 300, 160));
    backdrop.setBackgroundColor(QColor(40, 60, 90));
    auto* overlay = new OverlayView;
    overlay->setFrame(backdrop.bounds());
    backdrop.addSubview(overlay);
    overlay->displayBoxes(
        {box(0.05, 0.2, 0.3, 0.7), box(0.35, 0.1, 0.6, 0.5), box(0.65, 0.4, 0.95, 0.9)}, [] {});
    // Each frame is named by t in milliseconds, truncated: 0.5 s gives overlay-500ms.png.
    for (double t : {0.1, 0.15, 0.2, 0.5}) {
        clock->advanceTo(t);
        EXPECT_TRUE(backdrop.renderToImage(2).save(
            QStringLiteral("%1/overlay-%2ms.png").arg(folder).arg(int(t * 1000))));
    }
}

} // namespace
} // namespace pellwick
