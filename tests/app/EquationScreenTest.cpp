#include "AppScene.h"

#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "platform/Settings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "solver/StringsUtil.h"

#include "StandinServer.h"

namespace pellwick {
namespace {

class EquationScreenTest : public test::AppScene {
protected:
    EquationScreenTest() {
        EXPECT_TRUE(server.listen());
        standin::service("answer")->install(server);
        // Removing the key rather than setting it false returns the flag to unset, the state a
        // user who has never answered is in.
        Preferences::standard().remove(userRatedKey);
    }
    MathEquationVC* open(const QString& latex) {
        auto* screen = make<MathEquationVC>("MathEquationVC");
        screen->inputLatex = latex;
        push(screen);
        // The extra 0.05 s takes the manual clock past the end of the presentation animation, so
        // anything the screen presents as it appears is fully shown when open returns.
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        return screen;
    }
    // Null when nothing is presented, or when the presented controller is not an alert.
    AlertController* prompt(ViewController* screen) {
        return qobject_cast<AlertController*>(screen->presentedViewController());
    }
    void choose(AlertController* alert, int index) {
        // (20, 20) lies inside the action's button; the wait after the tap lets the alert's
        // dismissal end before the test reads the stored flag or the opened addresses.
        touch.tap(alert->buttonForAction(index), QPointF(20, 20));
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
    }
    // Popups hang under the window's alert level, not under the screen, so they are looked for
    // there; null when none is shown.
    AlertPopup* popup() { return test::descendant<AlertPopup>(window.alertLevel()); }

    standin::Server server;
};

TEST_F(EquationScreenTest, TheRatingPromptComesUntilTheUserAgrees) {
    ScopedSettings settings(Settings::fromValues(
        {{Setting::ReviewUrl, "https://store.example/id1?action=write-review"}}));
    // Catches the review address in place of the desktop, so the test can count what was opened.
    test::OpenedUrls opened;
    auto* screen = open("x^2");
    EXPECT_EQ(screen->equationMathLbl->latex(), "x^2");
    AlertController* alert = prompt(screen);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Pellwick");
    // Only the message's UTF-8 byte length is checked, not its wording.
    EXPECT_EQ(alert->message().toUtf8().size(), 134);
    EXPECT_EQ(alert->actions()[0].title, "Yes, sure");
    EXPECT_EQ(alert->actions()[0].style, AlertAction::Style::Destructive);
    EXPECT_EQ(alert->actions()[1].style, AlertAction::Style::Cancel);

    // Index 1 is the Cancel-styled action: it stores no flag and opens nothing, so the prompt
    // comes again on the next open.
    choose(alert, 1); // later
    EXPECT_FALSE(Preferences::standard().boolean(userRatedKey));
    EXPECT_TRUE(opened.urls.empty());
    nav->popToRootViewController(false);

    screen = open("x^2");
    ASSERT_NE(prompt(screen), nullptr) << "back after later";
    // Index 0, the destructive "Yes, sure", sets the rated flag and opens the ReviewUrl setting
    // once; its query is compared below.
    choose(prompt(screen), 0);
    EXPECT_TRUE(Preferences::standard().boolean(userRatedKey));
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0].query(), "action=write-review");
    nav->popToRootViewController(false);

    screen = open("x^2");
    // Once the flag is set, opening the screen presents nothing.
    EXPECT_EQ(prompt(screen), nullptr) << "never again";
}

// The prompt is made and drawn while the window is idle, and that one is shown; a user who has
// agreed has none drawn.
TEST_F(EquationScreenTest, TheRatingPromptDrawnAheadIsTheOneShown) {
    Preferences::standard().setBoolean(userRatedKey, true);
    // With the user marked as rated, drawing ahead makes no alert at all, so the window has no
    // AlertController child after a second on the clock.
    drawRatingPromptAhead(window);
    test::runFor(*clock, 1);
    EXPECT_EQ(window.findChild<AlertController*>(), nullptr) << "drawn for a user who agreed";

    Preferences::standard().remove(userRatedKey);
    drawRatingPromptAhead(window);
    test::runFor(*clock, 1);
    // The readied alert is a child of the window and its view is already loaded; the next open
    // must present this very object rather than make a new one.
    auto* readied = window.findChild<AlertController*>();
    ASSERT_NE(readied, nullptr);
    EXPECT_TRUE(readied->isViewLoaded());
    EXPECT_EQ(prompt(open("x^2")), readied);
}

TEST_F(EquationScreenTest, SolvingPushesTheSolutionOrShowsWhatFailed) {
    Preferences::standard().setBoolean(userRatedKey, true);
    struct Case {
        const char* name;
        QString baseUrl;
        QString latex;
        bool pushes;
        QString result;
    };
    const Case cases[] = {
        {"an answer with steps", server.baseUrl() + "/v2", "x^2-4=0", true, ""},
        {"an answer without result", server.baseUrl() + "/v2", "y", true,
         StringsUtil::noSolutionFound()},
        {"no service", "http://127.0.0.1:9/v2", "x^2-4=0", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedSettings settings(Settings::fromValues(
            {{Setting::AnswerBaseUrl, c.baseUrl}, {Setting::AnswerAppId, "K3T8ZP-RM2WXCA5E7"}}));
        auto* screen = open(c.latex);
        // Called directly with no sender; the indicator has to be animating at once, before any
        // reply comes.
        screen->onBtnSolution(nullptr);
        EXPECT_TRUE(ActivityIndicatorPresenter::shared().isAnimating());
        // The request is real I/O, so the test waits on real events rather than the manual clock
        // until the indicator stops.
        ASSERT_TRUE(test::processEventsUntil(
            [&] { return !ActivityIndicatorPresenter::shared().isAnimating(); }));
        // The push transition plus a margin, so top() is the pushed screen when it is read.
        test::runFor(*clock, NavigationController::transitionDuration + 0.3);
        auto* solution = qobject_cast<MathSolutionVC*>(top());
        EXPECT_EQ(solution != nullptr, c.pushes);
        // An empty expected result means the solution's result label is not checked.
        if (solution && !c.result.isEmpty()) {
            EXPECT_EQ(solution->resultMTLbl->latex(), c.result);
        }
        if (!c.pushes) {
            EXPECT_EQ(top(), screen);
            ASSERT_NE(popup(), nullptr);
            EXPECT_EQ(popup()->titleLabel()->text(), "Network error");
            EXPECT_EQ(popup()->messageLabel()->text(), "Could not connect to the server.");
            // 10.3 s on the manual clock passes the popup's own timeout; draining the main queue
            // afterwards runs the removal that timeout queued.
            test::runFor(*clock, 10.3);
            test::drainMainQueue();
            EXPECT_EQ(popup(), nullptr) << "closes by itself after 10 s";
        }
        // Back to the root with the queue drained, so the next case starts with no screen or
        // queued work left over.
        nav->popToRootViewController(false);
        test::drainMainQueue();
    }
}

} // namespace
} // namespace pellwick
