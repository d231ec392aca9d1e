/*
 * Tests CaptureSessionManager against picture-folder cameras and a camera written in this file,
 * and records every delegate callback in a Recorder. Each test builds a manager with start(),
 * which makes the same calls in the same order as the camera view. Photographs are reported later,
 * so tests wait with waitForReport until the recorder's count of captures plus failures reaches a
 * target. The cases cover choosing a camera by position, the image and JPEG results, reading the
 * photograph off the main thread, failures that keep the previous photograph, stopping, a manager
 * released mid-capture, and statistics on the clock.
 */
#include "capture/camera/CaptureSessionManager.h"

#include "platform/Clock.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/ui/PictureFile.h"

#include "TestPictures.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

// Delegate that stores every callback in arrival order, so tests can check counts and contents;
// availability keeps each reported (available, type) pair.
struct Recorder : CaptureSessionManagerDelegate {
    std::vector<std::pair<bool, CameraType>> availability;
    int captured = 0;
    std::vector<Error> failures;
    std::vector<CameraStatistics> statistics;
    void cameraSessionManagerDidCaptureImage() override { ++captured; }
    void cameraSessionManagerFailedToCaptureImage(const Error& e) override {
        failures.push_back(e);
    }
    void cameraSessionManagerDidReportAvailability(bool a, CameraType t) override {
        availability.emplace_back(a, t);
    }
    void cameraSessionManagerDidReportDeviceStatistics(CameraStatistics s) override {
        statistics.push_back(s);
    }
    // Counts successes and failures together, so waiting on it counts finished capture attempts
    // whatever their outcome.
    int reports() const { return captured + int(failures.size()); }
};

class ManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        // Every PictureFileCamera here reads this folder, so the test stops at once if the folder
        // could not be made.
        ASSERT_TRUE(dir_.isValid());
        // One 30×40 picture, a.png, is the camera's only frame; later tests expect this size in
        // the preview and the photograph, and FailuresKeepTheLastPhotograph overwrites the file
        // with junk.
        QImage picture(QSize(30, 40), QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(dir_.filePath("a.png")));
    }
    // The camera view's order of calls.
    std::unique_ptr<CaptureSessionManager> start(CameraBackend& backend, CameraType type) {
        // The manager gets only a pointer to the backend, so each test declares its camera first
        // and the manager is destroyed before it.
        auto manager = std::make_unique<CaptureSessionManager>(&backend);
        manager->captureSession()->beginConfiguration();
        // The delegate is set before the camera is chosen, so the availability report made during
        // start reaches the recorder.
        manager->setDelegate(&delegate_);
        manager->initiateCaptureSessionForCamera(type);
        manager->addStillImageOutput();
        manager->addVideoPreviewLayer();
        manager->captureSession()->commitConfiguration();
        manager->captureSession()->startRunning();
        return manager;
    }
    // ASSERT_TRUE in a helper returns only from the helper, so after a failure the caller keeps
    // running and its own checks fail as well.
    void waitForReport(int count) {
        ASSERT_TRUE(test::processEventsUntil([&] { return delegate_.reports() >= count; }));
    }
    QTemporaryDir dir_;
    // A member, so it outlives every manager a test makes as a local.
    Recorder delegate_;
};

// With positions Back, Front, Front, asking for the front camera picks device 2, the later of the
// two front ones; types 2 and -1 match nothing, so availability is false and the type is echoed
// back as given.
TEST_F(ManagerTest, ChoosesTheLastCameraOfTheTypeAndReportsAvailability) {
    using P = CaptureDevicePosition;
    PictureFileCamera camera(dir_.path(), {P::Back, P::Front, P::Front});
    const struct {
        CameraType type;
        bool available;
        CaptureDevice* chosen;
    } cases[] = {
        {CameraTypeBack, true, camera.device(0)},
        {CameraTypeFront, true, camera.device(2)},
        {2, false, nullptr},
        {-1, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each start reports availability once; clearing keeps earlier iterations out of the
        // count.
        delegate_.availability.clear();
        // Each iteration's manager is destroyed at the end of the loop body, before the next one
        // starts on the same camera.
        const auto manager = start(camera, c.type);
        EXPECT_EQ(manager->activeCamera(), c.chosen);
        ASSERT_EQ(delegate_.availability.size(), 1u);
        EXPECT_EQ(delegate_.availability[0], std::make_pair(c.available, c.type));
        // An unavailable camera leaves the session with no input at all, not a null one.
        EXPECT_EQ(manager->captureSession()->inputs().size(), c.available ? 1u : 0u);
    }
}

// Desktop webcams state no position: such a camera serves as the back camera unless another
// says it faces back, and never as the front one.
TEST_F(ManagerTest, ACameraWithoutAPositionServesAsTheBackCamera) {
    using P = CaptureDevicePosition;
    const struct {
        QList<P> positions;
        int back, front; // the chosen device, -1 for none
    } cases[] = {
        {{P::Unspecified}, 0, -1},
        {{P::Unspecified, P::Back}, 1, -1},
        {{P::Front, P::Unspecified}, 1, 0},
    };
    // Traced for {Front, Unspecified}: no device says Back, so the position-less device 1 is the
    // back camera, and device 0 is the front one.
    for (const auto& c : cases) {
        PictureFileCamera camera(dir_.path(), c.positions);
        const auto device = [&](int i) { return i < 0 ? nullptr : camera.device(i); };
        EXPECT_EQ(cameraForType(camera, CameraTypeBack), device(c.back));
        EXPECT_EQ(cameraForType(camera, CameraTypeFront), device(c.front));
    }
    // Then a whole session with a lone position-less webcam: it must be reported available and
    // must take a photograph.
    PictureFileCamera webcam(dir_.path(), {P::Unspecified});
    const auto manager = start(webcam, CameraTypeBack);
    EXPECT_EQ(delegate_.availability.back(), std::make_pair(true, CameraTypeBack));
    manager->captureStillImage();
    waitForReport(1);
    EXPECT_EQ(delegate_.captured, 1) << "a photograph, not \"Capture image failed\"";
}

// Checks that the preview shows the 30×40 frame with aspect-fill gravity, that the result arrives
// later, and that both a decoded image and encoded bytes are kept.
TEST_F(ManagerTest, APhotographReachesTheDelegateAsImageAndJpeg) {
    PictureFileCamera camera(dir_.path());
    const auto manager = start(camera, CameraTypeBack);
    EXPECT_EQ(manager->previewLayer()->contents().size(), QSize(30, 40)) << "preview shows";
    EXPECT_EQ(manager->previewLayer()->videoGravity(), ContentsGravity::ResizeAspectFill);
    manager->setEnableTorch(true); // no torch here: remembered, never faked
    manager->captureStillImage();
    EXPECT_EQ(delegate_.reports(), 0) << "reported later, on the main thread";
    waitForReport(1);
    ASSERT_EQ(delegate_.captured, 1);
    EXPECT_EQ(manager->stillImage().bitmap().size(), QSize(30, 40));
    // The first two bytes are the JPEG start-of-image marker, so the data is encoded JPEG rather
    // than raw pixels.
    EXPECT_TRUE(manager->stillImageData().startsWith("\xFF\xD8"));
    EXPECT_TRUE(manager->isTorchEnabled());
    // The request is remembered by the manager while the device itself stays Off.
    EXPECT_EQ(camera.device(0)->torchMode(), TorchMode::Off);
}

// A camera that hands over its photograph on the main thread at once, as a phone's does.
class HandingCamera : public CaptureDevice, public CameraBackend {
public:
    HandingCamera()
        : CaptureDevice(QStringLiteral("phone"), QStringLiteral("Phone"),
                        CaptureDevicePosition::Back, CaptureDeviceFeatures{}) {}
    // Running is only a flag; this camera makes no frames.
    void startRunning() override { running_ = true; }
    void stopRunning() override { running_ = false; }
    bool isRunning() const override { return running_; }
    // done runs inside captureStill on the calling thread with a 64×48 black picture, so anything
    // the manager read inside the completion would be read on the main thread.
    void captureStill(StillCompletion done) override { done(test::blackPhotograph(QSize(64, 48))); }
    // The camera is its own backend and its only device; the const_cast is needed because
    // devices() is const but returns non-const pointers.
    QList<CaptureDevice*> devices() const override { return {const_cast<HandingCamera*>(this)}; }

private:
    bool running_ = false;
};

// The completion runs on the main thread at once, yet draining the main queue must produce no
// report, so the photograph is read elsewhere and reported after.
TEST_F(ManagerTest, ThePhotographIsReadOffTheMainThread) {
    HandingCamera camera;
    const auto manager = start(camera, CameraTypeBack);
    {
        test::HeldPool pool;
        manager->captureStillImage();
        EXPECT_TRUE(test::drainMainQueueToEmpty());
        EXPECT_EQ(delegate_.reports(), 0) << "the photograph was read on the main thread";
    }
    waitForReport(1);
    ASSERT_EQ(delegate_.captured, 1);
    EXPECT_EQ(manager->stillImage().bitmap().size(), QSize(64, 48));
}

// The first capture succeeds and its bytes are kept in first; the junk file and the disconnected
// device then each give a failure, and stillImageData still equals first.
TEST_F(ManagerTest, FailuresKeepTheLastPhotograph) {
    PictureFileCamera camera(dir_.path());
    const auto manager = start(camera, CameraTypeBack);
    manager->captureStillImage();
    waitForReport(1);
    const QByteArray first = manager->stillImageData();

    // The picture turns out not to be one: the picture reader's error, unchanged.
    QFile::remove(dir_.filePath("a.png"));
    QFile junk(dir_.filePath("a.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("garbage");
    junk.close();
    manager->captureStillImage();
    // The count is cumulative: the earlier success is one, so this waits only for the second
    // attempt.
    waitForReport(2);
    ASSERT_EQ(delegate_.failures.size(), 1u);
    EXPECT_EQ(delegate_.failures[0].domain, kPictureFileErrorDomain);

    // The camera goes away: no enabled connection, the fixed error, at once.
    camera.device(0)->disconnectDevice();
    manager->captureStillImage();
    // Checked straight after the call with no event processing, since this failure is reported
    // inside captureStillImage.
    ASSERT_EQ(delegate_.failures.size(), 2u);
    EXPECT_EQ(delegate_.failures[1].code, -1);
    EXPECT_EQ(delegate_.failures[1].localizedDescription, "Capture image failed");
    EXPECT_EQ(manager->stillImageData(), first);
}

// Type 7 matches no camera, so the session has no input; capturing fails at once with the fixed
// error and stillImage stays null.
TEST_F(ManagerTest, CaptureWithoutInputFailsAndStopEmptiesTheSession) {
    PictureFileCamera camera(dir_.path());
    const auto manager = start(camera, 7);
    manager->captureStillImage();
    ASSERT_EQ(delegate_.failures.size(), 1u);
    EXPECT_EQ(delegate_.failures[0].localizedDescription, "Capture image failed");
    EXPECT_TRUE(manager->stillImage().isNull());

    // A second manager on the same camera, this time with an input, shows that stop() halts the
    // session and removes every input and output.
    const auto running = start(camera, CameraTypeBack);
    running->stop();
    EXPECT_FALSE(running->captureSession()->isRunning());
    EXPECT_TRUE(running->captureSession()->inputs().empty());
    EXPECT_TRUE(running->captureSession()->outputs().empty());
}

// The first manager's capture is still pending when it is destroyed; since both share delegate_, a
// count of exactly one shows that only other's photograph was reported.
TEST_F(ManagerTest, AManagerReleasedBeforeThePhotographHearsNothing) {
    PictureFileCamera camera(dir_.path());
    auto manager = start(camera, CameraTypeBack);
    manager->captureStillImage();
    manager.reset();
    const auto other = start(camera, CameraTypeBack);
    other->captureStillImage();
    waitForReport(1);
    EXPECT_EQ(delegate_.reports(), 1) << "only the living manager reports";
}

// With the manual clock, an interval of 0.5 and an advance of 1.2 fire at 0.5 and 1.0, giving two
// reports; after stopStatisticsReport another 5 seconds adds none.
TEST_F(ManagerTest, StatisticsComeOnTheClockWithZerosWhereTheCameraHasNone) {
    ScopedManualClock clock;
    PictureFileCamera camera(dir_.path());
    const auto manager = start(camera, CameraTypeBack);
    manager->initiateStatisticsReportWithInterval(0.5);
    clock->advance(1.2);
    ASSERT_EQ(delegate_.statistics.size(), 2u);
    // The picture camera has no exposure data, so these fields come back zero.
    EXPECT_EQ(delegate_.statistics[0].ISO, 0);
    EXPECT_EQ(delegate_.statistics[0].aperture, 0);
    manager->stopStatisticsReport();
    clock->advance(5);
    EXPECT_EQ(delegate_.statistics.size(), 2u);

    // Arguments go in as aperture, exposure duration, ISO and lens position, as the checks below
    // show; 0.25 and 0.5 are exact in binary, while 2.2 is not, so aperture is compared with the
    // float 2.2f.
    const CameraStatistics made = CameraStatisticsMake(2.2f, 0.25f, 100, 0.5f);
    EXPECT_EQ(made.ISO, 100);
    EXPECT_EQ(made.exposureDuration, 0.25);
    EXPECT_DOUBLE_EQ(made.aperture, 2.2f);
    EXPECT_EQ(made.lensPosition, 0.5);
}

} // namespace
