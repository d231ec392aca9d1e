/*
 * Adapts Qt Multimedia cameras to the program's capture devices. Each QtCameraDevice wires its
 * QCamera into its own QMediaCaptureSession with an image capture and a video sink. Sink frames
 * become preview frames. Captured images are re-encoded as JPEG and matched to waiting completions
 * by request id. Camera errors and stops the camera makes by itself mark the device disconnected,
 * which fails every pending capture. QtCameraBackend rescans whenever Qt reports that the video
 * inputs changed.
 */
#include "platform/camera/QtCamera.h"

#include "platform/Dispatch.h"

#include <QBuffer>
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace pellwick {

namespace {

CaptureDevicePosition positionOf(QCameraDevice::Position position) {
    switch (position) {
    case QCameraDevice::BackFace:
        return CaptureDevicePosition::Back;
    case QCameraDevice::FrontFace:
        return CaptureDevicePosition::Front;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return CaptureDevicePosition::Unspecified;
}

// Both automatic modes map to Qt's one automatic mode, here and in the two tables below. So
// featuresOf reports the single-shot and continuous modes together or not at all.
const std::pair<FocusMode, QCamera::FocusMode> kFocusModes[] = {
    {FocusMode::Locked, QCamera::FocusModeManual},
    {FocusMode::AutoFocus, QCamera::FocusModeAuto},
    {FocusMode::ContinuousAutoFocus, QCamera::FocusModeAuto},
};
const std::pair<ExposureMode, QCamera::ExposureMode> kExposureModes[] = {
    {ExposureMode::Locked, QCamera::ExposureManual},
    {ExposureMode::AutoExpose, QCamera::ExposureAuto},
    {ExposureMode::ContinuousAutoExposure, QCamera::ExposureAuto},
};
const std::pair<WhiteBalanceMode, QCamera::WhiteBalanceMode> kWhiteBalanceModes[] = {
    {WhiteBalanceMode::Locked, QCamera::WhiteBalanceManual},
    {WhiteBalanceMode::AutoWhiteBalance, QCamera::WhiteBalanceAuto},
    {WhiteBalanceMode::ContinuousAutoWhiteBalance, QCamera::WhiteBalanceAuto},
};

// Searches the table in order. A mode missing from the table falls back to the first row's Qt
// mode, which is the manual one in each table here.
template <class Ours, class Theirs, size_t N>
Theirs toQt(const std::pair<Ours, Theirs> (&table)[N], Ours mode) {
    for (const auto& [ours, theirs] : table)
        if (ours == mode)
            return theirs;
    return table[0].second;
}

CaptureDeviceFeatures featuresOf(QCamera& camera) {
    CaptureDeviceFeatures features;
    for (const auto& [ours, theirs] : kFocusModes)
        if (camera.isFocusModeSupported(theirs))
            features.focusModes.insert(ours);
    for (const auto& [ours, theirs] : kExposureModes)
        if (camera.isExposureModeSupported(theirs))
            features.exposureModes.insert(ours);
    for (const auto& [ours, theirs] : kWhiteBalanceModes)
        if (camera.isWhiteBalanceModeSupported(theirs))
            features.whiteBalanceModes.insert(ours);
    const auto qtFeatures = camera.supportedFeatures();
    features.focusPointOfInterest = qtFeatures.testFlag(QCamera::Feature::CustomFocusPoint);
    // Range restriction is offered only with Qt's near autofocus mode, because applyConfiguration
    // expresses Near that way; Far and None keep the ordinary focus mode.
    features.autoFocusRangeRestriction = camera.isFocusModeSupported(QCamera::FocusModeAutoNear);
    features.torch = camera.isTorchModeSupported(QCamera::TorchOn);
    features.flash = camera.isFlashModeSupported(QCamera::FlashOn);
    features.exposureStatistics = qtFeatures.testFlag(QCamera::Feature::IsoSensitivity) &&
                                  qtFeatures.testFlag(QCamera::Feature::ManualExposureTime);
    return features;
}

} // namespace

QtCameraDevice::QtCameraDevice(const QCameraDevice& device, std::unique_ptr<QCamera> camera)
    : CaptureDevice(QString::fromUtf8(device.id()), device.description(),
                    positionOf(device.position()), featuresOf(*camera))
    , device_(device)
    , camera_(std::move(camera))
    , session_(std::make_unique<QMediaCaptureSession>())
    , imageCapture_(std::make_unique<QImageCapture>())
    , sink_(std::make_unique<QVideoSink>()) {
    session_->setCamera(camera_.get());
    session_->setImageCapture(imageCapture_.get());
    session_->setVideoSink(sink_.get());
    imageCapture_->setFileFormat(QImageCapture::JPEG);
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid())
            emit previewFrame(frame.toImage());
    });
    // Qt delivers a decoded image, so it is encoded here at quality 92 and handed to the
    // completion waiting under that request id.
    connect(imageCapture_.get(), &QImageCapture::imageCaptured, this,
            [this](int id, const QImage& image) {
                QByteArray jpeg;
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                if (image.save(&buffer, "JPEG", 92))
                    finishCapture(id, jpeg);
                else
                    finishCapture(id, Unexpected(captureError(CaptureFailed,
                                                              QStringLiteral("Encoding failed"))));
            });
    connect(imageCapture_.get(), &QImageCapture::errorOccurred, this,
            [this](int id, QImageCapture::Error, const QString& message) {
                finishCapture(id, Unexpected(captureError(CaptureFailed, message)));
            });
    // A camera that reports an error, or stops by itself while it should run, does not work:
    // it counts as gone, so that whoever used it can move on (to the pictures, if need be).
    connect(camera_.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error error, const QString&) {
                if (error != QCamera::NoError)
                    markDisconnected();
            });
    // runRequested_ separates a stop asked for through stopRunning from one the camera made by
    // itself; only the second counts as gone.
    connect(camera_.get(), &QCamera::activeChanged, this, [this](bool active) {
        if (!active && runRequested_)
            markDisconnected();
    });
    connect(this, &CaptureDevice::disconnected, this, [this] {
        // The map is moved out first, so a completion that starts a new capture cannot change the
        // map while it is being walked.
        auto pending = std::move(pending_);
        for (auto& [id, done] : pending)
            done(Unexpected(captureError(CaptureDeviceGone, QStringLiteral("The camera is gone"))));
    });
}

QtCameraDevice::~QtCameraDevice() = default;

CaptureDeviceStatistics QtCameraDevice::statistics() const {
    CaptureDeviceStatistics out;
    out.iso = static_cast<float>(camera_->isoSensitivity());
    out.exposureDuration = camera_->exposureTime();
    out.lensPosition = camera_->focusDistance();
    return out;
}

void QtCameraDevice::startRunning() {
    if (!isConnected())
        return;
    // Set before start, so that a stop during a failed start counts as a failure.
    runRequested_ = true;
    camera_->start();
}

void QtCameraDevice::stopRunning() {
    // Cleared before stop, so the activeChanged(false) that follows is not taken as a failure.
    runRequested_ = false;
    camera_->stop();
}

bool QtCameraDevice::isRunning() const {
    return camera_->isActive();
}

void QtCameraDevice::captureStill(StillCompletion done) {
    // Refusals still reach the completion through dispatchMain, later and on the main thread, as a
    // real capture does.
    if (!isConnected() || !imageCapture_->isReadyForCapture()) {
        const Error error = captureError(CaptureFailed, QStringLiteral("The camera is not ready"));
        dispatchMain([done = std::move(done), error] { done(Unexpected(error)); });
        return;
    }
    const int id = imageCapture_->capture();
    // A negative id means Qt refused the request at once, and errorString gives the reason.
    if (id < 0) {
        const Error error = captureError(CaptureFailed, imageCapture_->errorString());
        dispatchMain([done = std::move(done), error] { done(Unexpected(error)); });
        return;
    }
    pending_[id] = std::move(done);
}

void QtCameraDevice::finishCapture(int id, Expected<QByteArray> result) {
    const auto found = pending_.find(id);
    // An id with no waiting completion is ignored, whether it already finished or was failed by a
    // disconnect. This way each completion runs at most once.
    if (found == pending_.end())
        return;
    StillCompletion done = std::move(found->second);
    pending_.erase(found);
    done(std::move(result));
}

void QtCameraDevice::applyConfiguration() {
    // Near is applied as Qt's near autofocus mode only when the chosen focus mode is supported.
    // Otherwise the table maps the focus mode; for example, ContinuousAutoFocus becomes
    // FocusModeAuto.
    const bool near = autoFocusRangeRestriction() == AutoFocusRangeRestriction::Near;
    camera_->setFocusMode(near && isFocusModeSupported(focusMode())
                              ? QCamera::FocusModeAutoNear
                              : toQt(kFocusModes, focusMode()));
    if (isFocusPointOfInterestSupported())
        camera_->setCustomFocusPoint(focusPointOfInterest());
    // change() refused unsupported modes, so the stored modes are either supported or the initial
    // Locked values.
    camera_->setExposureMode(toQt(kExposureModes, exposureMode()));
    camera_->setWhiteBalanceMode(toQt(kWhiteBalanceModes, whiteBalanceMode()));
    if (hasTorch())
        camera_->setTorchMode(torchMode() == TorchMode::On ? QCamera::TorchOn : QCamera::TorchOff);
}

QtCameraBackend::QtCameraBackend()
    : watcher_(std::make_unique<QMediaDevices>()) {
    refresh();
    QObject::connect(static_cast<QMediaDevices*>(watcher_.get()),
                     &QMediaDevices::videoInputsChanged, watcher_.get(), [this] { refresh(); });
}

QtCameraBackend::~QtCameraBackend() = default;

void QtCameraBackend::refresh() {
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    // Entries whose Qt device has vanished stay in the list and are marked gone rather than
    // removed, so pointers callers hold stay valid.
    for (const auto& device : devices_)
        if (!inputs.contains(device->cameraDevice()))
            device->markGone();
    for (const QCameraDevice& input : inputs) {
        // A Qt device that matches only a disconnected entry gets a fresh QtCameraDevice. A camera
        // that is plugged back in therefore appears as a new entry beside its old one.
        const bool known = std::any_of(devices_.begin(), devices_.end(), [&](const auto& device) {
            return device->cameraDevice() == input && device->isConnected();
        });
        if (!known)
            devices_.push_back(
                std::make_unique<QtCameraDevice>(input, std::make_unique<QCamera>(input)));
    }
}

QList<CaptureDevice*> QtCameraBackend::devices() const {
    QList<CaptureDevice*> out;
    for (const auto& device : devices_)
        out << device.get();
    return out;
}

} // namespace pellwick
