/*
 * Implements a ring progress indicator built from two CircularShapeView rings: a progress ring
 * whose layer masks a left-to-right gradient layer, and a guide ring whose layer masks a
 * flat-coloured layer set behind it. The rings and both layers are made lazily by their accessors.
 * Each accessor first builds what it depends on: guideView builds the progress ring and copies its
 * path, and each layer builds its ring. Setters store the value and push it into the rings and
 * layers, building them if needed, and layoutSubviews resizes whatever already exists to the
 * view's bounds. Progress is clamped to 0..1, shown as the progress ring's stroke end, then passed
 * to the callback and then the delegate.
 */
#include "capture/widgets/CircularProgress.h"

#include "platform/ui/ArcPath.h"
#include "platform/ui/ClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(CircularShapeView);
PELLWICK_INTERFACE_CLASS(CircularProgress);

// CircularShapeView

CircularShapeView::CircularShapeView(const QRectF& frame, Quiet)
    : View(std::make_shared<ShapeLayer>(), frame) {}

// The stroke end is set to 0 inside a quiet TransactionScope, so a ring made in code starts empty;
// fromInterfaceFile skips this step and keeps whatever stroke end the layer already has.
CircularShapeView::CircularShapeView(const QRectF& frame)
    : CircularShapeView(frame, Quiet{}) {
    TransactionScope quiet(true);
    shapeLayer().setStrokeEnd(0);
}

// Uses new rather than std::make_unique because the Quiet constructor is private and make_unique
// could not reach it.
std::unique_ptr<CircularShapeView> CircularShapeView::fromInterfaceFile(const QRectF& frame) {
    return std::unique_ptr<CircularShapeView>(new CircularShapeView(frame, Quiet{}));
}

// Each angle or radius setter only marks the view for layout; the arc is rebuilt from all three
// values in layoutSubviews.
void CircularShapeView::setStartAngle(double angle) {
    startAngle_ = angle;
    setNeedsLayout();
}

void CircularShapeView::setEndAngle(double angle) {
    endAngle_ = angle;
    setNeedsLayout();
}

void CircularShapeView::setRadius(double radius) {
    radius_ = radius;
    setNeedsLayout();
}

void CircularShapeView::layoutSubviews() {
    View::layoutSubviews();
    // Equal angles mean a full circle: with both at 0 the end becomes 2π. The result is written
    // back, so endAngle() afterwards reports start + 2π.
    if (startAngle_ == endAngle_)
        endAngle_ = startAngle_ + 2 * M_PI;
    // A path given from outside stays; the arc made here follows the view.
    ShapeLayer& shape = shapeLayer();
    // The arc is remade only while the layer has no path or still holds the arc made last time, so
    // a path set from outside differs from madeArc_ and is kept.
    if (!shape.hasPath() || shape.path() == madeArc_) {
        const double w = frame().width();
        // Centre (w/2, w/2) with radius (w - radius_)/2: for width 100 and radius_ 8 the arc has
        // radius 46, so an 8-wide stroke centred on it reaches exactly 50, the view's edge.
        madeArc_ = arcPath(QPointF(w / 2, w / 2), (w - radius_) / 2, startAngle_, endAngle_, true);
        shape.setPath(madeArc_);
    }
}

void CircularShapeView::animateStrokeEnd(double value, double duration) {
    ShapeLayer& shape = shapeLayer();
    Transaction::begin();
    BasicAnimation animation("strokeEnd");
    animation.duration = duration;
    animation.removedOnCompletion = false;
    // Starting from the presentation value lets an animation that is still running continue from
    // what is on screen instead of jumping.
    animation.fromValue = shape.presentationValue("strokeEnd");
    animation.toValue = value;
    shape.addAnimation(animation, "animateStrokeEnd");
    Transaction::commit();
    // The model value is set to the target after commit, so once the held animation ends the
    // layer's own value matches the value it was animated to.
    shape.setStrokeEnd(value);
}

// CircularProgress

CircularProgressDelegate::~CircularProgressDelegate() = default;

// Only fills fields and the two default gradient colours; each public constructor adds its own
// tail work after delegating here.
CircularProgress::CircularProgress(const QRectF& frame, Fields)
    : View(frame)
    , colors_{QColor(154, 205, 231), QColor(231, 165, 201)} {}

// updateColors goes through gradientLayer(), which builds the progress ring and the gradient
// layer; the guide ring is not built here.
CircularProgress::CircularProgress(const QRectF& frame)
    : CircularProgress(frame, Fields{}) {
    setNeedsLayout();
    layoutIfNeeded();
    // Made in code or from a file alike, the ring shows progress in its colours from the start.
    updateColors(colors_);
}

// Sets showGuide_ directly and then calls guideLayer(), which builds the progress ring, the guide
// ring and the guide layer in that order.
CircularProgress::CircularProgress(const QRectF& frame, bool showGuide)
    : CircularProgress(frame, Fields{}) {
    showGuide_ = showGuide;
    guideLayer().setBackgroundColor(showGuide ? guideColor_ : QColor(Qt::transparent));
    updateColors(colors_);
}

// Builds the same way as the frame constructor, including the forced layout and colours.
std::unique_ptr<CircularProgress> CircularProgress::fromInterfaceFile(const QRectF& frame) {
    return std::make_unique<CircularProgress>(frame);
}

namespace {

double clampProgress(double progress) {
    // Examples: 1.5 gives 1 and -0.2 gives 0; a NaN survives std::min and then fails the p > 0
    // test.
    const double p = std::min(progress, 1.0);
    return p > 0 ? p : 0; // NaN shows nothing too
}

} // namespace

void CircularProgress::setProgress(double progress) {
    progress_ = progress;
    // progress_ keeps the raw value while the ring and the report get the clamped one, so
    // progress() can return 1.5 while the ring shows 1.
    const double shown = clampProgress(progress);
    {
        // The stroke end is changed inside a quiet scope so the ring jumps to the value; the
        // two-argument overload animates instead.
        TransactionScope quiet(true);
        progressView().shapeLayer().setStrokeEnd(shown);
    }
    report(shown);
}

void CircularProgress::setProgress(double progress, double duration) {
    const double shown = clampProgress(progress);
    progressView().animateStrokeEnd(shown, duration);
    report(shown);
}

void CircularProgress::report(double shown) {
    // Both the callback and the delegate are copied first, so a callback that clears or replaces
    // them during the call does not destroy the one that is running. The callback is always told
    // before the delegate.
    if (auto callback = progressChanged_)
        callback(shown, *this);
    if (auto delegate = delegate_)
        delegate->circularProgressDidChange(*this, shown);
}

// Setting either width builds its ring if it does not exist yet, so this can be the first call
// that creates the progress ring.
void CircularProgress::setLineWidth(double width) {
    lineWidth_ = width;
    progressView().shapeLayer().setLineWidth(width);
}

void CircularProgress::setGuideLineWidth(double width) {
    guideLineWidth_ = width;
    guideView().shapeLayer().setLineWidth(width);
}

void CircularProgress::setGuideColor(const QColor& color) {
    guideColor_ = color;
    // The guide stays hidden unless it is asked for.
    guideLayer().setBackgroundColor(showGuide_ ? color : QColor(Qt::transparent));
}

void CircularProgress::setShowGuide(bool show) {
    showGuide_ = show;
    guideView();
    // guideLayer() also builds the guide ring, so showing or hiding the guide creates both even
    // when it stays hidden.
    guideLayer().setBackgroundColor(show ? guideColor_ : QColor(Qt::transparent));
}

// The same path goes to both rings. While a path is set, layoutSubviews stops copying the progress
// ring's path onto the guide.
void CircularProgress::setPath(const std::optional<QPainterPath>& path) {
    path_ = path;
    const QPainterPath shape = path.value_or(QPainterPath());
    progressView().shapeLayer().setPath(shape);
    guideView().shapeLayer().setPath(shape);
    if (!path) {
        // Without a path the rings make their arcs again at their next layout.
        progressView().setNeedsLayout();
        guideView().setNeedsLayout();
    }
    setNeedsLayout();
}

void CircularProgress::setColors(const QList<QColor>& colors) {
    colors_ = colors;
    updateColors(colors);
}

// Angles go to both rings (building them) and the ring views remake their arcs at their next
// layout.
void CircularProgress::setStartAngle(double angle) {
    startAngle_ = angle;
    progressView().setStartAngle(angle);
    guideView().setStartAngle(angle);
    setNeedsLayout();
}

void CircularProgress::setEndAngle(double angle) {
    endAngle_ = angle;
    progressView().setEndAngle(angle);
    guideView().setEndAngle(angle);
    setNeedsLayout();
}

void CircularProgress::setDelegate(std::shared_ptr<CircularProgressDelegate> delegate) {
    delegate_ = std::move(delegate);
}

void CircularProgress::onProgressChanged(ProgressCallback callback) {
    progressChanged_ = std::move(callback);
}

void CircularProgress::updateColors(const QList<QColor>& colors) {
    GradientLayer& gradient = gradientLayer();
    gradient.setColors(colors);
    // With one colour the list is read back from the layer and that colour appended, so [red]
    // becomes [red, red]; an empty read-back is left unchanged.
    if (colors.size() == 1) {
        // A gradient needs two stops: one colour becomes two equal ones.
        QList<QColor> stops = gradient.colors();
        if (!stops.isEmpty()) {
            stops.append(colors.front());
            gradient.setColors(stops);
        }
    }
}

// Both rings get this as their radius, so they share one arc: widths 8 and 12 give 12, and in a
// 100-wide view both arcs have radius 44.
double CircularProgress::widestLine() const {
    return std::max(lineWidth_, guideLineWidth_);
}

CircularShapeView& CircularProgress::progressView() {
    if (!progressView_) {
        auto ring = std::make_unique<CircularShapeView>(bounds());
        // Built with the public constructor, so the ring starts with stroke end 0 and nothing
        // shows until progress is set.
        ShapeLayer& shape = ring->shapeLayer();
        shape.setFillColor(Qt::transparent);
        shape.setLineWidth(lineWidth_);
        ring->setRadius(widestLine());
        // The path is set before layoutIfNeeded, so the ring's layout sees a path that differs
        // from its made arc and keeps it.
        if (path_)
            shape.setPath(*path_);
        shape.setStrokeColor(tintColor());
        ring->layoutIfNeeded();
        progressView_ = std::move(ring);
    }
    return *progressView_;
}

CircularShapeView& CircularProgress::guideView() {
    // The progress ring is built first because the guide copies its path.
    CircularShapeView& progress = progressView();
    if (!guideView_) {
        auto ring = std::make_unique<CircularShapeView>(bounds());
        ShapeLayer& shape = ring->shapeLayer();
        shape.setFillColor(Qt::transparent);
        shape.setLineWidth(guideLineWidth_);
        ring->setRadius(widestLine());
        // The progress ring's radius is set to the shared value and laid out again, so the path
        // copied next is the arc both rings share.
        progress.setRadius(widestLine());
        progress.layoutIfNeeded();
        shape.setPath(progress.shapeLayer().path());
        shape.setStrokeColor(tintColor());
        {
            TransactionScope quiet(true);
            // Set inside a quiet scope so the guide does not animate from its starting stroke end
            // of 0.
            shape.setStrokeEnd(1); // the guide is always a whole ring
        }
        guideView_ = std::move(ring);
    }
    return *guideView_;
}

GradientLayer& CircularProgress::gradientLayer() {
    CircularShapeView& progress = progressView();
    if (!gradientLayer_) {
        auto gradient = std::make_shared<GradientLayer>();
        // The gradient covers the progress ring's frame and is masked by the ring's layer, so
        // colour shows only where the ring is stroked, up to the progress.
        gradient->setFrame(progress.frame());
        // Start (0, 0.5) to end (1, 0.5) runs the colours from left to right across the middle.
        gradient->setStartPoint(QPointF(0, 0.5));
        gradient->setEndPoint(QPointF(1, 0.5));
        gradient->setMask(progress.layerPointer());
        gradient->setColors(colors_);
        layer().addSublayer(gradient);
        gradientLayer_ = std::move(gradient);
    }
    return *gradientLayer_;
}

GradientLayer& CircularProgress::guideLayer() {
    CircularShapeView& guide = guideView();
    if (!guideLayer_) {
        auto gradient = std::make_shared<GradientLayer>();
        gradient->setFrame(guide.frame());
        gradient->setMask(guide.layerPointer());
        // No gradient colours are set; the flat background colour, cut to the ring shape by the
        // mask, is the whole guide.
        gradient->setBackgroundColor(showGuide_ ? guideColor_ : QColor(Qt::transparent));
        // A z position of -1 keeps the guide under the progress gradient that shares this view's
        // layer.
        gradient->setZPosition(-1);
        layer().addSublayer(gradient);
        guideLayer_ = std::move(gradient);
    }
    return *guideLayer_;
}

View* CircularProgress::hitTest(const QPointF&) {
    return nullptr; // touches pass through to the views behind
}

void CircularProgress::layoutSubviews() {
    View::layoutSubviews();
    // The rings follow the view's size, and the guide follows the progress ring's path.
    const QRectF area = bounds();
    // Frames change inside a quiet scope so resizing does not animate the rings.
    TransactionScope quiet(true);
    if (progressView_) {
        progressView_->setFrame(area);
        progressView_->layoutIfNeeded();
        if (gradientLayer_)
            gradientLayer_->setFrame(area);
    }
    if (guideView_) {
        guideView_->setFrame(area);
        // progressView_ is never null here: guideView() always builds the progress ring before the
        // guide, and it is laid out above first, so the guide copies the arc at the new size.
        if (!path_)
            guideView_->shapeLayer().setPath(progressView_->shapeLayer().path());
        if (guideLayer_)
            guideLayer_->setFrame(area);
    }
}

QColor colorFromRGBA(quint32 rgba) {
    // Takes the bytes from the top down: 0xFF000080 gives red 1, green 0, blue 0 and alpha
    // 128/255, about 0.5.
    auto byte = [rgba](int shift) { return float((rgba >> shift) & 0xff) / 255.0f; };
    return QColor::fromRgbF(byte(24), byte(16), byte(8), byte(0));
}

} // namespace pellwick
