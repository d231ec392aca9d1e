#pragma once

#include "platform/camera/CameraBackend.h"

#include <QStringList>

namespace pellwick {

/// A folder of pictures played as a camera: the preview shows the current picture and a still
/// photograph is that picture as JPEG bytes. It has no focus, exposure, white balance or torch.
class PictureFileDevice : public CaptureDevice {
    Q_OBJECT
public:
    PictureFileDevice(QString folder, CaptureDevicePosition position, int index,
                      QObject* parent = nullptr);

    /// The picture files, in name order, read when the device is made.
    const QStringList& pictures() const { return pictures_; }
    int currentIndex() const { return current_; }
    /// Shows another picture (wrapping round); the preview gets it at once while running.
    void setCurrentIndex(int index);

    /// The camera goes away, as an unplugged one does.
    void disconnectDevice() { markDisconnected(); }

    void startRunning() override;
    void stopRunning() override;
    bool isRunning() const override { return running_; }
    void captureStill(StillCompletion done) override;

private:
    /// The picture the camera shows now, or why there is none.
    Expected<QString> currentPath() const;
    Expected<QImage> currentPicture() const;
    void sendPreview();

    QString folder_;
    QStringList pictures_;
    int current_ = 0;
    bool running_ = false;
};

class PictureFileCamera : public CameraBackend {
public:
    /// One device per position, all playing `folder`.
    explicit PictureFileCamera(const QString& folder,
                               const QList<CaptureDevicePosition>& positions = {
                                   CaptureDevicePosition::Back});
    ~PictureFileCamera() override;

    QList<CaptureDevice*> devices() const override;
    PictureFileDevice* device(int i) const { return devices_.at(i).get(); }

private:
    std::vector<std::unique_ptr<PictureFileDevice>> devices_;
};

} // namespace pellwick
