/*
 * Tests view controllers against a manual clock: each test builds RecordingController screens that
 * append "name.event" entries to the fixture's shared log, installs one as the window's root, and
 * then drives presentation, child containment or navigation. The test then compares the order of
 * load and appearance callbacks and the resulting view tree. Animated cases advance the clock by
 * the transition durations to check the midpoint and the end. The fixture's destructor clears the
 * window's root controller before its clock, window and log members are destroyed.
 */
#include "ScreenTestSupport.h"

#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

using test::RecordingController;
using Log = std::vector<std::string>;

class ViewControllerTest : public ::testing::Test {
protected:
    ~ViewControllerTest() override { setRootViewController(window, nullptr); }
    ScopedManualClock clock;
    Window window;
    Log log;
};

// view() loads lazily: the first call logs a.load, and the second returns the same view without
// logging again.
TEST_F(ViewControllerTest, ViewLoadsOnceOnFirstUse) {
    RecordingController c("a", &log);
    EXPECT_FALSE(c.isViewLoaded());
    View* v = c.view();
    EXPECT_EQ(c.view(), v);
    EXPECT_EQ(log, Log{"a.load"});
}

TEST_F(ViewControllerTest, PresentingCoversThePresenterAndDismissingBringsItBack) {
    struct Case {
        ModalPresentationStyle style;
        bool animated;
        Log presented;
        Log dismissed;
    };
    // FullScreen takes the presenter out of sight, so a gets willDisappear/didDisappear and later
    // willAppear/didAppear back. OverFullScreen leaves a showing, so only b's callbacks appear.
    const Case cases[] = {
        {ModalPresentationStyle::FullScreen,
         true,
         {"b.load", "b.willAppear", "a.willDisappear", "b.didAppear", "a.didDisappear"},
         {"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}},
        {ModalPresentationStyle::OverFullScreen,
         false,
         {"b.load", "b.willAppear", "b.didAppear"},
         {"b.willDisappear", "b.didDisappear"}},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh root and clears the log after installing it, so the expected
        // logs hold only the presentation's callbacks.
        RecordingController root("a", &log);
        setRootViewController(window, &root);
        log.clear();
        // A QPointer lets the test see that b was deleted after dismissal instead of keeping a
        // dangling pointer.
        QPointer<ViewController> b = new RecordingController("b", &log);
        b->setModalPresentationStyle(c.style);
        int completions = 0;
        root.present(b, c.animated, [&] { ++completions; });
        if (c.animated) {
            // Halfway the sheet is still sliding up from the bottom.
            test::runFor(*clock, ViewController::presentationDuration / 2);
            if (c.style == ModalPresentationStyle::FullScreen) {
                // 422 is half of the window's 844-point height; a presented y above it shows the
                // sheet still lower than where it comes to rest.
                EXPECT_GT(b->view()->layer().presented<QPointF>("position").y(), 422);
            }
            EXPECT_EQ(completions, 0);
        }
        // In the animated case this brings the total to 1.5 durations, past the end, and the
        // completion must have fired exactly once.
        test::runFor(*clock, ViewController::presentationDuration);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(log, c.presented);
        EXPECT_EQ(root.presentedViewController(), b);
        EXPECT_EQ(b->presentingViewController(), &root);
        EXPECT_EQ(b->view()->frame(), QRectF(QPointF(0, 0), window.pointSize()));
        EXPECT_EQ(b->view()->window(), &window);

        log.clear();
        b->dismiss(c.animated, [&] { ++completions; });
        // Running 0.1 past the full duration makes sure the dismissal has ended before checking
        // the log and b's deletion.
        test::runFor(*clock, ViewController::presentationDuration + 0.1);
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(log, c.dismissed);
        EXPECT_EQ(root.presentedViewController(), nullptr);
        EXPECT_TRUE(b.isNull()) << "a dismissed controller is deleted";
        // Clears the window's root before this iteration's root goes out of scope.
        setRootViewController(window, nullptr);
    }
}

// With CurrentContext, b's view goes inside the presenting child's view, sized to that view's
// 390x300 bounds at origin 0,0 rather than to the window.
TEST_F(ViewControllerTest, CurrentContextCoversOnlyThePresentersView) {
    RecordingController root("a", &log);
    setRootViewController(window, &root);
    auto* child = new RecordingController("c", &log);
    root.addChildViewController(child);
    child->view()->setFrame(QRectF(0, 100, 390, 300));
    root.view()->addSubview(child->view());
    auto* b = new RecordingController("b", &log);
    b->setModalPresentationStyle(ModalPresentationStyle::CurrentContext);
    child->present(b, false);
    EXPECT_EQ(b->view()->superview(), child->view());
    EXPECT_EQ(b->view()->frame(), QRectF(0, 0, 390, 300));
    EXPECT_EQ(b->storyboard(), nullptr);
}

TEST_F(ViewControllerTest, ADeletedChildLeavesItsParent) {
    RecordingController root("a", &log);
    setRootViewController(window, &root);
    auto* child = new RecordingController("c", &log);
    root.addChildViewController(child);
    root.view()->addSubview(child->view());
    // Deleting the child must also take it out of root's children, so the later appearance
    // transition logs only a's own callbacks.
    delete child;
    EXPECT_TRUE(root.childViewControllers().empty());
    log.clear();
    root.beginAppearanceTransition(false, false); // reached the deleted child before
    root.endAppearanceTransition();
    EXPECT_EQ(log, (Log{"a.willDisappear", "a.didDisappear"}));
}

TEST_F(ViewControllerTest, PresentingTwiceRefusesTheSecond) {
    RecordingController root("a", &log);
    setRootViewController(window, &root);
    // The first presentation succeeds. Presenting c while b is shown is refused, and c is deleted
    // once the main queue drains.
    root.present(new RecordingController("b", &log), false);
    QPointer<ViewController> second = new RecordingController("c", &log);
    root.present(second, false);
    test::drainMainQueue();
    EXPECT_TRUE(second.isNull());
    EXPECT_NE(root.presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, PushSlidesInFromTheRightAndPopSlidesBack) {
    auto* first = new RecordingController("a", &log);
    NavigationController nav(first);
    // Hiding the bar lets the pushed view fill the whole 390x844 window, as checked after the
    // push.
    nav.setNavigationBarHidden(true);
    setRootViewController(window, &nav);
    EXPECT_EQ(log, (Log{"a.load", "a.willAppear", "a.didAppear"}));
    log.clear();

    QPointer<ViewController> second = new RecordingController("b", &log);
    nav.pushViewController(second, true);
    EXPECT_EQ(nav.topViewController(), second);
    EXPECT_EQ(second->navigationController(), &nav);
    test::runFor(*clock, NavigationController::transitionDuration / 2);
    // 195 is half the 390-point width, so x is the view's offset from its resting centre; a value
    // between 0 and 390 means it is mid-slide from the right.
    const double x = second->view()->layer().presented<QPointF>("position").x() - 195;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 390);
    // Taps during the slide go nowhere.
    EXPECT_FALSE(nav.popViewController(true));
    test::runFor(*clock, NavigationController::transitionDuration);
    EXPECT_EQ(log,
              (Log{"b.load", "a.willDisappear", "b.willAppear", "a.didDisappear", "b.didAppear"}));
    EXPECT_EQ(second->view()->frame(), QRectF(0, 0, 390, 844));
    EXPECT_EQ(first->view()->superview(), nullptr) << "the covered screen leaves the tree";

    log.clear();
    // Pop succeeds only once the push has finished; popped controllers are deleted, and the root
    // can never be popped.
    EXPECT_TRUE(nav.popViewController(true));
    test::runFor(*clock, NavigationController::transitionDuration + 0.1);
    EXPECT_EQ(log, (Log{"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}));
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(nav.viewControllers().size(), 1u);
    EXPECT_FALSE(nav.popViewController(true)) << "the root stays";
}

TEST_F(ViewControllerTest, NavigationBarShowsTitleAndBackButtonOverTheContent) {
    auto* first = new RecordingController("a", &log);
    first->setTitle("First");
    NavigationController nav(first);
    setRootViewController(window, &nav);
    // With the bar shown, content starts below the bar and loses its height.
    EXPECT_EQ(first->view()->frame(), QRectF(0, NavigationController::barHeight, 390,
                                             844 - NavigationController::barHeight));
    auto* second = new RecordingController("b", &log);
    second->setTitle("Second");
    nav.pushViewController(second, false);
    TouchDriver touch(window);
    // A tap at (30,22) in bar coordinates falls on the back button at the bar's left, which pops
    // back to first.
    touch.tap(nav.navigationBar(), QPointF(30, 22));
    test::runFor(*clock, NavigationController::transitionDuration + 0.1);
    EXPECT_EQ(nav.topViewController(), first);
}

} // namespace
} // namespace pellwick
