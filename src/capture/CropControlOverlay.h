#pragma once

#include "capture/CropControl.h"
#include "platform/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <deque>
#include <functional>

namespace pellwick {

class ImageView;
class Label;

/// The transparent layer over the camera picture: the crop box centred in it, a message line
/// under the box, a flash and the cropped photograph inside the box. Every touch passes through
/// it except those on the crop box's corner handles. Made only in code.
class CropControlOverlay : public View {
    Q_OBJECT

public:
    explicit CropControlOverlay(const QColor& color);
    ~CropControlOverlay() override;

    CropControl* cropControl() const { return cropControl_; }
    Label* statusLabel() const { return statusLabel_; }
    View* flashView() const { return flashView_; }
    ImageView* resultImageView() const { return resultImageView_; }

    /// A corner drag ended.
    std::function<void()> regionSelectedCallback;
    /// A corner drag began.
    std::function<void()> draggingBeganCallback;
    /// The crop box moved: the middle of its bottom edge, in this view.
    std::function<void(QPointF)> draggingCallback;

    bool isResultViewActive = false;
    /// Seconds of the capture screen's flash step.
    static constexpr double flashCropAnimationDuration = 0.18;

    /// Queues `error` and shows its text under the box once those before it have gone.
    virtual void displayError(const Error& error);
    bool errorAnimationInProgress() const { return errorAnimationInProgress_; }
    /// The errors still waiting, newest first.
    const std::deque<Error>& errors() const { return errors_; }

    /// Blinks the flash view; the caller unhides it first.
    void animateFlash();

    /// `photo` cut down to the crop box, where `referenceView` shows the whole photograph. A
    /// box that does not meet the photograph gives a null image.
    virtual Image cropImage(const Image& photo, const View* referenceView) const;

    View* hitTest(const QPointF& point) override;

private:
    void show(const Error& error);
    void showNextError();

    CropControl* cropControl_;
    Label* statusLabel_;
    View* flashView_;
    ImageView* resultImageView_;
    std::deque<Error> errors_;
    bool errorAnimationInProgress_ = false;
};

} // namespace pellwick
