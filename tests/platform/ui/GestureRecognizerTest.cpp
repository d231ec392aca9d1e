/*
 * Tests the pan, long-press and tap recognisers attached to one view in a touch scene, under a
 * clock that moves only through clock->advance. Each recogniser's action pushes its state, cast to
 * int, into the fixture's list. take() hands that list back and empties it, so each expectation
 * sees only the changes since the one before. In these tests 1 follows recognition, 2 each later
 * move, 3 the lift and 4 a cancel.
 */
#include "TouchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

using State = GestureRecognizer::State;
using States = std::vector<int>;

// Delegate whose two answers are plain fields, so a test can flip them between touches: begin
// answers whether the recogniser may begin, receive whether it is given a touch.
struct Refuser : GestureRecognizerDelegate {
    bool begin = true;
    bool receive = true;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override {
        return receive;
    }
};

class GestureTest : public ::testing::Test {
protected:
    // Adding target under the scene's root is what lets touches addressed to target reach it and
    // its recognisers.
    GestureTest() { scene.root->addSubview(target); }

    // Makes an R, hooks its action to record every state change, and attaches it to target; the
    // returned pointer lets the test configure and query it.
    template <typename R>
    R* attach() {
        auto* r = new R;
        r->addAction([this](GestureRecognizer& g) { states.push_back(int(g.state())); });
        addGestureRecognizer(target, r);
        return r;
    }
    // std::exchange returns the recorded states and leaves an empty list behind, so consecutive
    // calls never report a change twice.
    States take() { return std::exchange(states, {}); }

    ScopedManualClock clock;
    test::TouchScene scene;
    // Placed at (20, 40) in the root, so a point in target maps to window points by adding that
    // offset.
    View* target = new View(QRectF(20, 40, 300, 300));
    States states;
};

TEST_F(GestureTest, PanGoesThroughItsStatesWithTranslation) {
    auto* pan = attach<PanGestureRecognizer>();
    scene.touch.press(target, {100, 100});
    // A move of 6 points from the press records nothing; the move to 120 (20 points) begins the
    // pan with translation (20, 0).
    scene.touch.move(target, {106, 100}); // not yet past the threshold
    EXPECT_EQ(take(), States{});
    scene.touch.move(target, {120, 100});
    EXPECT_EQ(take(), States{1});
    EXPECT_EQ(pan->translationIn(target), QPointF(20, 0));
    scene.touch.move(target, {130, 110});
    EXPECT_EQ(take(), States{2});
    EXPECT_EQ(pan->translationIn(target), QPointF(30, 10));
    EXPECT_EQ(pan->locationIn(target), QPointF(130, 110));
    // Window point = (130, 110) + target origin (20, 40) = (150, 150).
    EXPECT_EQ(pan->locationIn(nullptr), QPointF(150, 150)); // window points

    // Resetting the translation makes the next one measure from the current point: (135 - 130, 108
    // - 110) = (5, -2).
    pan->setTranslation({}, target);
    scene.touch.move(target, {135, 108});
    EXPECT_EQ(pan->translationIn(target), QPointF(5, -2));
    scene.touch.release(target, {135, 108});
    EXPECT_EQ(take(), (States{2, 3}));
    EXPECT_EQ(pan->state(), State::Possible); // ready for the next drag

    // A second drag begins (a 50-point move), and cancelling the touch ends it with 4 instead of
    // 3.
    scene.touch.press(target, {100, 100});
    scene.touch.move(target, {100, 150});
    scene.touch.cancel();
    EXPECT_EQ(take(), (States{1, 4}));
}

TEST_F(GestureTest, RecognisingTakesTheTouchFromTheView) {
    auto* control = new Control(QRectF(0, 0, 300, 300));
    target->addSubview(control);
    std::vector<std::string> events;
    // The control records which of its touch events fire, to show what the pan takes from it.
    control->addAction([&](Control&, const TouchEvent*) { events.push_back("down"); },
                       ControlEvent::TouchDown);
    control->addAction([&](Control&, const TouchEvent*) { events.push_back("cancel"); },
                       ControlEvent::TouchCancel);
    control->addAction([&](Control&, const TouchEvent*) { events.push_back("up"); },
                       ControlEvent::TouchUpInside);
    auto* pan = attach<PanGestureRecognizer>();

    scene.touch.press(control, {10, 10});
    // This 40-point move makes the pan recognise, and the control then gets a cancel in place of
    // its touch-up.
    scene.touch.move(control, {50, 10});
    scene.touch.move(control, {60, 10});
    scene.touch.release(control, {60, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_EQ(take(), (States{1, 2, 3}));

    // Without cancelling, the control sees the whole touch.
    events.clear();
    pan->setCancelsTouchesInView(false);
    scene.touch.press(control, {10, 10});
    scene.touch.move(control, {50, 10});
    scene.touch.release(control, {50, 10});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(GestureTest, LongPressBeginsAfterItsDurationOnTheClock) {
    auto* press = attach<LongPressGestureRecognizer>();
    // 0.49 seconds stays short of the half-second and records nothing; 0.02 more brings it to 0.51
    // and the press begins.
    press->setMinimumPressDuration(0.5);
    scene.touch.press(target, {50, 50});
    clock->advance(0.49);
    EXPECT_EQ(take(), States{});
    clock->advance(0.02);
    EXPECT_EQ(take(), States{1});
    scene.touch.move(target, {80, 60});
    scene.touch.release(target, {80, 60});
    EXPECT_EQ(take(), (States{2, 3}));

    // Moving too far before the time is up, or lifting early, makes it fail.
    scene.touch.press(target, {50, 50});
    // A 20-point move before the duration runs out fails the press, so the later second of waiting
    // begins nothing.
    scene.touch.move(target, {70, 50});
    clock->advance(1);
    scene.touch.release(target, {70, 50});
    scene.touch.press(target, {50, 50});
    clock->advance(0.3);
    scene.touch.release(target, {50, 50});
    clock->advance(1);
    EXPECT_EQ(take(), States{});
}

TEST_F(GestureTest, TapsCountWithinTheInterval) {
    auto* doubleTap = attach<TapGestureRecognizer>();
    doubleTap->setNumberOfTapsRequired(2);
    // Half the tap interval: two taps this far apart count as one double tap, which reports only
    // 3.
    const double gap = TouchDispatcher::multipleTapInterval() / 2;

    scene.touch.tap(target, {50, 50});
    clock->advance(gap);
    scene.touch.tap(target, {52, 50});
    EXPECT_EQ(take(), States{3});

    // Too slow: the first tap is forgotten and the next two count.
    scene.touch.tap(target, {50, 50});
    // Three gaps are one and a half intervals, so the first tap is forgotten; this tap starts a
    // new count and the one after it completes the pair.
    clock->advance(gap * 3);
    scene.touch.tap(target, {50, 50});
    EXPECT_EQ(take(), States{});
    clock->advance(gap);
    scene.touch.tap(target, {50, 50});
    EXPECT_EQ(take(), States{3});

    // A tap that wanders is no tap.
    scene.touch.press(target, {50, 50});
    // The 40-point move fails the tap, so the later tap alone cannot make a double tap.
    scene.touch.move(target, {90, 50});
    scene.touch.release(target, {90, 50});
    clock->advance(gap);
    scene.touch.tap(target, {90, 50});
    EXPECT_EQ(take(), States{});
}

TEST_F(GestureTest, DelegateHooksAndSwitchingOff) {
    Refuser refuser;
    auto* tap = attach<TapGestureRecognizer>();
    tap->setDelegate(&refuser);
    // Refusing to begin and refusing the touch both leave the tap silent; only with both answers
    // true does it report 3.
    refuser.begin = false;
    scene.touch.tap(target, {50, 50});
    refuser.begin = true;
    refuser.receive = false;
    scene.touch.tap(target, {50, 50});
    EXPECT_EQ(take(), States{});
    refuser.receive = true;
    scene.touch.tap(target, {50, 50});
    EXPECT_EQ(take(), States{3});

    // Switching a pan off in the middle of a drag cancels it.
    tap->setDelegate(nullptr);
    // From here the list holds both recognisers' changes, but the tap adds none because this touch
    // moves 40 points.
    auto* pan = attach<PanGestureRecognizer>();
    scene.touch.press(target, {50, 50});
    scene.touch.move(target, {90, 50});
    // Disabling the pan after it began reports 4, and the later move and lift record nothing more.
    pan->setEnabled(false);
    scene.touch.move(target, {120, 50});
    scene.touch.release(target, {120, 50});
    EXPECT_EQ(take(), (States{1, 4}));
}

TEST_F(GestureTest, RecognisersOfHiddenOrRemovedViewsSeeNothing) {
    auto* tap = attach<TapGestureRecognizer>();
    // Taps on a hidden view, and taps after the recogniser is removed, record no state.
    target->setHidden(true);
    scene.touch.tap(target, {50, 50});
    target->setHidden(false);
    removeGestureRecognizer(target, tap);
    scene.touch.tap(target, {50, 50});
    EXPECT_EQ(take(), States{});
    EXPECT_TRUE(gestureRecognizers(target).empty());
}

} // namespace
} // namespace pellwick
