#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <set>

namespace pellwick {

/// Where a camera faces. The values are those the capture code compares against.
enum class CaptureDevicePosition { Unspecified = 0, Back = 1, Front = 2 };

enum class FocusMode { Locked = 0, AutoFocus = 1, ContinuousAutoFocus = 2 };
enum class ExposureMode { Locked = 0, AutoExpose = 1, ContinuousAutoExposure = 2 };
enum class WhiteBalanceMode { Locked = 0, AutoWhiteBalance = 1, ContinuousAutoWhiteBalance = 2 };
enum class AutoFocusRangeRestriction { None = 0, Near = 1, Far = 2 };
enum class TorchMode { Off = 0, On = 1, Auto = 2 };

/// What a camera can do. Anything left out is unsupported, and requests for it change nothing.
struct CaptureDeviceFeatures {
    std::set<FocusMode> focusModes;
    bool focusPointOfInterest = false;
    std::set<ExposureMode> exposureModes;
    bool exposurePointOfInterest = false;
    std::set<WhiteBalanceMode> whiteBalanceModes;
    bool autoFocusRangeRestriction = false;
    bool subjectAreaChangeMonitoring = false;
    bool torch = false;
    bool flash = false;
    bool exposureStatistics = false;
};

/// Exposure figures as the camera reports them; zeros where it reports none.
struct CaptureDeviceStatistics {
    float aperture = 0;
    float exposureDuration = 0; // seconds
    float iso = 0;
    float lensPosition = 0;
};

/// One camera: what it can do, the settings last applied to it, its live preview frames and its
/// still photographs. Settings change only between `lockForConfiguration` and
/// `unlockForConfiguration`, and only where the feature is supported. Lives on the main thread.
class CaptureDevice : public QObject {
    Q_OBJECT
public:
    using StillCompletion = std::function<void(Expected<QByteArray>)>;

    ~CaptureDevice() override;

    const QString& uniqueId() const { return uniqueId_; }
    const QString& localizedName() const { return localizedName_; }
    CaptureDevicePosition position() const { return position_; }
    /// Every camera here delivers video; the question is kept because callers skip other media.
    bool hasVideo() const { return true; }
    const CaptureDeviceFeatures& features() const { return features_; }
    /// False once the camera has gone (unplugged, or its pictures removed).
    bool isConnected() const { return connected_; }

    /// Fails when the camera has gone or another caller holds the lock.
    bool lockForConfiguration();
    /// Applies what changed while locked.
    void unlockForConfiguration();
    bool isLockedForConfiguration() const { return locked_; }

    bool isFocusModeSupported(FocusMode mode) const { return features_.focusModes.contains(mode); }
    bool isExposureModeSupported(ExposureMode mode) const {
        return features_.exposureModes.contains(mode);
    }
    bool isWhiteBalanceModeSupported(WhiteBalanceMode mode) const {
        return features_.whiteBalanceModes.contains(mode);
    }
    bool isFocusPointOfInterestSupported() const { return features_.focusPointOfInterest; }
    bool isExposurePointOfInterestSupported() const { return features_.exposurePointOfInterest; }
    bool isAutoFocusRangeRestrictionSupported() const {
        return features_.autoFocusRangeRestriction;
    }
    bool hasTorch() const { return features_.torch; }
    bool hasFlash() const { return features_.flash; }

    FocusMode focusMode() const { return focusMode_; }
    void setFocusMode(FocusMode mode);
    /// (0, 0) is the top left and (1, 1) the bottom right of the picture in landscape.
    QPointF focusPointOfInterest() const { return focusPoint_; }
    void setFocusPointOfInterest(QPointF point);
    ExposureMode exposureMode() const { return exposureMode_; }
    void setExposureMode(ExposureMode mode);
    QPointF exposurePointOfInterest() const { return exposurePoint_; }
    void setExposurePointOfInterest(QPointF point);
    WhiteBalanceMode whiteBalanceMode() const { return whiteBalanceMode_; }
    void setWhiteBalanceMode(WhiteBalanceMode mode);
    AutoFocusRangeRestriction autoFocusRangeRestriction() const { return rangeRestriction_; }
    void setAutoFocusRangeRestriction(AutoFocusRangeRestriction restriction);
    bool isSubjectAreaChangeMonitoringEnabled() const { return subjectAreaMonitoring_; }
    void setSubjectAreaChangeMonitoringEnabled(bool enabled);
    TorchMode torchMode() const { return torchMode_; }
    void setTorchMode(TorchMode mode);

    virtual CaptureDeviceStatistics statistics() const { return {}; }

    /// Starts or stops the live preview (`previewFrame`).
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
    virtual bool isRunning() const = 0;
    /// Takes one photograph; `done` runs later on the main thread with its JPEG bytes or why
    /// there is none.
    virtual void captureStill(StillCompletion done) = 0;

signals:
    void previewFrame(const QImage& frame);
    /// There is no live picture to show, for the reason given: the preview empties rather than
    /// keep an earlier picture.
    void previewUnavailable(const QString& why);
    /// The camera has gone; it stays disconnected.
    void disconnected();

protected:
    CaptureDevice(QString uniqueId, QString localizedName, CaptureDevicePosition position,
                  CaptureDeviceFeatures features, QObject* parent = nullptr);
    /// Hands the settings changed under the lock to the hardware.
    virtual void applyConfiguration() {}
    void markDisconnected();

private:
    template <class T, class Supported>
    void change(T& field, T value, Supported supported);

    QString uniqueId_;
    QString localizedName_;
    CaptureDevicePosition position_;
    CaptureDeviceFeatures features_;
    bool connected_ = true;
    bool locked_ = false;
    FocusMode focusMode_ = FocusMode::Locked;
    QPointF focusPoint_{0.5, 0.5};
    ExposureMode exposureMode_ = ExposureMode::Locked;
    QPointF exposurePoint_{0.5, 0.5};
    WhiteBalanceMode whiteBalanceMode_ = WhiteBalanceMode::Locked;
    AutoFocusRangeRestriction rangeRestriction_ = AutoFocusRangeRestriction::None;
    bool subjectAreaMonitoring_ = false;
    TorchMode torchMode_ = TorchMode::Off;
};

/// The error domain of camera failures.
inline constexpr char kCaptureErrorDomain[] = "CaptureErrorDomain";
enum CaptureErrorCode : int {
    CaptureDeviceGone = 1,
    CaptureNoPicture = 2,
    CaptureFailed = 3,
};
Error captureError(CaptureErrorCode code, const QString& description);

} // namespace pellwick
