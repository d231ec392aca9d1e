// The roads from a problem to its solution, as a user takes them: the program starts cold
// through its delegate and splash, in a real (offscreen) window on the manual clock, and talks
// real HTTP to the stand-in services. Each road ends by checking what is on the screen.
#include "AppScene.h"
#include "OcrService.h"
#include "StandinServer.h"
#include "TestSupport.h"

#include "app/AppDelegate.h"
#include "app/MainVC.h"
#include "app/MathSolutionVC.h"
#include "editor/EditableMathLabel.h"
#include "editor/MathKeyboardButton.h"
#include "platform/Settings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawingView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "solver/SavedSolutions.h"
#include "typeset/MathLabel.h"

#include <QKeyEvent>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

namespace ocr = standin::ocr;

// What the answer stand-in works out for 2x+3=7, the problem every road here carries.
const QStringList kSteps{"Solve for x:", "Subtract 3 from both sides:", "Divide both sides by 2:"};

// Neither the view nor any view it sits in is hidden or transparent.
bool isShown(const View* view) {
    for (; view; view = view->superview())
        if (view->isHidden() || view->alpha() <= 0)
            return false;
    return true;
}

class RoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR));
        for (const char* name : {"answer", "ocr", "content"})
            standin::service(QString::fromLatin1(name))->install(server);
        ASSERT_TRUE(server.listen());
        const QString base = server.baseUrl();
        settings.emplace(Settings::fromValues({
            {Setting::AnswerBaseUrl, base + "/v2"},
            {Setting::AnswerAppId, "STANDN-0000000001"},
            {Setting::OcrBaseUrl, base},
            {Setting::OcrAppId, ocr::kAppId},
            {Setting::OcrAppKey, ocr::kAppKey},
            {Setting::ContentHostBaseUrl, base},
            {Setting::ReviewUrl, base + "/review?action=write-review"},
            {Setting::TermsUrl, base + "/terms"},
            {Setting::PrivacyUrl, base + "/privacy"},
            {Setting::ContactMail, "help@example.org"},
        }));
        // A returning user who has rated already: no rating prompt over the screens.
        Preferences::standard().setBoolean(QStringLiteral("user_rated"), true);
        Preferences::standard().remove(QStringLiteral("ns_rateme"));
        Preferences::standard().remove(historyKey);

        delegate.emplace();
        ASSERT_TRUE(delegate->didFinishLaunching());
        window = delegate->window();
        ASSERT_NE(window, nullptr);
        touch = std::make_unique<TouchDriver>(*window);
        // The splash's switch fetch is real I/O: it ends before anything else happens.
        ASSERT_TRUE(test::processEventsUntil([] {
            return Preferences::standard().string(QStringLiteral("ns_rateme")).has_value();
        }));
        test::runFor(*clock, 4.8); // the logo fades in and out, then the main stack comes
        ViewController* splash = rootViewController(*window);
        ASSERT_NE(splash, nullptr);
        nav = qobject_cast<NavigationController*>(splash->presentedViewController());
        ASSERT_NE(nav, nullptr);
        screen = qobject_cast<MainVC*>(nav->topViewController());
        ASSERT_NE(screen, nullptr);
        test::runFor(*clock, 0.5); // the capture screen is embedded after 0.3 s
    }
    void TearDown() override {
        touch.reset();
        delegate.reset();
        test::drainMainQueue();
        Bundle::setMainPath({});
    }

    void tap(View* view, QPointF at = {}) {
        if (at.isNull())
            at = view->bounds().center();
        touch->tap(view, at);
        test::drainMainQueue();
    }
    MathKeyboardButton* key(const QString& title) {
        for (auto* k : test::descendants<MathKeyboardButton>(window->inputView()))
            if (k->titleStr() == title && isShown(k))
                return k;
        ADD_FAILURE() << "no key " << title.toStdString();
        return nullptr;
    }
    Button* showSolutionButton(View* pane) {
        for (auto* b : test::descendants<Button>(pane))
            if (b->title() == "Show solution")
                return b;
        ADD_FAILURE() << "no show-solution button";
        return nullptr;
    }
    // Taps show-solution and waits for the solution screen to slide in.
    MathSolutionVC* solveFrom(View* pane) {
        tap(showSolutionButton(pane));
        EXPECT_TRUE(test::processEventsUntil(
            [] { return !ActivityIndicatorPresenter::shared().isAnimating(); }));
        test::runFor(*clock, NavigationController::transitionDuration + 0.3);
        return qobject_cast<MathSolutionVC*>(nav->topViewController());
    }
    // The solution screen shows the stand-in's result and each of its steps.
    void expectSolutionShown(MathSolutionVC* solution, const QString& input) {
        ASSERT_NE(solution, nullptr);
        EXPECT_EQ(solution->inputMTLbl->latex(), input);
        EXPECT_EQ(solution->resultMTLbl->latex(), "x=2");
        QStringList texts;
        for (auto* label : test::descendants<Label>(solution->view()))
            if (isShown(label))
                texts << label->text();
        for (const QString& step : kSteps)
            EXPECT_TRUE(texts.contains(step)) << step.toStdString();
        const auto history = loadHistories();
        ASSERT_FALSE(history.isEmpty());
        EXPECT_EQ(history.front().input, input);
        expectWindowShowsItsViews();
    }
    // The window's picture, drawn piecemeal frame by frame, is what its views hold.
    void expectWindowShowsItsViews() {
        window->updateFrame();
        EXPECT_EQ(window->frame(), window->renderToImage(window->scale()))
            << "the window did not redraw what changed";
    }
    void pressKey(int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &release);
    }

    ScopedManualClock clock;
    standin::Server server;
    std::optional<ScopedSettings> settings;
    std::optional<AppDelegate> delegate;
    Window* window = nullptr;
    NavigationController* nav = nullptr;
    MainVC* screen = nullptr;
    std::unique_ptr<TouchDriver> touch;
};

TEST_F(RoadsTest, TypedOnTheOnScreenKeyboard) {
    tap(screen->typeTabV);
    tap(screen->typeGuideV);
    ASSERT_NE(window->inputView(), nullptr) << "the keyboard comes up";
    for (const char* title : {"2", "x", "+", "3", "=", "7"})
        tap(key(QString::fromUtf8(title)), {10, 10});
    test::runFor(*clock, 0.1);
    EXPECT_EQ(screen->inputLatex(), QString("2x + 3=7"));
    expectWindowShowsItsViews();

    expectSolutionShown(solveFrom(screen->typeV), "2x + 3=7");
}

TEST_F(RoadsTest, TypedOnThePhysicalKeyboard) {
    tap(screen->typeTabV);
    tap(screen->typeGuideV);
    for (const QChar ch : QStringLiteral("2x+3=7"))
        pressKey(0, QString(ch));
    test::runFor(*clock, 0.1);
    EXPECT_EQ(screen->inputLatex(), QString("2x + 3=7"));

    expectSolutionShown(solveFrom(screen->typeV), "2x + 3=7");
}

TEST_F(RoadsTest, Drawn) {
    tap(screen->drawTabV);
    View* canvas = screen->drawingV;
    touch->press(canvas, {60, 120});
    for (int x = 60; x <= 260; x += 20)
        touch->move(canvas, {double(x), double(120 + x % 40)});
    touch->release(canvas, {260, 120});
    test::runFor(*clock, 3.05); // recognition starts on the third idle tick
    ASSERT_TRUE(
        test::processEventsUntil([&] { return !screen->drawMathResultMTL->latex().isEmpty(); }));
    test::drainMainQueue();

    // The OCR stand-in got the snapshot with its colours inverted: dark strokes on light.
    std::vector<standin::Request> sent;
    for (const auto& request : server.requests())
        if (request.path == "/v3/latex")
            sent.push_back(request);
    ASSERT_EQ(sent.size(), 1u);
    const auto body = nlohmann::json::parse(sent[0].body.toStdString());
    const std::string url = body.at("url").get<std::string>();
    const QImage picture = QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(url.substr(url.find(',') + 1))));
    ASSERT_FALSE(picture.isNull());
    int dark = 0, light = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            (qGray(picture.pixel(x, y)) < 100 ? dark : light) += 1;
    EXPECT_GT(dark, 100) << "the strokes are dark";
    EXPECT_GT(light, 20 * dark) << "on a light ground";

    EXPECT_EQ(screen->drawMathResultMTL->latex(), QString(ocr::kLatex));
    EXPECT_TRUE(screen->lblDrawGuide->isHidden());
    expectSolutionShown(solveFrom(screen->drawV), ocr::kLatex);
}

} // namespace
} // namespace pellwick
