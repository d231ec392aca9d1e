/*
 * Exercises CameraSessionView against several camera backends: a folder of pictures through
 * PictureFileCamera, a FocusingCamera that accepts focus and exposure points, and a Webcam with no
 * position that can fail to start. show() builds each view with the backend and the Recorder
 * delegate, applies an optional setup step, then adds the view to the TouchScene root and lays it
 * out, which is when a camera starts. Recorder keeps every delegate call in order, so tests can
 * require an image followed by its JPEG, or a single error. A manual clock drives animations, so
 * tests advance time explicitly, and drain() runs a few rounds of events.
 */
#include "../../platform/ui/TouchTestSupport.h"

#include "capture/OcrError.h"
#include "capture/camera/CameraSessionView.h"
#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/camera/FallbackCameraBackend.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/PictureFile.h"

#include "TestPictures.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// calls lists each delegate call in arrival order; image and jpeg keep the last delivery, and
// errors keeps all of them.
struct Recorder : CameraSessionDelegate {
    std::vector<QString> calls;
    Image image;
    QByteArray jpeg;
    std::vector<Error> errors;
    void didCaptureImage(const Image& i) override {
        calls.push_back("image");
        image = i;
    }
    void didCaptureImageWithData(const QByteArray& data) override {
        calls.push_back("data");
        jpeg = data;
    }
    void didFailCaptureWithError(const Error& e) override {
        calls.push_back("error");
        errors.push_back(e);
    }
};

// A camera that focuses and meters on a point, which the picture folder cannot.
class FocusingCamera : public CaptureDevice {
public:
    // Declares continuous focus, exposure and white balance, plus point-of-interest support for
    // focus and exposure. Running only flips a flag, and captureStill never completes, so it
    // serves only the focusing test.
    FocusingCamera()
        : CaptureDevice(QStringLiteral("focusing"), QStringLiteral("Focusing camera"),
                        CaptureDevicePosition::Back,
                        CaptureDeviceFeatures{
                            .focusModes = {FocusMode::AutoFocus, FocusMode::ContinuousAutoFocus},
                            .focusPointOfInterest = true,
                            .exposureModes = {ExposureMode::ContinuousAutoExposure},
                            .exposurePointOfInterest = true,
                            .whiteBalanceModes = {WhiteBalanceMode::ContinuousAutoWhiteBalance},
                            .autoFocusRangeRestriction = true,
                        }) {}
    void startRunning() override { running_ = true; }
    void stopRunning() override { running_ = false; }
    bool isRunning() const override { return running_; }
    void captureStill(StillCompletion) override {}

private:
    bool running_ = false;
};

struct FocusingBackend : CameraBackend {
    QList<CaptureDevice*> devices() const override { return {camera.get()}; }
    std::unique_ptr<FocusingCamera> camera = std::make_unique<FocusingCamera>();
};

// A picture whose left half is red and right half blue, wider than the 320 x 480 view.
QImage redBlue() {
    // 400 x 200 with the colour change at x 200. Filling a 320 x 480 view scales it by
    // max(320/400, 480/200) = 2.4.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return picture;
}

// A desktop webcam: it states no position. One that fails to start goes, as a real camera
// reporting an error does.
class Webcam : public CaptureDevice {
public:
    explicit Webcam(bool failsToStart)
        : CaptureDevice(QStringLiteral("webcam"), QStringLiteral("Webcam"),
                        CaptureDevicePosition::Unspecified, CaptureDeviceFeatures{})
        , failsToStart_(failsToStart) {}
    // A failing start marks the device disconnected instead of running, which is what lets
    // FallbackCameraBackend replace it.
    void startRunning() override {
        if (failsToStart_) {
            markDisconnected();
            return;
        }
        running_ = true;
        // One preview frame on start is enough to give the preview layer its 400 x 200 contents.
        emit previewFrame(redBlue());
    }
    void stopRunning() override { running_ = false; }
    bool isRunning() const override { return running_; }
    void captureStill(StillCompletion done) override {
        // The JPEG is delivered from a later main-thread turn, so tests must wait for it with
        // waitForReport.
        dispatchMain([done = std::move(done)] { done(test::jpegOf(redBlue())); });
    }

private:
    bool failsToStart_;
    bool running_ = false;
};

struct WebcamBackend : CameraBackend {
    explicit WebcamBackend(bool failsToStart = false)
        : camera(std::make_unique<Webcam>(failsToStart)) {}
    QList<CaptureDevice*> devices() const override { return {camera.get()}; }
    std::unique_ptr<Webcam> camera;
};

class CameraSessionViewTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
    // constructor.
    CameraSessionViewTest() {
        EXPECT_TRUE(dir.isValid());
        EXPECT_TRUE(redBlue().save(dir.filePath("a.png")));
    }
    // Runs in the destructor body, before the members are destroyed, so queued callbacks still
    // find the delegate and the clock alive.
    ~CameraSessionViewTest() override { drain(); }

    // Shown in the window at `frame`, with `before` done to it first.
    CameraSessionView* show(CameraBackend& backend, const QRectF& frame = {0, 0, 320, 480},
                            const std::function<void(CameraSessionView*)>& before = {}) {
        auto* view = new CameraSessionView(frame, &backend);
        view->setDelegate(&delegate);
        if (before)
            before(view);
        scene.root->addSubview(view);
        scene.root->layoutIfNeeded();
        return view;
    }
    // Runs pending events a few rounds without waiting for any condition.
    void drain() {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    void waitForReport() {
        ASSERT_TRUE(test::processEventsUntil([&] { return !delegate.calls.empty(); }));
    }

    // Declared first and therefore destroyed last, so the clock outlives everything that animates
    // against it.
    ScopedManualClock clock;
    QTemporaryDir dir;
    test::TouchScene scene;
    Recorder delegate;
};

TEST_F(CameraSessionViewTest, ShowsTheBackCameraFilledOverTheViewOnceInAWindow) {
    // Devices follow the listed positions: 0 is the front camera and 1 the back.
    PictureFileCamera camera(dir.path(),
                             {CaptureDevicePosition::Front, CaptureDevicePosition::Back});
    auto* view = new CameraSessionView(QRectF(0, 0, 320, 480), &camera);
    view->layoutIfNeeded();
    // Before the view is in a window it starts no capture manager, even after layout.
    EXPECT_EQ(view->captureManager(), nullptr) << "no camera before it is shown";
    scene.root->addSubview(view);
    scene.root->layoutIfNeeded();
    ASSERT_NE(view->captureManager(), nullptr);
    EXPECT_EQ(view->cameraBeingUsed(), CameraTypeBack);
    EXPECT_EQ(view->captureManager()->activeCamera(), camera.device(1));
    EXPECT_TRUE(camera.device(1)->isRunning());
    EXPECT_FALSE(camera.device(0)->isRunning());

    // Filled: the picture, scaled by 2.4, is cut at both sides and leaves no bars.
    clock->advance(0.6); // the preview's fade in
    const QImage shown = scene.window.renderToImage();
    // At scale 2.4 the picture is 960 wide, centred, so it spans x -320 to 640. Its colour change
    // at x 200 lands at 200 x 2.4 - 320 = 160, so x 80 is red and x 240 blue.
    EXPECT_EQ(shown.pixel(80, 240), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(240, 240), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(317, 477), qRgb(0, 0, 255));

    // A new size lays the preview out again, without an animation.
    view->setFrame(QRectF(0, 0, 200, 300));
    scene.root->layoutIfNeeded();
    EXPECT_EQ(view->captureManager()->previewLayer()->frame(), QRectF(0, 0, 200, 300));

    // Deleting the view must stop the camera it started.
    delete view;
    EXPECT_FALSE(camera.device(1)->isRunning()) << "the camera stops with the view";
}

// A tap maps to device coordinates turned a quarter: x = tap.y / 480 and y = 1 - tap.x / 320, each
// kept within 0 to 1. For example, (80, 360) gives (0.75, 0.75), and (400, -10) gives (-0.02,
// -0.25), clamped to (0, 0).
TEST_F(CameraSessionViewTest, TapsFocusAndMeterAtTheViewPointTurnedToTheCamera) {
    FocusingBackend backend;
    FocusingCamera& camera = *backend.camera;
    CameraSessionView* view = show(backend);
    // Showing the view sets the focus range restriction to Near on a camera that supports it.
    EXPECT_EQ(camera.autoFocusRangeRestriction(), AutoFocusRangeRestriction::Near);

    const struct {
        QPointF tap;
        QPointF device;
    } cases[] = {
        {{160, 240}, {0.5, 0.5}},  {{0, 0}, {0, 1}},     {{320, 480}, {1, 0}},
        {{80, 360}, {0.75, 0.75}}, {{400, -10}, {0, 0}}, // off the view: kept to the edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::pair(c.tap.x(), c.tap.y())));
        int completions = 0;
        view->focusAtPoint(c.tap, [&] { ++completions; });
        // The completion runs before focusAtPoint returns.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(camera.focusPointOfInterest(), c.device);
        EXPECT_EQ(camera.exposurePointOfInterest(), c.device);
        EXPECT_EQ(camera.focusMode(), FocusMode::ContinuousAutoFocus);
        EXPECT_EQ(camera.exposureMode(), ExposureMode::ContinuousAutoExposure);
        EXPECT_EQ(camera.whiteBalanceMode(), WhiteBalanceMode::ContinuousAutoWhiteBalance);
        // The view releases its configuration lock after each tap.
        EXPECT_FALSE(camera.isLockedForConfiguration());
    }

    // A camera someone else holds is left alone, and the completion does not run.
    ASSERT_TRUE(camera.lockForConfiguration());
    int completions = 0;
    view->focusAtPoint({10, 10}, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(camera.focusPointOfInterest(), QPointF(0, 0));
    camera.unlockForConfiguration();

    // A view of no size has nowhere to focus: nothing is sent.
    view->setFrame(QRectF(0, 0, 0, 0));
    view->focusAtPoint({0, 0}, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(camera.focusPointOfInterest(), QPointF(0, 0));
}

TEST_F(CameraSessionViewTest, ATapShowsTheFocusSquareAndButtonsWaitForItButDirectCallsDoNot) {
    PictureFileCamera camera(dir.path());
    auto* flash = new CameraFlashButton;
    CameraSessionView* view =
        show(camera, {0, 0, 320, 480}, [&](CameraSessionView* v) { v->setCameraFlash(flash); });
    ASSERT_EQ(flash->superview(), view);
    // The flash button is 50 x 50, centred at (48, 420), 60 above the bottom of a 480-high view.
    EXPECT_EQ(flash->frame(), QRectF(48 - 25, 420 - 25, 50, 50));

    // The picture folder cannot focus on a point; the square still shows where the user tapped.
    scene.touch.tap(view, {100, 200});
    CameraFocalReticule* reticule = view->focalReticule();
    ASSERT_NE(reticule, nullptr);
    EXPECT_FALSE(reticule->isHidden());
    EXPECT_EQ(reticule->center(), QPointF(100, 200));
    EXPECT_EQ(reticule->frame().size(), QSizeF(60, 60));
    EXPECT_TRUE(view->animationInProgress());
    clock->advance(0.4);
    EXPECT_NEAR(reticule->layer().presented<double>("opacity"), 1, 0.01);

    // Mid-fade the flash button is ignored, while the shutter action called directly works.
    scene.touch.tap(flash, {25, 25});
    EXPECT_FALSE(view->captureManager()->isTorchEnabled());
    view->onTapShutterButton();
    waitForReport();
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"image", "data"}));

    // At 0.81 s in total the animation has ended. The reticule is left transparent but not hidden,
    // and buttons respond again.
    clock->advance(0.41);
    drain();
    EXPECT_FALSE(view->animationInProgress());
    EXPECT_EQ(reticule->alpha(), 0);
    EXPECT_FALSE(reticule->isHidden()) << "left shown, transparent";
    scene.touch.tap(flash, {25, 25});
    EXPECT_TRUE(view->captureManager()->isTorchEnabled());
}

// The view is built with an empty frame and pinned by autolayout, so its size is known only after
// layout.
TEST_F(CameraSessionViewTest, APhotographReachesTheDelegateAsImageThenJpeg) {
    // Made as the capture screen makes it: no frame, pinned to the edges of its superview.
    PictureFileCamera camera(dir.path());
    auto* shutter = new CameraShutterButton;
    auto* holder = new View(QRectF(0, 0, 320, 480));
    scene.root->addSubview(holder);
    auto* view = new CameraSessionView({}, &camera);
    view->setDelegate(&delegate);
    view->setCameraShutter(shutter);
    holder->addSubview(view);
    autolayout::pinEdges(view);
    scene.root->layoutIfNeeded();
    ASSERT_EQ(shutter->superview(), view);
    // The shutter is 0.2 x 320 = 64 wide, centred at x (320 - 64) / 2 = 128, with its centre at
    // 480 - 60 = 420, so its top is 420 - 32 = 388.
    EXPECT_EQ(shutter->frame(), QRectF(128, 420 - 32, 64, 64))
        << "0.2 x width, 60 above the bottom";

    scene.touch.tap(shutter, {32, 32});
    EXPECT_TRUE(view->animationInProgress());
    EXPECT_TRUE(delegate.calls.empty()) << "the photograph arrives later";
    waitForReport();
    ASSERT_EQ(delegate.calls, (std::vector<QString>{"image", "data"}));
    EXPECT_EQ(delegate.image.size(), QSizeF(400, 200));
    // FF D8 FF opens every JPEG file, so the data is a JPEG and not the raw image bytes.
    EXPECT_TRUE(delegate.jpeg.startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(Image::fromData(delegate.jpeg).bitmap().size(), QSize(400, 200));
    // After 0.11 s the shutter's press animation has ended and its transform is back to identity.
    clock->advance(0.11);
    drain();
    EXPECT_FALSE(view->animationInProgress());
    EXPECT_EQ(shutter->affineTransform(), QTransform());
}

TEST_F(CameraSessionViewTest, FailuresReachTheDelegateAsErrors) {
    const auto notAPicture = [](QTemporaryDir& d) {
        QFile::remove(d.filePath("a.png"));
        QFile junk(d.filePath("a.png"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
    };
    const auto empty = [](QTemporaryDir& d) { QFile::remove(d.filePath("a.png")); };
    const struct {
        const char* name;
        std::function<void(QTemporaryDir&)> folder;
        bool disappears;
        QString domain;
        int code;
    } cases[] = {
        {"a camera that disappears", {}, true, kPellwickErrorDomain, -1},
        {"a file that is not a picture", notAPicture, false, kPictureFileErrorDomain,
         int(PictureFileError::NotReadable)},
        {"an empty folder", empty, false, kCaptureErrorDomain, CaptureNoPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(redBlue().save(folder.filePath("a.png")));
        if (c.folder)
            c.folder(folder);
        PictureFileCamera camera(folder.path());
        // Reset per case, so each case's single error call is checked on its own.
        delegate = Recorder();
        CameraSessionView* view = show(camera);
        if (c.disappears)
            camera.device(0)->disconnectDevice();
        else
            EXPECT_TRUE(view->captureManager()->previewLayer()->contents().isNull());
        view->takeImage();
        waitForReport();
        ASSERT_EQ(delegate.calls, std::vector<QString>{"error"});
        EXPECT_EQ(delegate.errors[0].domain, c.domain);
        EXPECT_EQ(delegate.errors[0].code, c.code);
        EXPECT_FALSE(delegate.errors[0].localizedDescription.isEmpty());
        delete view;
    }
}

// A photograph whose view was deleted, or whose QObject delegate was deleted, reaches no one. The
// final takeImage shows that delivery goes to the delegate set before the photograph arrives.
TEST_F(CameraSessionViewTest, AViewOrDelegateGoneBeforeThePhotographHearsNothing) {
    PictureFileCamera camera(dir.path());
    CameraSessionView* view = show(camera);
    view->takeImage();
    delete view;

    struct ObjectDelegate : QObject, Recorder {};
    auto* watcher = new ObjectDelegate;
    view = show(camera);
    view->setDelegate(watcher);
    view->takeImage();
    // Deleted while its photograph is pending; draining lets that delivery come due with the
    // delegate gone.
    delete watcher;
    drain();
    view->takeImage();
    view->setDelegate(&delegate);
    waitForReport();
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"image", "data"}))
        << "only the photograph taken with this delegate in place";
}

TEST_F(CameraSessionViewTest, TheToggleSwitchesCamerasAndTheFlashButtonWithThem) {
    using P = CaptureDevicePosition;
    // Back is device 0 and front device 1, so every toggle swaps which one runs.
    PictureFileCamera camera(dir.path(), {P::Back, P::Front});
    auto* flash = new CameraFlashButton;
    CameraSessionView* view =
        show(camera, {0, 0, 320, 480}, [&](CameraSessionView* v) { v->setCameraFlash(flash); });
    const struct {
        CameraType type;
        int device;
        bool flashHidden;
    } steps[] = {
        {CameraTypeFront, 1, true},
        {CameraTypeBack, 0, false},
        {CameraTypeFront, 1, true},
    };
    for (const auto& s : steps) {
        view->onTapToggleButton();
        EXPECT_EQ(view->cameraBeingUsed(), s.type);
        EXPECT_EQ(view->captureManager()->activeCamera(), camera.device(s.device));
        EXPECT_TRUE(camera.device(s.device)->isRunning());
        EXPECT_FALSE(camera.device(1 - s.device)->isRunning()) << "the old camera stops";
        // The flash button is hidden while the front camera is in use.
        EXPECT_EQ(flash->isHidden(), s.flashHidden);
    }
    // One preview and one focus square, however often the camera restarted.
    int previews = 0;
    // Restarting the camera must reuse the preview layer rather than add another one.
    for (const auto& sublayer : view->layer().sublayers())
        previews += dynamic_cast<VideoPreviewLayer*>(sublayer.get()) != nullptr;
    EXPECT_EQ(previews, 1);
    // Composed four times, the flash button still asks once per tap.
    flash->sendActions(ControlEvent::TouchUpInside);
    EXPECT_TRUE(view->captureManager()->isTorchEnabled());
    // Likewise exactly one focus reticule among the subviews.
    EXPECT_EQ(std::count_if(view->subviews().begin(), view->subviews().end(),
                            [](View* v) { return qobject_cast<CameraFocalReticule*>(v); }),
              1);
}

// A device with an unspecified position counts as the back camera when it is the only one, and
// toggling keeps it, because there is no front camera.
TEST_F(CameraSessionViewTest, ALoneCameraWithoutAPositionIsTheBackCameraAndStaysOnToggle) {
    WebcamBackend backend;
    CameraSessionView* view = show(backend);
    ASSERT_EQ(view->captureManager()->activeCamera(), backend.camera.get());
    EXPECT_TRUE(backend.camera->isRunning());
    // The contents come from the one frame the Webcam emits on start.
    EXPECT_EQ(view->captureManager()->previewLayer()->contents().size(), QSize(400, 200));
    view->takeImage();
    waitForReport();
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"image", "data"}));
    EXPECT_EQ(delegate.image.size(), QSizeF(400, 200));

    view->onTapToggleButton(); // there is no front camera to switch to
    EXPECT_EQ(view->cameraBeingUsed(), CameraTypeBack);
    EXPECT_EQ(view->captureManager()->activeCamera(), backend.camera.get());
    EXPECT_TRUE(backend.camera->isRunning());
}

TEST_F(CameraSessionViewTest, ACameraThatFailsToStartGivesWayToThePicturesSayingSoOnce) {
    LogCapture log;
    // The webcam backend fails to start, so the fallback switches to the pictures in dir.
    FallbackCameraBackend backend(std::make_unique<WebcamBackend>(true), dir.path());
    CameraSessionView* view = show(backend);
    // Lets the disconnection and the switch to pictures run before the checks.
    drain();
    ASSERT_TRUE(backend.showsPictures());
    auto* pictures = qobject_cast<PictureFileDevice*>(view->captureManager()->activeCamera());
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->isRunning());
    view->takeImage();
    waitForReport();
    EXPECT_EQ(delegate.calls, (std::vector<QString>{"image", "data"}));
    // Asking for devices again must not log the switch a second time.
    backend.devices(); // later looks say nothing more
    EXPECT_EQ(log.lines().filter("the camera shows the pictures in " + dir.path()).size(), 1)
        << log.lines().join('\n').toStdString();
}

// A folder of pictures played as the only camera: the toggle steps through its pictures, so
// each can be photographed. A picture that cannot be read shows as an empty preview saying why,
// never as the picture before it.
TEST_F(CameraSessionViewTest, TheToggleStepsThroughAFolderOfPictures) {
    QImage green(300, 300, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(dir.filePath("b.png")));
    QFile cut(dir.filePath("c.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Drops the last 200 bytes, so the JPEG is incomplete.
    cut.write(test::jpegOf(green).chopped(200));
    cut.close();
    PictureFileCamera camera(dir.path());
    CameraSessionView* view = show(camera);
    EXPECT_EQ(view->previewMessage(), nullptr);
    const QString cutShort = QStringLiteral("The picture file is cut short.");
    const struct {
        QSize size; // 0 × 0: nothing to show
        QString message;
    } steps[] = {{{300, 300}, {}}, {{0, 0}, cutShort}, {{400, 200}, {}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.size.width());
        view->onTapToggleButton();
        EXPECT_EQ(view->cameraBeingUsed(), CameraTypeBack);
        EXPECT_EQ(view->captureManager()->previewLayer()->contents().size(), step.size);
        Label* message = view->previewMessage();
        const bool shown = message && !message->isHidden();
        EXPECT_EQ(shown ? message->text() : QString(), step.message);
        // Cleared per step. errors is cleared only in the error branch, which is the only one that
        // adds to it.
        delegate.calls.clear();
        view->takeImage();
        waitForReport();
        if (step.size.isEmpty()) {
            ASSERT_EQ(delegate.errors.size(), 1u);
            EXPECT_EQ(delegate.errors.front().localizedDescription, cutShort);
            delegate.errors.clear();
        } else {
            EXPECT_EQ(delegate.image.size(), QSizeF(step.size));
        }
    }
}

// Dismissing slides the view down by its own height, 240 + 480 = 720, and the camera keeps running
// until the slide ends. The view then leaves its superview, and the delegate hears nothing.
TEST_F(CameraSessionViewTest, DismissSlidesAwayStopsTheCameraAndLeaves) {
    PictureFileCamera camera(dir.path());
    // Owned here, because the view removes itself from its superview on dismissal.
    std::unique_ptr<CameraSessionView> view(show(camera));
    view->onTapDismissButton();
    clock->advance(0.15);
    // Mid-slide the view's centre has already passed its starting y of 240.
    EXPECT_GT(view->layer().presented<QPointF>("position").y(), 240);
    EXPECT_TRUE(camera.device(0)->isRunning());
    clock->advance(0.2);
    drain();
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(view->center(), QPointF(160, 720));
    EXPECT_FALSE(camera.device(0)->isRunning());
    EXPECT_TRUE(delegate.calls.empty());
}

// The camera view with the sample pictures and the focus square mid-blink, for a look by eye.
TEST_F(CameraSessionViewTest, RendersForReview) {
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    PictureFileCamera camera(QStringLiteral(PELLWICK_BINARY_DIR "/SamplePictures"));
    ASSERT_FALSE(camera.device(0)->pictures().isEmpty());
    CameraSessionView* view = show(camera, QRectF(0, 0, 390, 844));
    clock->advance(0.6);
    scene.touch.tap(view, {200, 300});
    clock->advance(0.3);
    EXPECT_TRUE(scene.window.renderToImage(2).save(folder + QStringLiteral("/camera-view.png")));
}

} // namespace
} // namespace pellwick
