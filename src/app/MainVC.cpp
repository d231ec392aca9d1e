/*
 * Runs the main screen with three input tabs: typing, camera and drawing. The camera child is
 * created after a delay and reports through handleCaptureResult. Photos from disk go through the
 * image picker, the crop screen and OcrClient::recognize. Drawings are sent once a repeating timer
 * has ticked enough times after the last stroke. Typed and drawn problems are stored in
 * inputLatex_ for the solution button, while captured and photographed ones push an equation
 * preview. Every recognition callback holds the screen weakly, so a closed screen only hides the
 * loading veil.
 */
#include "app/MainVC.h"

#include "app/FailureAlert.h"
#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/RemoteSwitches.h"
#include "app/ScreenHelpers.h"
#include "capture/MathCaptureViewController.h"
#include "capture/OcrClient.h"
#include "capture/widgets/CropPickerView.h"
#include "editor/EmptySlots.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Dispatch.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/StoreReview.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "solver/SolveRequest.h"
#include "solver/StringsUtil.h"
#include "typeset/LatexWriter.h"
#include "typeset/MathLabel.h"

#include <QPointer>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MainVC);

namespace {

enum Tab { TypeTab = 0, CaptureTab = 1, DrawTab = 2 };

// Requests the same three output formats for the camera, photos and drawings, built once on first
// use.
const std::vector<OcrFormat>& recognitionFormats() {
    static const std::vector<OcrFormat> formats{FormatLatex::simplified, FormatMathml::on,
                                                FormatAnswerSyntax::on};
    return formats;
}

} // namespace

// Puts a space on each side of every +, - and /, for example "a+b/2" becomes "a + b / 2".
QString MainVC::spacedOperators(QString latex) {
    for (const char* op : {"+", "-", "/"})
        latex.replace(QLatin1String(op), QStringLiteral(" %1 ").arg(QLatin1String(op)));
    return latex;
}

MainVC::~MainVC() {
    // The capture child's delegate is cleared so it no longer points at this screen once it is
    // destroyed.
    if (mathCaptureVC_)
        mathCaptureVC_->delegate = nullptr;
}

// Requests a review only when the stored rate-me value is exactly "1"; a missing value counts as
// empty.
void MainVC::viewDidLoad() {
    ViewController::viewDidLoad();
    // Tracking authorisation has no counterpart on the desktop: nothing to ask.
    if (Preferences::standard().string(rateMeKey).value_or(QString()) == QLatin1String("1"))
        StoreReview::requestReview(*this);
    // tabs_ is ordered like the Tab values, so a tab's number indexes its view in
    // updateTabSelection.
    tabs_ = {typeTabV, captureTabV, drawTabV};
    selectedTab_ = CaptureTab;
    updateTabSelection();
    // Capture setup waits captureSetupDelay. The weak pointer turns the delayed block into nothing
    // if the screen has gone by then.
    dispatchMainAfter(captureSetupDelay, [screen = QPointer<MainVC>(this)] {
        if (!screen)
            return;
        screen->setupCaptureChild();
        // The prompt follows the first problem recognized: its text is readied while idle.
        if (Window* window = screen->view()->window())
            drawRatingPromptAhead(*window);
    });

    DrawingBrush brush;
    brush.color = Qt::white;
    brush.width = 3.0;
    brush.opacity = 0.9;
    drawingV->setBrush(brush);
    drawingV->setDelegate(this);

    drawMathResultMTL->setTextColor(Qt::white);
    drawMathResultMTL->setFontSize(30);
    drawMathResultMTL->setTextAlignment(MathTextAlignment::Center);

    typeMathLbl->setDelegate(this);
    typeMathLbl->setKeyboard(MathKeyboardRootView::sharedInstance());

    // Starts with the drawing hint shown, the explanation button hidden, and the editor hidden
    // under the typing hint.
    isDrawedProblem_ = false;
    lblDrawGuide->setHidden(false);
    btnDrawExplanation->setHidden(true);
    setEditorShown(false);

    // Tapping the typing hint opens the editor; tapping the typing pane closes the keyboard.
    auto* startTap = new TapGestureRecognizer;
    startTap->addTarget(this, QStringLiteral("startTyping"));
    addGestureRecognizer(typeGuideV, startTap);
    auto* endTap = new TapGestureRecognizer;
    endTap->addTarget(this, QStringLiteral("endTyping"));
    addGestureRecognizer(typeV, endTap);
}

void MainVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The keyboard goes before the next screen comes in, rather than stay over it.
    endTyping();
    hideLoading();
    // Turning off a lit torch through toggleFlash keeps flashOn_ and the icon in step with it.
    if (flashOn_)
        toggleFlash();
}

void MainVC::updateTabSelection() {
    photoIconV->setHidden(selectedTab_ != CaptureTab);
    flashV->setHidden(selectedTab_ != CaptureTab);
    updateCameraToggle();
    for (View* tab : tabs_)
        tab->setAlpha(0.3);
    // Only the selected tab is fully opaque, the others at 0.3. Every pane drops to alpha 0 and
    // then only the selected one returns to 1. Resigning the editor closes the keyboard on any tab
    // change.
    tabs_.at(static_cast<std::size_t>(selectedTab_))->setAlpha(1.0);
    for (View* pane : {mathCaptureV, drawV, typeV})
        pane->setAlpha(0);
    captureGuideV->setHidden(true);
    if (selectedTab_ == DrawTab) {
        drawV->setAlpha(1);
    } else if (selectedTab_ == CaptureTab) {
        captureGuideV->setHidden(false);
        mathCaptureV->setAlpha(1);
    } else {
        typeV->setAlpha(1);
    }
    typeMathLbl->resignFirstResponder();
}

void MainVC::updateCameraToggle() {
    // The camera toggle shows only on the capture tab, once the child exists and says it can
    // switch cameras.
    if (cameraToggleV)
        cameraToggleV->setHidden(selectedTab_ != CaptureTab || !mathCaptureVC_ ||
                                 !mathCaptureVC_->canToggleCamera());
}

void MainVC::onBtnTab(View* sender) {
    // The tab comes from the sender's tag. A null sender or a tag outside 0 to 2 is ignored.
    const int tab = sender ? sender->tag() : -1;
    if (tab < TypeTab || tab > DrawTab)
        return;
    // The shot fires only when no capture is running and no request is pending, so a second tap
    // during a recognition does nothing.
    if (tab == CaptureTab && selectedTab_ == CaptureTab) {
        // The capture tab tapped again is the shutter; there is none until the camera is in.
        if (mathCaptureVC_ && !mathCaptureVC_->isCapturing() && !mathCaptureVC_->currentRequestId) {
            showLoading();
            mathCaptureVC_->onCapture();
        }
        return;
    }
    selectedTab_ = tab;
    updateTabSelection();
}

void MainVC::setupCaptureChild() {
    if (mathCaptureVC_)
        return;
    MathCaptureProperties::Arguments arguments;
    arguments.cropColor = QColor(Qt::white);
    // launchCamera fills current with the child it made. If that is not a
    // MathCaptureViewController, mathCaptureVC_ stays null and the shutter, flash and camera
    // toggle do nothing.
    ViewController* current = nullptr;
    OcrClient::launchCamera(
        this, current, mathCaptureV, recognitionFormats(), MathCaptureProperties(arguments), {},
        [screen = QPointer<MainVC>(this)](std::optional<OcrError> error,
                                          std::optional<RecognitionResult> result) {
            if (screen)
                screen->handleCaptureResult(std::move(error), std::move(result));
            else
                hideLoading();
        });
    mathCaptureVC_ = qobject_cast<MathCaptureViewController*>(current);
    if (mathCaptureVC_)
        mathCaptureVC_->delegate = this;
    updateCameraToggle();
    // A child added after this screen appeared gets its appearance calls here, since it missed the
    // screen's own.
    if (mathCaptureVC_ && isAppeared()) {
        mathCaptureVC_->beginAppearanceTransition(true, false);
        mathCaptureVC_->endAppearanceTransition();
    }
}

void MainVC::handleCaptureResult(std::optional<OcrError> error,
                                 std::optional<RecognitionResult> result) {
    hideLoading();
    // A picture of the picture-folder camera that cannot be opened says why.
    if (const Error* picture = error ? error->as<Error>() : nullptr;
        picture && picture->domain == QLatin1String(kPictureFileErrorDomain)) {
        showError(this, localized(QStringLiteral("Error")), picture->localizedDescription);
        return;
    }
    // Any other error, a missing result or an unparsed one ends in the no-maths popup, which names
    // a network failure when there is one.
    if (error || !result || !result->parsed) {
        showNoMathDetected(error);
        return;
    }
    showRecognizedProblem(result);
}

void MainVC::willStartAnimateRecognition() {
    // The loading indicator covered the shutter; while the photograph is read the capture
    // screen shows its own wait, with a cancel button that the indicator and the framing hint
    // would lie over.
    hideLoading();
    captureGuideV->setHidden(true);
}

void MainVC::didEndAnimateRecognition() {
    captureGuideV->setHidden(selectedTab_ != CaptureTab);
}

void MainVC::onBtnFlash(View*) {
    toggleFlash();
}

void MainVC::onBtnCameraToggle(View*) {
    if (mathCaptureVC_)
        mathCaptureVC_->onToggleCamera();
}

void MainVC::onBtnImagePicker(View*) {
    openImagePicker();
}

void MainVC::onBtnHistory(View*) {
    openHistory();
}

void MainVC::onBtnMenu(View*) {
    openSettings();
}

void MainVC::toggleFlash() {
    // No torch to switch before the camera is in.
    if (!mathCaptureVC_)
        return;
    mathCaptureVC_->onFlash();
    // flashOn_ is flipped after onFlash. While it is on, the icon is "ic-flash-off".
    flashOn_ = !flashOn_;
    if (flashIV)
        flashIV->setImage(
            imageNamed(flashOn_ ? QStringLiteral("ic-flash-off") : QStringLiteral("ic_flash")));
}

void MainVC::openSettings() {
    pushStoryboardScreen<ViewController>(QStringLiteral("SettingsVC"));
}

void MainVC::openHistory() {
    pushStoryboardScreen<ViewController>(QStringLiteral("MathHistoryVC"));
}

// Makes the screen from the storyboard as T and lets prepare set it up before it is pushed with
// animation. A missing storyboard, navigation controller or screen stops it silently.
template <typename T>
void MainVC::pushStoryboardScreen(const QString& identifier,
                                  const std::function<void(T&)>& prepare) {
    const Storyboard* board = storyboard();
    NavigationController* nav = navigationController();
    if (!board || !nav)
        return;
    T* screen = board->instantiateViewController<T>(identifier);
    if (!screen)
        return;
    if (prepare)
        prepare(*screen);
    nav->pushViewController(screen, true);
}

void MainVC::openImagePicker() {
    // Without an available picker, the button does nothing.
    if (!ImagePicker::isAvailable())
        return;
    // Each callback hides the veil even when the screen is gone. shownPixels example: a 375 by 600
    // view with scale 1 and pixel ratio 2 gives 750 by 1200.
    ImagePicker::Callbacks callbacks;
    // A large photograph takes a while to read: the veil shows the window has heard.
    callbacks.reading = [] { showLoading(); };
    callbacks.picked = [screen = QPointer<MainVC>(this)](const Image& image, const Image& shown) {
        hideLoading();
        if (screen)
            screen->presentCropScreen(image, shown);
    };
    // The crop screen shows the picture within the window, in the window's pixels.
    if (const Window* window = view()->window())
        callbacks.shownPixels =
            (view()->bounds().size() * window->scale() * window->devicePixelRatioF()).toSize();
    // A NotReadable picture error is replaced by a fixed message, while other picture errors keep
    // their own description.
    callbacks.unreadable = [screen = QPointer<MainVC>(this)](const QString&, const Error& error) {
        hideLoading();
        if (!screen)
            return;
        // A picture cut short or too large says so; anything else is no picture at all.
        showError(screen, localized(QStringLiteral("Error")),
                  error.code == int(PictureFileError::NotReadable)
                      ? localized(QStringLiteral("The chosen file is not a picture."))
                      : error.localizedDescription);
    };
    ImagePicker::pick(callbacks);
}

void MainVC::startTyping() {
    setEditorShown(true);
    typeMathLbl->becomeFirstResponder();
}

void MainVC::setEditorShown(bool shown) {
    typeMathLbl->setHidden(!shown);
    // The hint lies over the editor's place: it would cover the formula.
    typeGuideV->setHidden(shown);
}

void MainVC::endTyping() {
    typeMathLbl->resignFirstResponder();
}

void MainVC::textModified(EditableMathLabel* label) {
    updateInputLatex(*label);
}

void MainVC::didEndEditing(EditableMathLabel* label) {
    // Leaving an empty editor brings the typing hint back over its place.
    if (!label->hasText())
        setEditorShown(false);
}

void MainVC::updateInputLatex(EditableMathLabel& label) {
    // inputTyped_ marks the LaTeX as coming from the editor. That is what lets showEmptySlot
    // inspect the typed formula before solving.
    inputLatex_ = spacedOperators(LatexWriter::write(*label.mathList()));
    inputTyped_ = true;
    logLine(QStringLiteral("inputLatex: %1").arg(*inputLatex_));
}

void MainVC::onBtnDrawingClear(View*) {
    drawingV->clear();
    stopDrawingTimerIfErased();
}

void MainVC::onBtnDrawingUndo(View*) {
    drawingV->undo();
    stopDrawingTimerIfErased();
}

void MainVC::drawingViewIsDrawing(DrawingView&) {
    restartDrawingTimer();
}

void MainVC::restartDrawingTimer() {
    // Each stroke resets the count and replaces the timer, so recognition waits
    // drawingTicksBeforeRecognition ticks after the last stroke, not the first.
    delayTimer_.reset();
    delaySeconds_ = 0;
    delayTimer_ =
        std::make_unique<Timer>(drawingTickInterval, true, [this](Timer&) { drawingTimerTick(); });
}

void MainVC::stopDrawingTimerIfErased() {
    // Only an emptied canvas stops the countdown. An undo that leaves strokes lets the running
    // timer carry on.
    if (!drawingV->isEmpty())
        return;
    delayTimer_.reset();
    delaySeconds_ = 0;
}

void MainVC::drawingTimerTick() {
    // If the count needed were 3, ticks 1 and 2 return here and the third sends the drawing.
    if (++delaySeconds_ < drawingTicksBeforeRecognition)
        return;
    // Moving the timer into a queued empty block keeps it alive until that block runs after this
    // callback, and leaves delayTimer_ null for the next stroke.
    delayTimer_->invalidate();
    // The timer is inside its own callback: it is dropped once the callback has returned.
    dispatchMain([timer = std::shared_ptr<Timer>(std::move(delayTimer_))] {});
    recognizeDrawing();
}

// Pictures from disk are cut at 16:9 to start with, without the grid lines.
constexpr int photoCropPreset = 7;

void MainVC::presentCropScreen(const Image& image, const Image& shown) {
    auto* picker = new CropPickerView;
    auto* crop = new ImageCropViewController(*picker, image, photoCropPreset, false);
    crop->setShownImage(shown);
    crop->setDelegate(this);
    // This screen is the crop screen's delegate, so will-crop, did-crop and cancel all come back
    // to the handlers below.
    present(crop, true);
}

void MainVC::imageCropViewControllerWillCrop(ImageCropViewController&) {
    // In the frame after Done: cutting and encoding a large picture takes a while. The crop
    // screen stays up, under the veil, until the answer comes.
    showLoading();
}

void MainVC::imageCropViewControllerDidCropToImage(ImageCropViewController& controller,
                                                   const Image& image, const QRectF&, int) {
    recognizePhoto(controller, image);
}

void MainVC::imageCropViewControllerDidCancel(ImageCropViewController&) {
    hideLoading(); // a picture that could not be cut
}

void MainVC::recognizePhoto(ImageCropViewController& controller, const Image& image) {
    OcrClient::recognize(
        image, recognitionFormats(),
        [screen = QPointer<MainVC>(this), crop = QPointer<ImageCropViewController>(&controller)](
            std::optional<OcrError> error, std::optional<RecognitionResult> result) {
            if (screen)
                screen->handlePhotoRecognition(crop, std::move(error), std::move(result));
            else
                hideLoading();
        });
}

void MainVC::handlePhotoRecognition(ImageCropViewController* controller,
                                    std::optional<OcrError> error,
                                    std::optional<RecognitionResult> result) {
    hideLoading();
    // The result is shown only after the crop screen has finished dismissing, so the preview or
    // popup does not land on the screen that is leaving. With the crop screen already gone, it is
    // shown at once.
    auto show = [screen = QPointer<MainVC>(this), error = std::move(error),
                 result = std::move(result)] {
        if (screen)
            screen->showPhotoResult(error, result);
    };
    if (controller)
        controller->dismiss(true, show);
    else
        show();
}

void MainVC::showPhotoResult(const std::optional<OcrError>& error,
                             const std::optional<RecognitionResult>& result) {
    if (error) {
        showNoMathDetected(error);
        return;
    }
    // An answer without an error but with no parsed result shows nothing.
    if (!result || !result->parsed)
        return;
    showRecognizedProblem(result);
}

void MainVC::recognizeDrawing() {
    // A blank canvas is never sent: the request is paid for and could only answer nonsense.
    if (drawingV->isEmpty())
        return;
    // The white strokes are sent with their colours inverted. If no snapshot image results,
    // nothing is sent and no veil appears.
    const std::optional<Image> image = invertedColors(snapshotImage(*drawingV));
    if (!image)
        return;
    showLoading();
    OcrClient::recognize(
        *image, recognitionFormats(),
        [screen = QPointer<MainVC>(this)](std::optional<OcrError> error,
                                          std::optional<RecognitionResult> result) {
            if (screen)
                screen->handleDrawingRecognition(std::move(error), std::move(result));
            else
                hideLoading();
        });
}

void MainVC::handleDrawingRecognition(std::optional<OcrError> error,
                                      std::optional<RecognitionResult> result) {
    hideLoading();
    if (error) {
        showNoMathDetected(error);
        return;
    }
    // Any answer without an error swaps the drawing hint for the explanation button, even when no
    // problem is found after that.
    isDrawedProblem_ = true;
    lblDrawGuide->setHidden(true);
    btnDrawExplanation->setHidden(false);
    if (!result || !result->parsed)
        return;
    const std::optional<QString> latex = recognizedProblem(*result);
    if (!latex) {
        showNoMathDetected();
        return;
    }
    inputLatex_ = *latex;
    inputTyped_ = false;
    drawMathResultMTL->setLatex(*latex);
    // A drawn problem is shown in place instead of pushing a preview. The rating prompt follows
    // unless the user has already rated.
    if (Preferences::standard().boolean(userRatedKey))
        return;
    showRatingPrompt(this);
    logLine(QStringLiteral("showing the alert"));
}

void MainVC::onBtnShowSolution(View*) {
    // Nothing happens before any input exists. A typed formula with empty slots goes back to
    // editing instead of being solved.
    if (!inputLatex_ || showEmptySlot())
        return;
    MathSolutionVC::solveAndPush(*this, *inputLatex_);
}

bool MainVC::showEmptySlot() {
    const MathList& typed = *typeMathLbl->mathList();
    // Only editor input is checked. Recognized LaTeX never sets inputTyped_, so it always goes
    // straight to solving.
    if (!inputTyped_ || !firstEmptySlot(typed, false))
        return false;
    // Nothing but empty slots asks nothing, as an emptied formula does: no caret either.
    if (onlyEmptySlots(typed))
        return true;
    // Switches to the typing tab, when not already there, so the caret placed in the first empty
    // slot is visible.
    if (selectedTab_ != TypeTab) {
        selectedTab_ = TypeTab;
        updateTabSelection();
    }
    startTyping();
    typeMathLbl->moveCaretToFirstEmptySlot();
    return true;
}

std::optional<QString> MainVC::recognizedProblem(const RecognitionResult& result) {
    std::optional<QString> latex = result.stringMember("latex");
    // Both an answer without "latex" and one holding an empty problem give nullopt.
    if (latex && isEmptyProblem(*latex))
        return std::nullopt;
    return latex;
}

void MainVC::showRecognizedProblem(const std::optional<RecognitionResult>& result) {
    const std::optional<QString> latex = result ? recognizedProblem(*result) : std::nullopt;
    if (!latex) {
        showNoMathDetected();
        return;
    }
    // The preview receives the LaTeX before it is pushed. latex is captured by reference because
    // prepare runs inside pushStoryboardScreen, before this function returns.
    pushStoryboardScreen<MathEquationVC>(
        QStringLiteral("MathEquationVC"),
        [&latex](MathEquationVC& preview) { preview.inputLatex = latex; });
}

void MainVC::showNoMathDetected(const std::optional<OcrError>& error) {
    // The network failure's text is used only when the error carries one; otherwise the standard
    // no-maths text is shown.
    showRoadFailure(this, error ? error->networkFailure() : nullptr, StringsUtil::noMathDetected());
}

} // namespace pellwick
