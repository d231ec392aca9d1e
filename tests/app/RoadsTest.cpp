// The roads from a problem to its solution, as a user takes them: the program starts cold
// through its delegate and splash, in a real (offscreen) window on the manual clock, and talks
// real HTTP to the stand-in services. Each road ends by checking what is on the screen.
#include "AppScene.h"
#include "Compression.h"
#include "OcrService.h"
#include "StandinServer.h"
#include "TestSupport.h"
#include "WorkedAnswer.h"

#include "app/AppDelegate.h"
#include "app/MainVC.h"
#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/ScreenHelpers.h"
#include "editor/EditableMathLabel.h"
#include "editor/MathKeyboardButton.h"
#include "platform/Settings.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawingView.h"
#include "platform/ui/ImageCropView.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "solver/SavedSolutions.h"
#include "solver/StringsUtil.h"
#include "typeset/MathLabel.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QTcpServer>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>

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
        CameraBackend::setShared(
            std::make_unique<PictureFileCamera>(PELLWICK_BINARY_DIR "/SamplePictures"));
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
        CameraBackend::setShared(nullptr);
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
    // What is on screen, as the windowing system holds the window (a screen grab reads its
    // copy), is what the views hold: the program's frames, drawn piecemeal, put every change
    // there, however Qt's own paints fall between them.
    void expectWindowShowsItsViews(const char* after = "") {
        // The frame after the last animation has ended.
        for (int frames = 0; window->isFrameScheduled() || AnimationEngine::instance().isTicking();
             ++frames) {
            ASSERT_LT(frames, 300) << "frames keep coming " << after;
            clock->advance(window->refreshInterval());
            test::drainMainQueue();
        }
        QCoreApplication::processEvents(); // the windowing system's events, exposes among them
        ASSERT_TRUE(test::drainMainQueueToEmpty()) << after;
        const QImage onScreen = window->screen()
                                    ->grabWindow(window->winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage views =
            window->renderToImage(window->scale()).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(onScreen, views) << "the screen did not show what changed " << after;
    }
    // Left alone, the program settles: the main queue drains to empty, no layout waits and no
    // frame is due. Timers that tick (the caret's blink) come back at their time, not before.
    void expectSettled(const char* where) {
        test::runFor(*clock, 1.0);
        clock->advance(window->refreshInterval());
        EXPECT_TRUE(test::drainMainQueueToEmpty()) << where << ": the main queue never empties";
        for (View* view : {window->rootView(), window->inputView()}) {
            if (view) {
                EXPECT_FALSE(view->subtreeNeedsLayout()) << where << ": a layout waits";
            }
        }
        EXPECT_FALSE(window->isFrameScheduled()) << where << ": a frame is due";
    }
    AlertPopup* popup() const {
        for (View* root : {window->alertLevel(), nav->view()})
            if (auto* found = test::descendant<AlertPopup>(root))
                return found;
        return nullptr;
    }
    // Types 2x+3=7 afresh on the on-screen keyboard.
    void typeProblem() {
        tap(screen->typeTabV);
        screen->startTyping();
        tap(key("AC"), {10, 10});
        for (const char* title : {"2", "x", "+", "3", "=", "7"})
            tap(key(QString::fromUtf8(title)), {10, 10});
    }
    // A stroke of its own on a cleared canvas.
    void drawStroke(int n) {
        screen->onBtnDrawingClear(nullptr);
        const double y = 100 + 30 * (n % 8);
        touch->press(screen->drawingV, {60, y});
        for (int x = 80; x <= 260; x += 20)
            touch->move(screen->drawingV, {double(x), y + (x % 40 ? 15 : 0)});
        touch->release(screen->drawingV, {260, y});
    }
    // The picture is read off the main thread, under the loading veil.
    static void waitForPicture() {
        ASSERT_TRUE(test::processEventsUntil(
            [] { return !ActivityIndicatorPresenter::shared().isAnimating(); }));
    }
    // Picks a sample picture from disk and sends the cut that the crop screen opens with; waits
    // for the answer and for the crop screen to close.
    void sendPictureFromDisk() {
        const QString picture =
            QStringLiteral(PELLWICK_SOURCE_DIR "/resources/SamplePictures/formula-2-fraction.jpg");
        {
            ImagePicker::ScopedChooser chooser(
                [picture] { return std::optional<QString>(picture); });
            tap(screen->photoIconV);
            waitForPicture();
            test::runFor(*clock, ViewController::presentationDuration + 0.05);
        }
        auto* crop = qobject_cast<ImageCropViewController*>(screen->presentedViewController());
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(crop->cropView()->preset(), 7) << "16:9";
        crop->cropView()->done();
        test::drainMainQueue(); // the cut is made, and sent, from the main queue
        ASSERT_TRUE(test::processEventsUntil(
            [] { return !ActivityIndicatorPresenter::shared().isAnimating(); }));
        test::runFor(*clock, 2 * ViewController::presentationDuration + 0.5);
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
    drawStroke(0);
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

TEST_F(RoadsTest, Photographed) {
    ASSERT_EQ(screen->selectedTab(), 1) << "the capture tab comes first";
    ASSERT_NE(screen->mathCaptureVC(), nullptr);
    tap(screen->captureTabV, {40, 30}); // the capture tab tapped while selected: the shutter
    ASSERT_TRUE(test::processEventsUntil(
        [&] { return qobject_cast<MathEquationVC*>(nav->topViewController()) != nullptr; }));
    test::runFor(*clock, 2.0);
    auto* preview = qobject_cast<MathEquationVC*>(nav->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->equationMathLbl->latex(), QString(ocr::kLatex));
    expectSolutionShown(solveFrom(preview->view()), ocr::kLatex);
}

TEST_F(RoadsTest, PictureFromDisk) {
    sendPictureFromDisk();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    auto* preview = qobject_cast<MathEquationVC*>(nav->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->equationMathLbl->latex(), QString(ocr::kLatex));
    expectSolutionShown(solveFrom(preview->view()), ocr::kLatex);
}

// A failed service shows the screen's popup, stores nothing and leaves the road open: the same
// problem goes through once the service answers again. A failure of the network says so, with
// its own text; an answer that holds nothing gets the screen's own text.
TEST_F(RoadsTest, ServiceFaultsShowThePopupStoreNothingAndLeaveTheRoadOpen) {
    struct Case {
        const char* name;
        const char* path; // the service route that fails
        standin::Response fault;
        bool drawn;             // the drawn road (recognition), else the typed road (answer)
        QString networkFailure; // the popup's text for a network failure; empty for an answer
    };
    auto closed = standin::Response::json("{}");
    closed.closeWithoutAnswer = true;
    auto cut = standin::Response::json(R"({"queryresult":{"pods":[]}})");
    cut.closeMidBody = true;
    const auto cutGzip = [](const char* json) {
        auto response = standin::Response::json(test::gzipped(json).chopped(8));
        response.headers.emplace_back("Content-Encoding", "gzip");
        return response;
    };
    const QString lost = "The network connection was lost.";
    const QString undecodable = "The content could not be decoded.";
    const Case cases[] = {
        {"answer unreachable", "/v2/query", closed, false, lost},
        {"answer cut short", "/v2/query", cut, false, lost},
        {"answer gzipped and cut short", "/v2/query",
         cutGzip(R"({"queryresult":{"pods":[{"id":"Result","subpods":[{"title":"",
                    "plaintext":"x = 2"}]}]}})"),
         false, undecodable},
        {"answer not JSON", "/v2/query", standin::Response::text("<html>busy</html>", 502), false},
        {"answer without queryresult", "/v2/query", standin::Response::json(R"([1,2])"), false},
        {"recognition unreachable", "/v3/latex", closed, true, lost},
        {"recognition gzipped and cut short", "/v3/latex", cutGzip(R"({"latex":"x=2"})"), true,
         undecodable},
        {"recognition not JSON", "/v3/latex", standin::Response::text("<html/>", 502), true},
        {"recognition an error", "/v3/latex",
         standin::Response::json(R"({"error":"No math found"})"), true},
    };
    int attempt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = c.fault;
        server.route(c.path == QLatin1String("/v3/latex") ? "POST" : "GET", c.path,
                     [fault](const standin::Request&) { return fault; });
        View* pane = c.drawn ? screen->drawV : screen->typeV;
        if (c.drawn) {
            if (window->inputView())
                tap(screen->typeV, {200, 350}); // beside the editor: the keyboard goes
            tap(screen->drawTabV);
            drawStroke(attempt++);
            test::runFor(*clock, 3.05);
        } else {
            typeProblem();
            tap(showSolutionButton(pane));
        }
        ASSERT_TRUE(test::processEventsUntil([&] { return popup() != nullptr; }));
        EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating());
        if (c.networkFailure.isEmpty()) {
            EXPECT_EQ(popup()->titleLabel()->text(), "Error");
            EXPECT_EQ(popup()->messageLabel()->text(),
                      c.drawn ? StringsUtil::noMathDetected() : StringsUtil::noSolutionFound());
        } else {
            EXPECT_EQ(popup()->titleLabel()->text(), "Network error");
            EXPECT_EQ(popup()->messageLabel()->text(), c.networkFailure);
        }
        EXPECT_EQ(nav->topViewController(), screen);
        EXPECT_TRUE(loadHistories().isEmpty());
        if (c.drawn) {
            EXPECT_TRUE(screen->drawMathResultMTL->latex().isEmpty());
        }
        popup()->close();
        test::runFor(*clock, 1.0);
        ASSERT_EQ(popup(), nullptr);
    }

    // The services are back: the drawn problem goes all the way.
    server.clearRequests();
    for (const char* name : {"answer", "ocr"})
        standin::service(QString::fromLatin1(name))->install(server);
    tap(screen->drawTabV);
    drawStroke(attempt);
    test::runFor(*clock, 3.05);
    ASSERT_TRUE(
        test::processEventsUntil([&] { return !screen->drawMathResultMTL->latex().isEmpty(); }));
    expectSolutionShown(solveFrom(screen->drawV), ocr::kLatex);
}

// With the services down, every road says that the network failed, with the network's own
// text, and none claims that the picture held no maths or the problem has no solution.
TEST_F(RoadsTest, WithTheServicesDownEveryRoadSaysTheNetworkFailed) {
    // The preview of a photographed problem, reached while the services are up.
    tap(screen->captureTabV, {40, 30});
    ASSERT_TRUE(test::processEventsUntil(
        [&] { return qobject_cast<MathEquationVC*>(nav->topViewController()) != nullptr; }));
    test::runFor(*clock, 2.0);
    auto* preview = qobject_cast<MathEquationVC*>(nav->topViewController());

    quint16 deadPort = 0;
    {
        QTcpServer probe; // takes a free port, then frees it: nothing listens there
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    const QString dead = QStringLiteral("http://127.0.0.1:%1").arg(deadPort);
    ScopedSettings down(Settings::fromValues({
        {Setting::AnswerBaseUrl, dead + "/v2"},
        {Setting::AnswerAppId, "STANDN-0000000001"},
        {Setting::OcrBaseUrl, dead},
    }));
    const auto expectNetworkFailure = [&](ViewController* over) {
        ASSERT_TRUE(test::processEventsUntil([&] { return popup() != nullptr; }));
        EXPECT_FALSE(ActivityIndicatorPresenter::shared().isAnimating());
        EXPECT_EQ(popup()->titleLabel()->text(), "Network error");
        EXPECT_EQ(popup()->messageLabel()->text(), "Could not connect to the server.");
        EXPECT_EQ(nav->topViewController(), over);
        popup()->close();
        test::runFor(*clock, 1.0);
        ASSERT_EQ(popup(), nullptr);
    };

    {
        SCOPED_TRACE("the preview's solve");
        tap(showSolutionButton(preview->view()));
        expectNetworkFailure(preview);
        preview->onBtnBack(nullptr);
        test::runFor(*clock, NavigationController::transitionDuration + 0.3);
    }
    {
        SCOPED_TRACE("photographed");
        tap(screen->captureTabV, {40, 30});
        expectNetworkFailure(screen);
    }
    {
        SCOPED_TRACE("picture from disk");
        sendPictureFromDisk();
        expectNetworkFailure(screen);
    }
    {
        SCOPED_TRACE("drawn");
        tap(screen->drawTabV);
        drawStroke(0);
        test::runFor(*clock, 3.05);
        expectNetworkFailure(screen);
        EXPECT_TRUE(screen->drawMathResultMTL->latex().isEmpty());
    }
    {
        SCOPED_TRACE("typed");
        typeProblem();
        tap(showSolutionButton(screen->typeV));
        expectNetworkFailure(screen);
    }
    EXPECT_TRUE(loadHistories().isEmpty());
}

// A slow service: the loading indicator covers the screen for the whole wait, so a second tap
// or stroke sends nothing more, and the late answer lands as a prompt one would.
TEST_F(RoadsTest, SlowServicesShowTheWaitAndTheLateAnswerLands) {
    constexpr double delay = 1.0; // real seconds, on the stand-in's side only
    server.route("GET", "/v2/query", [](const standin::Request& request) {
        QString input;
        for (const auto& [name, value] : request.queryItems())
            if (name == QLatin1String("input"))
                input = value;
        const auto worked = standin::workedAnswer(input);
        auto response = standin::Response::json(worked ? QByteArray::fromStdString(worked->dump())
                                                       : QByteArray("{}"));
        response.delay = delay;
        return response;
    });
    server.route("POST", "/v3/latex", [](const standin::Request&) {
        auto response = standin::Response::json(
            QByteArray::fromStdString(nlohmann::json{{"latex", ocr::kLatex}}.dump()));
        response.delay = delay;
        return response;
    });
    const auto sentTo = [&](const char* path) {
        int sent = 0;
        for (const auto& request : server.requests())
            sent += request.path == QLatin1String(path);
        return sent;
    };
    const auto& loading = ActivityIndicatorPresenter::shared();

    // The drawn road: the OCR service is slow.
    tap(screen->drawTabV);
    drawStroke(0);
    test::runFor(*clock, 2.95);
    ASSERT_FALSE(loading.isAnimating());
    test::runFor(*clock, 0.1); // the third idle tick sends the drawing
    ASSERT_TRUE(loading.isAnimating()) << "the wait is shown";
    drawStroke(1); // lands on the indicator, not the canvas
    test::runFor(*clock, 3.05);
    ASSERT_TRUE(test::processEventsUntil([&] { return !loading.isAnimating(); }));
    test::drainMainQueue();
    EXPECT_EQ(sentTo("/v3/latex"), 1);
    EXPECT_EQ(screen->drawMathResultMTL->latex(), QString(ocr::kLatex));
    EXPECT_TRUE(screen->lblDrawGuide->isHidden());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(loadHistories().isEmpty()) << "nothing is stored before the solve";

    // The typed road: the answer service is slow.
    typeProblem();
    tap(showSolutionButton(screen->typeV));
    ASSERT_TRUE(loading.isAnimating()) << "the wait is shown";
    tap(showSolutionButton(screen->typeV)); // lands on the indicator, not the button
    EXPECT_EQ(nav->topViewController(), screen);
    ASSERT_TRUE(test::processEventsUntil([&] { return !loading.isAnimating(); }));
    test::runFor(*clock, NavigationController::transitionDuration + 0.3);
    EXPECT_EQ(sentTo("/v2/query"), 1);
    EXPECT_EQ(popup(), nullptr);
    expectSolutionShown(qobject_cast<MathSolutionVC*>(nav->topViewController()), "2x + 3=7");
    EXPECT_EQ(loadHistories().size(), 1);
}

// Closing the window while the answer is on its way: the program ends cleanly and the late
// answer reaches no screen.
TEST_F(RoadsTest, ClosingTheWindowDuringARequest) {
    std::atomic<bool> answered = false;
    server.route("GET", "/v2/query", [&](const standin::Request&) {
        auto response = standin::Response::json(R"({"queryresult":{"pods":[]}})");
        response.delay = 0.3;
        answered = true;
        return response;
    });
    typeProblem();
    tap(showSolutionButton(screen->typeV));
    ASSERT_TRUE(test::processEventsUntil([&] { return answered.load(); }));
    window->close();
    touch.reset();
    delegate.reset();
    // The answer arrives after the screens have gone.
    QElapsedTimer waited;
    waited.start();
    test::processEventsUntil([&] { return waited.elapsed() > 600; });
    test::drainMainQueue();
}

// Every screen, left alone, costs nothing: nothing keeps asking for layout or frames.
TEST_F(RoadsTest, EveryScreenSettlesWhenLeftAlone) {
    expectSettled("the capture tab");
    tap(screen->typeTabV);
    expectSettled("the type tab");
    tap(screen->typeGuideV);
    tap(key("2"), {10, 10});
    expectSettled("typing, with the keyboard up and the caret blinking");
    screen->endTyping();
    expectSettled("the type tab after typing");
    tap(screen->drawTabV);
    drawStroke(0);
    test::runFor(*clock, 3.05);
    ASSERT_TRUE(
        test::processEventsUntil([&] { return !screen->drawMathResultMTL->latex().isEmpty(); }));
    expectSettled("the draw tab with a recognised drawing");
    MathSolutionVC* solution = solveFrom(screen->drawV);
    ASSERT_NE(solution, nullptr);
    expectSettled("the solution screen");
    nav->popToRootViewController(false);
    screen->onBtnHistory(nullptr);
    test::runFor(*clock, NavigationController::transitionDuration + 0.1);
    expectSettled("the history screen");
    nav->popToRootViewController(false);
    screen->onBtnMenu(nullptr);
    test::runFor(*clock, NavigationController::transitionDuration + 0.1);
    expectSettled("the settings screen");
    nav->popToRootViewController(false);
    tap(screen->captureTabV);
    expectSettled("back on the capture tab");
    const QString picture =
        QStringLiteral(PELLWICK_SOURCE_DIR "/resources/SamplePictures/formula-2-fraction.jpg");
    {
        ImagePicker::ScopedChooser chooser([picture] { return std::optional<QString>(picture); });
        tap(screen->photoIconV);
        waitForPicture();
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
    }
    ASSERT_NE(qobject_cast<ImageCropViewController*>(screen->presentedViewController()), nullptr);
    expectSettled("the crop screen");
}

// What reaches the screen follows every change a user makes, even when Qt puts part of the
// window on screen of its own accord (an expose) between a change and the program's frame.
TEST_F(RoadsTest, TheScreenFollowsEveryChange) {
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    ImageCropViewController* crop = nullptr;
    const auto choosePreset = [&](int preset) {
        ASSERT_NE(crop, nullptr);
        tap(crop->cropView()->presetButton(preset));
    };
    const Step steps[] = {
        {"the flash switched on", [&] { tap(screen->flashV); }},
        {"the flash switched off", [&] { tap(screen->flashV); }},
        {"the draw tab", [&] { tap(screen->drawTabV); }},
        {"a stroke drawn", [&] { drawStroke(1); }},
        {"the stroke undone", [&] { screen->onBtnDrawingUndo(nullptr); }},
        {"the type tab", [&] { tap(screen->typeTabV); }},
        {"the keyboard up", [&] { tap(screen->typeGuideV); }},
        {"a key typed",
         [&] {
             tap(key("2"), {10, 10});
         }},
        {"the caret half a blink on", [&] { test::runFor(*clock, 0.6); }},
        {"the formula emptied",
         [&] {
             tap(key("AC"), {10, 10});
         }},
        {"the keyboard dismissed", [&] { screen->endTyping(); }},
        {"the loading veil", [&] { showLoading(); }},
        {"the loading veil gone", [&] { hideLoading(); }},
        {"the capture tab", [&] { tap(screen->captureTabV); }},
        {"the crop screen",
         [&] {
             const QString picture = QStringLiteral(
                 PELLWICK_SOURCE_DIR "/resources/SamplePictures/formula-2-fraction.jpg");
             ImagePicker::ScopedChooser chooser(
                 [picture] { return std::optional<QString>(picture); });
             tap(screen->photoIconV);
             waitForPicture();
             test::runFor(*clock, ViewController::presentationDuration + 0.05);
             crop = qobject_cast<ImageCropViewController*>(screen->presentedViewController());
         }},
        {"a square crop", [&] { choosePreset(1); }},
        {"a 4:3 crop", [&] { choosePreset(4); }},
        {"the picture's own ratio", [&] { choosePreset(0); }},
    };
    expectWindowShowsItsViews("at the start");
    for (const Step& step : steps) {
        step.act();
        window->viewport()->repaint(QRect(0, 0, 8, 8));
        test::runFor(*clock, 0.5);
        expectWindowShowsItsViews(step.what);
    }
}

} // namespace
} // namespace pellwick
