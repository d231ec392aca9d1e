#include "platform/ui/ScrollView.h"

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(ScrollView);

namespace {
constexpr double animationDuration = 0.3;
} // namespace

ScrollView::ScrollView(const QRectF& frame)
    : View(frame)
    , pan_(new PanGestureRecognizer) {
    setClipsToBounds(true);
    pan_->addAction([this](GestureRecognizer&) { panned(); });
    addGestureRecognizer(this, pan_);
}

ScrollView::~ScrollView() = default;

bool ScrollView::isScrollEnabled() const {
    return pan_->isEnabled();
}

void ScrollView::setScrollEnabled(bool enabled) {
    pan_->setEnabled(enabled);
}

QPointF ScrollView::clamped(const QPointF& offset) const {
    const QSizeF size = bounds().size();
    const qreal minX = -contentInset_.left(), minY = -contentInset_.top();
    const qreal maxX = std::max(minX, contentSize_.width() + contentInset_.right() - size.width());
    const qreal maxY =
        std::max(minY, contentSize_.height() + contentInset_.bottom() - size.height());
    return {std::clamp(offset.x(), minX, maxX), std::clamp(offset.y(), minY, maxY)};
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    if (offset == contentOffset())
        return;
    auto apply = [this, offset] {
        QRectF b = bounds();
        b.moveTopLeft(offset);
        setBounds(b);
    };
    if (animated)
        View::animate(animationDuration, apply);
    else
        apply();
    if (delegate_)
        delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentSize(const QSizeF& size) {
    contentSize_ = size;
}

void ScrollView::setContentInset(const QMarginsF& inset) {
    contentInset_ = inset;
}

View* ScrollView::zoomingView() {
    View* view = delegate_ ? delegate_->viewForZoomingInScrollView(*this) : nullptr;
    return view && view->superview() == this ? view : nullptr;
}

void ScrollView::placeZoomingView() {
    View* view = zoomingView();
    if (!view)
        return;
    // Scaled about its centre, then moved so that its top-left corner is the content's.
    const QSizeF size = view->bounds().size();
    view->setAffineTransform(QTransform::fromScale(zoomScale_, zoomScale_));
    view->setCenter(QPointF(size.width() * zoomScale_ / 2, size.height() * zoomScale_ / 2));
    contentSize_ = size * zoomScale_;
}

void ScrollView::setZoomScale(qreal scale, bool animated) {
    scale = std::clamp(scale, std::min(minimumZoomScale_, maximumZoomScale_), maximumZoomScale_);
    View* view = zoomingView();
    if (!view)
        return;
    zoomScale_ = scale;
    if (animated)
        View::animate(animationDuration, [this] { placeZoomingView(); });
    else
        placeZoomingView();
    if (delegate_)
        delegate_->scrollViewDidZoom(*this);
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    // Constraints place the zooming view unscaled; the scale and content size follow.
    placeZoomingView();
}

void ScrollView::panned() {
    const QPointF step = pan_->translationIn(this);
    pan_->setTranslation({}, this);
    // The content follows the finger.
    const QPointF target = clamped(contentOffset() - step * 1.0);
    QRectF b = bounds();
    b.moveTopLeft(target);
    setBounds(b);
    if (delegate_)
        delegate_->scrollViewDidScroll(*this);
}

} // namespace pellwick
