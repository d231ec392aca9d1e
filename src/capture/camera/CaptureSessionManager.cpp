/*
 * Drives one camera capture session: cameraForType picks a connected camera by facing,
 * initiateCaptureSessionForCamera adds it as the input, and addStillImageOutput and
 * addVideoPreviewLayer attach the still output and the preview. captureStillImage needs the still
 * output. Its JPEG is decoded on a background thread and handed back on the main thread to
 * photographRead, which keeps it and tells the delegate. Statistics come from activeCamera_, while
 * focus and torch settings go to the backend's default video device, which may be a different
 * camera.
 */
#include "capture/camera/CaptureSessionManager.h"

#include "capture/OcrError.h"
#include "platform/Dispatch.h"
#include "platform/Timer.h"
#include "platform/camera/CameraBackend.h"
#include "platform/ui/PictureFile.h"

namespace pellwick {

CaptureDevice* cameraForType(const CameraBackend& backend, CameraType cameraType) {
    if (cameraType != CameraTypeFront && cameraType != CameraTypeBack)
        return nullptr;
    const CaptureDevicePosition wanted =
        cameraType == CameraTypeFront ? CaptureDevicePosition::Front : CaptureDevicePosition::Back;
    CaptureDevice* facing = nullptr;
    CaptureDevice* unplaced = nullptr;
    // The last matching camera in the list wins.
    for (CaptureDevice* device : backend.devices()) {
        // A camera counts only while it has video and is connected; the rest are skipped before
        // any position test.
        if (!device->hasVideo() || !device->isConnected())
            continue;
        if (device->position() == wanted)
            facing = device;
        else if (device->position() == CaptureDevicePosition::Unspecified)
            unplaced = device;
    }
    if (facing || cameraType == CameraTypeFront)
        return facing;
    return unplaced;
}

// Parameters come in aperture-first order but are stored ISO first, and each float is widened to
// its double field.
CameraStatistics CameraStatisticsMake(float aperture, float exposureDuration, float ISO,
                                      float lensPosition) {
    return CameraStatistics{ISO, exposureDuration, aperture, lensPosition};
}

// The backend is held by reference, so a backend passed in must outlive the manager.
CaptureSessionManager::CaptureSessionManager(CameraBackend* backend)
    : backend_(backend ? *backend : CameraBackend::shared())
    , captureSession_(std::make_unique<CaptureSession>()) {}

CaptureSessionManager::~CaptureSessionManager() {
    // The timer is stopped first because its callback calls reportStatistics through a raw this.
    stopStatisticsReport();
    stop();
}

CaptureDevice* CaptureSessionManager::defaultVideoDevice() const {
    return backend_.defaultVideoDevice();
}

void CaptureSessionManager::initiateCaptureSessionForCamera(CameraType cameraType) {
    // A failed lookup leaves activeCamera_ as it was, so an earlier camera is used again; being a
    // QPointer, it reads null once that device has been destroyed.
    if (CaptureDevice* camera = cameraForType(backend_, cameraType))
        activeCamera_ = camera;
    bool available = false;
    if (activeCamera_ && captureSession_->canAddInput(activeCamera_)) {
        captureSession_->addInput(activeCamera_);
        available = true;
    }
    // Availability is reported on both outcomes, with the type asked for rather than the camera
    // found.
    if (delegate_)
        delegate_->cameraSessionManagerDidReportAvailability(available, cameraType);
}

void CaptureSessionManager::addStillImageOutput() {
    stillImageOutput_ = std::make_unique<StillImageOutput>();
    getOrientationAdaptedCaptureConnection();
    captureSession_->addOutput(stillImageOutput_.get());
    // Focus is set on the backend's default device, not on activeCamera_; settings change only
    // while the lock is held, and a refused lock leaves focus alone.
    CaptureDevice* device = defaultVideoDevice();
    if (device && device->isFocusModeSupported(FocusMode::ContinuousAutoFocus) &&
        device->lockForConfiguration()) {
        device->setFocusMode(FocusMode::ContinuousAutoFocus);
        device->setSubjectAreaChangeMonitoringEnabled(true);
        device->unlockForConfiguration();
    }
}

void CaptureSessionManager::addVideoPreviewLayer() {
    previewLayer_ = std::make_shared<VideoPreviewLayer>(captureSession_.get());
    previewLayer_->setVideoGravity(ContentsGravity::ResizeAspectFill);
}

CaptureConnection* CaptureSessionManager::getOrientationAdaptedCaptureConnection() {
    CaptureConnection* connection =
        stillImageOutput_ ? stillImageOutput_->videoConnection() : nullptr;
    assignVideoOrienationForVideoConnection(connection);
    return connection;
}

void CaptureSessionManager::assignVideoOrienationForVideoConnection(CaptureConnection* connection) {
    // Pictures are always upright for a phone held in portrait.
    if (connection)
        connection->videoOrientation = VideoOrientation::Portrait;
}

void CaptureSessionManager::updateOrientation() {
    // Only the preview's connection is touched here; the still output's connection is set to
    // portrait again on each capture.
    if (previewLayer_ && previewLayer_->connection()->supportsVideoOrientation)
        assignVideoOrienationForVideoConnection(previewLayer_->connection());
}

void CaptureSessionManager::captureStillImage() {
    CaptureConnection* connection = getOrientationAdaptedCaptureConnection();
    // With no still output yet, or with a disabled connection, the delegate gets an error with
    // code -1 and no capture starts.
    if (!connection || !connection->enabled) {
        if (delegate_)
            delegate_->cameraSessionManagerFailedToCaptureImage(
                Error{QString::fromLatin1(kPellwickErrorDomain),
                      -1,
                      QStringLiteral("Capture image failed"),
                      {}});
        return;
    }
    // The output answers on the main thread; a manager released meanwhile hears nothing.
    stillImageOutput_->captureStillImageAsynchronously(
        connection, [self = QPointer(this)](QByteArray jpeg, std::optional<Error> error) {
            if (self)
                self->captureFinished(std::move(jpeg), std::move(error));
        });
}

void CaptureSessionManager::captureFinished(QByteArray jpeg, std::optional<Error> error) {
    // A capture error takes the same path as a failed decode, so the delegate hears it and the
    // torch is still turned off.
    if (error) {
        photographRead({}, Unexpected(std::move(*error)));
        return;
    }
    // Read as every picture from outside is, so a large photograph opens as it does from disk,
    // and off the main thread: decoding a photograph takes several frames' time.
    dispatchBackground([self = QPointer(this), jpeg = std::move(jpeg)]() mutable {
        Expected<Image> image = readPictureData(jpeg);
        dispatchMain([self, jpeg = std::move(jpeg), image = std::move(image)]() mutable {
            if (self)
                self->photographRead(std::move(jpeg), std::move(image));
        });
    });
}

void CaptureSessionManager::photographRead(QByteArray jpeg, Expected<Image> image) {
    // On failure the previous stillImage_ and stillImageData_ are kept.
    if (image) {
        stillImage_ = std::move(*image);
        stillImageData_ = std::move(jpeg);
    }
    if (delegate_) {
        if (!image)
            delegate_->cameraSessionManagerFailedToCaptureImage(image.error());
        else
            delegate_->cameraSessionManagerDidCaptureImage();
    }
    // The torch is switched off after every attempt, success or not, without changing
    // enableTorch_.
    CaptureDevice* device = defaultVideoDevice();
    if (device && device->hasTorch() && device->lockForConfiguration()) {
        device->setTorchMode(TorchMode::Off);
        device->unlockForConfiguration();
    }
}

void CaptureSessionManager::setEnableTorch(bool enable) {
    // The flag is recorded even when the device has no torch or flash, or refuses the lock.
    enableTorch_ = enable;
    CaptureDevice* device = defaultVideoDevice();
    if (device && device->hasTorch() && device->hasFlash() && device->lockForConfiguration()) {
        device->setTorchMode(enable ? TorchMode::On : TorchMode::Off);
        device->unlockForConfiguration();
    }
}

void CaptureSessionManager::initiateStatisticsReportWithInterval(double interval) {
    statisticsTimer_ =
        std::make_unique<Timer>(interval, true, [this](Timer&) { reportStatistics(); });
}

void CaptureSessionManager::stopStatisticsReport() {
    // Invalidated before release so that no further tick can reach reportStatistics.
    if (statisticsTimer_)
        statisticsTimer_->invalidate();
    statisticsTimer_.reset();
}

void CaptureSessionManager::reportStatistics() {
    if (!delegate_)
        return;
    // Without an active camera, default-constructed statistics are reported.
    const CaptureDeviceStatistics s =
        activeCamera_ ? activeCamera_->statistics() : CaptureDeviceStatistics{};
    delegate_->cameraSessionManagerDidReportDeviceStatistics(
        CameraStatisticsMake(s.aperture, s.exposureDuration, s.iso, s.lensPosition));
}

void CaptureSessionManager::stop() {
    // Only the first input and the first output are detached; a session holding more keeps the
    // rest.
    captureSession_->stopRunning();
    if (const auto inputs = captureSession_->inputs(); !inputs.empty())
        captureSession_->removeInput(inputs.front());
    if (const auto& outputs = captureSession_->outputs(); !outputs.empty())
        captureSession_->removeOutput(outputs.front());
}

} // namespace pellwick
