/*
 * Draws and builds the crop picker's handles. A LineButton makes its drawing through lineView: an
 * EdgeView for corners and a SideView otherwise. Each drawing maps one fixed upright shape through
 * the transform that the placement table gives its type. setHighlighted passes every un-highlight
 * on to the delegate.
 */
#include "capture/widgets/LineButton.h"

#include "platform/ui/AutoLayout.h"
#include "platform/ui/ClassRegistry.h"

#include <QPainter>

namespace pellwick {

PELLWICK_CODE_ONLY_CLASS(LineButton);
PELLWICK_CODE_ONLY_CLASS(LineView);
PELLWICK_CODE_ONLY_CLASS(EdgeView);
PELLWICK_CODE_ONLY_CLASS(SideView);

namespace {

// The shape is shifted by tx and ty, turned about the origin, then moved by 25, 25 into the
// frame's centre.
struct Placement {
    ButtonLineType type;
    qreal degrees; // clockwise on screen
    qreal tx, ty;
};

// The bottom drawings sit one point lower, matching the crop view's bottom line, which lies
// just below the crop rectangle.
constexpr Placement placements[] = {
    {ButtonLineType::Center, 0, -25, -25},        {ButtonLineType::LeftTop, 0, -25, -25},
    {ButtonLineType::RightTop, 90, -25, -25},     {ButtonLineType::LeftBottom, 270, -26, -25},
    {ButtonLineType::RightBottom, 180, -25, -26}, {ButtonLineType::Top, 0, -25, -25},
    {ButtonLineType::Left, 270, -25, -25},        {ButtonLineType::Right, 90, -25, -25},
    {ButtonLineType::Bottom, 180, -25, -26},
};

bool isCorner(ButtonLineType type) {
    return type == ButtonLineType::LeftTop || type == ButtonLineType::RightTop ||
           type == ButtonLineType::LeftBottom || type == ButtonLineType::RightBottom;
}

// It expects at least one point, and it closes the outline by drawing back to the first point.
QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    path.lineTo(*points.begin());
    return path;
}

} // namespace

LineView::LineView(ButtonLineType type, const QColor& color)
    : View(QRectF(0, 0, LineButton::size, LineButton::size))
    , type_(type)
    , color_(color) {
    setTintColor(color);
}

// An L shape two points thick, with its outer corner at 6, 6 and both arms reaching to 20.
QPainterPath LineView::cornerShape() {
    return polygon({{6, 6}, {6, 20}, {8, 20}, {8, 8}, {20, 8}, {20, 6}});
}

// A bar 20 points long and 2 points thick, centred across the 50-point width near the top.
QPainterPath LineView::sideShape() {
    return polygon({{15, 6}, {35, 6}, {35, 8}, {15, 8}});
}

// Qt applies these steps to a point in reverse order. For RightTop, the point 6, 6 becomes -19,
// -19, then 19, -19 after the turn, then 44, 6, so the L sits top right. A type missing from the
// table gets the identity.
QTransform LineView::transform(ButtonLineType type) {
    for (const Placement& p : placements)
        if (p.type == type) {
            QTransform t;
            t.translate(25, 25);
            t.rotate(p.degrees);
            t.translate(p.tx, p.ty);
            return t;
        }
    return {};
}

void LineView::drawPath(QPainter& painter, QPainterPath path) const {
    path = transform(type_).map(path);
    path.closeSubpath();
    const QColor color = color_.isValid() ? color_ : QColor(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-point pen in the fill colour widens the shape by half a point on each side.
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
    painter.drawPath(path);
}

void EdgeView::draw(QPainter& painter, const QRectF&) {
    drawPath(painter, cornerShape());
}

void SideView::draw(QPainter& painter, const QRectF&) {
    drawPath(painter, sideShape());
}

LineButton::LineButton(ButtonLineType type)
    : Button(QRectF(0, 0, size, size))
    , type_(type) {
    setTitle(QString());
    // Edge and corner handles get a fixed 50 x 50 size and start invisible. The centre keeps its
    // frame for the picker to size.
    if (type != ButtonLineType::Center) {
        autolayout::setSize(this, QSizeF(size, size));
        setAlpha(0);
    }
}

std::unique_ptr<LineView> LineButton::lineView(const QColor& color) const {
    if (isCorner(type_))
        return std::make_unique<EdgeView>(type_, color);
    return std::make_unique<SideView>(type_, color);
}

void LineButton::setHighlighted(bool highlighted) {
    Button::setHighlighted(highlighted);
    // The delegate is told after the base call and reads the resulting state, so it hears about
    // every assignment to false, including repeated ones.
    if (!isHighlighted() && delegate_)
        delegate_->lineButtonUnHighlighted();
}

} // namespace pellwick
