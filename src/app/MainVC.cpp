#include "app/MainVC.h"

#include "capture/OcrClient.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertPopup.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "solver/SolveRequest.h"
#include "solver/StringsUtil.h"
#include "typeset/LatexWriter.h"
#include "typeset/MathLabel.h"

#include <QPointer>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(MainVC);

namespace {

enum Tab { TypeTab = 0, CaptureTab = 1, DrawTab = 2 };

const std::vector<OcrFormat>& recognitionFormats() {
    static const std::vector<OcrFormat> formats{FormatLatex::simplified, FormatMathml::on,
                                                FormatAnswerSyntax::on};
    return formats;
}

// The canvas draws white on dark; the recogniser reads dark strokes on a light ground.
QImage invertedColors(QImage image) {
    if (image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.invertPixels(QImage::InvertRgb);
    return image;
}

void setLoading(bool shown) {
    if (shown)
        ActivityIndicatorPresenter::shared().startAnimating({});
    else
        ActivityIndicatorPresenter::shared().stopAnimating();
}

} // namespace

QString MainVC::spacedOperators(QString latex) {
    for (const char* op : {"+", "-", "/"})
        latex.replace(QLatin1String(op), QStringLiteral(" %1 ").arg(QLatin1String(op)));
    return latex;
}

void MainVC::viewDidLoad() {
    ViewController::viewDidLoad();
    tabs_ = {typeTabV, captureTabV, drawTabV};
    selectedTab_ = CaptureTab;
    updateTabSelection();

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

    isDrawedProblem_ = false;
    lblDrawGuide->setHidden(false);
    btnDrawExplanation->setHidden(true);
    typeMathLbl->setHidden(true);

    auto* startTap = new TapGestureRecognizer;
    startTap->addTarget(this, QStringLiteral("startTyping"));
    addGestureRecognizer(typeGuideV, startTap);
    auto* endTap = new TapGestureRecognizer;
    endTap->addTarget(this, QStringLiteral("endTyping"));
    addGestureRecognizer(typeV, endTap);
}

void MainVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    setLoading(false);
}

void MainVC::updateTabSelection() {
    photoIconV->setHidden(selectedTab_ != CaptureTab);
    flashV->setHidden(selectedTab_ != CaptureTab);
    for (View* tab : tabs_)
        tab->setAlpha(0.3);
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

void MainVC::onBtnTab(View* sender) {
    const int tab = sender->tag();
    if (tab < TypeTab || tab > DrawTab)
        return;
    selectedTab_ = tab;
    updateTabSelection();
}

void MainVC::startTyping() {
    typeMathLbl->setHidden(false);
    typeMathLbl->becomeFirstResponder();
}

void MainVC::endTyping() {
    typeMathLbl->resignFirstResponder();
}

void MainVC::textModified(EditableMathLabel* label) {
    updateInputLatex(*label);
}

void MainVC::didEndEditing(EditableMathLabel* label) {
    if (!label->hasText())
        typeMathLbl->setHidden(true);
}

void MainVC::updateInputLatex(EditableMathLabel& label) {
    inputLatex_ = spacedOperators(LatexWriter::write(*label.mathList()));
    logLine(QStringLiteral("inputLatex: %1").arg(*inputLatex_));
}

void MainVC::onBtnDrawingClear(View*) {
    drawingV->clear();
}

void MainVC::onBtnDrawingUndo(View*) {
    drawingV->undo();
}

void MainVC::drawingViewIsDrawing(DrawingView&) {
    restartDrawingTimer();
}

void MainVC::restartDrawingTimer() {
    delayTimer_.reset();
    delaySeconds_ = 0;
    delayTimer_ =
        std::make_unique<Timer>(drawingTickInterval, true, [this](Timer&) { drawingTimerTick(); });
}

void MainVC::drawingTimerTick() {
    if (++delaySeconds_ < drawingTicksBeforeRecognition)
        return;
    delayTimer_->invalidate();
    // The timer is inside its own callback: it is dropped once the callback has returned.
    dispatchMain([timer = std::shared_ptr<Timer>(std::move(delayTimer_))] {});
    recognizeDrawing();
}

void MainVC::recognizeDrawing() {
    const QImage image = invertedColors(drawingV->snapshotImage());
    if (image.isNull())
        return;
    setLoading(true);
    OcrClient::recognize(
        Image(image), recognitionFormats(),
        [screen = QPointer<MainVC>(this)](std::optional<OcrError> error,
                                          std::optional<RecognitionResult> result) {
            if (screen)
                screen->handleDrawingRecognition(std::move(error), std::move(result));
        });
}

void MainVC::handleDrawingRecognition(std::optional<OcrError> error,
                                      std::optional<RecognitionResult> result) {
    setLoading(false);
    if (error) {
        showError(StringsUtil::noMathDetected());
        return;
    }
    isDrawedProblem_ = true;
    lblDrawGuide->setHidden(true);
    btnDrawExplanation->setHidden(false);
    if (!result || !result->parsed)
        return;
    const std::optional<QString> latex = result->stringMember("latex");
    if (!latex) {
        showError(StringsUtil::noMathDetected());
        return;
    }
    inputLatex_ = *latex;
    drawMathResultMTL->setLatex(*latex);
}

void MainVC::onBtnShowSolution(View*) {
    if (!inputLatex_)
        return;
    setLoading(true);
    requestSolution(*inputLatex_,
                    [screen = QPointer<MainVC>(this)](std::optional<SolutionModel> model) {
                        if (screen)
                            screen->handleSolveResult(std::move(model));
                    });
}

void MainVC::handleSolveResult(std::optional<SolutionModel> model) {
    setLoading(false);
    if (!model)
        showError(StringsUtil::noSolutionFound());
}

void MainVC::showError(const QString& message) {
    // After the loading indicator has gone, on a later pass of the main queue.
    dispatchMain([screen = QPointer<MainVC>(this), message] {
        if (screen && screen->viewIfLoaded())
            AlertPopup::show(screen->viewIfLoaded(),
                             {AlertPopup::Style::Error, QStringLiteral("Error"), message});
    });
}

} // namespace pellwick
