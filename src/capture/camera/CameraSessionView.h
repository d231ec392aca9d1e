#pragma once

#include "capture/camera/CaptureSessionManager.h"
#include "capture/widgets/CameraDismissButton.h"
#include "capture/widgets/CameraFlashButton.h"
#include "capture/widgets/CameraFocalReticule.h"
#include "capture/widgets/CameraShutterButton.h"
#include "capture/widgets/CameraToggleButton.h"
#include "platform/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QByteArray>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <memory>

namespace pellwick {

class CameraBackend;
class GestureRecognizer;
class PictureFileDevice;

/// Hears what the camera view photographs. Every method is optional: one left alone is not
/// called. Reports arrive on the main thread.
class CameraSessionDelegate {
public:
    virtual ~CameraSessionDelegate() = default;
    virtual void didCaptureImage(const Image& image) { (void)image; }
    virtual void didCaptureImageWithData(const QByteArray& jpeg) { (void)jpeg; }
    virtual void didFailCaptureWithError(const Error& error) { (void)error; }
};

/// The live camera: the picture of the back camera over the whole view (filled, the overflow
/// cut off), focus and exposure where the user taps with the focus square shown there, a
/// photograph on the shutter action handed to the delegate, and the torch.
///
/// The camera starts the first time the view is laid out in a window with a size, and stops
/// when the view is dismissed or deleted. The shutter and flash buttons and the top bar are slots
/// that the screen may fill; the view makes only the toggle and dismiss buttons (never placed) and
/// the focus square.
class CameraSessionView : public View, private CaptureSessionManagerDelegate {
    Q_OBJECT
    Q_PROPERTY(
        pellwick::CameraShutterButton* cameraShutter READ cameraShutter WRITE setCameraShutter)
    Q_PROPERTY(pellwick::CameraFlashButton* cameraFlash READ cameraFlash WRITE setCameraFlash)
    Q_PROPERTY(pellwick::View* topBarView READ topBarView WRITE setTopBarView)
    Q_PROPERTY(pellwick::Label* ISOLabel READ ISOLabel WRITE setISOLabel)
    Q_PROPERTY(pellwick::Label* apertureLabel READ apertureLabel WRITE setApertureLabel)
    Q_PROPERTY(pellwick::Label* shutterSpeedLabel READ shutterSpeedLabel WRITE setShutterSpeedLabel)

public:
    /// Button tags, as `inputManager` reads them.
    enum Tag { ShutterTag = 0, ToggleTag = 1, FlashTag = 2, DismissTag = 3, UnwiredTag = 10 };

    /// Uses the shared camera backend unless given another.
    explicit CameraSessionView(const QRectF& frame = {}, CameraBackend* backend = nullptr);
    ~CameraSessionView() override;

    QSizeF shutterButtonSize() const { return shutterButtonSize_; }
    QSizeF topBarSize() const { return topBarSize_; }
    QSizeF barButtonItemSize() const { return barButtonItemSize_; }
    CameraType cameraBeingUsed() const { return cameraBeingUsed_; }
    bool animationInProgress() const { return animationInProgress_; }

    CameraSessionDelegate* delegate() const;
    /// Not owned. A delegate that is also a QObject is forgotten when it is deleted; any other
    /// must be cleared before it goes away.
    void setDelegate(CameraSessionDelegate* delegate);

    /// The current camera session; none until the camera starts.
    CaptureSessionManager* captureManager() const { return captureManager_.get(); }

    CameraShutterButton* cameraShutter() const { return cameraShutter_; }
    void setCameraShutter(CameraShutterButton* button) { cameraShutter_ = button; }
    CameraFlashButton* cameraFlash() const { return cameraFlash_; }
    void setCameraFlash(CameraFlashButton* button) { cameraFlash_ = button; }
    CameraToggleButton* cameraToggle() const { return cameraToggle_.get(); }
    CameraDismissButton* cameraDismiss() const { return cameraDismiss_.get(); }
    CameraFocalReticule* focalReticule() const { return focalReticule_; }
    /// Why the preview is empty, over it; none, or hidden, while the camera shows a picture.
    Label* previewMessage() const { return previewMessage_; }
    View* topBarView() const { return topBarView_; }
    void setTopBarView(View* view) { topBarView_ = view; }
    Label* ISOLabel() const { return isoLabel_; }
    void setISOLabel(Label* label) { isoLabel_ = label; }
    Label* apertureLabel() const { return apertureLabel_; }
    void setApertureLabel(Label* label) { apertureLabel_ = label; }
    Label* shutterSpeedLabel() const { return shutterSpeedLabel_; }
    void setShutterSpeedLabel(Label* label) { shutterSpeedLabel_ = label; }

    /// The shutter animation, and a photograph without waiting for it.
    Q_INVOKABLE void onTapShutterButton();
    /// The torch the other way from the last request.
    Q_INVOKABLE void onTapFlashButton();
    /// The camera restarted with the other camera; the flash button hides for the front one.
    /// Without another camera nothing changes, but a folder of pictures played as the camera
    /// shows its next picture.
    Q_INVOKABLE void onTapToggleButton();
    /// Whether the toggle changes anything: another camera to switch to, or another picture.
    bool canToggleCamera() const;
    /// Slides the view down, stops the camera and takes the view out of its superview, which
    /// then belongs to whoever holds it. The delegate is not told.
    Q_INVOKABLE void onTapDismissButton();
    /// A photograph without the shutter animation.
    Q_INVOKABLE void takeImage();
    /// Focus at the middle of the view, without the focus square.
    Q_INVOKABLE void refocus();
    Q_INVOKABLE void hideFlashButton();
    Q_INVOKABLE void hideCameraToogleButton();
    Q_INVOKABLE void hideDismissButton();
    void setTopBarColor(const QColor& color);
    /// Focus and exposure at `point` of the view; `completion` runs after, or at once on a
    /// camera that cannot focus on a point. Nothing changes, and `completion` does not run,
    /// when the camera cannot be locked for configuration.
    void focusAtPoint(const QPointF& point, const std::function<void()>& completion);

    /// A tapped button, by its tag; ignored while an animation runs.
    Q_INVOKABLE void inputManager(QObject* sender);
    Q_INVOKABLE void focusGesture(pellwick::GestureRecognizer* recognizer);
    /// Keeps the preview upright; nothing here reports device turns, so callers ask.
    void orientationChanged();

    void layoutSubviews() override;

protected:
    void didMoveToSuperview() override;
    void didMoveToWindow() override;

private:
    void start();
    /// The folder of pictures played as the camera in use (or to be used), if it is one.
    PictureFileDevice* pictureFolder() const;
    void setupCaptureManager(CameraType cameraType);
    /// The camera of `type` started afresh, with the interface composed for it.
    void restartCamera(CameraType type);
    void composeInterface();
    /// `there`, then `back`, each animated for `each` seconds; buttons wait until both end.
    void animateThereAndBack(double each, std::function<void()> there, std::function<void()> back);
    void animateShutterRelease();
    void animateFocusReticuleToPoint(const QPointF& point);
    /// Shows `why` over the empty preview; an empty text hides it.
    void showPreviewMessage(const QString& why);
    CameraBackend& backend() const;

    void cameraSessionManagerDidCaptureImage() override;
    void cameraSessionManagerFailedToCaptureImage(const Error& error) override;
    void cameraSessionManagerDidReportAvailability(bool, CameraType) override {}
    void cameraSessionManagerDidReportDeviceStatistics(CameraStatistics) override {}

    CameraBackend* backend_ = nullptr;
    QSizeF shutterButtonSize_;
    QSizeF topBarSize_;
    QSizeF barButtonItemSize_;
    CameraType cameraBeingUsed_ = CameraTypeBack;
    bool animationInProgress_ = false;
    bool started_ = false;
    CameraSessionDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_; // set when the delegate is a QObject
    bool delegateIsObject_ = false;
    std::unique_ptr<CaptureSessionManager> captureManager_;
    std::shared_ptr<Layer> previewLayer_; // the one placed in this view's layer
    QPointer<CameraShutterButton> cameraShutter_;
    QPointer<CameraFlashButton> cameraFlash_;
    std::unique_ptr<CameraToggleButton> cameraToggle_;
    std::unique_ptr<CameraDismissButton> cameraDismiss_;
    QPointer<CameraFocalReticule> focalReticule_;
    QPointer<Label> previewMessage_;
    QPointer<View> topBarView_;
    QPointer<Label> isoLabel_;
    QPointer<Label> apertureLabel_;
    QPointer<Label> shutterSpeedLabel_;
    bool tapRecognizerAdded_ = false;
    QMetaObject::Connection cameraGone_;
};

} // namespace pellwick
