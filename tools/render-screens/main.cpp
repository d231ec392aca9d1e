// Renders the program's screens at 2x into PNG files, for looking at them. The solution comes
// from the answer stand-in, so it has the steps a real answer has.
//   render-screens OUTPUT_DIR [LANGUAGE]
#include "app/FailureAlert.h"
#include "app/MainVC.h"
#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/SavedSolutionsListVC.h"
#include "app/ScreenHelpers.h"
#include "app/SettingsVC.h"
#include "app/SplashVC.h"
#include "capture/MathCaptureViewController.h"
#include "capture/OcrClient.h"
#include "capture/widgets/CropPickerView.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/camera/CameraBackend.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/StoreReview.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "solver/SavedSolutions.h"
#include "solver/SolveRequest.h"

#include "OcrService.h"
#include "StandinServer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <cstdio>

using namespace pellwick;

namespace {

// Delivers posted events and pending deletions in four rounds, so that events posted while earlier
// ones are handled get through too. It waits for no timer or socket; waitFor is for that.
void drain() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Advances the manual clock in steps of at most 1/60 s and drains after each step. For 0.5 s that
// is 30 steps, and the min keeps the last step from overshooting. The 1e-9 margin stops rounding
// from adding one tiny extra step.
void run(ManualClock& clock, double seconds) {
    const double end = clock.now() + seconds;
    while (clock.now() < end - 1e-9) {
        clock.advance(std::min(1.0 / 60, end - clock.now()));
        drain();
    }
}

// Runs the real event loop, which the local server's replies need, for at most 30 s of wall time.
// The last check lets an answer that came on the final pass still count.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Private preferences: the pictures must not touch the user's history.
    QTemporaryDir home;
    // This is set before the application object exists, so the preferences are written in the
    // temporary directory, which is removed at exit.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Pellwick");
    QCoreApplication::setApplicationName("render-screens");
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [LANGUAGE]\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // The language is set before any screen is built, so every screen draws its text in it.
    if (argc > 2)
        Localization::instance().setLanguage(QString::fromLocal8Bit(argv[2]));

    // One local server carries the answer, content and OCR routes, and the settings below point
    // the program at it.
    standin::Server server;
    server.listen();
    for (const char* name : {"answer", "content", "ocr"})
        standin::service(QString::fromLatin1(name))->install(server);
    // The answer route accepts both /query and /v2/query. Its app id check wants six and ten
    // capitals or digits, and this id passes it, so the reply is not the invalid-appid file.
    ScopedSettings settings(Settings::fromValues({
        {Setting::AnswerBaseUrl, server.baseUrl() + "/v2"},
        {Setting::AnswerAppId, "K3T8ZP-RM2WXCA5E7"},
        {Setting::ContentHostBaseUrl, server.baseUrl()},
        {Setting::OcrBaseUrl, server.baseUrl()},
    }));
    OcrClient::setApiKeys(standin::ocr::kAppId, standin::ocr::kAppKey);
    std::optional<SolutionModel> solved;
    bool answered = false;
    // The callback marks answered even when the request fails, so waitFor ends early; solved is
    // set only on success.
    requestSolution("x^2-4=0", [&](Expected<SolutionModel> s) {
        if (s)
            solved = std::move(*s);
        answered = true;
    });
    if (!waitFor([&] { return answered; }) || !solved) {
        std::fprintf(stderr, "the answer stand-in gave no solution\n");
        return 1;
    }

    // From here on, time on screen moves by run's fixed steps, so what each shot shows depends on
    // the seconds passed to run and not on how fast the machine is.
    ScopedManualClock clock;
    auto board = Storyboard::named("Main");
    if (!board) {
        std::fprintf(stderr, "%s\n", qPrintable(board.error()));
        return 1;
    }
    Window window;
    window.setScale(2);
    auto save = [&](const char* name, const QImage& image) {
        const QString path = out.filePath(QString::fromLatin1(name) + ".png");
        if (!image.save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    };
    auto shot = [&](const char* name) {
        drain();
        save(name, window.renderToImage(2));
    };

    // The splash, its logo fully in.
    {
        // The unique_ptr owns the splash, and the window lets go of it before the block ends and
        // deletes it.
        std::unique_ptr<SplashVC> splash((*board)->instantiateViewController<SplashVC>("SplashVC"));
        setRootViewController(window, splash.get());
        run(*clock, 1.0);
        shot("splash");
        setRootViewController(window, nullptr);
    }

    // An empty screen stays at the bottom of the stack. show pops back to it, drains so the popped
    // screens' pending deletions run, then pushes the next screen without animation and gives it
    // 0.6 s.
    NavigationController nav(new ViewController);
    nav.setNavigationBarHidden(true);
    setRootViewController(window, &nav);
    auto show = [&](ViewController* screen) {
        nav.popToRootViewController(false);
        drain();
        nav.pushViewController(screen, false);
        run(*clock, 0.6);
    };

    // The solution with every step expanded, and the picture it shares.
    auto* solution = (*board)->instantiateViewController<MathSolutionVC>("MathSolutionVC");
    solution->solutionModel = solved;
    show(solution);
    shot("solution");
    save("share-image", solution->sharePicture().uprightBitmap());
    ShareSheet::setSavePathChooser([](const QString&) { return QString(); });
    solution->onBtnShare(nullptr);
    run(*clock, 0.5);
    shot("share-sheet");
    solution->dismiss(false);
    drain();

    // A problem and a result wider than their places: at their start, then at their end.
    const SolutionModel wide{
        "\\frac{x^3+2x^2-5x-6}{x^2-4}+\\sqrt{x^2+1}-\\left(3x+\\frac{1}{x}\\right)^2=17x-\\frac52",
        "x=-2.54,\\quad x=0.13,\\quad x=1.87,\\quad x=4.12", "a:"};
    auto* wideSolution = (*board)->instantiateViewController<MathSolutionVC>("MathSolutionVC");
    wideSolution->solutionModel = wide;
    show(wideSolution);
    shot("solution-wide");
    // Each label that sits in a ScrollView is scrolled to its right end: content 900 wide in a
    // place 350 wide gives an offset of 550.
    for (MathLabel* label : {wideSolution->inputMTLbl, wideSolution->resultMTLbl})
        if (auto* place = qobject_cast<ScrollView*>(label->superview()))
            place->setContentOffset(
                QPointF(place->contentSize().width() - place->bounds().width(), 0));
    shot("solution-wide-scrolled");

    // The preview, with and without the rating prompt over it.
    Preferences::standard().setBoolean(userRatedKey, false);
    auto* equation = (*board)->instantiateViewController<MathEquationVC>("MathEquationVC");
    equation->inputLatex = "\\frac{x^2-4}{x+2}=\\sqrt{9}";
    show(equation);
    shot("preview-rating");
    equation->dismiss(false);
    run(*clock, 0.1);
    shot("preview");

    // The history mid-swipe.
    QList<SolutionModel> history{*solved, SolutionModel{"\\int_0^1 x^2\\,dx", "\\frac13", "a:"},
                                 SolutionModel{"2x+3=7", "x=2", "a:"},
                                 SolutionModel{"\\sin^2 x+\\cos^2 x", "1", "a:"}, wide};
    Preferences::standard().setDataArray(historyKey, archiveSolutions(history));
    auto* historyScreen = (*board)->instantiateViewController<MathHistoryVC>("MathHistoryVC");
    show(historyScreen);
    TouchDriver touch(window);
    // Row 1 of section 0 is the second saved entry. The press at x 360, followed by moves from 340
    // down to 290 in steps of 10, drags it 70 pixels left. The shot comes before the release, so
    // the swipe is still open.
    const double y = historyScreen->latexTbl->rectForRow({0, 1}).center().y();
    touch.press(historyScreen->latexTbl, QPointF(360, y));
    for (double x = 340; x >= 290; x -= 10)
        touch.move(historyScreen->latexTbl, QPointF(x, y + 1));
    shot("history-swipe");
    touch.release(historyScreen->latexTbl, QPointF(290, y + 1));
    run(*clock, 0.4);

    // Settings, then an error popup over the loading indicator.
    show((*board)->instantiateViewController<SettingsVC>("SettingsVC"));
    shot("settings");
    // The error popup goes up while the loading indicator is still showing, so the shot has the
    // popup over it.
    showLoading();
    showError(nav.topViewController(), localized("Error"), localized("No solution found"));
    run(*clock, 0.5);
    shot("error-over-loading");
    hideLoading();
    run(*clock, 11);
    // The popup of a road whose request the network failed.
    const Error refused = Error::url(UrlError::CannotConnectToHost);
    showRoadFailure(nav.topViewController(), &refused, localized("No solution found"));
    run(*clock, 0.5);
    shot("network-failure");
    run(*clock, 11);
    setRootViewController(window, nullptr);

    // The main screen: each tab, the type tab with a formula and its keyboard, the draw tab
    // with a recognised drawing.
    Preferences::standard().setBoolean(userRatedKey, true);
    // The unique_ptr owns the navigation, so the root is cleared before it is reset at the end.
    std::unique_ptr<NavigationController> mainNav(
        (*board)->instantiateViewController<NavigationController>("MainNav"));
    setRootViewController(window, mainNav.get());
    auto* main = qobject_cast<MainVC*>(mainNav->topViewController());
    // The picture camera's first frames come from its own thread.
    for (int i = 0; i < 20; ++i) {
        run(*clock, 0.1);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    shot("main-capture");

    // The photograph being read: the capture screen's dots and cancel button are the one wait.
    OcrClient::setApiKeys(standin::ocr::kSlow, standin::ocr::kAppKey);
    main->onBtnTab(main->captureTabV);
    waitFor([&] { return main->mathCaptureVC()->currentRequestId.has_value(); });
    run(*clock, 0.5);
    shot("main-capture-reading");
    main->mathCaptureVC()->onCancel();
    waitFor([&] { return !main->mathCaptureVC()->currentRequestId; });
    run(*clock, 1);
    OcrClient::setApiKeys(standin::ocr::kAppId, standin::ocr::kAppKey);

    // A picture from disk in the crop screen, as the main screen opens it: 16:9, no grid.
    if (const auto picture =
            readPicture(CameraBackend::samplePicturesPath() + "/formula-2-fraction.jpg")) {
        auto* picker = new CropPickerView;
        auto* crop = new ImageCropViewController(*picker, *picture, 7, false);
        main->present(crop, false);
        run(*clock, 0.6);
        shot("crop-picture");
        crop->dismiss(false);
        drain();
    }
    main->onBtnTab(main->typeTabV);
    run(*clock, 0.1);
    shot("main-type-empty");
    main->startTyping();
    // The keys go in one insertText call each, as typing would send them.
    for (const char* key : {"x", "^2", "-", "4", "=", "0"})
        main->typeMathLbl->insertText(QString::fromUtf8(key));
    run(*clock, 0.1);
    shot("main-type");
    // A failure while typing: the popup covers the keyboard too.
    showError(main, localized("Error"), localized("No solution found"));
    run(*clock, 0.5);
    shot("main-type-error");
    // The newest popup is the last subview of the alert level, and it is closed only if it really
    // is an AlertPopup.
    if (auto* popup = qobject_cast<AlertPopup*>(window.alertLevel()->subviews().back()))
        popup->close();
    run(*clock, 0.5);
    main->onBtnTab(main->drawTabV);
    run(*clock, 0.1);
    shot("main-draw-empty");
    // Presses at the first point, moves through every point including the first, and releases at
    // the last.
    auto stroke = [&](std::initializer_list<QPointF> points) {
        touch.press(main->drawingV, *points.begin());
        for (const QPointF& p : points)
            touch.move(main->drawingV, p);
        touch.release(main->drawingV, *(points.end() - 1));
    };
    stroke({{80, 160}, {110, 130}, {130, 150}, {100, 200}, {80, 240}, {140, 240}});
    stroke({{170, 170}, {240, 240}});
    stroke({{240, 170}, {170, 240}});
    stroke({{180, 280}, {220, 280}});
    stroke({{280, 190}, {320, 190}});
    stroke({{280, 215}, {320, 215}});
    // The manual run comes first and then the real wait, since the drawing is read only after the
    // clock has moved on and the server has answered.
    run(*clock, 3.1);
    waitFor([&] { return main->isDrawedProblem(); });
    run(*clock, 0.2);
    shot("main-draw");
    // The store's review question, on a later launch.
    StoreReview::noteLaunch();
    StoreReview::noteLaunch();
    StoreReview::requestReview(*main);
    run(*clock, 0.5);
    shot("main-store-review");
    // The window lets go of the navigation before it is deleted, and the last drain runs the
    // deletions it leaves pending.
    setRootViewController(window, nullptr);
    mainNav.reset();
    drain();
    return 0;
}
