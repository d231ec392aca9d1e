/*
 * Drives the capture screen end to end: OcrClient::launchCamera embeds a MathCaptureViewController
 * in a host controller inside an offscreen window, photographs come from a picture-folder camera,
 * and recognition requests go over HTTP to a local OCR test server whose answers are chosen by API
 * key or by a custom route. A manual clock, moved by run() in steps of at most 1/60 s with the
 * main queue drained after each, makes animations and timers step in a fixed order. The fixture
 * records each completion, each global completion call and each animation-delegate call. TearDown
 * waits for every request to end, then closes the screen and resets the shared camera and bundle
 * path.
 */
#include "capture/AspectCrop.h"
#include "capture/CropControlOverlay.h"
#include "capture/MathCaptureViewController.h"
#include "capture/OcrClient.h"
#include "capture/recognition/DotsAnimator.h"
#include "capture/widgets/CameraFlashButton.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include "OcrService.h"
#include "StandinServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace pellwick;
namespace ocr = pellwick::standin::ocr;

namespace {

// The output formats given at every launch; LaunchReplacesTheEarlierScreen checks that the screen
// keeps them.
const std::vector<OcrFormat> kFormats{FormatLatex::simplified, FormatMathml::on,
                                      FormatAnswerSyntax::on};

using test::drainMainQueue;

// One call of the launch completion; the success test expects a result and no error, the failure
// tests an error and no result.
struct Outcome {
    std::optional<OcrError> error;
    std::optional<RecognitionResult> result;
};

// Records the four recognition-animation callbacks by name, in call order.
struct AnimationLog : MathCaptureViewControllerRecognitionAnimationDelegate {
    std::vector<std::string> calls;
    void willStartAnimateRecognition() override { calls.push_back("willStart"); }
    void didStartAnimateRecognition() override { calls.push_back("didStart"); }
    void willEndAnimateRecognition() override { calls.push_back("willEnd"); }
    void didEndAnimateRecognition() override { calls.push_back("didEnd"); }
};

/// The JPEG of the picture a recorded OCR request carried.
QImage sentPicture(const standin::Request& request) {
    // The body is JSON whose url field holds the picture as a base64 data URL; the prefix is
    // checked, then the rest is decoded back into an image.
    const auto body = nlohmann::json::parse(request.body.toStdString());
    const std::string url = body.at("url").get<std::string>();
    const std::string prefix = "data:image/jpeg;base64,";
    // rfind from position 0 only matches at the start, so 0 means url begins with the prefix.
    EXPECT_EQ(url.rfind(prefix, 0), 0u);
    return QImage::fromData(
        QByteArray::fromBase64(QByteArray::fromStdString(url.substr(prefix.size()))), "JPEG");
}

/// A capture screen embedded as its main screen does, in a real offscreen window, with the
/// picture-folder camera and the OCR stand-in over real HTTP.
class CaptureScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR));
        standin::service(QStringLiteral("ocr"))->install(server);
        ASSERT_TRUE(server.listen());
        // The OCR base URL is only known once the server listens, hence settings are built here.
        settings.emplace(Settings::fromValues({{Setting::OcrBaseUrl, server.baseUrl()}}));
        // These keys get the server's normal answer; other tests swap the app id for one that gets
        // a slow, not-math or bad-credentials reply.
        OcrClient::setApiKeys(QString::fromLatin1(ocr::kAppId), QString::fromLatin1(ocr::kAppKey));
        useCameraFolder(QStringLiteral(PELLWICK_BINARY_DIR "/SamplePictures"));
        // The host becomes the window's root and is laid out before any launch, so the screen is
        // embedded in a view that already has its size.
        setRootViewController(window, &host);
        host.view()->layoutIfNeeded();
        // Counts every global completion, which the tests below show also fires for a cancelled
        // request and for a closed screen.
        OcrClient::setGlobalCompletion([this](auto, auto) { ++globalCalls; });
    }
    void TearDown() override {
        // Every fetch ends before the test does.
        EXPECT_TRUE(test::processEventsUntil(
            [] { return RecognitionService::shared().requestsInFlight() == 0; }));
        drainMainQueue();
        OcrClient::setGlobalCompletion({});
        // The screen is closed and the root cleared before the shared camera is reset, since the
        // screen's session was made from that camera.
        closeScreen();
        setRootViewController(window, nullptr);
        drainMainQueue();
        CameraBackend::setShared(nullptr);
        Bundle::setMainPath({});
    }

    /// Takes the screen away as its owner does.
    void closeScreen() {
        if (!current)
            return;
        // viewIfLoaded avoids loading a view only to remove it.
        if (View* v = current->viewIfLoaded())
            v->removeFromSuperview();
        current->removeFromParentViewController();
        // The test deletes the controller as its owner would; current is cleared so a second call,
        // such as the one in TearDown, does nothing.
        delete current;
        current = nullptr;
    }

    // Screens launched afterwards read pictures from this folder; callers close the open screen
    // first.
    void useCameraFolder(const QString& folder) {
        CameraBackend::setShared(std::make_unique<PictureFileCamera>(folder));
    }

    // current is handed to launchCamera so the earlier screen is replaced, and afterwards it
    // points at the new screen; each completion is appended to outcomes.
    MathCaptureViewController* launch(bool errorHandling = false) {
        MathCaptureProperties::Arguments arguments;
        arguments.cropColor = QColor(Qt::white);
        arguments.errorHandling = errorHandling;
        OcrClient::launchCamera(
            &host, current, host.view(), kFormats, MathCaptureProperties(arguments), {},
            [this](std::optional<OcrError> error, std::optional<RecognitionResult> result) {
                outcomes.push_back({std::move(error), std::move(result)});
            });
        auto* screen = qobject_cast<MathCaptureViewController*>(current);
        screen->delegate = &animations;
        // The screen is only embedded, so its appearance is driven by hand; run(0.1) then lets the
        // first layout and animations settle.
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
        run(0.1);
        return screen;
    }

    // Advances the clock in steps of at most 1/60 s and drains the main queue after each, so
    // timers and animation callbacks interleave in order; run(0.02) takes one 1/60 step and one of
    // about 0.0033. The 1e-9 margin keeps a rounding residue from adding one more tiny step.
    void run(double seconds) {
        const double end = clock->now() + seconds;
        while (clock->now() < end - 1e-9) {
            clock->advance(std::min(1.0 / 60, end - clock->now()));
            drainMainQueue();
        }
        // Layout is settled once at the end, so checks see final frames.
        window.layoutIfNeeded();
    }

    /// Presses the shutter and waits for the camera's photograph (or its failure).
    void shoot(MathCaptureViewController* screen) {
        screen->onCapture();
        ASSERT_TRUE(test::processEventsUntil([&] { return !screen->isCapturing(); }));
    }
    // The count is cumulative: with one outcome already recorded, waiting for the next needs 2.
    bool waitForOutcome(std::size_t count = 1) {
        return test::processEventsUntil([&] { return outcomes.size() >= count; });
    }

    // True only when the shutter, the flash button and the crop box all take input; the screen
    // turns them off while capturing and recognising.
    static bool controlsEnabled(MathCaptureViewController* screen) {
        return screen->shutterButton->isEnabled() && screen->flashButton->isEnabled() &&
               screen->cropOverlay->cropControl()->isUserInteractionEnabled();
    }
    static AlertController* alertOn(MathCaptureViewController* screen) {
        // Walks up through the parents, because the alert may be presented by an ancestor such as
        // the host rather than by the screen itself.
        for (ViewController* c = screen; c; c = c->parentViewController())
            if (auto* alert = qobject_cast<AlertController*>(c->presentedViewController()))
                return alert;
        return nullptr;
    }

    // Declared first, so it exists while every other member is built and is destroyed last.
    ScopedManualClock clock;
    Window window;
    ViewController host;
    ViewController* current = nullptr;
    standin::Server server;
    // Optional so it can be built in SetUp once the server's address is known.
    std::optional<ScopedSettings> settings;
    std::vector<Outcome> outcomes;
    int globalCalls = 0;
    AnimationLog animations;
};

// The whole road: shutter, flash, photograph cut to the view and then to the box, the cut
// shown in the box, the dots and the dimming while the stand-in reads it, one completion with
// its LaTeX, and everything back as it was.
TEST_F(CaptureScreenTest, ShutterToRecognisedLatex) {
    auto* screen = launch();
    // The launched screen's view sits topmost in the host's view.
    ASSERT_EQ(host.view()->subviews().back(), screen->view());
    EXPECT_TRUE(controlsEnabled(screen));
    EXPECT_TRUE(screen->dimmingView->isHidden());
    auto* dots = dynamic_cast<DotsAnimator*>(screen->animator.get());
    ASSERT_TRUE(dots);

    screen->onCapture();
    screen->onCapture(); // pressed twice quickly: one photograph, one request
    EXPECT_FALSE(controlsEnabled(screen));
    EXPECT_FALSE(screen->cropOverlay->flashView()->isHidden()) << "the flash shows";
    ASSERT_TRUE(test::processEventsUntil([&] { return !screen->isCapturing(); }));
    // A third press, while the request is out, is ignored; the single request checked below shows
    // it.
    screen->onCapture();

    ASSERT_TRUE(screen->currentRequestId);
    EXPECT_FALSE(screen->cropOverlay->resultImageView()->image().isNull());
    EXPECT_FALSE(screen->dimmingView->isHidden());
    EXPECT_TRUE(dots->isAnimated());
    EXPECT_EQ(dots->view()->superview(), screen->cropOverlay);
    // Only willStart so far: no clock time has passed for the fade-in to finish.
    EXPECT_EQ(animations.calls, (std::vector<std::string>{"willStart"}));

    // The clock stands still until the answer is in, so the fade-in is cut short by the end.
    ASSERT_TRUE(waitForOutcome());
    drainMainQueue();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].error);
    ASSERT_TRUE(outcomes[0].result);
    EXPECT_EQ(outcomes[0].result->stringMember("latex"), ocr::kLatex);
    EXPECT_EQ(globalCalls, 2) << "once from the OCR client, once from the screen";
    EXPECT_FALSE(screen->currentRequestId);
    EXPECT_TRUE(controlsEnabled(screen));
    EXPECT_FALSE(dots->isAnimated());
    // At completion the dots stop and leave the overlay at once, while the dimming fades out
    // during the following run.
    EXPECT_FALSE(dots->view()->superview());

    // Long enough for both the dimming fade and the result fade to finish, plus a margin.
    run(MathCaptureViewController::dimmingDuration + MathCaptureViewController::resultFadeDuration +
        0.1);
    // willEnd comes before didStart because the fade-in, cut short, reports that it has started
    // only after the end has begun.
    EXPECT_EQ(animations.calls,
              (std::vector<std::string>{"willStart", "willEnd", "didStart", "didEnd"}));
    EXPECT_TRUE(screen->dimmingView->isHidden());
    EXPECT_FALSE(screen->shutterButton->isHidden());
    EXPECT_TRUE(screen->cropOverlay->resultImageView()->image().isNull());
    EXPECT_DOUBLE_EQ(screen->cropOverlay->resultImageView()->alpha(), 1);

    // The stand-in saw one request, whose picture is the box's part of the view-shaped cut.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const QImage sent = sentPicture(requests[0]);
    const QSizeF photo(960, 1280); // the sample pictures' size
    const QSizeF view = screen->cameraView->bounds().size();
    // aspectCropRect fits the 960×1280 photograph to the view's shape, and scale is photograph
    // pixels per view point; for example, a cut 960 pixels wide shown in a view 390 points wide
    // gives about 2.46, and the box's size in the camera view times this is the expected pixel
    // size.
    const qreal scale = aspectCropRect(photo, view).width() / view.width();
    CropControl* box = screen->cropOverlay->cropControl();
    const QSizeF expected = box->convertRectTo(box->bounds(), screen->cameraView).size() * scale;
    // Every pixel the box reaches into: its edges rounded outward.
    EXPECT_GE(sent.width(), std::floor(expected.width()));
    // Each edge rounding outward can add one pixel beyond the ceiling, hence the +1.
    EXPECT_LE(sent.width(), std::ceil(expected.width()) + 1);
    EXPECT_GE(sent.height(), std::floor(expected.height()));
    EXPECT_LE(sent.height(), std::ceil(expected.height()) + 1);
    const auto body = nlohmann::json::parse(requests[0].body.toStdString());
    // The simplified LaTeX format from kFormats reaches the server as formats.latex.
    EXPECT_EQ(body.at("formats").at("latex"), "simplified");
}

TEST_F(CaptureScreenTest, CancelGivesTheControlsBackAndTellsTheOwnerNothing) {
    auto* screen = launch();
    screen->onCancel(); // nothing in flight: only the controls
    EXPECT_TRUE(controlsEnabled(screen));

    // The slow app id makes the server hold its answer, leaving time to cancel mid-request.
    OcrClient::setApiKeys(QString::fromLatin1(ocr::kSlow), QString::fromLatin1(ocr::kAppKey));
    shoot(screen);
    ASSERT_TRUE(screen->currentRequestId);
    ASSERT_TRUE(test::processEventsUntil([&] { return !server.requests().empty(); }));
    // The stand-in takes its time: the fade-in completes while the picture is read.
    run(MathCaptureViewController::dimmingDuration + 0.1);
    EXPECT_EQ(animations.calls, (std::vector<std::string>{"willStart", "didStart"}));
    // While recognising, the dimming is fully in and the shutter and crop label are hidden.
    EXPECT_DOUBLE_EQ(screen->dimmingView->alpha(), 1);
    EXPECT_TRUE(screen->shutterButton->isHidden());
    EXPECT_TRUE(screen->cropInfoLabel->isHidden());
    screen->onCancel();
    EXPECT_TRUE(controlsEnabled(screen)) << "at once";
    EXPECT_TRUE(screen->currentRequestId) << "until the cancelled request ends";
    ASSERT_TRUE(test::processEventsUntil([&] { return !screen->currentRequestId; }));
    run(1);
    // Cancelling gives the owner no completion at all, not even an error.
    EXPECT_TRUE(outcomes.empty());
    // willEnd and didEnd still follow, so the animation delegate sees a matched pair.
    EXPECT_EQ(animations.calls,
              (std::vector<std::string>{"willStart", "didStart", "willEnd", "didEnd"}));
    EXPECT_TRUE(screen->dimmingView->isHidden());
    EXPECT_EQ(globalCalls, 1) << "the OCR client's own hook still hears of it";
}

// The owner closes the screen while its picture is being read: the answer comes and goes.
TEST_F(CaptureScreenTest, ScreenClosedWhileRecognisingHearsNothing) {
    // A custom route replaces the normal answer and replies after 0.3 s, long enough to close the
    // screen while the request is out.
    server.route("POST", QStringLiteral("/v3/latex"), [](const standin::Request&) {
        auto response = standin::Response::json(R"({"latex": "x"})");
        response.delay = 0.3;
        return response;
    });
    auto* screen = launch();
    shoot(screen);
    ASSERT_TRUE(screen->currentRequestId);
    ASSERT_TRUE(test::processEventsUntil([&] { return !server.requests().empty(); }));
    closeScreen();
    drainMainQueue();
    // The global hook still hears the answer; outcomes can't show it arriving once the screen is
    // gone.
    ASSERT_TRUE(test::processEventsUntil([&] { return globalCalls > 0; }));
    run(1);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(globalCalls, 1) << "only the OCR client's own call";
}

// Each failure as the user sees it, with error display on; off, they reach only the owner.
TEST_F(CaptureScreenTest, ErrorsShowTheirAlertOrOverlayMessage) {
    using Kind = CaptureErrorPresentation::Kind;
    // Errors with an alert get one OK action; lost, cancelled and unknown network errors show
    // nothing; not-math shows its own text in the overlay's status line. title and message are
    // keys for localized(), so they must match as written.
    const struct {
        OcrError error;
        Kind kind;
        const char* title;
        const char* message;
    } cases[] = {
        {NetworkError::notConnectedToInternet, Kind::alert, "Error no connection tittle",
         "Error no connection message"},
        {NetworkError::notReachedServer, Kind::alert, "Error timeout title",
         "Error timeout message"},
        {NetworkError::connectionLost, Kind::nothing, "", ""},
        {NetworkError::requestCanceled, Kind::nothing, "", ""},
        {NetworkError::unknown, Kind::nothing, "", ""},
        {RecognitionError::failedParseJSON(), Kind::alert, "Error parse title",
         "Error parse message"},
        {RecognitionError::invalidCredentials(), Kind::alert, "Error credintials title",
         "Error credintials messages"},
        {RecognitionError::notMath(QStringLiteral("No math here")), Kind::overlayMessage, "", ""},
        {Error{QStringLiteral("CaptureErrorDomain"), 3, QStringLiteral("Camera gone"), {}},
         Kind::alert, "Error capture title", "Error capture message"},
    };
    auto* screen = launch(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.localizedDescription().toStdString());
        // captureErrorPresentation is checked on its own, then handleError on a screen with error
        // display on.
        const CaptureErrorPresentation shown = captureErrorPresentation(c.error);
        EXPECT_EQ(shown.kind, c.kind);
        screen->handleError(c.error);
        run(0.5);
        AlertController* alert = alertOn(screen);
        EXPECT_EQ(alert != nullptr, c.kind == Kind::alert);
        if (alert) {
            EXPECT_EQ(alert->title(), localized(QString::fromLatin1(c.title)));
            EXPECT_EQ(alert->message(), localized(QString::fromLatin1(c.message)));
            ASSERT_EQ(alert->actions().size(), 1u);
            EXPECT_EQ(alert->actions()[0].title, "OK");
            // A localized title that differs from its key shows a translation was found, not the
            // key handed back.
            EXPECT_NE(alert->title(), QString::fromLatin1(c.title)) << "translated";
            // Dismissed without animation, so the next case starts with no alert.
            alert->dismiss(false);
            drainMainQueue();
        }
        const QString line = screen->cropOverlay->statusLabel()->text();
        EXPECT_EQ(line, c.kind == Kind::overlayMessage ? QStringLiteral("No math here") : "");
        run(3); // the message line clears
    }
}

// Failures reached over the real road: the stand-in's answers and a photograph that fails.
TEST_F(CaptureScreenTest, FailuresReachTheOwnerAndTheUser) {
    // junk holds one file that isn't a picture and empty holds nothing; either makes the camera's
    // photograph fail.
    QTemporaryDir junk, empty;
    ASSERT_TRUE(junk.isValid() && empty.isValid());
    QFile file(junk.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString samples = QStringLiteral(PELLWICK_BINARY_DIR "/SamplePictures");

    // working uses the sample pictures; goneMidSession uses them too but disconnects the device
    // after launch.
    enum class Camera { working, notAPicture, emptyFolder, goneMidSession };
    const struct {
        const char* name;
        const char* appId;
        Camera camera;
        bool errorHandling;
        bool alert;
        QString overlay;
    } cases[] = {
        {"not math", ocr::kNotMath, Camera::working, true, false,
         QString::fromLatin1(ocr::kNotMathText)},
        {"bad credentials", ocr::kInvalidCredentials, Camera::working, true, true, {}},
        {"not shown when off", ocr::kNotMath, Camera::working, false, false, {}},
        {"file not a picture", ocr::kAppId, Camera::notAPicture, true, true, {}},
        {"empty folder", ocr::kAppId, Camera::emptyFolder, true, true, {}},
        {"camera unplugged", ocr::kAppId, Camera::goneMidSession, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        server.clearRequests();
        closeScreen(); // its camera goes with the old folder
        useCameraFolder(c.camera == Camera::notAPicture   ? junk.path()
                        : c.camera == Camera::emptyFolder ? empty.path()
                                                          : samples);
        OcrClient::setApiKeys(QString::fromLatin1(c.appId), QString::fromLatin1(ocr::kAppKey));
        auto* screen = launch(c.errorHandling);
        // The screen opens on a working device that then fails at capture.
        if (c.camera == Camera::goneMidSession)
            static_cast<PictureFileCamera&>(CameraBackend::shared()).device(0)->disconnectDevice();
        shoot(screen);
        ASSERT_TRUE(waitForOutcome());
        drainMainQueue();
        run(0.5);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].error);
        EXPECT_FALSE(outcomes[0].result);
        EXPECT_TRUE(controlsEnabled(screen));
        // Only working cameras reach the server; a failed photograph never makes a request.
        EXPECT_EQ(server.requests().size(), c.camera == Camera::working ? 1u : 0u);
        AlertController* alert = alertOn(screen);
        EXPECT_EQ(alert != nullptr, c.alert);
        if (alert)
            alert->dismiss(false);
        // Empty except for not-math with error display on.
        EXPECT_EQ(screen->cropOverlay->statusLabel()->text(), c.overlay);
        run(3);
        // The screen works again once the camera does.
        if (c.camera != Camera::working) {
            closeScreen();
            useCameraFolder(samples);
            OcrClient::setApiKeys(QString::fromLatin1(ocr::kAppId),
                                  QString::fromLatin1(ocr::kAppKey));
            screen = launch(c.errorHandling);
            shoot(screen);
            // outcomes already holds the failure, so the new result is the second.
            ASSERT_TRUE(waitForOutcome(2));
            EXPECT_TRUE(outcomes[1].result);
        }
    }
}

// The darkened surround has a hole 10 points larger than the box with rounded corners, and
// follows the box as a corner is dragged.
TEST_F(CaptureScreenTest, MaskFollowsTheCropBox) {
    auto* screen = launch();
    std::vector<QPointF> dragged;
    int began = 0, selected = 0;
    screen->regionDraggingBeganCallback = [&] { ++began; };
    screen->regionDraggingCallback = [&](QPointF p) { dragged.push_back(p); };
    screen->regionSelectedCallback = [&] { ++selected; };

    CropControl* box = screen->cropOverlay->cropControl();
    // Checks a single shape sublayer at 0.6 opacity whose path leaves a hole 10 points larger than
    // the box on each side, and returns the box's rectangle in the mask view.
    const auto hole = [&] {
        const auto& layers = screen->maskView->layer().sublayers();
        EXPECT_EQ(layers.size(), 1u);
        auto* shape = dynamic_cast<ShapeLayer*>(layers.back().get());
        EXPECT_TRUE(shape);
        const QRectF r = box->convertRectTo(box->bounds(), screen->maskView);
        const QPainterPath path = shape->path();
        // Inside the grown rectangle is the hole; beyond it, and in its rounded corners, mask.
        EXPECT_FALSE(path.contains(r.topLeft() - QPointF(9, 9) + QPointF(2, 2)));
        EXPECT_FALSE(path.contains(QPointF(r.center().x(), r.top() - 9)));
        // 9 points above the top edge's middle is hole; 11 points above is mask.
        EXPECT_TRUE(path.contains(QPointF(r.center().x(), r.top() - 11)));
        // 9.9 points diagonally out lies within the grown rectangle but is mask, because the
        // hole's corner is rounded.
        EXPECT_TRUE(path.contains(r.topLeft() - QPointF(9.9, 9.9)));
        EXPECT_DOUBLE_EQ(shape->opacity(), 0.6);
        return r;
    };
    const QRectF before = hole();

    TouchDriver touch(window);
    CropControlCorner* corner = box->corners().back(); // bottom-right
    // In the corner view's own coordinates; the drag moves it 30 points down and right in two
    // steps.
    const QPointF start = corner->bounds().center();
    touch.press(corner, start);
    touch.move(corner, start + QPointF(10, 10));
    touch.move(corner, start + QPointF(30, 30));
    touch.release(corner, start + QPointF(30, 30));
    run(0.1);
    // One drag gives one began and one selected call, with positions reported in between.
    EXPECT_EQ(began, 1);
    EXPECT_EQ(selected, 1);
    ASSERT_FALSE(dragged.empty());
    const QRectF after = hole();
    EXPECT_GT(after.height(), before.height());
    // Reported in the screen's coordinates: the middle of the box's bottom edge.
    const QRectF inScreen = box->convertRectTo(box->bounds(), screen->view());
    // Within 1 point of the box's bottom edge in the screen view's coordinates.
    EXPECT_NEAR(dragged.back().y(), inScreen.bottom(), 1);

    // A smaller window moves the box up; the hole goes with it.
    window.setPointSize({390, 600});
    // The screen's frame is set again from the host's new bounds before layout.
    screen->view()->setFrame(host.view()->bounds());
    run(0.1);
    const QRectF moved = hole();
    EXPECT_LT(moved.top(), after.top());
}

// OcrClient.launchCamera replaces the screen it embedded before.
TEST_F(CaptureScreenTest, LaunchReplacesTheEarlierScreen) {
    auto* first = launch();
    // QPointer becomes null once the first screen is deleted, which has happened by the time the
    // main queue is drained.
    QPointer<MathCaptureViewController> gone(first);
    auto* second = launch();
    EXPECT_NE(first, second);
    EXPECT_EQ(current, second);
    drainMainQueue();
    EXPECT_FALSE(gone);
    // The host keeps exactly one child and one copy of its view, and that view fills the host's
    // bounds.
    EXPECT_EQ(host.childViewControllers(), std::vector<ViewController*>{second});
    const auto& subviews = host.view()->subviews();
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), second->view()), 1);
    EXPECT_EQ(second->view()->frame(), QRectF(QPointF(), host.view()->frame().size()));
    ASSERT_TRUE(second->properties);
    EXPECT_EQ(second->outputFormats, kFormats);
}

// Pictures of the screen for a look by eye: the box with its dimming, mid-animation, and a
// message in the box's line.
TEST_F(CaptureScreenTest, RendersForReview) {
    // Screenshots are saved at scale 2 into the build folder; the test checks only that each one
    // saves.
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    // The delayed not-math reply keeps the screen recognising for the middle shot and leaves a
    // message in the overlay for the last.
    server.route("POST", QStringLiteral("/v3/latex"), [](const standin::Request&) {
        auto response = standin::Response::json(R"({"error": "No math found in the picture"})");
        response.delay = 0.3;
        return response;
    });
    auto* screen = launch(true);
    run(0.5);
    EXPECT_TRUE(window.renderToImage(2).save(folder + QStringLiteral("/capture-idle.png")));
    shoot(screen);
    run(0.5);
    EXPECT_TRUE(window.renderToImage(2).save(folder + QStringLiteral("/capture-recognising.png")));
    ASSERT_TRUE(waitForOutcome());
    drainMainQueue();
    run(1.0);
    EXPECT_TRUE(window.renderToImage(2).save(folder + QStringLiteral("/capture-message.png")));
}

} // namespace
