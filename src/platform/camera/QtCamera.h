/*
 * Declares the Qt Multimedia side of the camera layer. QtCameraBackend owns one QtCameraDevice per
 * camera in devices_ and hands out raw pointers to them through devices(). Each device owns its
 * QCamera along with the capture session, image capture and video sink objects, all held through
 * unique_ptr so that only forward declarations of those Qt classes are needed here.
 */
#pragma once

#include "platform/camera/CameraBackend.h"

#include <QCameraDevice>

#include <map>
#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoSink;

namespace pellwick {

/// A real camera through Qt Multimedia. Its features are what the camera itself reports.
class QtCameraDevice : public CaptureDevice {
    Q_OBJECT
public:
    QtCameraDevice(const QCameraDevice& device, std::unique_ptr<QCamera> camera);
    ~QtCameraDevice() override;

    const QCameraDevice& cameraDevice() const { return device_; }
    void markGone() { markDisconnected(); }

    CaptureDeviceStatistics statistics() const override;
    void startRunning() override;
    void stopRunning() override;
    bool isRunning() const override;
    void captureStill(StillCompletion done) override;

protected:
    void applyConfiguration() override;

private:
    void finishCapture(int id, Expected<QByteArray> result);

    QCameraDevice device_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QImageCapture> imageCapture_;
    std::unique_ptr<QVideoSink> sink_;
    // Completions of still captures in flight, keyed by the integer id that finishCapture later
    // receives together with the captured bytes or the error.
    std::map<int, StillCompletion> pending_;
    bool runRequested_ = false;
};

class QtCameraBackend : public CameraBackend {
public:
    QtCameraBackend();
    ~QtCameraBackend() override;

    QList<CaptureDevice*> devices() const override;

private:
    void refresh();

    // The backend owns every device; a pointer returned by devices() stays valid only while its
    // entry remains in this vector.
    std::vector<std::unique_ptr<QtCameraDevice>> devices_;
    std::unique_ptr<QObject> watcher_;
};

} // namespace pellwick
