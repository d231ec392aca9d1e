/*
 * Presents an AlertController with two buttons over a root view controller. It checks that the
 * buttons lie side by side inside the alert's box. It also checks that tapping one closes the
 * alert first and runs that button's handler only after the dismissal finishes. A manual clock is
 * advanced past the presentation duration so each present and dismiss animation completes.
 */
#include "ScreenTestSupport.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

TEST(AlertControllerTest, EachButtonClosesTheAlertAndThenRunsItsHandler) {
    ScopedManualClock clock;
    Window window;
    ViewController root;
    setRootViewController(window, &root);
    // Each button index is tried with a fresh alert, so both handlers are checked.
    for (std::size_t chosen : {0u, 1u}) {
        std::vector<QString> ran;
        auto* alert = new AlertController("Title", "A message\nof two lines");
        for (const char* title : {"Yes", "later"})
            alert->addAction({title, AlertAction::Style::Default,
                              [&](const AlertAction& a) { ran.push_back(a.title); }});
        root.present(alert, true);
        // The extra 0.05 takes the clock past the end of the animation rather than landing exactly
        // on it.
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        // Two buttons side by side under the message, inside the box.
        const QRectF yes = alert->buttonForAction(0)->frame();
        const QRectF later = alert->buttonForAction(1)->frame();
        EXPECT_EQ(yes.top(), later.top());
        // The +1 lets the buttons touch or overlap by less than a point and still count as side by
        // side.
        EXPECT_LT(yes.right(), later.left() + 1);
        EXPECT_TRUE(alert->box()->bounds().contains(later));

        TouchDriver(window).tap(alert->buttonForAction(chosen), QPointF(20, 20));
        EXPECT_TRUE(ran.empty()) << "the handler waits for the alert to close";
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        EXPECT_EQ(ran, (std::vector<QString>{chosen == 0 ? "Yes" : "later"}));
        EXPECT_EQ(root.presentedViewController(), nullptr);
    }
    setRootViewController(window, nullptr);
}

} // namespace
} // namespace pellwick
