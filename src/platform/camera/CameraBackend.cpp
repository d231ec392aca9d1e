/*
 * Chooses and holds the backend the whole program uses, and picks a default camera from any
 * backend's list. shared() builds the backend from the current settings on its first call and
 * keeps it in a static slot. setShared replaces or clears that slot, so a later shared() builds
 * again. fromSettings maps the camera setting to a picture-folder camera, or to real cameras that
 * fall back to the same folder.
 */
#include "platform/camera/CameraBackend.h"

#include "platform/Settings.h"
#include "platform/camera/FallbackCameraBackend.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/camera/QtCamera.h"

#include <QCoreApplication>
#include <QDir>

namespace pellwick {

namespace {

// The slot is a function-local static, so it is built on first use instead of during static
// initialisation.
std::unique_ptr<CameraBackend>& sharedSlot() {
    static std::unique_ptr<CameraBackend> backend;
    return backend;
}

} // namespace

CameraBackend::~CameraBackend() = default;

// Scans in list order and skips disconnected cameras. With [front, back] connected it returns
// back; with only front, it returns front; with none connected, it returns null.
CaptureDevice* CameraBackend::defaultVideoDevice() const {
    CaptureDevice* first = nullptr;
    for (CaptureDevice* device : devices()) {
        if (!device->isConnected())
            continue;
        if (device->position() == CaptureDevicePosition::Back)
            return device;
        if (!first)
            first = device;
    }
    return first;
}

CameraBackend& CameraBackend::shared() {
    auto& backend = sharedSlot();
    if (!backend)
        backend = fromSettings(Settings::current());
    return *backend;
}

void CameraBackend::setShared(std::unique_ptr<CameraBackend> backend) {
    sharedSlot() = std::move(backend);
}

QString CameraBackend::samplePicturesPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SamplePictures"));
}

std::unique_ptr<CameraBackend> CameraBackend::fromSettings(const Settings& settings) {
    // A malformed value is reported by name at start; its default stands in.
    const QString choice = settings.value(Setting::Camera).valueOr(QStringLiteral("device"));
    const QString folder = settings.value(Setting::CameraPictures).valueOr(samplePicturesPath());
    if (choice == QLatin1String("pictures"))
        return std::make_unique<PictureFileCamera>(folder);
    return std::make_unique<FallbackCameraBackend>(std::make_unique<QtCameraBackend>(), folder);
}

} // namespace pellwick
