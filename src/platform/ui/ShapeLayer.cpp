/*
 * Sets, reports and draws a shape layer's path, fill and stroke, and trims a path to a fraction of
 * its length. Keyed properties are set through change, and value exposes the same keys. Drawing
 * reads each one through presentedOr, with the stored value as fallback. Fill rule, cap and join
 * are stored directly and only request a redraw. Drawing fills the whole path, then strokes it
 * whole or trimmed. trimmed breaks the path into line and cubic segments with cumulative length
 * tables, maps the fractions to per-segment parameters, and rebuilds the covered pieces.
 */
#include "platform/ui/ShapeLayer.h"

#include "platform/ui/MainThreadCheck.h"
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pellwick {

void ShapeLayer::setPath(const QPainterPath& path) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("path", path_, path);
}

void ShapeLayer::setFillRule(FillRule rule) {
    PELLWICK_MAIN_THREAD_ONLY();
    fillRule_ = rule;
    setNeedsRedraw();
}

void ShapeLayer::setFillColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    // An invalid colour is stored as transparent, which drawContent's alpha checks treat as
    // nothing to paint.
    change("fillColor", fillColor_, color.isValid() ? color : QColor(Qt::transparent));
}

void ShapeLayer::setStrokeColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("strokeColor", strokeColor_, color.isValid() ? color : QColor(Qt::transparent));
}

void ShapeLayer::setLineWidth(double width) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("lineWidth", lineWidth_, width);
}

void ShapeLayer::setLineCap(LineCap cap) {
    PELLWICK_MAIN_THREAD_ONLY();
    lineCap_ = cap;
    setNeedsRedraw();
}

void ShapeLayer::setLineJoin(LineJoin join) {
    PELLWICK_MAIN_THREAD_ONLY();
    lineJoin_ = join;
    setNeedsRedraw();
}

void ShapeLayer::setMiterLimit(double limit) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("miterLimit", miterLimit_, limit);
}

void ShapeLayer::setStrokeStart(double start) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("strokeStart", strokeStart_, start);
}

void ShapeLayer::setStrokeEnd(double end) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("strokeEnd", strokeEnd_, end);
}

LayerValue ShapeLayer::value(std::string_view key) const {
    if (key == "path")
        return path_;
    if (key == "fillColor")
        return fillColor_;
    if (key == "strokeColor")
        return strokeColor_;
    if (key == "lineWidth")
        return lineWidth_;
    if (key == "miterLimit")
        return miterLimit_;
    if (key == "strokeStart")
        return strokeStart_;
    if (key == "strokeEnd")
        return strokeEnd_;
    // Keys not listed here, including fill rule, cap and join, go to the base layer.
    return Layer::value(key);
}

QRectF ShapeLayer::drawingBounds() const {
    const QPainterPath path = presentedOr("path", path_);
    if (path.isEmpty())
        return Layer::drawingBounds();
    // A path may lie anywhere; its stroke reaches out by up to half the miter of the line.
    const double width = presentedOr("lineWidth", lineWidth_);
    // For example, width 4 and miter limit 10 give a reach of 2 × 10 = 20 points on each side of
    // the path's box. A limit below 1 still reaches half the width.
    const double reach = width / 2 * std::max(1.0, presentedOr("miterLimit", miterLimit_));
    return Layer::drawingBounds() | path.boundingRect().adjusted(-reach, -reach, reach, reach);
}

void ShapeLayer::drawContent(QPainter& painter) const {
    Layer::drawContent(painter);
    QPainterPath path = presentedOr("path", path_);
    if (path.isEmpty())
        return;
    // EvenOdd maps to Qt's odd-even rule, and NonZero maps to winding.
    path.setFillRule(fillRule_ == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    const QColor fill = presentedOr("fillColor", fillColor_);
    if (fill.alpha() > 0)
        painter.fillPath(path, fill);

    const QColor stroke = presentedOr("strokeColor", strokeColor_);
    const double width = presentedOr("lineWidth", lineWidth_);
    const double start = std::clamp(presentedOr("strokeStart", strokeStart_), 0.0, 1.0);
    const double end = std::clamp(presentedOr("strokeEnd", strokeEnd_), 0.0, 1.0);
    if (stroke.alpha() == 0 || width <= 0 || end <= start)
        return;
    // The tables are indexed by each enum's underlying value, so their order must match the
    // LineCap and LineJoin declarations.
    static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    static constexpr Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin};
    QPen pen(stroke, width);
    pen.setCapStyle(caps[int(lineCap_)]);
    pen.setJoinStyle(joins[int(lineJoin_)]);
    // Qt measures the miter from the join point, in half the convention used here.
    pen.setMiterLimit(presentedOr("miterLimit", miterLimit_) / 2);
    // When the clamped range covers 0 to 1, the path is stroked as it is and no lengths are
    // measured.
    painter.strokePath(start <= 0 && end >= 1 ? path : trimmed(path, start, end), pen);
}

namespace {

using Cubic = std::array<QPointF, 4>;

QPointF lerp(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}

// The piece of a cubic between the parameters t0 and t1.
Cubic splitCubic(const Cubic& c, double t0, double t1) {
    // head runs de Casteljau's construction at t and keeps the part before t, reparametrised to
    // 0..1.
    auto head = [](const Cubic& q, double t) -> Cubic {
        const QPointF ab = lerp(q[0], q[1], t), bc = lerp(q[1], q[2], t), cd = lerp(q[2], q[3], t);
        const QPointF abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t);
        return {q[0], ab, abc, lerp(abc, bcd, t)};
    };
    // tail keeps the part after t, also reparametrised to 0..1.
    auto tail = [](const Cubic& q, double t) -> Cubic {
        const QPointF ab = lerp(q[0], q[1], t), bc = lerp(q[1], q[2], t), cd = lerp(q[2], q[3], t);
        const QPointF abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t);
        return {lerp(abc, bcd, t), bcd, cd, q[3]};
    };
    const Cubic upTo = head(c, t1);
    // Cutting at t1 first turns the original t0 into t0 / t1 of the head; for example, t0 = 0.25
    // and t1 = 0.5 cut the head at 0.5. When t1 is 0 the head collapses to a point and is returned
    // as it is.
    return t1 > 0 ? tail(upTo, t0 / t1) : upTo;
}

QPointF cubicAt(const Cubic& c, double t) {
    // Evaluates the cubic's Bernstein form at t.
    const double u = 1 - t;
    return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) +
           c[3] * (t * t * t);
}

// One drawn piece of a path: a line (cubic control points on the line) or a curve, with its
// lengths at evenly spaced parameters so a length can be turned back into a parameter.
struct Segment {
    bool line = true;
    bool startsSubpath = false;
    Cubic points;
    std::vector<double> lengths; // cumulative, at t = i / (size - 1)
    double length() const { return lengths.back(); }

    // Lines are uniform, so their parameter is the length fraction, and a zero-length line gives
    // 0. Curves search the table and interpolate between neighbouring samples. With 33 entries, a
    // length halfway between lengths[4] and lengths[5] gives 4.5 / 32 ≈ 0.14.
    double parameterAt(double length) const {
        if (line || lengths.size() < 2)
            return this->length() > 0 ? length / this->length() : 0;
        const auto it = std::lower_bound(lengths.begin(), lengths.end(), length);
        // Clamping to at least 1 keeps lengths[i - 1] valid when the search lands on the first
        // entry, as a length of 0 does.
        const std::size_t i =
            std::clamp<std::size_t>(std::size_t(it - lengths.begin()), 1, lengths.size() - 1);
        const double l0 = lengths[i - 1], l1 = lengths[i];
        const double step = 1.0 / double(lengths.size() - 1);
        return (double(i - 1) + (l1 > l0 ? (length - l0) / (l1 - l0) : 0)) * step;
    }
};

// A MoveTo only sets the current point and marks the next segment as starting a subpath. A CurveTo
// consumes the next two elements as its remaining control points. Anything else, including a
// CurveTo without two elements after it, becomes a straight line to that element.
std::vector<Segment> segmentsOf(const QPainterPath& path) {
    std::vector<Segment> segments;
    QPointF current;
    bool fresh = true;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            current = e;
            fresh = true;
            continue;
        }
        Segment s;
        s.startsSubpath = fresh;
        fresh = false;
        if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            s.line = false;
            s.points = {current, e, path.elementAt(i + 1), path.elementAt(i + 2)};
            // 32 chords approximate the arc, so the table has 33 entries at t = k / 32.
            constexpr int steps = 32;
            s.lengths.push_back(0);
            QPointF previous = current;
            for (int k = 1; k <= steps; ++k) {
                const QPointF p = cubicAt(s.points, double(k) / steps);
                s.lengths.push_back(s.lengths.back() + QLineF(previous, p).length());
                previous = p;
            }
            i += 2;
        } else {
            // A line is stored as a cubic with both inner control points on its ends, so the next
            // segment's start is points[3] either way.
            s.points = {current, current, QPointF(e), QPointF(e)};
            s.lengths = {0, QLineF(current, QPointF(e)).length()};
        }
        current = s.points[3];
        segments.push_back(std::move(s));
    }
    return segments;
}

} // namespace

QPainterPath ShapeLayer::trimmed(const QPainterPath& path, double start, double end) {
    QPainterPath out;
    out.setFillRule(path.fillRule());
    const auto segments = segmentsOf(path);
    double total = 0;
    for (const auto& s : segments)
        total += s.length();
    // A zero-length path or an empty range yields an empty path carrying only the fill rule.
    if (total <= 0 || end <= start)
        return out;
    // Fractions become absolute lengths: start 0.25 and end 0.75 on a 200-point path give 50 to
    // 150.
    const double from = start * total, to = end * total;
    double at = 0;
    bool open = false; // the output has a current point at the end of the last piece
    for (const auto& s : segments) {
        const double s0 = at, s1 = at + s.length();
        at = s1;
        // A new subpath in the source forces a moveTo, so trimmed pieces from separate subpaths
        // are not joined.
        if (s.startsSubpath)
            open = false;
        if (s1 < from || s0 > to || s.length() <= 0)
            continue;
        // The range ends are made local to the segment before conversion. For example, from = 50
        // in a segment spanning 40 to 60 gives a local length of 10.
        const double t0 = s.parameterAt(std::max(from, s0) - s0);
        const double t1 = s.parameterAt(std::min(to, s1) - s0);
        if (s.line) {
            const QPointF a = lerp(s.points[0], s.points[3], t0);
            const QPointF b = lerp(s.points[0], s.points[3], t1);
            // Consecutive covered segments continue from the current point, so they stay one
            // connected stroke and join properly.
            if (!open)
                out.moveTo(a);
            out.lineTo(b);
        } else {
            const Cubic piece = splitCubic(s.points, t0, t1);
            if (!open)
                out.moveTo(piece[0]);
            out.cubicTo(piece[1], piece[2], piece[3]);
        }
        open = true;
    }
    return out;
}

} // namespace pellwick
