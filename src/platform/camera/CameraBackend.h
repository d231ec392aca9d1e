#pragma once

#include "platform/camera/CaptureDevice.h"

#include <QList>

#include <memory>

namespace pellwick {

class Settings;

/// A source of cameras: the machine's real cameras or a folder of pictures. The backend owns its
/// devices; a device that goes away stays in the list, disconnected.
class CameraBackend {
public:
    virtual ~CameraBackend();

    /// Every camera, in the order the system lists them.
    virtual QList<CaptureDevice*> devices() const = 0;
    /// The first connected back camera, else the first connected camera, else none.
    CaptureDevice* defaultVideoDevice() const;

    /// The backend the program uses: chosen by the "camera" setting on first use.
    static CameraBackend& shared();
    /// Replaces the shared backend (tests); none makes the next `shared()` choose again.
    static void setShared(std::unique_ptr<CameraBackend> backend);

    /// The backend the settings ask for: "pictures" plays the folder of the "cameraPictures"
    /// setting (or the sample pictures beside the program); "device" or no setting uses a real
    /// camera, and falls back to the pictures, saying so once, when the machine has none or its
    /// cameras fail.
    static std::unique_ptr<CameraBackend> fromSettings(const Settings& settings);
    /// The sample pictures shipped beside the program.
    static QString samplePicturesPath();
};

} // namespace pellwick
