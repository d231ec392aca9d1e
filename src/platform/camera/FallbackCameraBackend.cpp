/*
 * Serves the wrapped real cameras until a look at the device list finds none connected. From then
 * on it serves a picture-folder camera, which it builds only once.
 */
#include "platform/camera/FallbackCameraBackend.h"

#include "platform/Log.h"
#include "platform/camera/PictureFileCamera.h"

namespace pellwick {

FallbackCameraBackend::FallbackCameraBackend(std::unique_ptr<CameraBackend> cameras,
                                             QString picturesFolder)
    : cameras_(std::move(cameras))
    , folder_(std::move(picturesFolder)) {}

FallbackCameraBackend::~FallbackCameraBackend() = default;

QList<CaptureDevice*> FallbackCameraBackend::devices() const {
    // Checking pictures_ first means the log line and the switch each happen only once.
    if (!pictures_ && !cameras_->defaultVideoDevice()) {
        logLine(
            QStringLiteral("No working camera; the camera shows the pictures in %1").arg(folder_));
        pictures_ = std::make_unique<PictureFileCamera>(folder_);
    }
    return pictures_ ? pictures_->devices() : cameras_->devices();
}

} // namespace pellwick
