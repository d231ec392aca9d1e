#pragma once

#include "platform/Error.h"
#include "platform/Expected.h"
#include "platform/camera/CaptureSession.h"
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

namespace pellwick {

class CameraBackend;
class Timer;

/// Which camera: 0 the front one, 1 the back one; any other value selects none.
using CameraType = std::int64_t;
inline constexpr CameraType CameraTypeFront = 0;
inline constexpr CameraType CameraTypeBack = 1;

/// The camera `cameraType` asks for among `backend`'s connected cameras: the last one facing
/// that way. A camera that states no position, as desktop webcams do, serves as the back camera
/// when none says it faces back. None for a type other than front and back.
CaptureDevice* cameraForType(const CameraBackend& backend, CameraType cameraType);

struct CameraStatistics {
    double ISO = 0;
    double exposureDuration = 0;
    double aperture = 0;
    double lensPosition = 0;
};

CameraStatistics CameraStatisticsMake(float aperture, float exposureDuration, float ISO,
                                      float lensPosition);

class CaptureSessionManagerDelegate {
public:
    virtual ~CaptureSessionManagerDelegate() = default;
    virtual void cameraSessionManagerDidCaptureImage() = 0;
    virtual void cameraSessionManagerFailedToCaptureImage(const Error& error) = 0;
    virtual void cameraSessionManagerDidReportAvailability(bool available,
                                                           CameraType cameraType) = 0;
    virtual void cameraSessionManagerDidReportDeviceStatistics(CameraStatistics statistics) = 0;
};

/// One camera session for the camera view: one camera input, one JPEG still output and one
/// live preview layer. Reports reach the delegate on the main thread.
class CaptureSessionManager : public QObject {
    Q_OBJECT
public:
    /// Uses the shared camera backend unless given another.
    explicit CaptureSessionManager(CameraBackend* backend = nullptr);
    ~CaptureSessionManager() override;

    CaptureSessionManagerDelegate* delegate() const { return delegate_; }
    /// Not owned; clear it before the delegate goes away.
    void setDelegate(CaptureSessionManagerDelegate* delegate) { delegate_ = delegate; }

    CaptureDevice* activeCamera() const { return activeCamera_; }
    const std::shared_ptr<VideoPreviewLayer>& previewLayer() const { return previewLayer_; }
    CaptureSession* captureSession() const { return captureSession_.get(); }
    StillImageOutput* stillImageOutput() const { return stillImageOutput_.get(); }
    const Image& stillImage() const { return stillImage_; }
    const QByteArray& stillImageData() const { return stillImageData_; }
    bool isTorchEnabled() const { return enableTorch_; }

    void initiateCaptureSessionForCamera(CameraType cameraType);
    void addStillImageOutput();
    void addVideoPreviewLayer();
    void captureStillImage();
    void setEnableTorch(bool enable);
    CaptureConnection* getOrientationAdaptedCaptureConnection();
    void assignVideoOrienationForVideoConnection(CaptureConnection* connection);
    void updateOrientation();
    /// Reports exposure statistics every `interval` seconds on the main clock until
    /// `stopStatisticsReport` or the manager's end.
    void initiateStatisticsReportWithInterval(double interval);
    void stopStatisticsReport();
    void stop();

private:
    void captureFinished(QByteArray jpeg, std::optional<Error> error);
    /// The photograph read, or why there is none: kept and told to the delegate.
    void photographRead(QByteArray jpeg, Expected<Image> image);
    void reportStatistics();
    CaptureDevice* defaultVideoDevice() const;

    CameraBackend& backend_;
    CaptureSessionManagerDelegate* delegate_ = nullptr;
    QPointer<CaptureDevice> activeCamera_;
    std::unique_ptr<CaptureSession> captureSession_;
    std::unique_ptr<StillImageOutput> stillImageOutput_;
    std::shared_ptr<VideoPreviewLayer> previewLayer_;
    Image stillImage_;
    QByteArray stillImageData_;
    bool enableTorch_ = false;
    std::unique_ptr<Timer> statisticsTimer_;
};

} // namespace pellwick
