#pragma once

#include "capture/MathCaptureErrorHandle.h"
#include "capture/MathCaptureProperties.h"
#include "capture/RecognitionService.h"
#include "capture/camera/CameraSessionView.h"
#include "capture/recognition/RecognitionAnimationDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pellwick {

class Button;
class CameraFlashButton;
class CropControlOverlay;
class Label;
class LayoutConstraint;

/// The embeddable photo capture screen: the live camera picture under a resizable crop box with
/// the surround darkened. The shutter cuts the photograph down to the box, shows it in the box,
/// plays the recognition animation while the OCR service reads it, and hands the outcome to
/// `completionCallback`. The embedding screen supplies the visible controls and calls
/// `onCapture` and `onFlash`.
class MathCaptureViewController : public ViewController,
                                  public CameraSessionDelegate,
                                  public MathCaptureErrorHandle {
    Q_OBJECT

public:
    MathCaptureViewController();
    ~MathCaptureViewController() override;

    std::function<void()> backButtonCallback;
    OcrCompletion completionCallback;
    std::optional<std::vector<OcrFormat>> outputFormats;
    /// Filled with the defaults at load when the owner set none.
    std::optional<MathCaptureProperties> properties;
    /// Not owned: clear it before the delegate goes away.
    MathCaptureViewControllerRecognitionAnimationDelegate* delegate = nullptr;
    std::function<void()> regionSelectedCallback;
    std::function<void()> regionDraggingBeganCallback;
    /// The middle of the crop box's bottom edge, in this screen's view.
    std::function<void(QPointF)> regionDraggingCallback;

    CropControlOverlay* cropOverlay = nullptr;
    CameraSessionView* cameraView;
    View* dimmingView = nullptr;
    // Made here but placed, if at all, by the embedding screen; owned here until then.
    View* tapActionView;
    CameraFlashButton* flashButton;
    Button* shutterButton;
    Label* cropInfoLabel;
    LayoutConstraint* infoTopConstraint = nullptr;
    std::unique_ptr<RecognitionAnimator> animator;
    std::optional<QUuid> currentRequestId;
    /// Darkens everything outside the crop box.
    View* maskView;
    double animationScaleTransformMultiplier = 1.8;
    double animationDuration = 0.27;

    /// Takes the photograph. Ignored while a photograph is being taken or recognised.
    Q_INVOKABLE virtual void onCapture();
    /// Switches the torch.
    Q_INVOKABLE virtual void onFlash();
    /// Switches to the other camera or, with a folder of pictures for a camera, to its next
    /// picture; `canToggleCamera` says whether there is one.
    Q_INVOKABLE virtual void onToggleCamera();
    bool canToggleCamera() const;
    /// Gives the controls back at once and cancels the recognition in flight.
    Q_INVOKABLE virtual void onCancel();
    /// Shows the error's text in the overlay's message line.
    virtual void showOverlayError(const Error& error);

    virtual void setControlsEnabled(bool enabled);
    virtual void startRecognitionAnimation();
    virtual void endRecognitionAnimation(std::function<void()> completion = {});
    virtual void updateMask();

    // CameraSessionDelegate
    void didCaptureImage(const Image& image) override;
    void didFailCaptureWithError(const Error& error) override;

    // MathCaptureErrorHandle
    void handleError(const OcrError& error) override;

    /// Whether a photograph was asked for and has not arrived yet.
    bool isCapturing() const { return capturing_; }

    static constexpr double dimmingDuration = 0.4;
    static constexpr double resultFadeDuration = 0.35;
    static constexpr double flashDuration = 0.18;
    static constexpr qreal maskOutset = 10;
    static constexpr qreal maskCornerRadius = 5;
    static constexpr double maskOpacity = 0.6;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    virtual void setupDefaultProperties();
    virtual void setupCameraView();
    virtual void setupCropOverlay();
    virtual void setupOverlayCallbacks();
    virtual void setupDimmingView();
    virtual void animateShutterButton(Button* button);
    /// Hooks for subclasses; they do nothing here.
    virtual void onRecognitionResult(const std::optional<OcrError>& error,
                                     const std::optional<RecognitionResult>& result);
    virtual void onControlsEnabledChanged(bool enabled);

private:
    void recognitionFinished(std::optional<OcrError> error,
                             std::optional<RecognitionResult> result);
    void report(const std::optional<OcrError>& error,
                const std::optional<RecognitionResult>& result);

    bool capturing_ = false;
};

} // namespace pellwick
