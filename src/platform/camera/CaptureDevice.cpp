/*
 * Holds one camera's identity, features and requested settings, and puts every setting change
 * behind a configuration lock. A caller takes the lock, then calls setters, each of which goes
 * through change(). Unlocking hands the stored values to the subclass's applyConfiguration.
 * Subclasses call markDisconnected when the camera goes, which ends the connection for good and
 * drops any held lock.
 */
#include "platform/camera/CaptureDevice.h"

#include "platform/Log.h"

namespace pellwick {

CaptureDevice::CaptureDevice(QString uniqueId, QString localizedName,
                             CaptureDevicePosition position, CaptureDeviceFeatures features,
                             QObject* parent)
    : QObject(parent)
    , uniqueId_(std::move(uniqueId))
    , localizedName_(std::move(localizedName))
    , position_(position)
    , features_(std::move(features)) {}

CaptureDevice::~CaptureDevice() = default;

// The lock is a plain flag. A second lock attempt and any lock on a gone camera return false.
bool CaptureDevice::lockForConfiguration() {
    if (!connected_ || locked_)
        return false;
    locked_ = true;
    return true;
}

void CaptureDevice::unlockForConfiguration() {
    if (!locked_)
        return;
    locked_ = false;
    applyConfiguration();
}

// Under the lock, an unsupported value is silently dropped; without the lock, it is dropped and
// logged. For example, setTorchMode(On) on a camera with no torch leaves the mode at Off even
// while locked.
template <class T, class Supported>
void CaptureDevice::change(T& field, T value, Supported supported) {
    // Changes outside the lock or of what the camera lacks are dropped, never pretended.
    if (locked_ && supported)
        field = value;
    else if (!locked_)
        logLine(QStringLiteral("Camera %1: setting changed without the configuration lock")
                    .arg(localizedName_));
}

void CaptureDevice::setFocusMode(FocusMode mode) {
    change(focusMode_, mode, isFocusModeSupported(mode));
}
void CaptureDevice::setFocusPointOfInterest(QPointF point) {
    change(focusPoint_, point, features_.focusPointOfInterest);
}
void CaptureDevice::setExposureMode(ExposureMode mode) {
    change(exposureMode_, mode, isExposureModeSupported(mode));
}
void CaptureDevice::setExposurePointOfInterest(QPointF point) {
    change(exposurePoint_, point, features_.exposurePointOfInterest);
}
void CaptureDevice::setWhiteBalanceMode(WhiteBalanceMode mode) {
    change(whiteBalanceMode_, mode, isWhiteBalanceModeSupported(mode));
}
void CaptureDevice::setAutoFocusRangeRestriction(AutoFocusRangeRestriction restriction) {
    change(rangeRestriction_, restriction, features_.autoFocusRangeRestriction);
}
void CaptureDevice::setSubjectAreaChangeMonitoringEnabled(bool enabled) {
    change(subjectAreaMonitoring_, enabled, features_.subjectAreaChangeMonitoring);
}
void CaptureDevice::setTorchMode(TorchMode mode) {
    change(torchMode_, mode, features_.torch);
}

void CaptureDevice::markDisconnected() {
    if (!connected_)
        return;
    connected_ = false;
    // Dropping the lock means a holder's later unlock skips applyConfiguration on a gone camera.
    // The early return above keeps disconnected() from being emitted twice.
    locked_ = false;
    emit disconnected();
}

Error captureError(CaptureErrorCode code, const QString& description) {
    return Error{QString::fromLatin1(kCaptureErrorDomain), code, description, {}};
}

} // namespace pellwick
