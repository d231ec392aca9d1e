/*
 * Tests for the animation layer, each driven by a ScopedManualClock so that time moves only
 * through clock->advance and sampled values are exact. The tests cover block animations (linear,
 * repeating with autoreverse, spring, keyframes), layer animations with start and stop callbacks,
 * implicit animation of layers that sit in a tree, and the frame engine's idle state. View setters
 * change the model value at once, while presented<T>() reads the value in flight at the current
 * clock time. Each test compares the two to check what an animation shows on screen against what
 * the model already holds.
 */
#include "platform/Clock.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace pellwick;

namespace {

// Reads the presented opacity, not the model alpha, which jumps to its target as soon as the
// animation block runs.
double shownAlpha(const View& view) {
    return view.layer().presented<double>("opacity");
}

double shownScale(const View& view) {
    // For a pure scale transform, m11 is the horizontal scale factor, so this gives the scale
    // shown at this moment.
    return view.layer().presented<QTransform>("transform").m11();
}

} // namespace

TEST(BlockAnimation, ShowsTheValueHalfWayAndCompletesFinishedAtTheEnd) {
    ScopedManualClock clock;
    View view(QRectF(0, 0, 10, 10));
    std::optional<bool> finished;
    // Duration 1.0, no delay and a linear curve, so the shown value moves in a straight line from
    // the old model value to the new one.
    View::animate(
        1.0, 0, AnimationOption::CurveLinear,
        [&] {
            view.setAlpha(0);
            view.setCenter(QPointF(105, 5));
        },
        [&](bool f) { finished = f; });

    EXPECT_EQ(view.alpha(), 0) << "reading gives the model value at once";
    EXPECT_EQ(view.center(), QPointF(105, 5));
    clock->advance(0.5);
    // Halfway through 1.0 s on a linear curve, alpha goes 1 + (0 - 1) * 0.5 = 0.5 and the layer's
    // "position" x goes 5 + (105 - 5) * 0.5 = 55.
    EXPECT_NEAR(shownAlpha(view), 0.5, 1e-9);
    EXPECT_NEAR(view.layer().presented<QPointF>("position").x(), 55, 1e-9);
    EXPECT_FALSE(finished);
    clock->advance(0.5);
    EXPECT_EQ(finished, true);
    // Once the run ends, the animation is removed and the presented value falls back to the model
    // value.
    EXPECT_FALSE(view.layer().hasAnimations());
    EXPECT_EQ(shownAlpha(view), 0);
}

TEST(BlockAnimation, RepeatingAutoreverseRunsUntilRemovedThenCompletesUnfinished) {
    ScopedManualClock clock;
    View dot(QRectF(0, 0, 10, 10));
    dot.setAffineTransform(QTransform::fromScale(0.01, 0.01));
    std::optional<bool> finished;
    // Duration 0.6 after a 0.2 delay, animating scale from 0.01 to 1 and back, for as long as it
    // stays attached.
    View::animate(
        0.6, 0.2,
        AnimationOption::Repeat | AnimationOption::Autoreverse | AnimationOption::CurveLinear,
        [&] { dot.setAffineTransform(QTransform()); }, [&](bool f) { finished = f; });

    clock->advance(0.1);
    EXPECT_NEAR(shownScale(dot), 0.01, 1e-9) << "waits at its start value during the delay";
    // At 0.8 s, the 0.2 delay plus one 0.6 run has passed, so the forward leg has just reached
    // scale 1.
    clock->advance(0.1 + 0.6); // the end of the first run out
    EXPECT_NEAR(shownScale(dot), 1, 1e-9);
    // 0.3 s into the 0.6 s return leg gives 1 - (1 - 0.01) * 0.5 = 0.505.
    clock->advance(0.3); // half way back
    EXPECT_NEAR(shownScale(dot), 0.505, 1e-6);
    clock->advance(10);
    EXPECT_FALSE(finished) << "runs for ever";

    // Removing the animation stops it early, so the completion receives false and the shown value
    // snaps to the model scale of 1.
    dot.layer().removeAllAnimations();
    EXPECT_EQ(finished, false);
    EXPECT_EQ(shownScale(dot), 1);
}

TEST(BlockAnimation, SpringOvershootsAndSettlesKeyframesSplitTheDuration) {
    ScopedManualClock clock;
    View box(QRectF(0, 0, 10, 10));
    box.setAlpha(0);
    // Sampled every 0.01 s across the one-second duration, the peak above 1.1 shows the spring
    // overshooting its target of 1 before it settles there exactly.
    View::animateSpring(1.0, 0, 0.3, 0, AnimationOption::None, [&] { box.setAlpha(1); });
    double highest = 0;
    for (int i = 0; i < 100; ++i) {
        clock->advance(0.01);
        highest = std::max(highest, shownAlpha(box));
    }
    EXPECT_GT(highest, 1.1);
    EXPECT_EQ(shownAlpha(box), 1);

    // Keyframe start times and durations are fractions of the 1.0 s total. The first half takes
    // alpha from 1 to 0, reading 0.5 at 0.25 s, and the second half takes it from 0 to 0.8,
    // reading 0.4 at 0.75 s.
    View::animateKeyframes(1.0, 0, AnimationOption::None, [&] {
        View::addKeyframe(0, 0.5, [&] { box.setAlpha(0); });
        View::addKeyframe(0.5, 0.5, [&] { box.setAlpha(0.8); });
    });
    clock->advance(0.25);
    EXPECT_NEAR(shownAlpha(box), 0.5, 1e-9);
    clock->advance(0.25);
    EXPECT_NEAR(shownAlpha(box), 0, 1e-9);
    clock->advance(0.25);
    EXPECT_NEAR(shownAlpha(box), 0.4, 1e-9);
    clock->advance(0.25);
    EXPECT_EQ(shownAlpha(box), 0.8);
}

TEST(BlockAnimation, WithoutChangesCompletesOnTheNextTurnAndBlocksTouchesUnlessAllowed) {
    ScopedManualClock clock;
    View root(QRectF(0, 0, 100, 100));
    auto* child = new View(QRectF(0, 0, 50, 50));
    root.addSubview(child);
    std::optional<bool> finished;
    // A block that changes nothing still completes with true, but only on the next clock turn and
    // never inside the call, whatever the 5 s duration.
    View::animate(
        5.0, [] {}, [&](bool f) { finished = f; });
    EXPECT_FALSE(finished);
    clock->advance(0);
    EXPECT_EQ(finished, true);

    // Without AllowUserInteraction, hit testing passes over the animating child and lands on root
    // until the animation ends.
    View::animate(1.0, [&] { child->setAlpha(0.5); });
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), &root);
    clock->advance(1.0);
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), child);
    // With AllowUserInteraction set, the child stays hittable while it animates.
    View::animate(1.0, 0, AnimationOption::AllowUserInteraction, [&] { child->setAlpha(1); });
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), child);
}

TEST(LayerAnimation, KeptAnimationFillsForwardAndTellsItsDelegate) {
    ScopedManualClock clock;
    // The layer's model strokeEnd stays 0.2 throughout, because the animation only changes what is
    // presented.
    auto layer = std::make_shared<ShapeLayer>();
    layer->setStrokeEnd(0.2);
    std::vector<std::string> events;
    BasicAnimation grow("strokeEnd");
    grow.fromValue = 0.2;
    grow.toValue = 1.0;
    grow.duration = 2;
    grow.removedOnCompletion = false;
    grow.fillMode = FillMode::Forwards;
    grow.didStart = [&] { events.push_back("start"); };
    grow.didStop = [&](bool finished) { events.push_back(finished ? "done" : "cut"); };
    // advance(0) fires didStart, and 1 s into the 2 s run the value is 0.2 + (1.0 - 0.2) * 0.5 =
    // 0.6.
    layer->addAnimation(grow, "grow");
    clock->advance(0);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    clock->advance(1);
    EXPECT_NEAR(layer->presented<double>("strokeEnd"), 0.6, 1e-9);
    // With removedOnCompletion false and a Forwards fill, the finished animation stays attached
    // and keeps showing its toValue, while the model value stays 0.2.
    clock->advance(1.5);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "done"}));
    EXPECT_EQ(layer->presented<double>("strokeEnd"), 1.0) << "held after the end";
    EXPECT_NE(layer->animation("grow"), nullptr);
    EXPECT_EQ(layer->strokeEnd(), 0.2);

    // A new animation under the same key replaces the old one.
    layer->addAnimation(grow, "grow");
    // Adding under the same key replaces the animation added just before it, which never ran to
    // its end and so reports unfinished.
    layer->addAnimation(grow, "grow");
    EXPECT_EQ(events.back(), "cut");
}

TEST(LayerAnimation, StandaloneLayersAnimateImplicitlyUnlessTheTransactionSaysNo) {
    ScopedManualClock clock;
    auto parent = std::make_shared<Layer>();
    auto layer = std::make_shared<Layer>();
    layer->setOpacity(0.5); // not in a tree yet: no animation
    EXPECT_FALSE(layer->hasAnimations());
    parent->addSublayer(layer);

    {
        // A TransactionScope constructed with true suppresses the implicit animation for setters
        // called inside it.
        TransactionScope quiet(true);
        layer->setOpacity(0.2);
    }
    EXPECT_FALSE(layer->hasAnimations());

    // Outside the quiet scope, an attached layer animates from the presented 0.2 to 1 over
    // Transaction::animationDuration().
    layer->setOpacity(1);
    ASSERT_TRUE(layer->hasAnimations());
    EXPECT_EQ(layer->presented<double>("opacity"), 0.2);
    clock->advance(Transaction::animationDuration());
    EXPECT_EQ(layer->presented<double>("opacity"), 1.0);
    EXPECT_FALSE(layer->hasAnimations());

    // A view's own layer never animates outside an animation block.
    View view;
    view.setAlpha(0.3);
    EXPECT_FALSE(view.layer().hasAnimations());
}

TEST(AnimationEngine, DrivesFramesOnlyWhileAnimationsRun) {
    ScopedManualClock clock;
    View view(QRectF(0, 0, 10, 10));
    View::animate(0.5, [&] { view.setAlpha(0); });
    EXPECT_TRUE(AnimationEngine::instance().isTicking());
    // Advancing two frame intervals past the 0.5 s end leaves a margin before checking that the
    // engine has stopped ticking and left no task on the clock.
    clock->advance(0.5 + 2 * AnimationEngine::frameInterval);
    EXPECT_FALSE(AnimationEngine::instance().isTicking());
    EXPECT_FALSE(clock->nextDueTime().has_value()) << "nothing left on the clock when idle";
}
