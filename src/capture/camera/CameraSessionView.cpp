#include "capture/camera/CameraSessionView.h"

#include "capture/OcrError.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/PictureFileCamera.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CameraSessionView);

namespace {

constexpr double kShutterAbove = 60;     // shutter and flash centres above the bottom edge
constexpr double kTopBarHeight = 34;     // the top bar on a phone
constexpr double kBarButtonSide = 50;    // toggle, dismiss and flash buttons
constexpr double kReticuleSide = 60;     // the focus square
constexpr double kShutterPulse = 0.05;   // each half of the shutter's pulse
constexpr double kReticuleFade = 0.4;    // each half of the focus square's blink
constexpr double kDismissDuration = 0.3; // the slide away
constexpr double kRevealDuration = 0.6;  // the preview appearing
constexpr double kMessageInset = 24;     // the preview's message from the view's sides
constexpr char kRevealKey[] = "reveal";

} // namespace

CameraSessionView::CameraSessionView(const QRectF& frame, CameraBackend* backend)
    : View(frame)
    , backend_(backend) {}

CameraSessionView::~CameraSessionView() {
    if (captureManager_)
        captureManager_->setDelegate(nullptr);
}

CameraBackend& CameraSessionView::backend() const {
    return backend_ ? *backend_ : CameraBackend::shared();
}

CameraSessionDelegate* CameraSessionView::delegate() const {
    if (delegateIsObject_ && !delegateObject_)
        return nullptr;
    return delegate_;
}

void CameraSessionView::setDelegate(CameraSessionDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

// Starting and restarting the camera

void CameraSessionView::didMoveToWindow() {
    View::didMoveToWindow();
    // The camera starts in the first layout pass in a window, once the view has its size.
    if (window() && !started_)
        setNeedsLayout();
}

void CameraSessionView::start() {
    started_ = true;
    animationInProgress_ = false;
    restartCamera(CameraTypeBack);
}

void CameraSessionView::setupCaptureManager(CameraType cameraType) {
    if (captureManager_) {
        CaptureSession* old = captureManager_->captureSession();
        if (const auto inputs = old->inputs(); !inputs.empty())
            old->removeInput(inputs.front());
        captureManager_->setDelegate(nullptr);
    }
    captureManager_ = std::make_unique<CaptureSessionManager>(&backend());
    CaptureSession* session = captureManager_->captureSession();
    session->beginConfiguration();
    captureManager_->setDelegate(this);
    captureManager_->initiateCaptureSessionForCamera(cameraType);
    captureManager_->addStillImageOutput();
    captureManager_->addVideoPreviewLayer();
    session->commitConfiguration();
    showPreviewMessage({});
    connect(session, &CaptureSession::previewFrame, this, [this] { showPreviewMessage({}); });
    connect(session, &CaptureSession::previewUnavailable, this,
            [this](const QString& why) { showPreviewMessage(why); });

    // A camera that fails to start, or goes away, gives way to whatever the backend offers then:
    // another camera, or the pictures when it was the only one.
    QObject::disconnect(cameraGone_);
    if (CaptureDevice* camera = captureManager_->activeCamera())
        cameraGone_ = connect(
            camera, &CaptureDevice::disconnected, this, [this] { restartCamera(cameraBeingUsed_); },
            Qt::QueuedConnection);

    // The new preview takes the place of the old one, under the subviews so that the focus
    // square and any controls stay on top.
    if (previewLayer_)
        previewLayer_->removeFromSuperlayer();
    previewLayer_ = captureManager_->previewLayer();
    const QRectF area = layer().bounds();
    previewLayer_->setBounds(QRectF(QPointF(), area.size()));
    previewLayer_->setPosition(area.center());
    BasicAnimation reveal("opacity");
    reveal.fromValue = 0.0;
    reveal.toValue = 1.0;
    reveal.duration = kRevealDuration;
    reveal.timing = TimingFunction(TimingFunction::Kind::EaseIn);
    previewLayer_->addAnimation(reveal, kRevealKey);
    layer().insertSublayer(previewLayer_, 0);
}

void CameraSessionView::composeInterface() {
    const double width = bounds().width();
    const double height = bounds().height();
    shutterButtonSize_ = QSizeF(0.2 * width, 0.2 * width);
    topBarSize_ = QSizeF(width, kTopBarHeight);
    barButtonItemSize_ = QSizeF(kBarButtonSide, kBarButtonSide);

    // Wired once, however often the interface is composed again.
    const auto wire = [this](Control* control) {
        control->removeTarget(this, ControlEvent::TouchUpInside);
        control->addTarget(this, QStringLiteral("inputManager:"), ControlEvent::TouchUpInside);
    };
    const auto place = [](View* view, QSizeF size, QPointF centre, int tag) {
        view->setBounds(QRectF(QPointF(), size));
        view->setCenter(centre);
        view->setTag(tag);
        view->setBackgroundColor(Qt::transparent);
    };
    if (captureManager_ && cameraShutter_) {
        place(cameraShutter_, shutterButtonSize_, QPointF(0.5 * width, height - kShutterAbove),
              ShutterTag);
        wire(cameraShutter_);
        addSubview(cameraShutter_);
    }
    if (cameraFlash_) {
        place(cameraFlash_, barButtonItemSize_, QPointF(0.15 * width, height - kShutterAbove),
              FlashTag);
        wire(cameraFlash_);
        addSubview(cameraFlash_);
    }
    const QPointF barCentre = topBarView_ ? topBarView_->center() : QPointF();
    cameraToggle_ = std::make_unique<CameraToggleButton>();
    place(cameraToggle_.get(), barButtonItemSize_, QPointF(1.2 * barCentre.x(), barCentre.y()),
          ToggleTag);
    cameraDismiss_ = std::make_unique<CameraDismissButton>();
    place(cameraDismiss_.get(), barButtonItemSize_, QPointF(20, barCentre.y()), DismissTag);
    if (topBarView_) {
        for (View* item : topBarView_->subviews()) {
            if (item->tag() == UnwiredTag)
                continue;
            item->setBackgroundColor(Qt::transparent);
            if (auto* control = qobject_cast<Control*>(item))
                wire(control);
        }
    }

    // One focus square and one tap recogniser, however often the camera restarts.
    if (focalReticule_) {
        focalReticule_->removeFromSuperview();
        delete focalReticule_.data();
    }
    focalReticule_ = new CameraFocalReticule(QRectF(0, 0, kReticuleSide, kReticuleSide));
    focalReticule_->setBackgroundColor(Qt::transparent);
    focalReticule_->setHidden(true);
    addSubview(focalReticule_);
    if (!tapRecognizerAdded_) {
        auto* tap = new TapGestureRecognizer;
        tap->addTarget(this, QStringLiteral("focusGesture:"));
        addGestureRecognizer(this, tap);
        tapRecognizerAdded_ = true;
    }

    CaptureDevice* device = backend().defaultVideoDevice();
    if (device && device->isAutoFocusRangeRestrictionSupported() &&
        device->lockForConfiguration()) {
        device->setAutoFocusRangeRestriction(AutoFocusRangeRestriction::Near);
        device->unlockForConfiguration();
    }
}

// Actions

void CameraSessionView::inputManager(QObject* sender) {
    auto* button = qobject_cast<Button*>(sender);
    if (animationInProgress_ || !button)
        return;
    switch (button->tag()) {
    case ShutterTag:
        onTapShutterButton();
        break;
    case ToggleTag:
        onTapToggleButton();
        break;
    case FlashTag:
        onTapFlashButton();
        break;
    case DismissTag:
        onTapDismissButton();
        break;
    default:
        break;
    }
}

void CameraSessionView::onTapShutterButton() {
    animateShutterRelease();
    takeImage();
}

void CameraSessionView::takeImage() {
    if (captureManager_)
        captureManager_->captureStillImage();
    else if (CameraSessionDelegate* d = delegate())
        // Not shown yet, so no camera: the same failure a camera without input gives.
        d->didFailCaptureWithError(Error{QString::fromLatin1(kPellwickErrorDomain),
                                         -1,
                                         QStringLiteral("Capture image failed"),
                                         {}});
}

void CameraSessionView::onTapFlashButton() {
    if (captureManager_)
        captureManager_->setEnableTorch(!captureManager_->isTorchEnabled());
}

namespace {

CameraType otherCamera(CameraType type) {
    return type == CameraTypeBack ? CameraTypeFront : CameraTypeBack;
}

} // namespace

PictureFileDevice* CameraSessionView::pictureFolder() const {
    return qobject_cast<PictureFileDevice*>(captureManager_
                                                ? captureManager_->activeCamera()
                                                : cameraForType(backend(), cameraBeingUsed_));
}

bool CameraSessionView::canToggleCamera() const {
    if (cameraForType(backend(), otherCamera(cameraBeingUsed_)))
        return true;
    const PictureFileDevice* pictures = pictureFolder();
    return pictures && pictures->pictures().size() > 1;
}

void CameraSessionView::onTapToggleButton() {
    const CameraType type = otherCamera(cameraBeingUsed_);
    if (!cameraForType(backend(), type)) {
        // No other camera to switch to. A folder of pictures played as a camera shows its next
        // picture instead, so that each of them can be photographed.
        if (PictureFileDevice* pictures = captureManager_ ? pictureFolder() : nullptr)
            pictures->setCurrentIndex(pictures->currentIndex() + 1);
        return;
    }
    restartCamera(type);
    if (cameraFlash_)
        cameraFlash_->setHidden(type == CameraTypeFront);
}

void CameraSessionView::restartCamera(CameraType type) {
    setupCaptureManager(type);
    cameraBeingUsed_ = type;
    composeInterface();
    captureManager_->captureSession()->startRunning();
}

void CameraSessionView::onTapDismissButton() {
    View::animate(
        kDismissDuration, [this] { setCenter(QPointF(center().x(), 3 * center().y())); },
        [self = QPointer(this)](bool) {
            if (!self)
                return;
            if (self->captureManager_)
                self->captureManager_->stop();
            self->removeFromSuperview();
        });
}

void CameraSessionView::hideFlashButton() {
    if (cameraFlash_)
        cameraFlash_->setHidden(true);
}

void CameraSessionView::hideCameraToogleButton() {
    if (cameraToggle_)
        cameraToggle_->setHidden(true);
}

void CameraSessionView::hideDismissButton() {
    if (cameraDismiss_)
        cameraDismiss_->setHidden(true);
}

void CameraSessionView::setTopBarColor(const QColor& color) {
    if (topBarView_)
        topBarView_->setBackgroundColor(color);
}

// Focus

void CameraSessionView::focusGesture(GestureRecognizer* recognizer) {
    if (!qobject_cast<TapGestureRecognizer*>(recognizer) ||
        recognizer->state() != GestureRecognizer::Recognized)
        return;
    const QPointF point = recognizer->locationIn(this);
    focusAtPoint(point, [self = QPointer(this), point] {
        if (self)
            self->animateFocusReticuleToPoint(point);
    });
}

void CameraSessionView::focusAtPoint(const QPointF& point,
                                     const std::function<void()>& completion) {
    const auto done = [&] {
        if (completion)
            completion();
    };
    const double w = bounds().width();
    const double h = bounds().height();
    // A view not laid out yet has no place to focus on.
    if (w <= 0 || h <= 0)
        return;
    CaptureDevice* device = backend().defaultVideoDevice();
    if (!device || !device->isFocusPointOfInterestSupported() ||
        !device->isFocusModeSupported(FocusMode::AutoFocus)) {
        done();
        return;
    }
    if (!device->lockForConfiguration())
        return;
    if (device->isWhiteBalanceModeSupported(WhiteBalanceMode::ContinuousAutoWhiteBalance))
        device->setWhiteBalanceMode(WhiteBalanceMode::ContinuousAutoWhiteBalance);
    // The camera's picture lies on its side: the view's vertical axis is its first coordinate
    // and the horizontal axis, mirrored, its second. A point off the view keeps to the edge.
    const QPointF devicePoint(std::clamp(point.y() / h, 0.0, 1.0),
                              std::clamp(1 - point.x() / w, 0.0, 1.0));
    if (device->isFocusModeSupported(FocusMode::ContinuousAutoFocus)) {
        device->setFocusPointOfInterest(devicePoint);
        device->setFocusMode(FocusMode::ContinuousAutoFocus);
    }
    if (device->isExposurePointOfInterestSupported() &&
        device->isExposureModeSupported(ExposureMode::ContinuousAutoExposure)) {
        device->setExposurePointOfInterest(devicePoint);
        device->setExposureMode(ExposureMode::ContinuousAutoExposure);
    }
    device->unlockForConfiguration();
    done();
}

void CameraSessionView::refocus() {
    focusAtPoint(QPointF(0.5 * bounds().width(), 0.5 * bounds().height()), {});
}

void CameraSessionView::didMoveToSuperview() {
    View::didMoveToSuperview();
    // The centre is in the superview's coordinates, as the superview placed the view.
    if (superview())
        focusAtPoint(center(), {});
}

void CameraSessionView::orientationChanged() {
    if (captureManager_)
        captureManager_->updateOrientation();
}

// Animations

void CameraSessionView::animateThereAndBack(double each, std::function<void()> there,
                                            std::function<void()> back) {
    animationInProgress_ = true;
    View::animate(each, there, [self = QPointer(this), each, back](bool) {
        if (!self)
            return;
        View::animate(each, back, [self](bool) {
            if (self)
                self->animationInProgress_ = false;
        });
    });
}

void CameraSessionView::animateShutterRelease() {
    // Without a shutter button nothing moves, but buttons still wait for the pulse.
    const QPointer<CameraShutterButton> shutter = cameraShutter_;
    const auto scale = [shutter](double factor) {
        if (shutter)
            shutter->setAffineTransform(QTransform::fromScale(factor, factor));
    };
    animateThereAndBack(
        kShutterPulse, [scale] { scale(1.1); }, [scale] { scale(1); });
}

void CameraSessionView::animateFocusReticuleToPoint(const QPointF& point) {
    const QPointer<CameraFocalReticule> reticule = focalReticule_;
    const auto fade = [reticule](double alpha) {
        if (reticule)
            reticule->setAlpha(alpha);
    };
    if (reticule) {
        reticule->setCenter(point);
        reticule->setAlpha(0);
        reticule->setHidden(false);
    }
    // The square stays shown, transparent, after its blink.
    animateThereAndBack(
        kReticuleFade, [fade] { fade(1); }, [fade] { fade(0); });
}

void CameraSessionView::showPreviewMessage(const QString& why) {
    if (why.isEmpty()) {
        if (previewMessage_)
            previewMessage_->setHidden(true);
        return;
    }
    if (!previewMessage_) {
        previewMessage_ = new Label;
        previewMessage_->setTextColor(Qt::white);
        previewMessage_->setTextAlignment(Qt::AlignHCenter);
        previewMessage_->setNumberOfLines(0);
        previewMessage_->setUserInteractionEnabled(false);
        // Under the focus square and any controls.
        insertSubview(previewMessage_, 0);
        setNeedsLayout();
    }
    previewMessage_->setText(why);
    previewMessage_->setHidden(false);
}

// Layout

void CameraSessionView::layoutSubviews() {
    View::layoutSubviews();
    if (!started_ && window() && !bounds().isEmpty())
        start();
    if (previewLayer_) {
        TransactionScope still(true);
        previewLayer_->setFrame(layer().bounds());
    }
    if (previewMessage_)
        previewMessage_->setFrame(bounds().adjusted(kMessageInset, 0, -kMessageInset, 0));
    if (cameraShutter_)
        cameraShutter_->setCenter(
            QPointF(0.5 * bounds().width(), bounds().height() - kShutterAbove));
}

// Reports of the camera session, passed on as they come: on the main thread

void CameraSessionView::cameraSessionManagerDidCaptureImage() {
    if (!delegate() || !captureManager_)
        return;
    const Image image = captureManager_->stillImage();
    const QByteArray jpeg = captureManager_->stillImageData();
    const QPointer<CameraSessionView> self(this);
    delegate()->didCaptureImage(image);
    // The delegate may have closed the screen, and this view with it.
    if (self && delegate())
        delegate()->didCaptureImageWithData(jpeg);
}

void CameraSessionView::cameraSessionManagerFailedToCaptureImage(const Error& error) {
    if (CameraSessionDelegate* d = delegate())
        d->didFailCaptureWithError(error);
}

} // namespace pellwick
