#pragma once

#include "platform/ui/View.h"

#include <QMarginsF>

#include <memory>

namespace pellwick {

class GestureRecognizerDelegate;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;
class Timer;

/// Optional hooks of a scroll view's owner; not owned.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// The subview that zooming scales; none means the view does not zoom.
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidScroll(ScrollView&) {}
};

/// Shows a part of a larger content area, moved by dragging or by the mouse wheel. The content
/// offset is the point of the content at the view's top-left corner (the bounds' origin). A drag
/// that ends moving carries on gliding, and bounces back where it overshoots an edge. With a
/// delegate that names a view for zooming, the content can be scaled between the minimum and
/// maximum zoom scale, in code or by pinching (two fingers, or Ctrl and the wheel); the zooming
/// view is scaled from its top-left corner and gives the content size.
class ScrollView : public View {
    Q_OBJECT
    Q_PROPERTY(double minimumZoomScale READ minimumZoomScale WRITE setMinimumZoomScale)
    Q_PROPERTY(double maximumZoomScale READ maximumZoomScale WRITE setMaximumZoomScale)
    Q_PROPERTY(bool scrollEnabled READ isScrollEnabled WRITE setScrollEnabled)

public:
    explicit ScrollView(const QRectF& frame = {});
    ~ScrollView() override;

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    QPointF contentOffset() const { return bounds().topLeft(); }
    void setContentOffset(const QPointF& offset, bool animated = false);
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(const QSizeF& size);
    /// Extra room around the content (top, left, bottom, right as margins).
    QMarginsF contentInset() const { return contentInset_; }
    void setContentInset(const QMarginsF& inset);

    qreal minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(qreal scale) { minimumZoomScale_ = scale; }
    qreal maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(qreal scale) { maximumZoomScale_ = scale; }
    qreal zoomScale() const { return zoomScale_; }
    /// Scales the zooming view, kept between the minimum and maximum scale, and reports it.
    void setZoomScale(qreal scale, bool animated = false);

    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);
    PanGestureRecognizer* panGestureRecognizer() const { return pan_; }
    PinchGestureRecognizer* pinchGestureRecognizer() const { return pinch_; }
    /// True while the content glides on after a drag.
    bool isDecelerating() const { return momentum_ != nullptr; }

    /// Scrolls the content by `distance` points (from the mouse wheel or a touchpad), within
    /// its edges; false when it cannot move that way.
    bool scrollByWheel(const QPointF& distance);

    void layoutSubviews() override;

private:
    View* zoomingView();
    void placeZoomingView();
    QPointF clamped(const QPointF& offset) const;
    void panned();
    void pinched();
    void moveContent(const QPointF& offset);
    void glide(const QPointF& velocity);
    void glideStep();
    void stopGliding();

    ScrollViewDelegate* delegate_ = nullptr;
    QSizeF contentSize_;
    QMarginsF contentInset_;
    qreal minimumZoomScale_ = 1;
    qreal maximumZoomScale_ = 1;
    qreal zoomScale_ = 1;
    PanGestureRecognizer* pan_;
    PinchGestureRecognizer* pinch_;
    qreal zoomAtPinchStart_ = 1;
    std::unique_ptr<GestureRecognizerDelegate> together_; // pans and pinches at once
    std::unique_ptr<Timer> momentum_;                     // steps the glide while it lasts
    QPointF glideVelocity_;
    double lastGlideStep_ = 0;
};

} // namespace pellwick
