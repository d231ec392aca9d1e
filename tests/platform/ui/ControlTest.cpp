/*
 * Tests how Control turns touches into control events, how named target actions are bound, and how
 * Button picks titles and colours by state. EventLog adds one action per ControlEvent and records
 * its short name, starred if the control was highlighted when the action ran. The ControlTest
 * fixture puts a 100x40 control into a touch scene and drives press, move, release and cancel
 * through it. A manual clock times repeated presses.
 */
#include "TouchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatcher.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// Names each event a control sends, in order.
struct EventLog {
    // Each action owns its own copy of the name and appends it in the order the control sends
    // events.
    explicit EventLog(Control& control) {
        const std::pair<ControlEvent, const char*> names[] = {
            {ControlEvent::TouchDown, "down"},
            {ControlEvent::TouchDownRepeat, "repeat"},
            {ControlEvent::TouchDragInside, "inside"},
            {ControlEvent::TouchDragOutside, "outside"},
            {ControlEvent::TouchDragEnter, "enter"},
            {ControlEvent::TouchDragExit, "exit"},
            {ControlEvent::TouchUpInside, "up-inside"},
            {ControlEvent::TouchUpOutside, "up-outside"},
            {ControlEvent::TouchCancel, "cancel"},
        };
        for (const auto& [event, name] : names)
            control.addAction(
                [this, name = std::string(name)](Control& c, const TouchEvent*) {
                    events.push_back(name + (c.isHighlighted() ? "*" : ""));
                },
                event);
    }
    // Returns what was logged so far and empties the log, so each check sees only the events since
    // the last take.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class ControlTest : public ::testing::Test {
protected:
    ControlTest() { scene.root->addSubview(control); }
    ScopedManualClock clock;
    test::TouchScene scene;
    // Members are built in declaration order, so log is built after control exists.
    Control* control = new Control(QRectF(50, 100, 100, 40));
    EventLog log{*control};
};

TEST_F(ControlTest, PressDragOutAndBackRelease) {
    scene.touch.press(control, {10, 10});
    EXPECT_EQ(log.take(), (Events{"down*"}));
    scene.touch.move(control, {60, 20});
    scene.touch.move(control, {160, 20}); // within the margin still counts as inside
    EXPECT_EQ(log.take(), (Events{"inside*", "inside*"}));
    // x 160 lies 60 past the right edge of the 100-wide control and still counts as inside; x 260
    // does not. Leaving sends exit then outside, and neither is highlighted.
    scene.touch.move(control, {260, 20});
    EXPECT_EQ(log.take(), (Events{"exit", "outside"}));
    EXPECT_FALSE(control->isHighlighted());
    scene.touch.move(control, {270, 30});
    scene.touch.move(control, {50, 20});
    // Returning sends enter then inside, highlighted again.
    EXPECT_EQ(log.take(), (Events{"outside", "enter*", "inside*"}));
    scene.touch.release(control, {50, 20});
    EXPECT_EQ(log.take(), (Events{"up-inside"}));
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isTracking());
}

TEST_F(ControlTest, ReleaseOutsideAndCancel) {
    scene.touch.press(control, {10, 10});
    scene.touch.move(control, {10, 300});
    scene.touch.release(control, {10, 300});
    EXPECT_EQ(log.take(), (Events{"down*", "exit", "outside", "up-outside"}));

    // One second later, the second press is not taken as a repeat of the first.
    clock->advance(1);
    scene.touch.press(control, {10, 10});
    scene.touch.cancel();
    EXPECT_EQ(log.take(), (Events{"down*", "cancel"}));
    scene.touch.release(); // the lifted finger of a cancelled touch is nobody's
    EXPECT_EQ(log.take(), (Events{}));
}

TEST_F(ControlTest, SecondQuickPressRepeatsTheTouchDown) {
    scene.touch.tap(control, {10, 10});
    // Half the multiple-tap interval after a tap, the next press sends down followed by repeat.
    // Just past the interval, it sends only down.
    clock->advance(TouchDispatcher::multipleTapInterval() / 2);
    scene.touch.tap(control, {12, 11});
    EXPECT_EQ(log.take(), (Events{"down*", "up-inside", "down*", "repeat*", "up-inside"}));

    clock->advance(TouchDispatcher::multipleTapInterval() + 0.01);
    scene.touch.tap(control, {10, 10});
    EXPECT_EQ(log.take(), (Events{"down*", "up-inside"}));
}

TEST_F(ControlTest, DisabledControlsPassTouchesOnAndTapsAboveThemWait) {
    auto* tap = new TapGestureRecognizer;
    int taps = 0;
    tap->addAction([&](GestureRecognizer&) { ++taps; });
    // The tap recognizer sits on the root view, behind the control.
    addGestureRecognizer(scene.root.get(), tap);

    // An enabled control keeps the single tap to itself.
    scene.touch.tap(control, {10, 10});
    EXPECT_EQ(log.take(), (Events{"down*", "up-inside"}));
    EXPECT_EQ(taps, 0);
    clock->advance(1);

    // A disabled one sends nothing and the tap reaches the view behind it.
    control->setEnabled(false);
    scene.touch.tap(control, {10, 10});
    EXPECT_EQ(log.take(), (Events{}));
    EXPECT_EQ(taps, 1);
}

// Actions named as interface files name them, with and without sender and event.
class Receiver : public QObject {
    Q_OBJECT
public:
    // The slots match the three selector forms: done takes no argument, tapped: takes the sender,
    // and pressed:forEvent: takes the sender and the event.
    QStringList calls;
public slots:
    void done() { calls << "done"; }
    void tapped(pellwick::Button* sender) { calls << "tapped " + sender->currentTitle(); }
    void pressed(pellwick::Control* sender, const pellwick::TouchEvent* event) {
        calls << QStringLiteral("pressed %1 %2")
                     .arg(sender == nullptr ? "none" : "control")
                     .arg(event ? int(event->allTouches().size()) : -1);
    }
};

TEST(ControlActionTest, TargetsReceiveNamedActions) {
    test::TouchScene scene;
    auto* button = new Button(QRectF(0, 0, 80, 40));
    button->setTitle("Go");
    scene.root->addSubview(button);
    Receiver receiver;
    // On a tap, the TouchDown target fires first, with one touch in its event. The two
    // TouchUpInside targets follow in the order they were added.
    button->addTarget(&receiver, "done", ControlEvent::TouchUpInside);
    button->addTarget(&receiver, "tapped:", ControlEvent::TouchUpInside);
    button->addTarget(&receiver, "pressed:forEvent:", ControlEvent::TouchDown);
    scene.touch.tap(button, {40, 20});
    EXPECT_EQ(receiver.calls, (QStringList{"pressed control 1", "done", "tapped Go"}));

    // Removing the receiver for TouchUpInside drops both of those actions and keeps the TouchDown
    // one.
    button->removeTarget(&receiver, ControlEvent::TouchUpInside);
    receiver.calls.clear();
    scene.touch.tap(button, {40, 20});
    EXPECT_EQ(receiver.calls, (QStringList{"pressed control 1"}));
}

TEST(ControlActionDeathTest, UnknownActionStopsTheProgram) {
    Receiver receiver;
    Control control;
    // A selector with no matching slot ends the program at addTarget, with a message that names
    // the selector.
    EXPECT_DEATH(control.addTarget(&receiver, "missing:", ControlEvent::TouchUpInside),
                 "unrecognized selector missing:");
}

TEST(ButtonTest, StateValuesFallBackToSelectedThenNormal) {
    Button button(QRectF(0, 0, 100, 40));
    button.setTitle("normal");
    button.setTitle("selected", ControlState::Selected);
    button.setTitleColor(Qt::red);
    button.setTitleColor(Qt::blue, ControlState::Highlighted);
    struct Case {
        bool selected, highlighted;
        const char* title;
        QColor colour;
    };
    // Highlighted sets a colour but no title, so a highlighted button shows the normal title in
    // blue. Selected sets a title but no colour, so it falls back to the normal red. When both are
    // on, selected wins and stays red.
    const Case cases[] = {
        {false, false, "normal", Qt::red},
        {false, true, "normal", Qt::blue},
        {true, false, "selected", Qt::red},
        {true, true, "selected", Qt::red},
    };
    for (const Case& c : cases) {
        button.setSelected(c.selected);
        button.setHighlighted(c.highlighted);
        EXPECT_EQ(button.currentTitle(), c.title);
        EXPECT_EQ(button.titleLabel()->text(), c.title);
        EXPECT_EQ(button.titleLabel()->textColor(), c.colour);
    }
}

} // namespace
} // namespace pellwick

#include "ControlTest.moc"
