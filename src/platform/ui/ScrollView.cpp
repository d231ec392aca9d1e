/*
 * Implements a scrolling, zooming view whose content offset is its bounds' origin. A pan
 * recogniser drags the offset within clamped edges. When the drag ends it hands its velocity to
 * glide, which runs a per-frame timer stepping one ScrollMomentum per axis until both rest. A
 * pinch recogniser, allowed to run together with the pan, rescales the delegate's zooming view
 * about the fingers. setZoomScale and layoutSubviews both go through placeZoomingView, which also
 * derives the content size from the scaled view. Offset changes made here report
 * scrollViewDidScroll, and an explicit move, a wheel scroll or a new drag stops a running glide.
 */
#include "platform/ui/ScrollView.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollMomentum.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(ScrollView);

namespace {
constexpr double animationDuration = 0.3;

// Two fingers move the content and zoom it at the same time; other recognisers keep their
// touches to themselves.
struct PanAndPinchTogether : GestureRecognizerDelegate {
    PanAndPinchTogether(GestureRecognizer* pan, GestureRecognizer* pinch)
        : pan(pan)
        , pinch(pinch) {}
    // Both recognisers share this one delegate, and only the pan-and-pinch pair, in either order,
    // is allowed to run at once.
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer& a,
                                                        GestureRecognizer& b) override {
        return (&a == pan && &b == pinch) || (&a == pinch && &b == pan);
    }
    GestureRecognizer* pan;
    GestureRecognizer* pinch;
};
} // namespace

ScrollView::ScrollView(const QRectF& frame)
    : View(frame)
    , pan_(new PanGestureRecognizer)
    , pinch_(new PinchGestureRecognizer)
    , together_(std::make_unique<PanAndPinchTogether>(pan_, pinch_)) {
    setClipsToBounds(true);
    // The delegate object is owned by the view through together_.
    pan_->setDelegate(together_.get());
    pinch_->setDelegate(together_.get());
    pan_->addAction([this](GestureRecognizer&) { panned(); });
    addGestureRecognizer(this, pan_);
    pinch_->addAction([this](GestureRecognizer&) { pinched(); });
    addGestureRecognizer(this, pinch_);
}

ScrollView::~ScrollView() = default;

bool ScrollView::isScrollEnabled() const {
    return pan_->isEnabled();
}

void ScrollView::setScrollEnabled(bool enabled) {
    pan_->setEnabled(enabled);
}

// Offsets run from minus the leading inset up to content size plus trailing inset minus view size,
// never below that minimum. For example, content 1000 wide in a 300-wide view with no insets
// allows x from 0 to 700. Content narrower than the view pins x at minus the left inset.
QPointF ScrollView::clamped(const QPointF& offset) const {
    const QSizeF size = bounds().size();
    const qreal minX = -contentInset_.left(), minY = -contentInset_.top();
    const qreal maxX = std::max(minX, contentSize_.width() + contentInset_.right() - size.width());
    const qreal maxY =
        std::max(minY, contentSize_.height() + contentInset_.bottom() - size.height());
    return {std::clamp(offset.x(), minX, maxX), std::clamp(offset.y(), minY, maxY)};
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    // Any glide stops even when the offset is unchanged; an unchanged offset then reports nothing
    // to the delegate.
    stopGliding();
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
    // A view the delegate names that is not a direct subview is ignored, so zooming then does
    // nothing.
    return view && view->superview() == this ? view : nullptr;
}

void ScrollView::placeZoomingView() {
    View* view = zoomingView();
    if (!view)
        return;
    // Scaled about its centre, then moved so that its top-left corner is the content's.
    const QSizeF size = view->bounds().size();
    view->setAffineTransform(QTransform::fromScale(zoomScale_, zoomScale_));
    // Scaling about the centre grows the view equally each way, so re-centring at half the scaled
    // size puts its top-left at the content origin. For example, a 200×100 view at scale 2 gets
    // centre (200, 100).
    view->setCenter(QPointF(size.width() * zoomScale_ / 2, size.height() * zoomScale_ / 2));
    // While a zooming view exists, this replaces any size given to setContentSize.
    contentSize_ = size * zoomScale_;
}

void ScrollView::setZoomScale(qreal scale, bool animated) {
    // The lower bound is the smaller of the two limits, so a minimum set above the maximum still
    // gives std::clamp a valid range.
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
    // The offset stays within the new content and the insets the delegate gave it.
    if (const QPointF offset = clamped(contentOffset()); offset != contentOffset()) {
        if (animated)
            View::animate(animationDuration, [this, offset] { moveContent(offset); });
        else
            moveContent(offset);
    }
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    // Constraints place the zooming view unscaled; the scale and content size follow.
    placeZoomingView();
}

void ScrollView::moveContent(const QPointF& offset) {
    QRectF b = bounds();
    b.moveTopLeft(offset);
    setBounds(b);
    if (delegate_)
        delegate_->scrollViewDidScroll(*this);
}

void ScrollView::panned() {
    using State = GestureRecognizer::State;
    if (pan_->state() == State::Began)
        stopGliding();
    const QPointF step = pan_->translationIn(this);
    // Zeroing the translation after reading it makes each callback see only the movement since the
    // last one; the offset moves opposite the finger.
    pan_->setTranslation({}, this);
    // The content follows the finger, and glides on when the finger lifts while moving.
    moveContent(clamped(contentOffset() - step));
    if (pan_->state() == State::Ended)
        glide(-pan_->velocityIn(this));
}

void ScrollView::pinched() {
    using State = GestureRecognizer::State;
    const State state = pinch_->state();
    if (state == State::Began)
        zoomAtPinchStart_ = zoomScale_;
    if (state != State::Began && state != State::Changed && state != State::Ended)
        return;
    if (!zoomingView())
        return;
    stopGliding();
    // The content point under the fingers stays under them.
    const QPointF point = pinch_->locationIn(this);
    const QPointF onScreen = point - contentOffset();
    const qreal before = zoomScale_;
    setZoomScale(zoomAtPinchStart_ * pinch_->scale());
    // zoomScale_ is read after setZoomScale, so a clamped scale is the one used. For example,
    // fingers at content point (100, 50) with offset (40, 0) sit at (60, 50) on screen. A zoom
    // from 1 to 2 moves that point to (200, 100), so the offset becomes (140, 50).
    moveContent(clamped(point * (zoomScale_ / before) - onScreen));
}

bool ScrollView::scrollByWheel(const QPointF& distance) {
    if (!isScrollEnabled())
        return false;
    const QPointF target = clamped(contentOffset() + distance);
    // Returns false when the clamped target equals the current offset, that is, when the content
    // is already at its edge in that direction.
    if (target == contentOffset())
        return false;
    stopGliding();
    moveContent(target);
    return true;
}

void ScrollView::glide(const QPointF& velocity) {
    // Only along an axis in which the content can move.
    const QPointF far = clamped(QPointF(1e9, 1e9)), near = clamped(QPointF(-1e9, -1e9));
    glideVelocity_ =
        QPointF(far.x() > near.x() ? velocity.x() : 0, far.y() > near.y() ? velocity.y() : 0);
    // A glide slower than restingSpeed on both axes never starts.
    if (std::abs(glideVelocity_.x()) < ScrollMomentum::restingSpeed &&
        std::abs(glideVelocity_.y()) < ScrollMomentum::restingSpeed)
        return;
    lastGlideStep_ = Clock::current().now();
    // The repeating timer calls glideStep each frame; resetting momentum_ destroys it, which is
    // how the glide ends.
    momentum_ = std::make_unique<Timer>(AnimationEngine::frameInterval, true,
                                        [this](Timer&) { glideStep(); });
}

void ScrollView::glideStep() {
    const double now = Clock::current().now();
    // dt comes from the clock rather than the timer interval, so a late frame advances further.
    const double dt = now - lastGlideStep_;
    lastGlideStep_ = now;
    const QPointF far = clamped(QPointF(1e9, 1e9)), near = clamped(QPointF(-1e9, -1e9));
    const QPointF offset = contentOffset();
    // Each axis gets a fresh ScrollMomentum from the current offset and stored velocity, with the
    // edges recomputed on every frame.
    ScrollMomentum x{offset.x(), glideVelocity_.x(), near.x(), far.x()};
    ScrollMomentum y{offset.y(), glideVelocity_.y(), near.y(), far.y()};
    // An axis with zero velocity is not stepped and counts as resting; the glide stops once
    // neither axis is still moving.
    const bool movingX = x.velocity != 0 && x.step(dt);
    const bool movingY = y.velocity != 0 && y.step(dt);
    glideVelocity_ = QPointF(x.velocity, y.velocity);
    moveContent(QPointF(x.offset, y.offset));
    if (!movingX && !movingY)
        stopGliding();
}

void ScrollView::stopGliding() {
    momentum_.reset();
    glideVelocity_ = {};
}

} // namespace pellwick
