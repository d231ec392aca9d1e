#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <variant>

namespace pellwick {

/// The value of one animatable layer property. `std::monostate` means "no value" (an unknown
/// key, or an animation end that follows the model value).
using LayerValue = std::variant<std::monostate, double, QPointF, QSizeF, QRectF, QTransform, QColor,
                                QPainterPath, QList<QColor>, QList<double>>;

/// The value a fraction `t` of the way from `from` to `to` (t may leave [0, 1] for springs).
/// Values of different kinds, and paths or lists of different shapes, jump at the half-way point.
LayerValue interpolate(const LayerValue& from, const LayerValue& to, double t);

/// Reads a value of kind T, or `fallback` when the value holds another kind.
template <class T>
T valueOr(const LayerValue& value, const T& fallback) {
    if (const T* v = std::get_if<T>(&value))
        return *v;
    return fallback;
}

} // namespace pellwick
