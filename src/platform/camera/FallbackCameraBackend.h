#pragma once

#include "platform/camera/CameraBackend.h"

#include <QString>

#include <memory>

namespace pellwick {

class PictureFileCamera;

/// The machine's cameras while one of them works, then a folder of pictures for good: with no
/// connected camera left (none there, or each failed to start or went away), the pictures take
/// their place, and the console says so once. Whoever used a camera that failed asks for the
/// devices again and gets the pictures.
class FallbackCameraBackend : public CameraBackend {
public:
    FallbackCameraBackend(std::unique_ptr<CameraBackend> cameras, QString picturesFolder);
    ~FallbackCameraBackend() override;

    QList<CaptureDevice*> devices() const override;
    /// Whether the pictures have taken the cameras' place.
    bool showsPictures() const { return pictures_ != nullptr; }

private:
    std::unique_ptr<CameraBackend> cameras_;
    QString folder_;
    // Made on the first look at the devices that finds no working camera.
    mutable std::unique_ptr<PictureFileCamera> pictures_;
};

} // namespace pellwick
