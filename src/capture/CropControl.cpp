/*
 * The crop box of the camera screen. Each of its four corner views carries a pan recogniser. Each
 * drag sets the box's width and height constraints to twice the touch's distance from the centre,
 * clamped between smallestSide and the superview size taken at layout. After each change a point
 * and the drag state go to the callbacks. The start of a drag first resets the box, clearing its
 * image and overlay.
 */
#include "capture/CropControl.h"

#include "capture/widgets/OverlayView.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

PELLWICK_CODE_ONLY_CLASS(CropControl);

namespace {

using autolayout::Edge;

// With cornerLength 40, the box starts at 280 x 140 and never drops below 60 on either side.
constexpr qreal defaultWidth = 7 * CropControl::cornerLength;
constexpr qreal defaultHeight = 3.5 * CropControl::cornerLength;
constexpr qreal smallestSide = 1.5 * CropControl::cornerLength;
constexpr float sizePriority = 750;

bool includes(const auto& list, const auto& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

CropControl::CropControl(const QColor& color)
    : View(QRectF())
    , imageOverlay_(new ImageView)
    , color_(color) {
    setupAppearance();
    setupCorners();
    setupSizeConstraints();
}

CropControl::~CropControl() = default;

void CropControl::setupAppearance() {
    setBackgroundColor(Qt::transparent);
    layer().setBorderColor(color_);
    layer().setBorderWidth(0);
    // The corner squares reach outside the box; only their inner quarter shows.
    setClipsToBounds(true);
    addSubview(imageOverlay_);
    // The overlay fills the box and takes no touches, so drags reach the corners.
    autolayout::pinEdges(imageOverlay_, 0, this);
    imageOverlay_->setUserInteractionEnabled(false);
}

void CropControl::setupCorners() {
    using D = LineDirection;
    makeCorner({Edge::Top, Edge::Left}, {D::Down, D::Right});
    makeCorner({Edge::Top, Edge::Right}, {D::Down, D::Left});
    makeCorner({Edge::Bottom, Edge::Left}, {D::Up, D::Right});
    makeCorner({Edge::Bottom, Edge::Right}, {D::Up, D::Left});
    for (CropControlCorner* corner : corners_) {
        auto* pan = new PanGestureRecognizer;
        pan->addAction([this, pan](GestureRecognizer&) { cornerMoved(pan); });
        pan->setDelegate(this);
        addGestureRecognizer(corner, pan);
    }
}

CropControlCorner* CropControl::makeCorner(const std::vector<Edge>& edges,
                                           const std::vector<LineDirection>& lineDirections) {
    // Only the top-left corner (Down and Right, on the Top edge) takes the control's colour; the
    // other three are white.
    const QColor color =
        includes(lineDirections, LineDirection::Right) && includes(edges, Edge::Top)
            ? color_
            : QColor(Qt::white);
    auto* corner = new CropControlCorner(color, lineDirections);
    addSubview(corner);
    for (Edge edge : edges)
        autolayout::pin(corner, edge, -cornerLength, this);
    autolayout::setSize(corner, QSizeF(2 * cornerLength, 2 * cornerLength));
    corners_.push_back(corner);
    return corner;
}

void CropControl::setupSizeConstraints() {
    widthConstraint_ = autolayout::setWidth(this, defaultWidth);
    heightConstraint_ = autolayout::setHeight(this, defaultHeight);
    // Priority 750 is below required, so required constraints on the box win over these sizes.
    widthConstraint_->setPriority(sizePriority);
    heightConstraint_->setPriority(sizePriority);
}

void CropControl::reportFramePoint() {
    if (!cropFrameDidChangedCallback || !maxEdges_ || !heightConstraint_)
        return;
    // y is the bottom edge only when the box is centred vertically in the superview: a superview
    // 600 high and a box 140 high give (600 + 140) / 2 = 370.
    cropFrameDidChangedCallback(
        QPointF(center().x(), (maxEdges_->height() + heightConstraint_->constant()) / 2));
}

void CropControl::reset() {
    imageOverlay_->setImage(Image());
    if (widthConstraint_)
        widthConstraint_->setConstant(defaultWidth);
    if (heightConstraint_)
        heightConstraint_->setConstant(defaultHeight);
    if (boxOverlay_)
        boxOverlay_->removeFromSuperview();
    // Nothing is reported before the superview's size has been taken.
    if (maxEdges_)
        reportFramePoint();
}

void CropControl::layoutSubviews() {
    View::layoutSubviews();
    // The size is taken once, at the first layout in a superview whose height is not zero; later
    // resizes of the superview are not seen.
    if (maxEdges_ && maxEdges_->height() != 0)
        return;
    if (superview()) {
        maxEdges_ = superview()->frame().size();
        reportFramePoint();
    } else {
        maxEdges_.reset();
    }
}

void CropControl::cornerMoved(PanGestureRecognizer* recognizer) {
    auto* corner = qobject_cast<CropControlCorner*>(recognizer ? recognizer->view() : nullptr);
    if (!corner)
        return;
    const qreal w = frame().width();
    const qreal h = frame().height();
    const QPointF p = recognizer->locationIn(this);
    // The gap between the finger and the corner's centre is kept, so the corner does not jump
    // under the finger.
    if (recognizer->state() == GestureRecognizer::State::Began) {
        const QPointF cornerCenter = corner->center();
        initialTouchOffset_ = cornerCenter - p;
        reset();
    }
    if (!maxEdges_)
        return;
    if (widthConstraint_) {
        // Example: with w = 280 and an offset x of −10, a touch at x = 330 gives 2·|330 − 140 −
        // 10| = 360, then capped at the superview width and raised to at least 60.
        qreal width = 2 * std::abs(p.x() - w / 2 + initialTouchOffset_.x());
        width = std::min(width, maxEdges_->width());
        widthConstraint_->setConstant(std::max(width, smallestSide));
    }
    if (heightConstraint_) {
        // A superview 600 high leaves at most 600 − 160 = 440 for the box.
        const qreal limit =
            maxEdges_->height() - (cornersBorderMovement.top() + cornersBorderMovement.bottom());
        qreal height = 2 * std::abs(p.y() - h / 2 + initialTouchOffset_.y());
        height = std::min(limit, height);
        heightConstraint_->setConstant(std::max(height, smallestSide));
    }
    reportFramePoint();
    // The state is reported after the size, on every change including the end of the drag.
    if (panStateCallback)
        panStateCallback(recognizer->state());
}

View* CropControl::hitTest(const QPointF& point) {
    // Not tested against the box first: each corner square answers up to a corner length
    // outside the box. The first subview that holds the point answers, even with nothing.
    for (View* sub : subviews()) {
        const QPointF local = convertPointTo(point, sub);
        // The image overlay fails the interaction check, so only a corner square can answer; a
        // point in no subview returns nullptr and the box itself takes no touch.
        if (sub->pointInside(local) && sub->isUserInteractionEnabled())
            return sub->hitTest(local);
    }
    return nullptr;
}

bool CropControl::gestureRecognizerShouldBegin(GestureRecognizer&) {
    // Corner drags begin only while the control accepts interaction.
    return isUserInteractionEnabled();
}

} // namespace pellwick
