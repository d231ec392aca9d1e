#pragma once

#include "capture/RecognitionService.h"
#include "capture/recognition/RecognitionAnimationDelegate.h"
#include "editor/EditableMathLabel.h"
#include "platform/Timer.h"
#include "platform/ui/DrawingView.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/ViewController.h"
#include "typeset/MathLabel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pellwick {

class ImageView;
class MathCaptureViewController;

/// The hub: a problem typed, drawn or photographed becomes `inputLatex`, and the show-solution
/// button solves it. Tabs: 0 type, 1 capture, 2 draw.
class MainVC : public ViewController,
               public EditableMathLabelDelegate,
               public DrawingViewDelegate,
               public ImageCropViewControllerDelegate,
               public MathCaptureViewControllerRecognitionAnimationDelegate {
    Q_OBJECT
    Q_PROPERTY(pellwick::View* photoIconV MEMBER photoIconV)
    Q_PROPERTY(pellwick::View* typeTabV MEMBER typeTabV)
    Q_PROPERTY(pellwick::View* captureTabV MEMBER captureTabV)
    Q_PROPERTY(pellwick::View* drawTabV MEMBER drawTabV)
    Q_PROPERTY(pellwick::View* flashV MEMBER flashV)
    Q_PROPERTY(pellwick::View* cameraToggleV MEMBER cameraToggleV)
    Q_PROPERTY(pellwick::ImageView* flashIV MEMBER flashIV)
    Q_PROPERTY(pellwick::View* mathCaptureV MEMBER mathCaptureV)
    Q_PROPERTY(pellwick::View* drawV MEMBER drawV)
    Q_PROPERTY(pellwick::DrawingView* drawingV MEMBER drawingV)
    Q_PROPERTY(pellwick::MathLabel* drawMathResultMTL MEMBER drawMathResultMTL)
    Q_PROPERTY(pellwick::View* typeV MEMBER typeV)
    Q_PROPERTY(pellwick::View* btnDrawExplanation MEMBER btnDrawExplanation)
    Q_PROPERTY(pellwick::View* lblDrawGuide MEMBER lblDrawGuide)
    Q_PROPERTY(pellwick::View* typeContainerV MEMBER typeContainerV)
    Q_PROPERTY(pellwick::EditableMathLabel* typeMathLbl MEMBER typeMathLbl)
    Q_PROPERTY(pellwick::View* typeGuideV MEMBER typeGuideV)
    Q_PROPERTY(pellwick::View* captureGuideV MEMBER captureGuideV)

public:
    ~MainVC() override;

    /// Seconds between ticks of the drawing idle timer, and the tick that sends the drawing.
    static constexpr double drawingTickInterval = 1.0;
    static constexpr int drawingTicksBeforeRecognition = 3;

    /// Spaces out "+", "-" and "/" so the answer service reads them as operators.
    static QString spacedOperators(QString latex);

    View* photoIconV = nullptr;
    View* typeTabV = nullptr;
    View* captureTabV = nullptr;
    View* drawTabV = nullptr;
    View* flashV = nullptr;
    /// Switches cameras, or the pictures of a picture folder; shown on the capture tab when
    /// there is something to switch to.
    View* cameraToggleV = nullptr;
    ImageView* flashIV = nullptr;
    View* mathCaptureV = nullptr;
    View* drawV = nullptr;
    DrawingView* drawingV = nullptr;
    MathLabel* drawMathResultMTL = nullptr;
    View* typeV = nullptr;
    View* btnDrawExplanation = nullptr;
    View* lblDrawGuide = nullptr;
    View* typeContainerV = nullptr;
    EditableMathLabel* typeMathLbl = nullptr;
    View* typeGuideV = nullptr;
    View* captureGuideV = nullptr;

    int selectedTab() const { return selectedTab_; }
    const std::optional<QString>& inputLatex() const { return inputLatex_; }
    bool isDrawedProblem() const { return isDrawedProblem_; }
    bool flashOn() const { return flashOn_; }
    /// The embedded capture screen, there from 0.3 s after load.
    MathCaptureViewController* mathCaptureVC() const { return mathCaptureVC_; }
    static constexpr double captureSetupDelay = 0.3;

    Q_INVOKABLE void onBtnTab(pellwick::View* sender);
    Q_INVOKABLE void onBtnFlash(pellwick::View* sender);
    Q_INVOKABLE void onBtnCameraToggle(pellwick::View* sender);
    Q_INVOKABLE void onBtnImagePicker(pellwick::View* sender);
    Q_INVOKABLE void onBtnHistory(pellwick::View* sender);
    Q_INVOKABLE void onBtnMenu(pellwick::View* sender);
    Q_INVOKABLE void onBtnShowSolution(pellwick::View* sender);
    Q_INVOKABLE void onBtnDrawingClear(pellwick::View* sender);
    Q_INVOKABLE void onBtnDrawingUndo(pellwick::View* sender);
    Q_INVOKABLE void startTyping();
    Q_INVOKABLE void endTyping();

    // Formula editor
    void textModified(EditableMathLabel* label) override;
    void didEndEditing(EditableMathLabel* label) override;
    // Drawing canvas
    void drawingViewIsDrawing(DrawingView& view) override;
    // Crop screen of a picture from disk
    void imageCropViewControllerWillCrop(ImageCropViewController& controller) override;
    void imageCropViewControllerDidCropToImage(ImageCropViewController& controller,
                                               const Image& image, const QRectF& rect,
                                               int angle) override;
    void imageCropViewControllerDidCancel(ImageCropViewController& controller) override;
    // The capture screen's recognition: its dots and cancel button are the wait shown then.
    void willStartAnimateRecognition() override;
    void didEndAnimateRecognition() override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void updateTabSelection();
    void updateCameraToggle();
    void toggleFlash();
    void setupCaptureChild();
    void handleCaptureResult(std::optional<OcrError> error,
                             std::optional<RecognitionResult> result);
    void openImagePicker();
    void presentCropScreen(const Image& image, const Image& shown);
    void recognizePhoto(ImageCropViewController& controller, const Image& image);
    void handlePhotoRecognition(ImageCropViewController* controller, std::optional<OcrError> error,
                                std::optional<RecognitionResult> result);
    void showPhotoResult(const std::optional<OcrError>& error,
                         const std::optional<RecognitionResult>& result);
    void openSettings();
    void openHistory();
    /// Pushes the screen of that storyboard identifier; nothing without a navigation stack.
    template <typename T>
    void pushStoryboardScreen(const QString& identifier,
                              const std::function<void(T&)>& prepare = {});
    void updateInputLatex(EditableMathLabel& label);
    /// A typed formula with a slot still empty is not solved: the caret goes to that slot and
    /// the keyboard comes up. Answers whether the formula held one.
    bool showEmptySlot();
    void setEditorShown(bool shown);
    void restartDrawingTimer();
    /// An erased canvas has nothing to read: the count towards sending it stops.
    void stopDrawingTimerIfErased();
    void drawingTimerTick();
    void recognizeDrawing();
    void handleDrawingRecognition(std::optional<OcrError> error,
                                  std::optional<RecognitionResult> result);
    /// The equation preview for the recognised problem, or the no-maths popup when the answer
    /// holds no LaTeX or an empty one.
    void showRecognizedProblem(const std::optional<RecognitionResult>& result);
    /// The problem a recognition answered: its "latex" string, unless that is missing or empty.
    static std::optional<QString> recognizedProblem(const RecognitionResult& result);
    /// The no-maths popup, or the network's failure when that is what `error` was.
    void showNoMathDetected(const std::optional<OcrError>& error = std::nullopt);

    bool isDrawedProblem_ = false;
    MathCaptureViewController* mathCaptureVC_ = nullptr; // a child: owned as such
    std::optional<QString> inputLatex_;
    bool inputTyped_ = false; // `inputLatex_` is the typed formula, not a drawn one
    std::unique_ptr<Timer> delayTimer_;
    int delaySeconds_ = 0;
    std::vector<View*> tabs_;
    int selectedTab_ = 1;
    bool flashOn_ = false;
};

} // namespace pellwick
