#include "typeset/JoinedOutline.h"

#include <QTransform>

#include <vector>

namespace pellwick {

namespace {

struct Span {
    double from, to;
};

Span spanOf(const QRectF& r, Qt::Orientation axis) {
    return axis == Qt::Horizontal ? Span{r.left(), r.right()} : Span{r.top(), r.bottom()};
}

// Twice the area the path encloses, signed by the way it turns; from all its points, control
// points too, which is near enough to tell the way.
double signedArea(const QPainterPath& path) {
    double sum = 0;
    QPointF start, last;
    auto edge = [&sum](QPointF a, QPointF b) { sum += a.x() * b.y() - b.x() * a.y(); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (path.elementAt(i).isMoveTo()) {
            edge(last, start);
            start = p;
        } else {
            edge(last, p);
        }
        last = p;
    }
    edge(last, start);
    return sum;
}

} // namespace

QPainterPath joinedOutline(std::span<const QPainterPath> shapes, Qt::Orientation axis) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    double turn = 0; // the way the outline turns: the first shape's
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        QPainterPath shape = shapes[i];
        if (shape.isEmpty())
            continue;
        // A shape ends where the next one's ink begins: what it has beyond, its connector's
        // overlap, lies within the next.
        if (i + 1 < shapes.size() && !shapes[i + 1].isEmpty()) {
            const QRectF ink = shape.boundingRect();
            const Span own = spanOf(ink, axis), next = spanOf(shapes[i + 1].boundingRect(), axis);
            const bool nextAfter = own.from + own.to < next.from + next.to;
            const double cut = nextAfter ? next.from : next.to;
            if (cut > own.from && cut < own.to) {
                // Across the axis the cut reaches past the ink.
                QRectF kept = ink.adjusted(-1, -1, 1, 1);
                if (axis == Qt::Horizontal)
                    nextAfter ? kept.setRight(cut) : kept.setLeft(cut);
                else
                    nextAfter ? kept.setBottom(cut) : kept.setTop(cut);
                QPainterPath area;
                area.addRect(kept);
                shape = shape.intersected(area);
            }
        }
        // Cut faces of neighbours must run opposite ways to cancel where they meet: every shape
        // turns the same way (cutting may turn one around).
        const double area = signedArea(shape);
        if (turn == 0)
            turn = area;
        out.addPath(area * turn < 0 ? shape.toReversed() : shape);
    }
    return out;
}

QPainterPath unitedOutline(const QPainterPath& a, const QPainterPath& b) {
    // The union flattens curves to within half a unit: it is taken at a finer scale.
    constexpr double fine = 16;
    const QTransform up = QTransform::fromScale(fine, fine);
    QPainterPath united = up.map(a).united(up.map(b));
    united.setFillRule(Qt::WindingFill);
    return QTransform::fromScale(1 / fine, 1 / fine).map(united);
}

} // namespace pellwick
