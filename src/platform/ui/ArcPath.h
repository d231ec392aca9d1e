#pragma once

#include <QPainterPath>

namespace pellwick {

/// A circular arc in view coordinates (y down): angles in radians from the positive x axis,
/// growing clockwise on screen. A clockwise arc runs from `startAngle` forwards to `endAngle`
/// (wrapping once when the end lies before the start), an anticlockwise one backwards; a full
/// turn is the most it covers.
QPainterPath arcPath(const QPointF& centre, double radius, double startAngle, double endAngle,
                     bool clockwise);

} // namespace pellwick
