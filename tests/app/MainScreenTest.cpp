#include "AppScene.h"
#include "OcrService.h"
#include "StandinServer.h"
#include "TestPictures.h"

#include "app/MainVC.h"
#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/RemoteSwitches.h"
#include "capture/MathCaptureViewController.h"
#include "capture/OcrClient.h"
#include "capture/RecognitionService.h"
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Settings.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCropView.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StoreReview.h"
#include "solver/SavedSolutions.h"
#include "solver/StringsUtil.h"
#include "typeset/MathLabel.h"
#include "typeset/MathSymbols.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace pellwick {
namespace {

namespace ocr = standin::ocr;
using standin::Response;

// The address the desktop must be handed, and the only one, when the user presses Rate in the
// store review test.
constexpr char kReviewUrl[] = "https://store.example/id1?action=write-review";

// The shared activity indicator is the veil the screen puts up while it waits.
bool loading() {
    return ActivityIndicatorPresenter::shared().isAnimating();
}

// The main screen as the program shows it: the root of "MainNav" in a real window, talking to
// the OCR and answer stand-ins.
class MainScreenTest : public test::AppScene {
protected:
    MainScreenTest() {
        EXPECT_TRUE(server.listen());
        for (const char* name : {"ocr", "answer"})
            standin::service(QString::fromLatin1(name))->install(server);
        useAnswerService(server.baseUrl());
        OcrClient::setApiKeys(ocr::kAppId, ocr::kAppKey);
        CameraBackend::setShared(
            std::make_unique<PictureFileCamera>(PELLWICK_BINARY_DIR "/SamplePictures"));
        // Replies come through real events, so tests read ocrCompletions before an action and wait
        // until it rises past that value.
        OcrClient::setGlobalCompletion([this](const auto&, const auto&) { ++ocrCompletions; });
        // Rated, so the rating prompt does not appear over the screen; the test about that prompt
        // sets the flag itself.
        Preferences::standard().setBoolean(userRatedKey, true);
        Preferences::standard().remove(rateMeKey);
        Preferences::standard().remove(historyKey);
        // Opened last, once the settings, keys, camera and preferences are in place.
        open();
    }
    ~MainScreenTest() override {
        // Every fetch ends before the test does.
        EXPECT_TRUE(test::processEventsUntil(
            [] { return RecognitionService::shared().requestsInFlight() == 0; }));
        close();
        // The shared camera, completion hook and veil are reset so that the next test starts
        // without them.
        CameraBackend::setShared(nullptr);
        OcrClient::setGlobalCompletion({});
        ActivityIndicatorPresenter::shared().stopAnimating();
    }

    void useAnswerService(const QString& baseUrl) {
        settings.reset();
        settings.emplace(Settings::fromValues({{Setting::OcrBaseUrl, server.baseUrl()},
                                               {Setting::AnswerBaseUrl, baseUrl + "/v2"},
                                               {Setting::AnswerAppId, "K3T8ZP-RM2WXCA5E7"},
                                               {Setting::ReviewUrl, kReviewUrl}}));
    }
    void open() {
        // Any earlier screen goes first, so only one main screen exists at a time.
        close();
        // mainNav takes ownership of the controller made from the storyboard.
        mainNav.reset(make<NavigationController>("MainNav"));
        ASSERT_NE(mainNav, nullptr);
        setRootViewController(window, mainNav.get());
        // The storyboard's navigation controller holds the main screen as its top controller.
        screen = qobject_cast<MainVC*>(mainNav->topViewController());
        ASSERT_NE(screen, nullptr);
        screen->view()->layoutIfNeeded();
    }
    void close() {
        setRootViewController(window, nullptr);
        mainNav.reset();
        screen = nullptr;
        // Popups belong to the window, which stays: they go with the screens they were for.
        for (View* popup : window.alertLevel()->subviews())
            delete popup;
        // Runs the work the removed screens queued, so it does not reach the next screen.
        test::drainMainQueue();
    }
    // The OCR stand-in answers every recognition with `answer` from now on.
    void ocrAnswers(Response answer) {
        server.route("POST", "/v3/latex", [answer](const standin::Request&) { return answer; });
    }

    // (40, 30) lies inside each tab's view.
    void tapTab(View* tab) { touch.tap(tab, QPointF(40, 30)); }
    void drawStroke() {
        // One stroke across the drawing view, from (100, 200) through (200, 220) to (300, 200).
        touch.press(screen->drawingV, {100, 200});
        touch.move(screen->drawingV, {200, 220});
        touch.move(screen->drawingV, {300, 200});
        touch.release(screen->drawingV, {300, 200});
    }
    // Draws on the draw tab and lets the three idle ticks pass; waits for the OCR answer.
    void drawAndRecognize() {
        tapTab(screen->drawTabV);
        drawStroke();
        const int before = ocrCompletions;
        // 3.05 s on the manual clock passes the third idle tick after the stroke, which sends the
        // drawing; the wait then runs real events until the completion count rises, and the drain
        // runs the UI work the completion queued.
        test::runFor(*clock, 3.05);
        ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions > before; }));
        test::drainMainQueue();
    }
    void solve() {
        // The wait ends when the veil goes; the clock then runs past the presentation so that a
        // pushed solution is on top.
        screen->onBtnShowSolution(nullptr);
        ASSERT_TRUE(test::processEventsUntil([&] { return !loading(); }));
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
    }
    // Show solution sends nothing, stores nothing and shows no wait, screen or popup.
    void showSolutionAsksNothing() {
        screen->onBtnShowSolution(nullptr);
        EXPECT_FALSE(loading());
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(popup(), nullptr);
        // The requests list is assumed cleared, or empty from the start, before this is called.
        EXPECT_TRUE(server.requests().empty());
        EXPECT_TRUE(loadHistories().isEmpty());
    }
    ViewController* top() const { return mainNav->topViewController(); }
    AlertPopup* popup() { return test::descendant<AlertPopup>(window.alertLevel()); }
    QString popupMessage() {
        // Allows for a popup shown after a queued step, with 2000 as the wait's limit; an empty
        // string means none appeared, which is what cases expecting no popup compare against.
        test::processEventsUntil([&] { return popup() != nullptr; }, 2000);
        return popup() ? popup()->messageLabel()->text() : QString();
    }
    bool shows(ImageView* view, const char* name) {
        // Equal cache keys mean the same bitmap data, not merely a picture that looks the same.
        return view->image().bitmap().cacheKey() == imageNamed(name).bitmap().cacheKey();
    }

    standin::Server server;
    std::optional<ScopedSettings> settings;
    std::unique_ptr<NavigationController> mainNav;
    MainVC* screen = nullptr;
    int ocrCompletions = 0;
};

TEST_F(MainScreenTest, EachTabShowsItsPaneAndTheCaptureControlsOnlyOnCapture) {
    struct Case {
        // Pointers to members let one table name each case's tab and pane.
        View* MainVC::*tab;
        View* MainVC::*pane;
        int selected;
    };
    const Case cases[] = {
        {&MainVC::typeTabV, &MainVC::typeV, 0},
        {&MainVC::drawTabV, &MainVC::drawV, 2},
        {&MainVC::captureTabV, &MainVC::mathCaptureV, 1},
    };
    // Tab indices are type 0, capture 1 and draw 2; the screen opens on capture.
    EXPECT_EQ(screen->selectedTab(), 1);
    for (const Case& c : cases) {
        tapTab(screen->*c.tab);
        EXPECT_EQ(screen->selectedTab(), c.selected);
        for (View* pane : {screen->typeV, screen->drawV, screen->mathCaptureV})
            EXPECT_EQ(pane->alpha(), pane == screen->*c.pane ? 1.0 : 0.0) << c.selected;
        for (View* tab : {screen->typeTabV, screen->captureTabV, screen->drawTabV})
            EXPECT_EQ(tab->alpha(), tab == screen->*c.tab ? 1.0 : 0.3) << c.selected;
        // The photo icon, flash and framing hint show on the capture tab only.
        const bool capture = c.selected == 1;
        for (View* view : {screen->photoIconV, screen->flashV, screen->captureGuideV})
            EXPECT_EQ(view->isHidden(), !capture) << c.selected;
    }
}

TEST_F(MainScreenTest, TypingSpacesOperatorsAndAnEmptyEditorHidesWhenEditingEnds) {
    // Spaces go around the minus even inside a superscript: x^{-1} becomes x^{ - 1}.
    EXPECT_EQ(MainVC::spacedOperators("x^{-1}"), "x^{ - 1}");
    tapTab(screen->typeTabV);
    EXPECT_TRUE(screen->typeMathLbl->isHidden());
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "empty");
        // A tap on the hint starts editing: the editor shows, takes first responder and brings the
        // keyboard up.
        touch.tap(screen->typeGuideV, QPointF(100, 40));
        EXPECT_FALSE(screen->typeMathLbl->isHidden());
        EXPECT_TRUE(screen->typeMathLbl->isFirstResponder());
        EXPECT_NE(window.inputView(), nullptr) << "the keyboard comes up";
        if (typed)
            for (const char* key : {"a", "+", "b", "-", "c", "/", "d"})
                screen->typeMathLbl->insertText(QString::fromLatin1(key));
        // (200, 350) lies in the type pane outside the editor, so the tap ends editing.
        touch.tap(screen->typeV, QPointF(200, 350)); // beside the editor: editing ends
        EXPECT_EQ(window.inputView(), nullptr);
        // After editing ends the editor stays shown only if something was typed, and the hint only
        // if nothing was.
        EXPECT_EQ(screen->typeMathLbl->isHidden(), !typed);
        EXPECT_EQ(screen->typeGuideV->isHidden(), typed);
    }
    const QString latex = screen->inputLatex().value_or("");
    // Each of + and - appears spaced exactly once; the division may come out spaced or as a
    // fraction.
    for (const char* op : {" + ", " - "})
        EXPECT_EQ(latex.count(QLatin1String(op)), 1) << latex.toStdString();
    EXPECT_TRUE(latex.contains(" / ") || latex.contains("\\frac")) << latex.toStdString();
}

// However the formula is emptied and the keyboard dismissed, the type pane comes back as it was
// before typing: the editor hidden with no caret, the hint shown, and so the window's picture;
// typing again starts with the caret where it stood the first time.
TEST_F(MainScreenTest, AnEmptiedFormulaLeavesThePaneAsBeforeTypingHoweverTypingEnds) {
    tapTab(screen->typeTabV);
    // A second on the clock ends the tab's animations before the idle picture is taken.
    test::runFor(*clock, 1);
    window.updateFrame();
    const QImage idle = window.frame();
    CaretView* caret = screen->typeMathLbl->caretView();
    touch.tap(screen->typeGuideV, QPointF(100, 40));
    // The caret's place on the first tap, which each later start of typing must match.
    const QRectF freshCaret = caret->frame();
    EXPECT_TRUE(screen->typeMathLbl->bounds().contains(freshCaret.center()));
    touch.tap(screen->typeV, QPointF(200, 350));
    test::runFor(*clock, 1);
    // Looks for the key by title on the keyboard page now shown; 0.3 s after the tap lets its
    // animation end, and a missing key fails the test instead of tapping nothing.
    const auto press = [&](const char* title) {
        auto* keyboard = qobject_cast<MathKeyboardRootView*>(window.inputView());
        ASSERT_NE(keyboard, nullptr);
        for (View* key : keyboard->currentKeyboard()->subviews())
            if (auto* k = qobject_cast<MathKeyboardButton*>(key); k && k->titleStr() == title) {
                touch.tap(k, k->bounds().center());
                test::runFor(*clock, 0.3);
                return;
            }
        ADD_FAILURE() << "no key " << title;
    };
    const std::pair<const char*, std::function<void()>> empties[] = {
        {"AC", [&] { press("AC"); }},
        {"backspace",
         [&] {
             // Three backspaces for the three entries "2", "+" and "x".
             for (int i = 0; i < 3; ++i)
                 press("backspace");
         }},
    };
    const std::pair<const char*, std::function<void()>> dismissals[] = {
        {"dismiss key", [&] { press("send"); }},
        {"tap beside", [&] { touch.tap(screen->typeV, QPointF(200, 350)); }},
    };
    // Every way of emptying meets every way of dismissing: four runs, each starting from the idle
    // pane.
    for (const auto& [emptyWay, empty] : empties) {
        for (const auto& [dismissWay, dismiss] : dismissals) {
            SCOPED_TRACE(std::string(emptyWay) + ", " + dismissWay);
            touch.tap(screen->typeGuideV, QPointF(100, 40));
            EXPECT_EQ(caret->superview(), screen->typeMathLbl);
            EXPECT_EQ(caret->frame(), freshCaret);
            for (const char* key : {"2", "+", "x"})
                press(key);
            ASSERT_TRUE(screen->typeMathLbl->hasText());
            empty();
            EXPECT_FALSE(screen->typeMathLbl->hasText());
            dismiss();
            test::runFor(*clock, 1);
            EXPECT_EQ(window.inputView(), nullptr);
            EXPECT_TRUE(screen->typeMathLbl->isHidden());
            EXPECT_FALSE(screen->typeGuideV->isHidden());
            EXPECT_EQ(screen->typeMathLbl->caretView()->superview(), nullptr);
            window.updateFrame();
            // The window's picture must match the idle one pixel for pixel.
            EXPECT_TRUE(window.frame() == idle) << "the window's picture differs";
        }
    }
}

TEST_F(MainScreenTest, ADrawingIsSentInvertedOnTheThirdIdleTickAndSolvedFromAnyTab) {
    ocrAnswers(Response::json(R"({"latex":"x^2"})"));
    tapTab(screen->drawTabV);
    drawStroke();
    // The second stroke restarts the count: 2.5 s after it nothing has been sent, and the next
    // 0.55 s, 3.05 s after it, sends the drawing.
    test::runFor(*clock, 2.0);
    drawStroke(); // drawing again starts the count over
    test::runFor(*clock, 2.5);
    EXPECT_TRUE(server.requests().empty());
    test::runFor(*clock, 0.55);
    ASSERT_TRUE(test::processEventsUntil([&] { return screen->isDrawedProblem(); }));
    // Five more seconds of ticks send nothing more.
    test::runFor(*clock, 5.0);
    EXPECT_EQ(server.requests().size(), 1u) << "the timer stopped after sending";

    EXPECT_EQ(screen->inputLatex(), QString("x^2"));
    EXPECT_EQ(screen->drawMathResultMTL->latex(), "x^2");
    EXPECT_TRUE(screen->lblDrawGuide->isHidden());
    EXPECT_FALSE(screen->btnDrawExplanation->isHidden());
    EXPECT_FALSE(loading());

    // Dark strokes on a light ground reach the service.
    const auto body = QJsonDocument::fromJson(server.requests().front().body).object();
    const QImage sent = QImage::fromData(
        QByteArray::fromBase64(body.value("url").toString().section(',', 1).toLatin1()), "JPEG");
    ASSERT_FALSE(sent.isNull());
    // The ground is light: a gray above 200 near the top-left corner.
    EXPECT_GT(qGray(sent.pixel(10, 10)), 200);
    int darkest = 255;
    for (int x = 0; x < sent.width(); ++x)
        darkest = std::min(darkest, qGray(sent.pixel(x, int(205 * sent.height() / 520.0))));
    EXPECT_LT(darkest, 120);

    // The drawn problem is what the button solves, also from the type tab.
    tapTab(screen->typeTabV);
    // Solving from the type tab uses the drawn problem and stores exactly one history entry for
    // it.
    solve();
    auto* solution = qobject_cast<MathSolutionVC*>(top());
    ASSERT_NE(solution, nullptr);
    ASSERT_TRUE(solution->solutionModel);
    EXPECT_EQ(solution->solutionModel->input, QString("x^2"));
    ASSERT_EQ(loadHistories().size(), 1);
    EXPECT_EQ(loadHistories().front().input, QString("x^2"));

    // Typing afterwards replaces it.
    mainNav->popViewController(false);
    // Typing after the solve replaces the drawn problem as the input.
    screen->startTyping();
    screen->typeMathLbl->insertText("y");
    EXPECT_EQ(screen->inputLatex(), QString("y"));
}

// Whatever is erased before the third tick is not sent; what is left on the canvas is.
TEST_F(MainScreenTest, AnErasedDrawingIsNeverSent) {
    ocrAnswers(Response::json(R"({"latex":"x"})"));
    struct Case {
        const char* name;
        int strokes;
        void (MainVC::*erase)(View*);
        std::size_t sent;
    };
    // Clearing two strokes or undoing the only one leaves nothing to send; undoing one of two
    // leaves a stroke, which is sent.
    const Case cases[] = {
        {"trash", 2, &MainVC::onBtnDrawingClear, 0},
        {"undo the only stroke", 1, &MainVC::onBtnDrawingUndo, 0},
        {"undo one of two", 2, &MainVC::onBtnDrawingUndo, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        server.clearRequests();
        tapTab(screen->drawTabV);
        for (int i = 0; i < c.strokes; ++i)
            drawStroke();
        // One second in, well before the third idle tick, the erase comes.
        test::runFor(*clock, 1.0);
        (screen->*c.erase)(nullptr);
        const int before = ocrCompletions;
        test::runFor(*clock, 5.0);
        // The request, if any, is still in flight after the clock has run, since its reply needs
        // real events.
        EXPECT_EQ(RecognitionService::shared().requestsInFlight(), qsizetype(c.sent));
        if (c.sent) {
            ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions > before; }));
        }
        test::drainMainQueue();
        EXPECT_EQ(server.requests().size(), c.sent);
        // The screen holds a drawn problem only when something was sent.
        EXPECT_EQ(screen->isDrawedProblem(), c.sent > 0);
        EXPECT_FALSE(loading());
    }
}

TEST_F(MainScreenTest, RecognitionAnswersOfADrawing) {
    struct Case {
        const char* name;
        Response answer;
        QString popup;
        bool drawedProblem;
    };
    // An error dictionary or a 502 leaves no drawn problem; an answer that is not a dictionary
    // shows no popup but still marks one; a non-string or blank latex shows the no-math text and
    // keeps it marked. In no case does anything become the input or the result label.
    const Case cases[] = {
        {"an error", Response::json(R"({"error":"No math"})"), StringsUtil::noMathDetected(),
         false},
        {"no answer dictionary", Response::json(R"([{"latex":"x"}])"), {}, true},
        {"no LaTeX string", Response::json(R"({"latex":7})"), StringsUtil::noMathDetected(), true},
        {"empty LaTeX", Response::json(R"({"latex":" "})"), StringsUtil::noMathDetected(), true},
        {"service down", Response::text("<html>gateway</html>", 502), StringsUtil::noMathDetected(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ocrAnswers(c.answer);
        drawAndRecognize();
        EXPECT_FALSE(loading());
        EXPECT_EQ(popupMessage(), c.popup);
        EXPECT_EQ(screen->isDrawedProblem(), c.drawedProblem);
        EXPECT_EQ(screen->lblDrawGuide->isHidden(), c.drawedProblem);
        EXPECT_EQ(screen->btnDrawExplanation->isHidden(), !c.drawedProblem);
        EXPECT_FALSE(screen->inputLatex());
        EXPECT_EQ(screen->drawMathResultMTL->latex(), "");
        // Closed by hand, so the next case does not find the previous popup.
        if (popup())
            popup()->close();
        test::runFor(*clock, 0.5);
    }
    // Still usable: the next drawing is recognised.
    ocrAnswers(Response::json(R"({"latex":"y=2"})"));
    drawAndRecognize();
    EXPECT_EQ(screen->inputLatex(), QString("y=2"));
}

TEST_F(MainScreenTest, TheCaptureTabTappedAgainTakesThePhotographWhichIsPreviewed) {
    tapTab(screen->captureTabV); // before the camera is in: nothing
    EXPECT_FALSE(loading());
    EXPECT_EQ(screen->mathCaptureVC(), nullptr);
    // The capture screen is set up only after captureSetupDelay; before that, tapping the tab does
    // nothing.
    test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
    MathCaptureViewController* capture = screen->mathCaptureVC();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->parentViewController(), screen);
    EXPECT_EQ(capture->view()->superview(), screen->mathCaptureV);
    EXPECT_EQ(capture->view()->frame().size(), screen->mathCaptureV->frame().size());
    EXPECT_EQ(capture->properties->cropColor, QColor(Qt::white));
    // The capture screen is set up with a white crop colour and three output formats.
    EXPECT_EQ(capture->outputFormats->size(), 3u);

    tapTab(screen->drawTabV);
    // Coming from another tab, the first tap only selects capture; the photograph needs a second
    // tap while capture is selected.
    tapTab(screen->captureTabV); // a first tap only selects
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_FALSE(loading());
    EXPECT_FALSE(capture->isCapturing());

    tapTab(screen->captureTabV);
    EXPECT_TRUE(loading());
    const int before = ocrCompletions;
    ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions > before; }));
    // Two seconds on the clock let the preview's push end after the answer.
    test::runFor(*clock, 2.0);
    EXPECT_FALSE(loading());
    auto* preview = qobject_cast<MathEquationVC*>(top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->inputLatex, QString(ocr::kLatex));
}

// With a folder of pictures for a camera, the camera toggle steps through them, so each can be
// photographed; it shows on the capture tab only, and only when there is something to switch to.
TEST_F(MainScreenTest, TheCameraToggleStepsThroughAFolderOfPictures) {
    EXPECT_TRUE(screen->cameraToggleV->isHidden()) << "no camera yet";
    test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
    window.layoutIfNeeded();
    ASSERT_FALSE(screen->cameraToggleV->isHidden());
    auto* pictures = qobject_cast<PictureFileDevice*>(CameraBackend::shared().defaultVideoDevice());
    ASSERT_NE(pictures, nullptr);
    ASSERT_EQ(pictures->pictures().size(), 4);
    // Four pictures: each tap moves to the next, and the fourth tap wraps back to 0.
    for (const int next : {1, 2, 3, 0}) {
        touch.tap(screen->cameraToggleV, {20, 20});
        EXPECT_EQ(pictures->currentIndex(), next);
    }
    tapTab(screen->typeTabV);
    EXPECT_TRUE(screen->cameraToggleV->isHidden());

    QTemporaryDir folder;
    // A folder holding a copy of just one picture serves as the camera.
    ASSERT_TRUE(QFile::copy(pictures->pictures().front(), folder.filePath("only.jpg")));
    close();
    // The old screen is closed before the shared camera is replaced, and a new one opened on it.
    CameraBackend::setShared(std::make_unique<PictureFileCamera>(folder.path()));
    open();
    test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
    EXPECT_TRUE(screen->cameraToggleV->isHidden()) << "one picture: nothing to switch to";
}

TEST_F(MainScreenTest, APhotographWithoutMathShowsThePopupAndStays) {
    // Here even a non-dictionary answer ends in the no-math popup, unlike the drawing and disk
    // paths; each answer also leaves the main screen on top.
    for (const char* answer :
         {R"({"error":"No math"})", "[1]", R"({"latex":false})", R"({"latex":""})"}) {
        SCOPED_TRACE(answer);
        open();
        ocrAnswers(Response::json(answer));
        test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
        tapTab(screen->captureTabV);
        const int before = ocrCompletions;
        ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions > before; }));
        test::runFor(*clock, 2.0);
        EXPECT_FALSE(loading());
        EXPECT_EQ(popupMessage(), StringsUtil::noMathDetected());
        EXPECT_EQ(top(), screen);
        if (popup())
            popup()->close();
        test::runFor(*clock, 0.5);
    }
}

// A picture from disk: the veil while it is read, the crop screen at 16:9, then recognition,
// then the preview.
class PictureFromDiskTest : public MainScreenTest {
protected:
    ImageCropViewController* pick(const QString& path) {
        // The chooser stands in for the file dialog and returns the given path; it is undone when
        // pick returns.
        ImagePicker::ScopedChooser chooser([path] { return std::optional<QString>(path); });
        screen->onBtnImagePicker(nullptr);
        EXPECT_TRUE(loading()) << "while the picture is read";
        EXPECT_TRUE(test::processEventsUntil([&] { return !loading(); }));
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        // Null when no crop screen was presented, as with a file that cannot be opened.
        return qobject_cast<ImageCropViewController*>(screen->presentedViewController());
    }
    // A sample picture from the source tree, not the copy beside the built program.
    const QString picture =
        QStringLiteral(PELLWICK_SOURCE_DIR "/resources/SamplePictures/formula-1-quadratic.jpg");
};

TEST_F(PictureFromDiskTest, ACutOutIsRecognisedAndPreviewedOrTheFailureShown) {
    struct Case {
        const char* name;
        Response answer;
        QString popup;
        bool preview;
    };
    const Case cases[] = {
        {"LaTeX", Response::json(R"({"latex":"x^2"})"), {}, true},
        {"an error", Response::json(R"({"error":"No math"})"), StringsUtil::noMathDetected(),
         false},
        {"no answer dictionary", Response::json("[1]"), {}, false},
        {"no LaTeX string", Response::json(R"({"latex":null})"), StringsUtil::noMathDetected(),
         false},
        {"empty LaTeX", Response::json(R"({"latex":""})"), StringsUtil::noMathDetected(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ocrAnswers(c.answer);
        ImageCropViewController* crop = pick(picture);
        ASSERT_NE(crop, nullptr);
        // Preset 7 is 16:9.
        EXPECT_EQ(crop->cropView()->preset(), 7);
        const int before = ocrCompletions;
        crop->cropView()->done();
        // The crop screen stays presented while the recognition runs.
        EXPECT_EQ(screen->presentedViewController(), crop) << "up until the answer comes";
        ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions > before; }));
        // Twice the presentation duration plus a margin lets the crop screen's dismissal and what
        // follows it end.
        test::runFor(*clock, 2 * ViewController::presentationDuration + 0.1);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_FALSE(loading());
        EXPECT_EQ(popupMessage(), c.popup);
        auto* preview = qobject_cast<MathEquationVC*>(top());
        // A non-dictionary answer shows no popup and no preview.
        ASSERT_EQ(preview != nullptr, c.preview);
        if (preview) {
            EXPECT_EQ(preview->inputLatex, QString("x^2"));
        }
    }
}

// Cutting and encoding a large picture takes a while: Done puts the veil up at once, and that
// work is left to the background, so the main thread stays free to draw the window meanwhile.
TEST_F(PictureFromDiskTest, DoneShowsTheVeilAtOnceAndCutsAndEncodesInTheBackground) {
    ocrAnswers(Response::json(R"({"latex":"x^2"})"));
    ImageCropViewController* crop = pick(picture);
    ASSERT_NE(crop, nullptr);
    const int before = ocrCompletions;
    {
        // While the pool is held, background work does not run; leaving the block releases it.
        test::HeldPool pool;
        touch.tap(crop->cropView()->doneButton(), {50, 22});
        EXPECT_TRUE(loading()) << "in the frame after Done";
        // A whole second later, with the cutting and encoding held back, nothing has reached the
        // server and the crop screen stays up under the veil.
        test::runFor(*clock, 1.0);
        EXPECT_TRUE(loading());
        EXPECT_EQ(screen->presentedViewController(), crop);
        EXPECT_EQ(ocrCompletions, before);
        EXPECT_TRUE(server.requests().empty()) << "nothing is cut or encoded on the main thread";
    }
    ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions > before; }));
    test::runFor(*clock, 2 * ViewController::presentationDuration + 0.1);
    EXPECT_FALSE(loading());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    auto* preview = qobject_cast<MathEquationVC*>(top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->inputLatex, QString("x^2"));
    // Exactly one request once the work was let go.
    ASSERT_EQ(server.requests().size(), 1u);
}

TEST_F(PictureFromDiskTest, CancellingOrAFileThatIsNoPictureChangesNothing) {
    ImageCropViewController* crop = pick(picture);
    ASSERT_NE(crop, nullptr);
    // Cancel leaves the screen on the capture tab with no input and nothing sent.
    crop->cropView()->cancel();
    test::runFor(*clock, ViewController::presentationDuration + 0.1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->selectedTab(), 1);
    EXPECT_FALSE(screen->inputLatex());
    EXPECT_TRUE(server.requests().empty());

    QTemporaryDir dir;
    // A text file named as a PNG, so only its contents can show it is no picture.
    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_EQ(pick(text.fileName()), nullptr);
    EXPECT_EQ(popupMessage(), "The chosen file is not a picture.");
    EXPECT_TRUE(server.requests().empty());
}

// A picture that cannot be opened says why, on both roads that read pictures from disk, and
// nothing is sent.
TEST_F(PictureFromDiskTest, APictureCutShortOrTooLargeSaysSoOnEveryRoad) {
    // The first case keeps only half of a real JPEG; the second is a JPEG claiming 10000 × 10000,
    // 100 megapixels, twice the 50 allowed.
    const QByteArray photo = test::jpegOf(QImage(640, 480, QImage::Format_RGB32));
    const struct {
        const char* name;
        QByteArray data;
        QString message;
    } cases[] = {
        {"cut.jpg", photo.left(photo.size() / 2), "The picture file is cut short."},
        {"huge.jpg", test::jpegClaiming(QSize(10000, 10000)),
         QString::fromUtf8("The picture is too large (10000 × 10000 pixels); at most 50 "
                           "megapixels can be opened.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QFile file(folder.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.data);
        file.close();

        open();
        // The file dialog road: no crop screen, the message instead.
        EXPECT_EQ(pick(file.fileName()), nullptr) << "no crop screen";
        EXPECT_EQ(popupMessage(), c.message);

        // The picture-folder camera playing the same file.
        close();
        // The camera road: the same file served as the folder camera's only picture gives the same
        // message, and no screen is pushed.
        CameraBackend::setShared(std::make_unique<PictureFileCamera>(folder.path()));
        open();
        test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
        tapTab(screen->captureTabV);
        ASSERT_TRUE(test::processEventsUntil([&] { return !loading(); }));
        EXPECT_EQ(popupMessage(), c.message);
        EXPECT_EQ(top(), screen);
    }
    EXPECT_TRUE(server.requests().empty());
}

// While the photograph is read, the capture screen's dots and cancel button are the one wait
// shown, and the cancel button takes a real touch.
TEST_F(MainScreenTest, ThePhotographBeingReadCanBeCancelledWithOneWaitShown) {
    // The app id is set to ocr::kSlow for this test; the cancel below has to come while
    // currentRequestId is still set.
    OcrClient::setApiKeys(ocr::kSlow, ocr::kAppKey);
    test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
    MathCaptureViewController* capture = screen->mathCaptureVC();
    ASSERT_NE(capture, nullptr);
    tapTab(screen->captureTabV);
    EXPECT_TRUE(loading()) << "while the photograph is taken";
    // Once a request id is set, the capture screen's own dimming view replaces the shared veil.
    ASSERT_TRUE(test::processEventsUntil([&] { return capture->currentRequestId.has_value(); }));
    EXPECT_FALSE(loading()) << "the capture screen's own wait takes over";
    EXPECT_TRUE(screen->captureGuideV->isHidden()) << "the framing hint would cover the cancel";
    // Waits out the dimming fade, so the cancel button is fully shown.
    test::runFor(*clock, MathCaptureViewController::dimmingDuration + 0.1);
    auto* cancel = test::descendant<Button>(capture->dimmingView);
    ASSERT_NE(cancel, nullptr);
    // A hit test at the cancel's centre, in window coordinates, returns the button itself: nothing
    // covers it.
    EXPECT_EQ(window.hitTest(cancel->convertPointTo(cancel->bounds().center(), nullptr)), cancel);

    touch.tap(cancel, cancel->bounds().center());
    // The shutter is enabled straight after the tap, before the request is seen to end.
    EXPECT_TRUE(capture->shutterButton->isEnabled()) << "the controls come back at once";
    ASSERT_TRUE(test::processEventsUntil([&] { return !capture->currentRequestId; }));
    test::runFor(*clock, 1);
    EXPECT_TRUE(capture->dimmingView->isHidden());
    EXPECT_FALSE(screen->captureGuideV->isHidden());
    EXPECT_FALSE(loading());
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(top(), screen);
}

// The keyboard stays up when a solve fails, under the popup, which takes the touches meant for
// it; when a solve succeeds, the keyboard goes before the solution comes in.
TEST_F(MainScreenTest, APopupCoversTheKeyboardWhichLeavesBeforeTheSolution) {
    // Port 1 has no listener, so the solve fails with a connection error.
    useAnswerService("http://127.0.0.1:1"); // nothing listens there
    tapTab(screen->typeTabV);
    screen->startTyping();
    screen->typeMathLbl->insertText("x");
    View* keyboard = window.inputView();
    ASSERT_NE(keyboard, nullptr);
    solve();
    EXPECT_EQ(popupMessage(), "Could not connect to the server.");
    // The very same keyboard stays up under the popup.
    ASSERT_EQ(window.inputView(), keyboard);
    auto* key = test::descendant<MathKeyboardButton>(keyboard);
    ASSERT_NE(key, nullptr);
    // A tap meant for a key goes to the popup: it closes it and types nothing.
    touch.tap(key, key->bounds().center());
    test::runFor(*clock, AlertPopup::fadeDuration + 0.1);
    EXPECT_EQ(popup(), nullptr) << "the touch closed the popup";
    EXPECT_EQ(screen->inputLatex(), QString("x")) << "and typed nothing";
    EXPECT_EQ(window.inputView(), keyboard);

    useAnswerService(server.baseUrl());
    screen->onBtnShowSolution(nullptr);
    ASSERT_TRUE(test::processEventsUntil([&] { return !loading(); }));
    EXPECT_NE(qobject_cast<MathSolutionVC*>(top()), nullptr);
    // After a successful solve the keyboard is gone as soon as the veil goes.
    EXPECT_EQ(window.inputView(), nullptr) << "gone as the solution starts to slide in";
}

TEST_F(MainScreenTest, ASolveThatFailsKeepsTheProblemAndStoresNothing) {
    useAnswerService("http://127.0.0.1:1"); // nothing listens there
    screen->startTyping();
    screen->typeMathLbl->insertText("x");
    solve();
    EXPECT_EQ(popupMessage(), "Could not connect to the server.");
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->inputLatex(), QString("x"));
    EXPECT_TRUE(loadHistories().isEmpty());

    useAnswerService(server.baseUrl());
    solve();
    EXPECT_NE(qobject_cast<MathSolutionVC*>(top()), nullptr);
}

TEST_F(MainScreenTest, ShowSolutionWithoutAProblemDoesNothing) {
    // With nothing typed, drawn or photographed, the button shows no veil and pushes nothing.
    screen->onBtnShowSolution(nullptr);
    EXPECT_FALSE(loading());
    EXPECT_EQ(top(), screen);

    // A formula typed and deleted again leaves an empty problem, which is not sent either.
    screen->startTyping();
    screen->typeMathLbl->insertText("1");
    screen->typeMathLbl->deleteBackward();
    // Typed and deleted, the input is an empty string rather than none, and that is not sent
    // either.
    EXPECT_EQ(screen->inputLatex(), QString(""));
    showSolutionAsksNothing();
}

// A typed formula with a slot still empty is neither sent nor stored: the caret goes to its first
// empty slot with the keyboard up; one of nothing but empty slots is as empty as no formula.
TEST_F(MainScreenTest, AFormulaWithAnEmptySlotIsNotSolvedButShowsTheSlot) {
    const MathListIndex top0 = MathListIndex::at(0);
    struct Case {
        std::vector<QString> keys;
        std::optional<MathListIndex> caret; // none: nothing happens
    };
    // "^" alone, or "^" then "_", holds only empty slots and does nothing; "1/" leads to the empty
    // denominator, "2^" to the empty superscript, "^2" to the empty base at index 0, and "x+" then
    // a square root to the empty radicand of the root at index 2.
    const Case cases[] = {
        {{"^"}, std::nullopt},
        {{"^", "_"}, std::nullopt},
        {{"1", "/"}, top0.levelIn(SubIndexType::Denominator)},
        {{"2", "^"}, top0.levelIn(SubIndexType::Superscript)},
        {{"^", "2"}, top0},
        {{"x", "+", MathSymbols::squareRoot.toString()},
         MathListIndex::at(2).levelIn(SubIndexType::Radicand)},
    };
    for (const Case& c : cases) {
        QString typed;
        for (const QString& key : c.keys)
            typed += key;
        SCOPED_TRACE(typed.toStdString());
        open();
        ocrAnswers(Response::json(R"({"latex":"x"})"));
        // A drawn "x" is recognised first, so a problem exists that must not be the one solved.
        drawAndRecognize(); // an earlier drawn problem is not what is solved
        tapTab(screen->typeTabV);
        screen->startTyping();
        for (const QString& key : c.keys)
            screen->typeMathLbl->insertText(key);
        screen->endTyping();
        // The button is pressed from the draw tab; when there is an empty slot it switches to the
        // type tab, index 0, with the caret in that slot.
        tapTab(screen->drawTabV);
        // The drawing's recognition request is dropped from the list, so showSolutionAsksNothing
        // sees only what the button sends.
        server.clearRequests();
        showSolutionAsksNothing();
        EXPECT_EQ(window.inputView() != nullptr, c.caret.has_value()) << "the keyboard";
        if (c.caret) {
            EXPECT_EQ(screen->selectedTab(), 0);
            EXPECT_EQ(screen->typeMathLbl->insertionIndex(), c.caret);
        }
    }
}

// The switch asks for a review on every load of the main screen; the asking is rationed as the
// phone rations it: never in the first launch, at most three times in 365 days, never again once
// the user went to rate, and the browser opens only when the user says so.
TEST_F(MainScreenTest, TheStoreReviewIsAskedOnLoadAsTheRationAllows) {
    // The stored record of asks and launches is cleared, so the ration starts from nothing.
    Preferences::standard().remove(StoreReview::preferenceKey());
    const QDateTime start = clock->date();
    test::OpenedUrls opened;
    // A launch of the program `days` after the first, which loads the main screen with the
    // switch at `rateMe`; answers the question it shows, if any.
    const auto launch = [&](int days, std::optional<QString> rateMe = QString("1")) {
        // Each launch moves the manual clock to its day and sets the switch to "1", "0", "" or
        // leaves it unset.
        clock->setDate(start.addDays(days));
        if (rateMe)
            Preferences::standard().setString(rateMeKey, *rateMe);
        else
            Preferences::standard().remove(rateMeKey);
        // The launch is noted at the clock's date before the screen loads and decides whether to
        // ask.
        StoreReview::noteLaunch();
        open();
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        return qobject_cast<AlertController*>(screen->presentedViewController());
    };
    const auto answer = [&](AlertController* question, const char* button) {
        // Taps the action whose title matches, then waits for the question's dismissal to end.
        for (std::size_t i = 0; i < question->actions().size(); ++i)
            if (question->actions()[i].title == QLatin1String(button))
                touch.tap(question->buttonForAction(i), QPointF(20, 20));
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    };
    struct Launch {
        int days;
        std::optional<QString> rateMe;
        const char* answer; // the button pressed; none: no question comes
    };
    // Day 0 is the first launch; days 1 to 3 have the switch off; days 4, 5 and 200 are asked. Day
    // 300 would be a fourth ask within 365 days, and so is day 365; by day 369 the day-4 ask no
    // longer counts. After Rate, day 1000 is not asked.
    const Launch launches[] = {
        {0, QString("1"), nullptr}, // the first launch
        {1, QString("0"), nullptr},    {2, QString(""), nullptr},
        {3, std::nullopt, nullptr},    {4, QString("1"), "Not Now"},
        {5, QString("1"), "Not Now"},  {200, QString("1"), "Not Now"},
        {300, QString("1"), nullptr}, // three in the last 365 days
        {365, QString("1"), nullptr},  {369, QString("1"), "Rate"},
        {1000, QString("1"), nullptr}, // rated
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(QStringLiteral("day %1, switch %2")
                         .arg(l.days)
                         .arg(l.rateMe.value_or("none"))
                         .toStdString());
        AlertController* question = launch(l.days, l.rateMe);
        ASSERT_EQ(question != nullptr, l.answer != nullptr);
        if (question) {
            EXPECT_EQ(question->title(), StoreReview::promptTitle());
            EXPECT_TRUE(opened.urls.empty()) << "nothing opens before the user says so";
            answer(question, l.answer);
        }
    }
    // Only the Rate answer opened anything, and it opened the review address.
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls.front(), QUrl(kReviewUrl));
}

TEST_F(MainScreenTest, TheRatingPromptFollowsARecognisedDrawingUntilTheUserAgreed) {
    // The prompt follows a recognised drawing only while the user has not agreed.
    for (const bool rated : {false, true}) {
        Preferences::standard().setBoolean(userRatedKey, rated);
        open();
        drawAndRecognize();
        EXPECT_EQ(qobject_cast<AlertController*>(screen->presentedViewController()) != nullptr,
                  !rated);
    }
}

TEST_F(MainScreenTest, MenuAndHistoryPushTheirScreens) {
    struct Case {
        void (MainVC::*action)(View*);
        const char* screenClass;
    };
    // Menu pushes the settings screen and history the history screen; each is popped before the
    // next.
    for (const Case c : {Case{&MainVC::onBtnMenu, "pellwick::SettingsVC"},
                         Case{&MainVC::onBtnHistory, "pellwick::MathHistoryVC"}}) {
        (screen->*c.action)(nullptr);
        test::runFor(*clock, ViewController::presentationDuration + 0.05);
        EXPECT_STREQ(mainNav->topViewController()->metaObject()->className(), c.screenClass);
        mainNav->popViewController(false);
        test::runFor(*clock, 0.1);
    }
}

TEST_F(MainScreenTest, TheFlashIconFollowsTheTorchWhichGoesOffWhenAScreenIsPushed) {
    // Before the camera is set up the button has nothing to switch, and the torch stays off.
    screen->onBtnFlash(nullptr); // no camera yet: nothing to switch
    EXPECT_FALSE(screen->flashOn());
    test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
    EXPECT_TRUE(shows(screen->flashIV, "ic_flash"));
    screen->onBtnFlash(nullptr);
    EXPECT_TRUE(screen->flashOn());
    // With the torch on the icon is "ic-flash-off"; with it off, "ic_flash".
    EXPECT_TRUE(shows(screen->flashIV, "ic-flash-off"));
    // Pushing another screen turns the torch off and the icon back.
    screen->onBtnHistory(nullptr);
    test::runFor(*clock, ViewController::presentationDuration + 0.05);
    EXPECT_FALSE(screen->flashOn());
    EXPECT_TRUE(shows(screen->flashIV, "ic_flash"));
}

TEST_F(MainScreenTest, ClosingTheWindowDuringARequestLeavesNoCompletionBehind) {
    // A recognition and a solve each still in flight when the screen goes away.
    ocrAnswers([] {
        auto r = Response::json(R"({"latex":"x"})");
        // The reply is delayed, so the recognition is still in flight when the screen closes.
        r.delay = 0.2;
        return r;
    }());
    tapTab(screen->drawTabV);
    drawStroke();
    test::runFor(*clock, 3.05);
    ASSERT_TRUE(loading());
    close();
    // The completion still comes, once, though no screen is left; the veil is taken down.
    ASSERT_TRUE(test::processEventsUntil([&] { return ocrCompletions == 1; }));
    test::drainMainQueue();
    EXPECT_FALSE(loading());

    open();
    screen->startTyping();
    screen->typeMathLbl->insertText("x");
    screen->onBtnShowSolution(nullptr);
    // Closed straight after the solve starts: the veil goes with the screen at once.
    close();
    EXPECT_FALSE(loading());
    // The answer is still kept, though no screen shows it.
    EXPECT_TRUE(test::processEventsUntil([&] { return loadHistories().size() == 1; }));

    // A photograph being read when the window closes.
    open();
    test::runFor(*clock, MainVC::captureSetupDelay + 0.05);
    tapTab(screen->captureTabV);
    // The photograph has been taken and its reading begun before the screen closes; the in-flight
    // count must then drop to zero.
    ASSERT_TRUE(test::processEventsUntil([&] { return !screen->mathCaptureVC()->isCapturing(); }));
    close();
    EXPECT_TRUE(test::processEventsUntil(
        [] { return RecognitionService::shared().requestsInFlight() == 0; }));
    test::drainMainQueue();
    EXPECT_FALSE(loading());
}

} // namespace
} // namespace pellwick
