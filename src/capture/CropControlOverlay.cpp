/*
 * Puts the crop box in the middle of a transparent layer, with a flash view and a result image
 * view stacked inside the box and a status label under it. The box's pan and frame callbacks are
 * passed on to this view's own callbacks. Errors are queued and shown in the label one at a time,
 * each one fading out before the next. cropImage scales the box from a reference view into
 * photograph pixels and cuts that part out upright.
 */
#include "capture/CropControlOverlay.h"

#include "capture/ImageResize.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"

#include <QPointer>

namespace pellwick {

PELLWICK_CODE_ONLY_CLASS(CropControlOverlay);

namespace {
constexpr double errorShown = 2.0;
constexpr double errorFade = 0.3;
constexpr double flashStep = 0.5;
constexpr qreal statusLineHeight = 20;
} // namespace

// The result image view is added to the box after the flash view, so it draws above it. reset runs
// last, once every subview is in place.
CropControlOverlay::CropControlOverlay(const QColor& color)
    : View(QRectF())
    , cropControl_(new CropControl(color))
    , statusLabel_(new Label)
    , flashView_(new View)
    , resultImageView_(new ImageView) {
    using autolayout::Edge;
    setBackgroundColor(Qt::transparent);
    addSubview(cropControl_);
    autolayout::center(cropControl_, this);

    // The control is this view's child: the callbacks cannot outlive it.
    cropControl_->panStateCallback = [this](GestureRecognizer::State state) {
        if (state == GestureRecognizer::State::Began && draggingBeganCallback)
            draggingBeganCallback();
        else if (state == GestureRecognizer::State::Ended && regionSelectedCallback)
            regionSelectedCallback();
    };
    cropControl_->cropFrameDidChangedCallback = [this](QPointF point) {
        if (draggingCallback)
            draggingCallback(point);
    };

    cropControl_->addSubview(flashView_);
    flashView_->setBackgroundColor(color);
    // The flash starts transparent and hidden. animateFlash changes only its alpha, so the caller
    // must unhide it first.
    flashView_->setAlpha(0);
    flashView_->setHidden(true);
    autolayout::pinEdges(flashView_, 0, cropControl_);

    addSubview(statusLabel_);
    statusLabel_->setTextColor(Qt::white);
    statusLabel_->setFont(Fonts::system(14));
    statusLabel_->setTextAlignment(Qt::AlignHCenter);
    statusLabel_->setAdjustsFontSizeToFitWidth(true);
    statusLabel_->setMinimumScaleFactor(0.5);
    // Under the box, following it as it is resized.
    for (LayoutConstraint* c :
         {new LayoutConstraint(statusLabel_, LayoutAttribute::Top, LayoutRelation::Equal,
                               cropControl_, LayoutAttribute::Bottom, 1, 5),
          new LayoutConstraint(statusLabel_, LayoutAttribute::Leading, LayoutRelation::Equal, this,
                               LayoutAttribute::Leading, 1, 20),
          new LayoutConstraint(statusLabel_, LayoutAttribute::Trailing, LayoutRelation::Equal, this,
                               LayoutAttribute::Trailing, 1, -20)})
        c->setActive(true);
    // One line of text: the label has no height of its own to lay out by.
    autolayout::setHeight(statusLabel_, statusLineHeight);

    cropControl_->addSubview(resultImageView_);
    autolayout::pinEdges(resultImageView_, 0, cropControl_);
    resultImageView_->setImage(Image());

    cropControl_->reset();
}

CropControlOverlay::~CropControlOverlay() = default;

// New errors go in at the front and the oldest is taken from the back, so errors appear in the
// order they arrived. If A is showing when B and then C arrive, the queue is [C, B]; B appears
// once A has faded, then C.
void CropControlOverlay::displayError(const Error& error) {
    errors_.push_front(error);
    if (!errorAnimationInProgress_ && !errors_.empty()) {
        const Error oldest = errors_.back();
        errors_.pop_back();
        show(oldest);
    }
}

// The flag stays set until the fade's completion runs. That completion holds a QPointer, so a
// destroyed overlay does not go on to the next error.
void CropControlOverlay::show(const Error& error) {
    errorAnimationInProgress_ = true;
    statusLabel_->setText(error.localizedDescription);
    statusLabel_->setAlpha(1);
    QPointer<CropControlOverlay> self(this);
    View::animate(
        errorFade, errorShown, AnimationOption::None, [this] { statusLabel_->setAlpha(0); },
        [self](bool) {
            if (self)
                self->showNextError();
        });
}

// The text and the flag are cleared before the next error is taken, so an empty queue leaves
// displayError free to start the next one at once.
void CropControlOverlay::showNextError() {
    statusLabel_->setText(QString());
    errorAnimationInProgress_ = false;
    if (!errors_.empty()) {
        const Error oldest = errors_.back();
        errors_.pop_back();
        show(oldest);
    }
}

void CropControlOverlay::animateFlash() {
    View::animateKeyframes(flashStep, 0, AnimationOption::None,
                           [this] { flashView_->setAlpha(1); });
    QPointer<View> flash(flashView_);
    View::animateKeyframes(
        flashStep, 0, AnimationOption::None, [this] { flashView_->setAlpha(0); },
        [flash](bool finished) {
            if (finished && flash)
                flash->setHidden(true);
        });
}

// Maps the box into referenceView's coordinates, then scales each axis by photo size over view
// size. A 3000×4000 photo shown in a 300×400 view gives factors of 10, so a box at (30, 50)
// measuring 240×100 cuts (300, 500) measuring 2400×1000.
Image CropControlOverlay::cropImage(const Image& photo, const View* referenceView) const {
    if (!referenceView || photo.isNull())
        return {};
    const QRectF r = cropControl_->convertRectTo(cropControl_->bounds(), referenceView);
    const QSizeF view = referenceView->bounds().size();
    if (view.isEmpty())
        return {};
    const qreal sx = photo.size().width() / view.width();
    const qreal sy = photo.size().height() / view.height();
    return croppedUpright(photo, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy));
}

// Only the crop control can take a touch. The point is converted into the control's coordinates
// and its answer is returned, so points it rejects pass through this layer.
View* CropControlOverlay::hitTest(const QPointF& point) {
    if (isHidden() || !isUserInteractionEnabled())
        return nullptr;
    return cropControl_->hitTest(convertPointTo(point, cropControl_));
}

} // namespace pellwick
