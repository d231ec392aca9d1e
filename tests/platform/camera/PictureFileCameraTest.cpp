/*
 * Tests PictureFileCamera, a capture backend that serves pictures from a folder. The PictureFolder
 * fixture fills a temporary folder with two images of distinct sizes. Its capture helper requests
 * a still and pumps the event loop until the asynchronous callback delivers it. The tests cover
 * preview frames on start and on index change, JPEG stills made off the main thread, and errors
 * for empty, missing or bad folders and pictures. They also cover a device that disconnects,
 * features reported as unsupported, and how the camera setting picks the backend.
 */
#include "platform/camera/PictureFileCamera.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/camera/FallbackCameraBackend.h"
#include "platform/ui/PictureFile.h"

#include "TestPictures.h"
#include "TestSupport.h"

#include <QCameraDevice>
#include <QFile>
#include <QImage>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

// A folder with two pictures of different sizes and a file that only looks like one.
class PictureFolder : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The 40x30 red and 20x60 blue pictures differ in size and colour, so a test can tell
        // which one a preview or still came from.
        picture(QStringLiteral("a.png"), QSize(40, 30), Qt::red);
        picture(QStringLiteral("b.jpg"), QSize(20, 60), Qt::blue);
    }
    void picture(const QString& name, QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir_.filePath(name)));
    }
    void junk(const QString& name) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    // The first check requires that the callback not run inside captureStill itself.
    // processEventsUntil then runs events until the result has been set.
    static Expected<QByteArray> capture(CaptureDevice& device) {
        std::optional<Expected<QByteArray>> result;
        device.captureStill([&](Expected<QByteArray> r) { result = std::move(r); });
        EXPECT_FALSE(result) << "a photograph arrives later, not during the call";
        EXPECT_TRUE(test::processEventsUntil([&] { return result.has_value(); }));
        return *result;
    }
    QTemporaryDir dir_;
};

TEST_F(PictureFolder, PreviewShowsTheCurrentPictureAndStillsAreItsJpeg) {
    PictureFileCamera camera(dir_.path());
    PictureFileDevice& device = *camera.device(0);
    ASSERT_EQ(device.pictures().size(), 2);
    QList<QImage> frames;
    QObject::connect(&device, &CaptureDevice::previewFrame,
                     [&](const QImage& frame) { frames << frame; });

    // Starting emits one preview frame right away, of the first picture.
    device.startRunning();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].size(), QSize(40, 30));
    const Expected<QByteArray> first = capture(device);
    ASSERT_TRUE(first) << first.error().debugDescription().toStdString();
    EXPECT_TRUE(first->startsWith("\xFF\xD8")) << "JPEG bytes";
    EXPECT_EQ(QImage::fromData(*first).size(), QSize(40, 30));

    // With two pictures, index 3 wraps to 3 mod 2 = 1, the 20x60 picture, and the change emits a
    // new preview frame.
    device.setCurrentIndex(3); // wraps round to the second picture
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[1].size(), QSize(20, 60));
    const QImage second = QImage::fromData(*capture(device));
    EXPECT_EQ(second.size(), QSize(20, 60));
    // The blue pixel shows the still came from b.jpg, not just a picture of the same size.
    EXPECT_GT(qBlue(second.pixel(10, 30)), 200);

    device.stopRunning();
    // Once stopped, the device answers a capture with an error rather than a picture.
    EXPECT_FALSE(capture(device)) << "no photograph from a stopped camera";
}

TEST_F(PictureFolder, StillsAreReadAndEncodedOffTheMainThread) {
    PictureFileCamera camera(dir_.path());
    PictureFileDevice& device = *camera.device(0);
    device.startRunning();
    std::optional<Expected<QByteArray>> result;
    {
        // While the pool is held, draining the main queue to empty yields no still, so the still
        // depends on work outside the main thread. It arrives only after the block ends and the
        // pool is released.
        test::HeldPool pool;
        device.captureStill([&](Expected<QByteArray> r) { result = std::move(r); });
        EXPECT_TRUE(test::drainMainQueueToEmpty());
        EXPECT_FALSE(result) << "the still was made on the main thread";
    }
    ASSERT_TRUE(test::processEventsUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
}

// Pictures are read as every picture from disk is, with the same limits and errors.
TEST_F(PictureFolder, BadFoldersAndPicturesGiveErrorsNotPictures) {
    // Writes data into the fixture folder and returns the folder path, so a case can both plant a
    // bad file and name the folder to open.
    const auto write = [](PictureFolder& f, const QString& name, const QByteArray& data) {
        QFile file(f.dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return f.dir_.path();
    };
    // photo is a valid 64x48 JPEG, and chopping 40 bytes off its end gives the cut-short file.
    // huge is a JPEG whose header claims 10000x10000.
    const QByteArray photo = test::jpegOf(QImage(64, 48, QImage::Format_RGB32));
    const QByteArray huge = test::jpegClaiming(QSize(10000, 10000));
    struct Case {
        const char* name;
        std::function<QString(PictureFolder&)> folder;
        const char* domain;
        int code;
    };
    // Empty and missing folders give the capture domain's no-picture error. The bad files, whose
    // 0- prefix sorts before a.png and b.jpg, give picture-file errors with their own codes.
    const Case cases[] = {
        {"empty", [](PictureFolder& f) { return f.dir_.filePath("empty"); }, kCaptureErrorDomain,
         CaptureNoPicture},
        {"missing folder", [](PictureFolder& f) { return f.dir_.filePath("nowhere"); },
         kCaptureErrorDomain, CaptureNoPicture},
        {"not an image", [&](PictureFolder& f) { return write(f, "0-notes.png", "notes"); },
         kPictureFileErrorDomain, int(PictureFileError::NotReadable)},
        {"cut short", [&](PictureFolder& f) { return write(f, "0-cut.jpg", photo.chopped(40)); },
         kPictureFileErrorDomain, int(PictureFileError::Truncated)},
        {"too large", [&](PictureFolder& f) { return write(f, "0-huge.jpg", huge); },
         kPictureFileErrorDomain, int(PictureFileError::TooLarge)},
    };
    // The first case names this folder, so it has to exist before the loop.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("empty"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFileCamera camera(c.folder(*this));
        PictureFileDevice& device = *camera.device(0);
        int frames = 0;
        // No case may produce a preview frame on start: a failed folder or picture gives an error
        // and nothing to show.
        QObject::connect(&device, &CaptureDevice::previewFrame, [&] { ++frames; });
        device.startRunning();
        EXPECT_EQ(frames, 0);
        const Expected<QByteArray> result = capture(device);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, c.domain);
        EXPECT_EQ(result.error().code, c.code);
        EXPECT_FALSE(result.error().localizedDescription.isEmpty());
        // Every bad file is deleted after each case, so no case leaves a file behind for the next.
        for (const char* name : {"0-notes.png", "0-cut.jpg", "0-huge.jpg"})
            QFile::remove(dir_.filePath(QString::fromLatin1(name)));
    }
}

TEST_F(PictureFolder, ADeviceThatGoesAwayRefusesEverything) {
    // Two devices: back at index 0 and front at index 1.
    PictureFileCamera camera(dir_.path(),
                             {CaptureDevicePosition::Back, CaptureDevicePosition::Front});
    PictureFileDevice& back = *camera.device(0);
    int gone = 0;
    QObject::connect(&back, &CaptureDevice::disconnected, [&] { ++gone; });
    back.startRunning();
    // Disconnecting twice emits disconnected only once.
    back.disconnectDevice();
    back.disconnectDevice();
    EXPECT_EQ(gone, 1);
    // A gone device refuses the configuration lock and answers a capture with CaptureDeviceGone.
    EXPECT_FALSE(back.lockForConfiguration());
    const Expected<QByteArray> result = capture(back);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, CaptureDeviceGone);
    // The default device passes over the disconnected back camera.
    EXPECT_EQ(camera.defaultVideoDevice(), camera.device(1)) << "the connected front camera";
}

TEST_F(PictureFolder, FeaturesItLacksAreReportedAndNeverFaked) {
    PictureFileCamera camera(dir_.path());
    CaptureDevice& device = *camera.device(0);
    EXPECT_FALSE(device.isFocusPointOfInterestSupported());
    EXPECT_FALSE(device.isFocusModeSupported(FocusMode::ContinuousAutoFocus));
    EXPECT_FALSE(device.hasTorch());
    // The lock is exclusive: a second lockForConfiguration fails while the first is held.
    ASSERT_TRUE(device.lockForConfiguration());
    EXPECT_FALSE(device.lockForConfiguration()) << "the lock is held";
    // Even under the lock, these setters change nothing the device lacks. After unlocking it still
    // reads locked focus, torch off and the centre point.
    device.setFocusMode(FocusMode::ContinuousAutoFocus);
    device.setTorchMode(TorchMode::On);
    device.setFocusPointOfInterest({0.2, 0.8});
    device.unlockForConfiguration();
    EXPECT_EQ(device.focusMode(), FocusMode::Locked);
    EXPECT_EQ(device.torchMode(), TorchMode::Off);
    EXPECT_EQ(device.focusPointOfInterest(), QPointF(0.5, 0.5));
    // Statistics the device cannot measure read as zero.
    const CaptureDeviceStatistics stats = device.statistics();
    EXPECT_EQ(stats.iso, 0);
    EXPECT_EQ(stats.aperture, 0);
}

TEST_F(PictureFolder, TheCameraSettingChoosesTheBackend) {
    {
        // Camera set to "pictures" picks PictureFileCamera directly over the configured folder.
        const auto backend = CameraBackend::fromSettings(Settings::fromValues(
            {{Setting::Camera, "pictures"}, {Setting::CameraPictures, dir_.path()}}));
        ASSERT_NE(dynamic_cast<PictureFileCamera*>(backend.get()), nullptr);
        EXPECT_EQ(static_cast<PictureFileDevice*>(backend->defaultVideoDevice())->pictures().size(),
                  2);
    }
    // The rest checks the fallback path, which needs a machine with no video input.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    // With no Camera setting and no video input, the backend is a FallbackCameraBackend. It offers
    // one PictureFileDevice, reports that it shows pictures and logs exactly one line about the
    // missing camera.
    LogCapture log;
    const auto backend =
        CameraBackend::fromSettings(Settings::fromValues({{Setting::CameraPictures, dir_.path()}}));
    auto* fallback = dynamic_cast<FallbackCameraBackend*>(backend.get());
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(qobject_cast<PictureFileDevice*>(backend->defaultVideoDevice()), nullptr);
    EXPECT_EQ(backend->devices().size(), 1);
    EXPECT_TRUE(fallback->showsPictures());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains("No working camera")) << log.lines().join('\n').toStdString();
}

} // namespace
