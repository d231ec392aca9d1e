/*
 * Runs the camera capture screen. The layers are, from the bottom up: the camera view, a dark mask
 * with a hole over the crop box, a dimming view with a cancel button, and the crop overlay. A
 * capture disables the controls, flashes the box and takes a photograph. didCaptureImage then fits
 * the photograph to the camera view's aspect, cuts out the box and sends it for recognition,
 * dimming the screen meanwhile. The outcome returns through recognitionFinished or
 * didFailCaptureWithError, which re-enable the controls and pass the result to callbacks, hooks
 * and, if enabled, handleError. A QPointer guards every deferred callback.
 */
#include "capture/MathCaptureViewController.h"

#include "capture/AspectCrop.h"
#include "capture/CropControlOverlay.h"
#include "capture/OcrClient.h"
#include "capture/widgets/CameraFlashButton.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ShapeLayer.h"

#include <QPainterPath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MathCaptureViewController);

namespace {

/// A button whose image fills it, whatever the image's own size.
class FillImageButton : public Button {
public:
    // Scale-to-fill, together with a frame reset after each layout, makes the image cover the
    // whole button.
    FillImageButton() { imageView()->setContentMode(ContentMode::ScaleToFill); }
    void layoutSubviews() override {
        Button::layoutSubviews();
        imageView()->setFrame(bounds());
    }
};

/// The darkened surround: redrawn whenever its size changes, as the crop box then moves too.
class MaskView : public View {
public:
    std::function<void()> resized;
    void layoutSubviews() override {
        View::layoutSubviews();
        // drawnSize_ starts as the invalid default QSizeF, so the first layout always fires
        // resized, even at zero size. After that, only a real change in size fires it.
        if (bounds().size() != drawnSize_ && resized) {
            drawnSize_ = bounds().size();
            resized();
        }
    }

private:
    QSizeF drawnSize_;
};

/// Deletes a view that no view tree took over.
void deleteIfUnplaced(View* view) {
    // A view that has a superview belongs to its tree and is left alone.
    if (view && !view->superview())
        delete view;
}

} // namespace

MathCaptureViewController::MathCaptureViewController()
    : cameraView(new CameraSessionView)
    , tapActionView(new View)
    , flashButton(new CameraFlashButton)
    , shutterButton(new Button)
    , cropInfoLabel(new Label)
    , maskView(new MaskView) {}

// Only views that never joined a view tree are deleted here, for example when the view was never
// loaded.
MathCaptureViewController::~MathCaptureViewController() {
    // The camera view reports to this screen: it must not outlive it as its delegate.
    cameraView->setDelegate(nullptr);
    for (View* v :
         {static_cast<View*>(cameraView), maskView, tapActionView, static_cast<View*>(flashButton),
          static_cast<View*>(shutterButton), static_cast<View*>(cropInfoLabel)})
        deleteIfUnplaced(v);
}

void MathCaptureViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::transparent);
    // Properties come first because the overlay and the dimming view read the crop colour, insets,
    // icon and button size from them.
    setupDefaultProperties();
    setupCameraView();
    maskView->setFrame(view()->bounds());
    // Added after the camera view, so the mask darkens the picture. The overlay is added after it
    // and so stays uncovered.
    view()->addSubview(maskView);
    // The mask follows the screen's size; its drawing is redone by `updateMask`.
    autolayout::pinEdges(maskView);
    setupCropOverlay();
    setupOverlayCallbacks();
    QPointer<MathCaptureViewController> self(this);
    // Set only once the overlay exists, because updateMask reads the crop box from it.
    static_cast<MaskView*>(maskView)->resized = [self] {
        if (self && self->cropOverlay)
            self->updateMask();
    };
    setupDimmingView();
    flashButton->setHidden(true);
}

void MathCaptureViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Each time the screen appears, the previous result is cleared and the crop box is reset.
    if (cropOverlay) {
        cropOverlay->resultImageView()->setImage(Image());
        cropOverlay->cropControl()->reset();
    }
}

void MathCaptureViewController::setupDefaultProperties() {
    // Properties given by the caller before loading are kept; only an empty value gets the
    // defaults.
    if (!properties)
        properties = MathCaptureProperties();
}

void MathCaptureViewController::setupCameraView() {
    view()->addSubview(cameraView);
    autolayout::pinEdges(cameraView);
    cameraView->setDelegate(this);
    cameraView->hideCameraToogleButton();
}

void MathCaptureViewController::setupCropOverlay() {
    using autolayout::Edge;
    cropOverlay = new CropControlOverlay(properties->cropColor);
    view()->addSubview(cropOverlay);
    const QMarginsF& insets = properties->cropAreaInsets;
    autolayout::pin(cropOverlay, Edge::Top, insets.top());
    autolayout::pin(cropOverlay, Edge::Left, insets.left());
    autolayout::pin(cropOverlay, Edge::Bottom, insets.bottom());
    autolayout::pin(cropOverlay, Edge::Right, insets.right());
    cropOverlay->isResultViewActive = true;
    // The recognition animator is built from the configured type; its view is added to the overlay
    // only while recognition runs.
    animator = properties->animatorType.make();
}

void MathCaptureViewController::setupOverlayCallbacks() {
    QPointer<MathCaptureViewController> self(this);
    cropOverlay->draggingCallback = [self](QPointF point) {
        if (!self)
            return;
        // The point is moved into the screen's coordinates. The info label's top is set 20 points
        // below it, so the label follows the box's bottom edge.
        const QPointF converted = self->cropOverlay->convertPointTo(point, self->view());
        if (self->infoTopConstraint)
            self->infoTopConstraint->setConstant(converted.y() + 20);
        if (self->regionDraggingCallback)
            self->regionDraggingCallback(converted);
        self->updateMask();
    };
    cropOverlay->draggingBeganCallback = [self] {
        if (!self)
            return;
        if (self->regionDraggingBeganCallback)
            self->regionDraggingBeganCallback();
        self->updateMask();
    };
    cropOverlay->regionSelectedCallback = [self] {
        if (!self)
            return;
        if (self->regionSelectedCallback)
            self->regionSelectedCallback();
        self->updateMask();
    };
}

void MathCaptureViewController::updateMask() {
    // Layout is brought up to date first, so the crop box's frame read next is current.
    view()->layoutIfNeeded();
    CropControl* box = cropOverlay->cropControl();
    // The hole is the box grown by maskOutset on every side. A 300×200 box at (40, 100) with an
    // outset m becomes (300 + 2m)×(200 + 2m) at (40 − m, 100 − m).
    const QRectF hole = box->convertRectTo(box->bounds(), maskView)
                            .adjusted(-maskOutset, -maskOutset, maskOutset, maskOutset);
    QPainterPath path;
    path.addRect(maskView->bounds());
    path.addRoundedRect(hole, maskCornerRadius, maskCornerRadius);
    // Even-odd filling of the full rectangle plus the rounded rectangle darkens everything except
    // the hole.
    path.setFillRule(Qt::OddEvenFill);

    // The one shape is kept and given the new path, so that a layout that leaves the hole where
    // it was draws nothing again; the path changes at once, as the crop box moves.
    const auto old = maskView->layer().sublayers();
    // The existing layer is reused only when it is the sole sublayer and is a ShapeLayer.
    // Otherwise every sublayer is removed and a new shape is built.
    auto shape = old.size() == 1 ? std::dynamic_pointer_cast<ShapeLayer>(old.front()) : nullptr;
    if (!shape) {
        for (const auto& layer : old)
            layer->removeFromSuperlayer();
        shape = std::make_shared<ShapeLayer>();
        shape->setFillRule(FillRule::EvenOdd);
        shape->setFillColor(Qt::black);
        shape->setOpacity(maskOpacity);
        maskView->layer().addSublayer(shape);
    }
    TransactionScope immediate(true);
    shape->setPath(path);
}

void MathCaptureViewController::setupDimmingView() {
    using autolayout::Edge;
    dimmingView = new View;
    dimmingView->setBackgroundColor(Qt::transparent);
    dimmingView->setHidden(true);
    // The dimming view is placed below the overlay, so the crop box and the animator inside it
    // stay above the dimming.
    view()->insertSubviewBelow(dimmingView, cropOverlay);
    autolayout::pin(dimmingView, Edge::Leading);
    autolayout::pin(dimmingView, Edge::Trailing);
    autolayout::pin(dimmingView, Edge::Top);
    // Its height is ours to choose: the whole screen, so the cancel button sits at its foot.
    autolayout::pin(dimmingView, Edge::Bottom);

    // The cancel button lives inside the dimming view, so it shows only while the dimming does.
    auto* cancel = new FillImageButton;
    if (properties->cancelIcon)
        cancel->setImage(*properties->cancelIcon);
    QPointer<MathCaptureViewController> self(this);
    cancel->addAction(
        [self](Control&, const TouchEvent*) {
            if (self)
                self->onCancel();
        },
        ControlEvent::TouchUpInside);
    dimmingView->addSubview(cancel);
    autolayout::pin(cancel, Edge::Bottom, 20);
    autolayout::centerX(cancel);
    autolayout::setSize(cancel, properties->smallButtonSize);
}

void MathCaptureViewController::onFlash() {
    // Flash, camera switching and the shutter are all handled by the camera view; these methods
    // only pass the call on.
    cameraView->onTapFlashButton();
}

void MathCaptureViewController::onToggleCamera() {
    cameraView->onTapToggleButton();
}

bool MathCaptureViewController::canToggleCamera() const {
    return cameraView->canToggleCamera();
}

void MathCaptureViewController::onCapture() {
    // One photograph at a time: a second press would start a second recognition whose
    // completion ends the first one's animation and reports twice.
    if (capturing_ || currentRequestId)
        return;
    loadViewIfNeeded();
    // Both capturing_ and the stored request id block re-entry. capturing_ covers the time before
    // the photograph arrives, and the id covers the time the request is running.
    capturing_ = true;
    setControlsEnabled(false);
    // animateFlash changes only the flash's alpha, so the view is unhidden first.
    cropOverlay->flashView()->setHidden(false);
    CropControlOverlay* overlay = cropOverlay;
    View::animateKeyframes(flashDuration, 0, AnimationOption::None,
                           [overlay] { overlay->animateFlash(); });
    cameraView->onTapShutterButton();
    QPointer<MathCaptureViewController> self(this);
    View::animateKeyframes(animationDuration, 0, AnimationOption::None, [self] {
        if (self)
            self->animateShutterButton(self->shutterButton);
    });
}

void MathCaptureViewController::animateShutterButton(Button* button) {
    const double scale = animationScaleTransformMultiplier;
    // The button is scaled by the multiplier, then returned to the identity transform.
    View::animateKeyframes(0.5, 0, AnimationOption::None, [button, scale] {
        button->setAffineTransform(QTransform::fromScale(scale, scale));
    });
    View::animateKeyframes(0.5, 0, AnimationOption::None,
                           [button] { button->setAffineTransform(QTransform()); });
}

void MathCaptureViewController::setControlsEnabled(bool enabled) {
    flashButton->setEnabled(enabled);
    shutterButton->setEnabled(enabled);
    // Along with the buttons, the tap view's gesture recognisers and the crop box's own touches
    // are switched, so no new capture or crop can start.
    for (GestureRecognizer* recognizer : gestureRecognizers(tapActionView))
        recognizer->setEnabled(enabled);
    if (cropOverlay)
        cropOverlay->cropControl()->setUserInteractionEnabled(enabled);
    onControlsEnabledChanged(enabled);
}

void MathCaptureViewController::onCancel() {
    // If the client reports the cancelled request as requestCanceled, recognitionFinished ends the
    // animation without reporting anything.
    setControlsEnabled(true);
    if (currentRequestId)
        OcrClient::cancel(*currentRequestId);
}

void MathCaptureViewController::didCaptureImage(const Image& image) {
    // Cleared first, so that every path out leaves only the request id to block a new capture.
    capturing_ = false;
    const Image fitted = croppedToAspect(image, cameraView->bounds().size());
    if (fitted.isNull()) {
        // Otherwise the screen would stay disabled for good.
        didFailCaptureWithError(pellwickError(QStringLiteral("Capture image failed")));
        return;
    }
    // The fitted photograph has the camera view's proportions, so the camera view serves as the
    // reference for mapping the crop box onto it.
    const Image cropped = cropOverlay->cropImage(fitted, cameraView);
    if (cropOverlay->isResultViewActive)
        cropOverlay->resultImageView()->setImage(cropped);
    startRecognitionAnimation();
    QPointer<MathCaptureViewController> self(this);
    // Storing the id keeps onCapture refusing a new capture and lets onCancel reach this request.
    currentRequestId = OcrClient::recognize(
        cropped, outputFormats,
        [self](std::optional<OcrError> error, std::optional<RecognitionResult> result) {
            // A screen that is gone hears nothing.
            if (self)
                self->recognitionFinished(std::move(error), std::move(result));
        });
}

void MathCaptureViewController::recognitionFinished(std::optional<OcrError> error,
                                                    std::optional<RecognitionResult> result) {
    // The id is cleared before anything else, so a new capture can start even if a callback below
    // runs a new one.
    currentRequestId.reset();
    endRecognitionAnimation();
    setControlsEnabled(true);
    // A cancellation is neither reported to the callbacks nor handled as an error.
    if (error && error->as<NetworkError>() &&
        *error->as<NetworkError>() == NetworkError::requestCanceled)
        return;
    report(error, result);
}

void MathCaptureViewController::didFailCaptureWithError(const Error& error) {
    capturing_ = false;
    setControlsEnabled(true);
    // The plain error is wrapped as an OcrError and no result is given. No recognition animation
    // was started, so none is ended here.
    report(OcrError(error), std::nullopt);
}

void MathCaptureViewController::report(const std::optional<OcrError>& error,
                                       const std::optional<RecognitionResult>& result) {
    QPointer<MathCaptureViewController> self(this);
    // The owner's callback runs first, then the global completion, then the hook. If errorHandling
    // is false, errors reach only these callbacks and the hook.
    if (completionCallback)
        completionCallback(error, result);
    if (const OcrCompletion& global = OcrClient::globalCompletion())
        global(error, result);
    // The owner may have closed the screen in its completion.
    if (!self)
        return;
    onRecognitionResult(error, result);
    if (error && properties && properties->errorHandling)
        handleError(*error);
}

void MathCaptureViewController::startRecognitionAnimation() {
    if (delegate)
        delegate->willStartAnimateRecognition();
    // The dimming is made transparent before it is unhidden, so it fades in from nothing instead
    // of appearing at full strength.
    dimmingView->setAlpha(0);
    dimmingView->setHidden(false);
    dimmingView->setBackgroundColor(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.8f));
    if (animator) {
        // The animator's view is centred in the overlay, above the crop box, while the dimming
        // fades in and the controls are hidden.
        cropOverlay->addSubview(animator->view());
        autolayout::center(animator->view(), cropOverlay);
        animator->begin();
    }
    QPointer<MathCaptureViewController> self(this);
    View::animate(
        dimmingDuration,
        [self] {
            self->dimmingView->setAlpha(1);
            self->cropInfoLabel->setHidden(true);
            self->flashButton->setHidden(true);
            self->shutterButton->setHidden(true);
        },
        [self](bool) {
            if (self && self->delegate)
                self->delegate->didStartAnimateRecognition();
        });
}

void MathCaptureViewController::endRecognitionAnimation(std::function<void()> completion) {
    if (delegate)
        delegate->willEndAnimateRecognition();
    if (animator) {
        animator->end();
        // The animator is stopped and its view removed at once; the dimming fades out afterwards.
        animator->view()->removeFromSuperview();
    }
    QPointer<MathCaptureViewController> self(this);
    View::animate(
        dimmingDuration, [self] { self->dimmingView->setAlpha(0); },
        [self, completion = std::move(completion)](bool) {
            if (!self)
                return;
            self->dimmingView->setHidden(true);
            self->cropInfoLabel->setHidden(false);
            self->flashButton->setHidden(false);
            self->shutterButton->setHidden(false);
            if (completion)
                completion();
            // Checked again because the completion may have closed the screen.
            if (!self)
                return;
            QPointer<ImageView> result(self->cropOverlay->resultImageView());
            // The result image fades out, then is cleared and set back to full alpha, so the next
            // result shows at once.
            View::animate(
                resultFadeDuration, [result] { result->setAlpha(0); },
                [result](bool) {
                    if (!result)
                        return;
                    result->setImage(Image());
                    result->setAlpha(1);
                });
            if (self->delegate)
                self->delegate->didEndAnimateRecognition();
        });
}

void MathCaptureViewController::showOverlayError(const Error& error) {
    // Passes the error to the overlay's queue, which shows errors one at a time.
    cropOverlay->displayError(error);
}

// Does nothing here; it is called after the callbacks when the screen is still alive.
void MathCaptureViewController::onRecognitionResult(const std::optional<OcrError>&,
                                                    const std::optional<RecognitionResult>&) {}

// Does nothing here; it is called on every change of setControlsEnabled.
void MathCaptureViewController::onControlsEnabledChanged(bool) {}

} // namespace pellwick
