/*
 * Blends two layer values a fraction t of the way from `from` to `to`, for animating layer
 * properties. `interpolate` checks that both sides hold the same kind, then dispatches to a
 * per-type `mix`. Numbers, points, sizes and rectangles blend component by component, colours
 * blend premultiplied, transforms blend through a decomposition, and paths and lists blend element
 * by element. Kinds that cannot be blended, and paths or lists whose shapes differ, snap from the
 * start value to the end value at t = 0.5.
 */
#include "platform/ui/LayerValue.h"

#include <cmath>

namespace pellwick {

namespace {

// t is not clamped, so t = 0 gives a, t = 1 gives b, and values outside 0..1 extrapolate.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

QPointF mix(QPointF a, QPointF b, double t) {
    return {mix(a.x(), b.x(), t), mix(a.y(), b.y(), t)};
}

QSizeF mix(QSizeF a, QSizeF b, double t) {
    return {mix(a.width(), b.width(), t), mix(a.height(), b.height(), t)};
}

QRectF mix(const QRectF& a, const QRectF& b, double t) {
    return {mix(a.topLeft(), b.topLeft(), t), mix(a.size(), b.size(), t)};
}

// Example: opaque red (1,0,0,1) mixed with clear (0,0,0,0) at t = 0.5 gives alpha 0.5 and
// premultiplied red 0.5, which divides back to red 1, so the colour only fades.
QColor mix(const QColor& a, const QColor& b, double t) {
    // Premultiplied, so that fading to a clear colour does not pass through grey.
    const double aa = a.alphaF(), ba = b.alphaF();
    const double alpha = std::clamp(mix(aa, ba, t), 0.0, 1.0);
    // A zero alpha would make the channel division divide by zero.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    auto channel = [&](float ca, float cb) {
        return float(std::clamp(mix(ca * aa, cb * ba, t) / alpha, 0.0, 1.0));
    };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()), float(alpha));
}

// Affine transforms are interpolated through their scale, rotation, shear and translation, so
// that a rotation animates as a rotation rather than as a squash.
struct Decomposed {
    double sx, sy, angle, shear, tx, ty;
};

// Takes sx and the angle from the first row, sy as the second row's part perpendicular to it
// (negative when mirrored), and shear as its part along it divided by sx squared. A zero first row
// gives angle 0, shear 0 and sy as the second row's length.
Decomposed decompose(const QTransform& m) {
    Decomposed d{};
    d.tx = m.dx();
    d.ty = m.dy();
    const double a = m.m11(), b = m.m12(), c = m.m21(), e = m.m22();
    d.sx = std::hypot(a, b);
    d.angle = std::atan2(b, a);
    const double det = a * e - b * c;
    d.sy = d.sx > 0 ? det / d.sx : std::hypot(c, e);
    d.shear = d.sx > 0 ? (a * c + b * e) / (d.sx * d.sx) : 0;
    return d;
}

// Only the affine part is rebuilt, matching what `decompose` reads.
QTransform compose(const Decomposed& d) {
    const double cs = std::cos(d.angle), sn = std::sin(d.angle);
    // rotation * (scale with shear): rows of the linear part in Qt's row-vector convention.
    const double a = d.sx * cs, b = d.sx * sn;
    const double c = d.sx * d.shear * cs - d.sy * sn;
    const double e = d.sx * d.shear * sn + d.sy * cs;
    return {a, b, c, e, d.tx, d.ty};
}

QTransform mix(const QTransform& a, const QTransform& b, double t) {
    Decomposed da = decompose(a), db = decompose(b);
    // Puts the end angle within half a turn of the start so the rotation goes the short way. From
    // 170° to -170° the delta is -340°, so the end becomes 190° and the turn is 20°.
    double delta = db.angle - da.angle;
    if (delta > M_PI)
        db.angle -= 2 * M_PI;
    else if (delta < -M_PI)
        db.angle += 2 * M_PI;
    return compose({mix(da.sx, db.sx, t), mix(da.sy, db.sy, t), mix(da.angle, db.angle, t),
                    mix(da.shear, db.shear, t), mix(da.tx, db.tx, t), mix(da.ty, db.ty, t)});
}

// Each curve element is followed by two data elements holding its second control point and end
// point, consumed together. Any mismatch in count or kind, a stray data element or a cut-off curve
// gives no result.
std::optional<QPainterPath> mix(const QPainterPath& a, const QPainterPath& b, double t) {
    if (a.elementCount() != b.elementCount())
        return std::nullopt;
    QPainterPath out;
    out.setFillRule(b.fillRule());
    for (int i = 0; i < a.elementCount(); ++i) {
        const auto ea = a.elementAt(i), eb = b.elementAt(i);
        if (ea.type != eb.type)
            return std::nullopt;
        const QPointF p = mix(QPointF(ea), QPointF(eb), t);
        switch (ea.type) {
        case QPainterPath::MoveToElement:
            out.moveTo(p);
            break;
        case QPainterPath::LineToElement:
            out.lineTo(p);
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= a.elementCount())
                return std::nullopt;
            const QPointF c2 = mix(QPointF(a.elementAt(i + 1)), QPointF(b.elementAt(i + 1)), t);
            const QPointF end = mix(QPointF(a.elementAt(i + 2)), QPointF(b.elementAt(i + 2)), t);
            out.cubicTo(p, c2, end);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            return std::nullopt;
        }
    }
    return out;
}

template <class T>
std::optional<QList<T>> mix(const QList<T>& a, const QList<T>& b, double t) {
    if (a.size() != b.size())
        return std::nullopt;
    QList<T> out;
    out.reserve(a.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        out.append(mix(a[i], b[i], t));
    return out;
}

// When blending gave nothing, this snaps to `from` below t = 0.5 and to `to` from 0.5 on.
template <class T>
LayerValue unwrap(const std::optional<T>& v, const LayerValue& from, const LayerValue& to,
                  double t) {
    if (v)
        return *v;
    return t < 0.5 ? from : to;
}

} // namespace

LayerValue interpolate(const LayerValue& from, const LayerValue& to, double t) {
    // Values of different kinds, or empty ones, cannot blend.
    if (from.index() != to.index() || std::holds_alternative<std::monostate>(from))
        return t < 0.5 ? from : to;
    // Only paths and colour or number lists can fail to blend, so only they go through `unwrap`.
    return std::visit(
        [&](const auto& a) -> LayerValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, std::monostate>)
                return a;
            else if constexpr (std::is_same_v<T, QPainterPath> ||
                               std::is_same_v<T, QList<QColor>> || std::is_same_v<T, QList<double>>)
                return unwrap(mix(a, b, t), from, to, t);
            else
                return mix(a, b, t);
        },
        from);
}

} // namespace pellwick
