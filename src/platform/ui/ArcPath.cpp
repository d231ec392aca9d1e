/*
 * Builds a circular arc as a Qt painter path, turning screen-clockwise radian angles into Qt's
 * anticlockwise degrees.
 */
#include "platform/ui/ArcPath.h"

#include <cmath>

namespace pellwick {

QPainterPath arcPath(const QPointF& centre, double radius, double startAngle, double endAngle,
                     bool clockwise) {
    constexpr double turn = 2 * M_PI;
    double sweep = clockwise ? endAngle - startAngle : startAngle - endAngle;
    // A backward span wraps once: clockwise from 3π/2 to π/2 gives -π, then fmod(-π, 2π) + 2π = π.
    if (sweep < 0)
        sweep = std::fmod(sweep, turn) + turn;
    // A span of three turns still draws one circle.
    sweep = std::min(sweep, turn);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts degrees anticlockwise on screen.
    const double startDegrees = -startAngle * 180 / M_PI;
    const double sweepDegrees = (clockwise ? -sweep : sweep) * 180 / M_PI;
    QPainterPath path;
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, sweepDegrees);
    return path;
}

} // namespace pellwick
