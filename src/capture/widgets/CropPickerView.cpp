/*
 * Crop picker: a zooming scroll view holds an aspect-fit image view, a dim view darkens everything
 * outside a crop view, and nine line-button handles are tied by constraints to the crop view's
 * edges and centre. The crop rectangle is held entirely in four constraint constants between the
 * picker and the crop view. Dragging, fitting to the picture, aspect ratios and double taps all
 * rewrite those constants and then rebuild the dim path from them. Cropping maps the crop view's
 * frame through the scroll view's zoom and offset into the picture's points, cuts on a background
 * queue, and reports the result to a callback and then the delegate on the main queue.
 */
#include "capture/widgets/CropPickerView.h"

#include "capture/ImageResize.h"
#include "capture/widgets/CropDimView.h"
#include "capture/widgets/CropView.h"
#include "platform/Dispatch.h"
#include "platform/ui/AutoLayout.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CropPickerView);

namespace {

using T = ButtonLineType;
using A = LayoutAttribute;

constexpr float cropPriority = 945;
constexpr float centerSizePriority = 700;
// The centre handle's 80×80 size is held at priority 700, below the crop ties' 945.
constexpr qreal centerSize = 80;
constexpr qreal handleReach = 10; // how far a handle reaches outside the crop rectangle
constexpr qreal smallestCrop = 100;
constexpr double fitDuration = 0.4;
constexpr double gridFade = 0.3;
constexpr double centerDoubleTapDelay = 0.1;
constexpr double minimumZoom = 0.3;
constexpr double maximumZoom = 5.0;

// The handles in field order, with the crop-rectangle edges their drags move.
struct HandleInfo {
    T type;
    bool left, top, right, bottom;
};
// The constructor makes handles_[i] from handleInfo[i], so this order is the order of the handles.
// The flags tell handleDrag which constants a drag changes.
constexpr HandleInfo handleInfo[] = {
    {T::LeftTop, true, true, false, false},  {T::LeftBottom, true, false, false, true},
    {T::RightTop, false, true, true, false}, {T::RightBottom, false, false, true, true},
    {T::Top, false, true, false, false},     {T::Left, true, false, false, false},
    {T::Right, false, false, true, false},   {T::Bottom, false, false, false, true},
    {T::Center, false, false, false, false},
};

// How each handle is tied to the crop rectangle: a vertical and a horizontal attribute, each
// equal to the crop view's same attribute plus an offset.
struct Tie {
    T type;
    A vertical;
    qreal dy;
    A horizontal;
    qreal dx;
};
// Each row means handle.attribute = cropView.attribute + offset. For LeftTop, the handle's top and
// leading sit 10 points above and left of the crop rectangle's corner.
constexpr Tie ties[] = {
    {T::LeftTop, A::Top, -handleReach, A::Leading, -handleReach},
    {T::RightTop, A::Top, -handleReach, A::Trailing, handleReach},
    {T::LeftBottom, A::Bottom, handleReach, A::Leading, -handleReach},
    {T::RightBottom, A::Bottom, handleReach, A::Trailing, handleReach},
    {T::Top, A::Top, -handleReach, A::CenterX, 0},
    {T::Left, A::CenterY, 0, A::Leading, -handleReach},
    {T::Right, A::CenterY, 0, A::Trailing, handleReach},
    {T::Bottom, A::Bottom, handleReach, A::CenterX, 0},
    {T::Center, A::CenterY, 0, A::CenterX, 0},
};

// Precondition: type is one of the nine listed, because the result of find_if is dereferenced
// without an end check.
const HandleInfo& infoOf(T type) {
    return *std::find_if(std::begin(handleInfo), std::end(handleInfo),
                         [type](const HandleInfo& i) { return i.type == type; });
}

// An invalid or fully transparent colour counts as unset, so setupViews fills in a default only
// where none was chosen.
bool unset(const QColor& color) {
    return !color.isValid() || color.alpha() == 0;
}

// The domain text is also used as the error's message.
Error pickerError(const char* domain, int code) {
    return Error{QString::fromLatin1(domain), code, QString::fromLatin1(domain)};
}

} // namespace

CropPickerView::CropPickerView(const QRectF& frame)
    : View(frame)
    , scrollView_(new ScrollView)
    , imageView_(new ImageView)
    , dimView_(new CropDimView)
    , cropView_(new CropView) {
    addSubview(scrollView_);
    // The image view is tied by both edges and size to the scroll view, so at zoom 1 the content
    // is exactly the picker's size.
    autolayout::addEdgeConstraints(this, scrollView_, 0);
    scrollView_->addSubview(imageView_);
    autolayout::addEdgeConstraints(scrollView_, imageView_, 0);
    autolayout::addSizeConstraints(scrollView_, imageView_, 0);
    addSubview(dimView_);
    autolayout::addEdgeConstraints(this, dimView_, 0);

    // A band 40 points in from the sides, 40 high, until a picture fits the rectangle to it.
    addSubview(cropView_);
    const qreal h = frame.height();
    const auto cropTie = [this](A attribute, qreal constant) {
        auto* c = new LayoutConstraint(this, attribute, LayoutRelation::Equal, cropView_, attribute,
                                       1, constant);
        c->setPriority(cropPriority);
        addConstraint(this, c);
        return c;
    };
    // Each constraint reads picker.attribute = crop.attribute + constant, so an inset x gives
    // leading -x and trailing +x. With a height of 600, the top constant -280 and bottom constant
    // 280 put the crop rectangle at y 280..320.
    cropLeading_ = cropTie(A::Leading, -40);
    cropTrailing_ = cropTie(A::Trailing, 40);
    cropTop_ = cropTie(A::Top, -(h / 2 - 20));
    cropBottom_ = cropTie(A::Bottom, h / 2 - 20);
    cropView_->setBackgroundColor(Qt::transparent);

    // Handles are made after the crop view is added, because their ties refer to it.
    for (std::size_t i = 0; i < handles_.size(); ++i)
        handles_[i] = makeHandle(handleInfo[i].type);
    setupViews();
}

CropPickerView::~CropPickerView() = default;

LineButton* CropPickerView::makeHandle(T type) {
    auto* button = new LineButton(type);
    addSubview(button);
    const Tie& tie = *std::find_if(std::begin(ties), std::end(ties),
                                   [type](const Tie& t) { return t.type == type; });
    for (auto [attribute, offset] : {std::pair(tie.vertical, tie.dy), {tie.horizontal, tie.dx}})
        addConstraint(this, new LayoutConstraint(button, attribute, LayoutRelation::Equal,
                                                 cropView_, attribute, 1, offset));
    if (type == T::Center) {
        for (LayoutConstraint* c : autolayout::setSize(button, QSizeF(centerSize, centerSize)))
            c->setPriority(centerSizePriority);
        // A repeated touch-down on the centre handle runs the double-tap zoom after 0.1 s, and
        // only if the picker still exists.
        button->addAction(
            [this](Control&, const TouchEvent*) {
                QPointer<CropPickerView> self(this);
                dispatchMainAfter(centerDoubleTapDelay, [self] {
                    if (self)
                        self->imageDoubleTap();
                });
            },
            ControlEvent::TouchDownRepeat);
    }
    // Every handle, the centre one too, moves the rectangle through handleDrag.
    button->addAction(
        [this](Control& sender, const TouchEvent* event) {
            handleDrag(static_cast<LineButton&>(sender), event);
        },
        ControlEvent::TouchDragInside);
    return button;
}

void CropPickerView::setupViews() {
    scrollView_->setClipsToBounds(true);
    scrollView_->setDelegate(this);
    imageView_->setClipsToBounds(true);
    imageView_->setContentMode(ContentMode::ScaleAspectFit);
    // The crop lines stay invisible until a picture is set.
    updateCropAlpha(!picture_.isNull());
    setCropLineColor(cropView_->lineColor().isValid() ? cropView_->lineColor() : QColor(Qt::white));
    scrollView_->setMinimumZoomScale(minimumZoom);
    scrollView_->setMaximumZoomScale(maximumZoom);
    if (unset(scrollView_->backgroundColor()))
        scrollView_->setBackgroundColor(Qt::black);
    if (unset(imageView_->backgroundColor()))
        imageView_->setBackgroundColor(Qt::black);
    if (unset(dimView_->backgroundColor()))
        dimView_->setBackgroundColor(QColor(0, 0, 0, 153));
    // A double tap on the scroll view toggles between the fitted view and fill zoom through
    // imageDoubleTap.
    auto* doubleTap = new TapGestureRecognizer;
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addAction([this](GestureRecognizer&) { imageDoubleTap(); });
    addGestureRecognizer(scrollView_, doubleTap);
    for (LineButton* handle : handles_) {
        handle->setDelegate(this);
        handle->addAction(
            [this](Control& sender, const TouchEvent* event) {
                handleTouchDown(static_cast<LineButton&>(sender), event);
            },
            ControlEvent::TouchDown);
        // A touch-down records the drag's start point and a touch-up inside ends the drag.
        handle->addAction([this](Control&, const TouchEvent*) { endLineButtonInteraction(); },
                          ControlEvent::TouchUpInside);
    }
}

void CropPickerView::awakeFromNib() {
    setBackgroundColor(Qt::transparent);
}

// Returns nullptr when no handle has the type.
LineButton* CropPickerView::handle(T type) const {
    for (LineButton* h : handles_)
        if (h->lineType() == type)
            return h;
    return nullptr;
}

const Image& CropPickerView::image() const {
    return picture_;
}

void CropPickerView::setImage(const Image& image) {
    picture_ = image;
    imageView_->setImage(image);
    // Zoom goes back to 1 and layout runs, so the image frames are current before the dim path is
    // measured.
    scrollView_->setZoomScale(1, false);
    updateCropAlpha(!image.isNull());
    layoutIfNeeded();
    updateDimPath(false, fitDuration);
    QPointer<CropPickerView> self(this);
    // fitCropToImage runs on a later main-queue turn, and only if the picker still exists.
    dispatchMain([self] {
        if (self)
            self->fitCropToImage(false);
    });
}

// Swaps the picture without resetting zoom, crop rectangle or dim path.
void CropPickerView::setChangeImage(const Image& image) {
    picture_ = image;
    imageView_->setImage(image);
}

// Changes only what is displayed; cropping still cuts picture_.
void CropPickerView::setCropAreaShownImage(const Image& shown) {
    imageView_->setImage(shown);
}

QColor CropPickerView::cropLineColor() const {
    return cropView_->lineColor();
}

void CropPickerView::setCropLineColor(const QColor& color) {
    cropView_->setLineColor(color);
    for (LineButton* handle : handles_) {
        if (handle->lineType() == T::Center)
            continue;
        // Each side and corner handle shows its lines drawn at scale 2 in the new colour; an empty
        // drawing leaves the handle with an empty image. The centre handle gets no image.
        const QImage drawing = handle->lineView(color)->renderToImage(2);
        handle->setImage(
            drawing.isNull()
                ? Image()
                : Image(drawing, 2).withRenderingMode(ImageRenderingMode::AlwaysOriginal));
    }
}

QColor CropPickerView::scrollBackgroundColor() const {
    return scrollView_->backgroundColor();
}
void CropPickerView::setScrollBackgroundColor(const QColor& color) {
    scrollView_->setBackgroundColor(color);
}
QColor CropPickerView::imageBackgroundColor() const {
    return imageView_->backgroundColor();
}
void CropPickerView::setImageBackgroundColor(const QColor& color) {
    imageView_->setBackgroundColor(color);
}
QColor CropPickerView::dimBackgroundColor() const {
    return dimView_->backgroundColor();
}
void CropPickerView::setDimBackgroundColor(const QColor& color) {
    dimView_->setBackgroundColor(color);
}
qreal CropPickerView::scrollMinimumZoomScale() const {
    return scrollView_->minimumZoomScale();
}
void CropPickerView::setScrollMinimumZoomScale(qreal scale) {
    scrollView_->setMinimumZoomScale(scale);
}
qreal CropPickerView::scrollMaximumZoomScale() const {
    return scrollView_->maximumZoomScale();
}
void CropPickerView::setScrollMaximumZoomScale(qreal scale) {
    scrollView_->setMaximumZoomScale(scale);
}

// Only the crop controls are hidden; the picture still scrolls and zooms.
void CropPickerView::setCrop(bool crop) {
    for (LineButton* handle : handles_)
        handle->setHidden(!crop);
    dimView_->setHidden(!crop);
    cropView_->setHidden(!crop);
    isCrop_ = crop;
}

// The centre handle, which has no line image, keeps its alpha.
void CropPickerView::updateCropAlpha(bool hasImage) {
    const double alpha = hasImage ? 1 : 0;
    cropView_->setAlpha(alpha);
    for (LineButton* handle : handles_)
        if (handle->lineType() != T::Center)
            handle->setAlpha(alpha);
}

// Returns the aspect-fit rectangle of the picture inside the image view, or an empty rectangle
// with no picture. A 600×600 picture in a 300×400 frame fails the ratio test (1 < 0.75) and scales
// by 0.5, which gives (0, 50, 300, 300).
QRectF CropPickerView::displayedImageFrame() const {
    const QSizeF frame = imageView_->frame().size();
    const QSizeF picture = picture_.size();
    if (picture_.isNull() || picture.isEmpty())
        return {};
    const qreal fw = frame.width(), fh = frame.height();
    const qreal iw = picture.width(), ih = picture.height();
    if (iw / ih < fw / fh) {
        const qreal s = fh / ih;
        return QRectF((fw - iw * s) / 2, 0, iw * s, fh);
    }
    const qreal s = fw / iw;
    return QRectF(0, (fh - ih * s) / 2, fw, ih * s);
}

void CropPickerView::fitCropToImage(bool animated) {
    const QRectF f = displayedImageFrame();
    const qreal wr = bounds().width() / f.width();
    const qreal hr = bounds().height() / f.height();
    // A smaller width ratio means the picture spans the full width, so only top and bottom are
    // inset. A 300×300 fit in 300×400 gives ratios 1 and 1.33 and insets (0, 50): the crop covers
    // y 50..350.
    if (wr < hr)
        setCropInsets(animated, 0, f.y(), fitDuration);
    else
        setCropInsets(animated, f.x(), 0, fitDuration);
}

void CropPickerView::setCropInsets(bool animated, qreal x, qreal y, double duration) {
    if (cropLeading_)
        cropLeading_->setConstant(-x);
    if (cropTrailing_)
        cropTrailing_->setConstant(x);
    if (cropTop_)
        cropTop_->setConstant(-y);
    if (cropBottom_)
        cropBottom_->setConstant(y);
    // The dim path moves over the same duration as the animated layout. Without animation the
    // constants take effect at the next layout pass.
    updateDimPath(animated, duration);
    if (animated)
        View::animate(duration, 0, AnimationOption::None, [this] { layoutIfNeeded(); });
}

bool CropPickerView::hasCropConstraints() const {
    return cropLeading_ && cropTrailing_ && cropTop_ && cropBottom_;
}

void CropPickerView::updateDimPath(bool animated, double duration) {
    if (!hasCropConstraints())
        return;
    // The scroll view's size equals the picker's through its edge constraints.
    const QSizeF size = scrollView_->bounds().size();
    const qreal cL = cropLeading_->constant(), cR = cropTrailing_->constant();
    const qreal cT = cropTop_->constant(), cB = cropBottom_->constant();
    dimView_->layoutIfNeeded();
    QPainterPath path;
    // Turns the constants back into a rectangle: with cL -40, cR 40 and width 300, x is 40 and the
    // width is 300 - 80 = 220. Adding the whole bounds under the even-odd rule makes that
    // rectangle a hole.
    path.addRect(QRectF(-cL, -cT, size.width() - (cR - cL), size.height() - (cB - cT)));
    path.addRect(dimView_->bounds());
    dimView_->setPath(path, animated, duration);
}

View* CropPickerView::viewForZoomingInScrollView(ScrollView&) {
    return imageView_;
}

void CropPickerView::scrollViewDidZoom(ScrollView& scroll) {
    const QSizeF b = scroll.bounds().size();
    const QSizeF c = scroll.contentSize();
    // At zoom 1 or less the insets centre the content and are never negative.
    if (scroll.zoomScale() <= 1) {
        // The content is centred while it is smaller than the view.
        scroll.setContentInset(QMarginsF(std::max((b.width() - c.width()) / 2, 0.0),
                                         std::max((b.height() - c.height()) / 2, 0.0), 0, 0));
        return;
    }
    // Let the empty band around the aspect-fit picture scroll out of sight.
    const QRectF f = displayedImageFrame();
    const qreal wr = bounds().width() / f.width();
    const qreal hr = bounds().height() / f.height();
    if (wr < hr) {
        const qreal v = std::max((b.height() - c.height()) / 2, -f.y());
        scroll.setContentInset(QMarginsF(0, v, 0, v));
    } else {
        const qreal h = std::max((b.width() - c.width()) / 2, -f.x());
        scroll.setContentInset(QMarginsF(h, 0, h, 0));
    }
}

void CropPickerView::imageDoubleTap() {
    QPointer<CropPickerView> self(this);
    // Zoomed in, the picker returns to zoom 1 and fits the crop to the picture. At zoom 1 it fills
    // the picker and opens the crop to the whole picker. Each crop change waits for a later
    // main-queue turn and needs the picker to still exist.
    if (scrollView_->zoomScale() != 1) {
        scrollView_->setZoomScale(1, true);
        dispatchMain([self] {
            if (self)
                self->fitCropToImage(true);
        });
    } else {
        zoomToFill(true);
        dispatchMain([self] {
            if (self)
                self->setCropInsets(true, 0, 0, fitDuration);
        });
    }
}

void CropPickerView::zoomToFill(bool animated) {
    if (picture_.isNull())
        return;
    // Zoom is reset first so displayedImageFrame measures the unzoomed fit.
    scrollView_->setZoomScale(1, false);
    const QRectF f = displayedImageFrame();
    // The larger ratio makes the picture cover both directions: a 300×300 fit in 300×400 zooms to
    // max(1, 1.33) = 1.33.
    scrollView_->setZoomScale(
        std::max(bounds().width() / f.width(), bounds().height() / f.height()), animated);
    const QSizeF content = scrollView_->contentSize();
    const QSizeF view = scrollView_->bounds().size();
    // Centres the zoomed content in the view.
    scrollView_->setContentOffset(
        QPointF(content.width() / 2 - view.width() / 2, content.height() / 2 - view.height() / 2));
}

void CropPickerView::handleTouchDown(LineButton& sender, const TouchEvent* event) {
    const TouchSet touches = event ? event->touchesFor(&sender) : TouchSet();
    if (touches.empty())
        return;
    lineButtonTouchPoint_ = touches.front()->locationIn(cropView_);
    if (gridEnabled_)
        View::animate(gridFade, [this] { cropView_->hideGrid(false); });
    // Other handles are disabled so only one drags at a time until endLineButtonInteraction
    // enables them all again.
    updateDimPath(false, fitDuration);
    for (LineButton* handle : handles_)
        if (handle != &sender)
            handle->setUserInteractionEnabled(false);
}

// Ends the drag the same way a touch-up inside does.
void CropPickerView::lineButtonUnHighlighted() {
    endLineButtonInteraction();
}

void CropPickerView::endLineButtonInteraction() {
    // Clearing the start point makes handleDrag ignore moves until the next touch-down.
    lineButtonTouchPoint_.reset();
    View::animate(gridFade, [this] { cropView_->hideGrid(true); });
    updateDimPath(false, fitDuration);
    for (LineButton* handle : handles_)
        handle->setUserInteractionEnabled(true);
}

void CropPickerView::handleDrag(LineButton& sender, const TouchEvent* event) {
    const HandleInfo& moves = infoOf(sender.lineType());
    const bool center = sender.lineType() == T::Center;
    const bool horizontal = moves.left || moves.right || center;
    const bool vertical = moves.top || moves.bottom || center;
    // Nothing moves unless the constraints the handle needs exist and a touch-down has recorded a
    // start point.
    if ((horizontal && (!cropLeading_ || !cropTrailing_)) ||
        (vertical && (!cropTop_ || !cropBottom_)) || !lineButtonTouchPoint_)
        return;
    const TouchSet touches = event ? event->touchesFor(&sender) : TouchSet();
    if (touches.empty())
        return;
    // The location is measured in the crop view. Moving the left or top edge shifts the crop
    // view's origin, so the finger falls back to the stored point and the stored point can stay.
    // Right and bottom edges leave the origin in place, so they update the stored point below.
    const QPointF location = touches.front()->locationIn(cropView_);
    QPointF& stored = *lineButtonTouchPoint_;
    const qreal dx = location.x() - stored.x();
    const qreal dy = location.y() - stored.y();
    const qreal W = bounds().width(), H = bounds().height();

    // An edge may always move inwards, outwards only while it stays inside the picker, and
    // the rectangle stays wider and higher than 100 points. A step is applied whole or not.
    if (center) {
        // The centre moves both constants of an axis by the same amount, keeping the size. Each
        // axis is checked and applied on its own.
        const qreal cL = cropLeading_->constant() - dx, cR = cropTrailing_->constant() - dx;
        if ((dx > 0 || cL <= 0) && (dx < 0 || cR > 0)) {
            cropLeading_->setConstant(cL);
            cropTrailing_->setConstant(cR);
        }
        const qreal cT = cropTop_->constant() - dy, cB = cropBottom_->constant() - dy;
        if ((dy > 0 || cT <= 0) && (dy < 0 || cB > 0)) {
            cropTop_->setConstant(cT);
            cropBottom_->setConstant(cB);
        }
        updateDimPath(false, fitDuration);
        return;
    }
    // The crop width is W + cL - cR. For W 300, cL -40, cR 40: dx -30 gives cL -10 and width 250,
    // which is applied; dx -50 gives cL 10, outside the picker, which is rejected.
    if (moves.left) {
        const qreal cL = cropLeading_->constant() - dx;
        if ((dx > 0 || cL <= 0) && W + cL - cropTrailing_->constant() > smallestCrop)
            cropLeading_->setConstant(cL);
    }
    if (moves.right) {
        // The stored x updates before the check, so a rejected step is not retried on the next
        // move.
        stored.setX(location.x());
        const qreal cR = cropTrailing_->constant() - dx;
        if ((dx < 0 || cR > 0) && W - (cR - cropLeading_->constant()) > smallestCrop)
            cropTrailing_->setConstant(cR);
    }
    if (moves.top) {
        const qreal cT = cropTop_->constant() - dy;
        if ((dy > 0 || cT <= 0) && H + cT - cropBottom_->constant() > smallestCrop)
            cropTop_->setConstant(cT);
    }
    if (moves.bottom) {
        stored.setY(location.y());
        const qreal cB = cropBottom_->constant() - dy;
        if ((dy < 0 || cB > 0) && H - (cB - cropTop_->constant()) > smallestCrop)
            cropBottom_->setConstant(cB);
    }
    updateDimPath(false, fitDuration);
}

QRectF CropPickerView::cropRectInImage() const {
    const QRectF f1 = displayedImageFrame();
    const qreal wr = bounds().width() / f1.width();
    const qreal hr = bounds().height() / f1.height();
    const QSizeF picture = picture_.size();
    const QSizeF scroll = scrollView_->frame().size();
    // k is picture points per scroll point along the fitted side. For a 600×600 picture in 300×400
    // it is 2, and at zoom 1 with offset 0 the fitted crop (0, 50, 300, 300) maps to (0, 0, 600,
    // 600).
    const qreal k = wr < hr ? picture.width() / scroll.width() : picture.height() / scroll.height();
    const qreal z = scrollView_->zoomScale();
    const QRectF f2 = displayedImageFrame();
    const QPointF offset = scrollView_->contentOffset();
    const QRectF c = cropView_->frame();
    // The offset plus the crop origin, less the fit band, gives the crop position on the zoomed
    // picture; dividing by z and scaling by k converts it to picture points.
    return QRectF(k / z * (offset.x() + c.x() - f2.x()), k / z * (offset.y() + c.y() - f2.y()),
                  k / z * c.width(), k / z * c.height());
}

void CropPickerView::crop(Completion completion) {
    cutOut([completion = std::move(completion)](const std::optional<Error>& error,
                                                const Image& image, const QRectF&) {
        if (completion)
            completion(error, image);
    });
}

void CropPickerView::cutOut(CropResult result) {
    const Image picture = picture_;
    if (picture.isNull()) {
        // With no picture the error is reported at once, synchronously, before any queue hop.
        reportCut(pickerError("Image is empty.", 404), Image(), QRectF(), result);
        return;
    }
    QPointer<CropPickerView> self(this);
    // The picture is copied into each closure, so a later setImage does not change a cut already
    // under way. Each main-queue step checks that the picker still exists.
    dispatchMain([self, picture, result = std::move(result)]() mutable {
        if (!self)
            return;
        // The rectangle as the picker shows it now, in the picture's points as displayed. The
        // cut itself is made off the main thread: a photograph's takes tenths of a second.
        const QRectF rect = self->cropRectInImage();
        dispatchBackground([self, picture, rect, result = std::move(result)]() mutable {
            Image cut = croppedUpright(picture, rect);
            // The pixels the cut took: the rectangle rounded outward, clipped to the picture.
            const qreal s = std::max<qreal>(picture.scale(), 1);
            // The cut runs whether or not the picker still exists; only its report is dropped if
            // the picker is gone.
            const QRect pixels = pixelsCovering(rect, s).intersected(
                QRect(QPoint(0, 0), (picture.size() * s).toSize()));
            dispatchMain([self, cut = std::move(cut), pixels, result = std::move(result)] {
                if (!self)
                    return;
                // An empty cut, for instance a rectangle outside the picture, is reported as error
                // 503 with no pixel rectangle.
                if (cut.isNull())
                    self->reportCut(pickerError("There is no image in the Crop area.", 503),
                                    Image(), QRectF(), result);
                else
                    self->reportCut(std::nullopt, cut, QRectF(pixels), result);
            });
        });
    });
}

void CropPickerView::reportCut(const std::optional<Error>& error, const Image& image,
                               const QRectF& pixels, const CropResult& result) {
    // The callback runs first, then the delegate gets either the error or the image.
    if (result)
        result(error, image, pixels);
    if (!delegate_)
        return;
    if (error)
        delegate_->cropPickerView(*this, *error);
    else
        delegate_->cropPickerView(*this, image);
}

} // namespace pellwick

namespace pellwick {

void CropPickerView::setCropAreaAspectRatio(std::optional<qreal> ratio, bool animated) {
    // A missing, zero or negative ratio falls back to fitting the crop to the picture.
    if (!ratio || *ratio <= 0) {
        fitCropToImage(animated);
        return;
    }
    // On the whole picture, at zoom 1, where the content is the picker.
    if (scrollView_->zoomScale() != 1)
        scrollView_->setZoomScale(1, false);
    // Layout runs after the zoom reset so the fit rectangle is measured at zoom 1.
    layoutIfNeeded();
    const QRectF f = displayedImageFrame();
    if (f.isEmpty())
        return;
    // The side that is too long is cut: a 300×300 fit with ratio 0.5 gives 150×300.
    const QSizeF size = f.width() / f.height() > *ratio ? QSizeF(f.height() * *ratio, f.height())
                                                        : QSizeF(f.width(), f.width() / *ratio);
    // The rectangle is centred. In a 300×400 picker that 150×300 size gives insets 75 and 50.
    setCropInsets(animated, (bounds().width() - size.width()) / 2,
                  (bounds().height() - size.height()) / 2, fitDuration);
}

// Runs the same cut as crop(), but passes on the pixel rectangle as well.
void CropPickerView::cropAreaCrop(CropResult result) {
    cutOut(std::move(result));
}

} // namespace pellwick
