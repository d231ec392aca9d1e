#include "editor/PopupBalloon.h"

#include <numbers>

namespace pellwick {

namespace {

constexpr double radius = 10;
constexpr double margin = 20;  // between the balloon's side and the row
constexpr double rise = 30;    // from the key's top to the body's top, above the row's height
constexpr double neck = 20;    // from the key's top to the body's bottom
constexpr double rowInset = 5; // between the body's top and the row

// An arc around `centre` from `start` to `end`, in radians measured from +x towards +y (so a
// growing angle runs clockwise on screen). Qt counts degrees the other way round.
void arc(QPainterPath& path, QPointF centre, double start, double end) {
    const double degrees = 180 / std::numbers::pi;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
               -start * degrees, -(end - start) * degrees);
}

} // namespace

PopupBalloon PopupBalloon::around(const QRectF& key, int count, double keyboardWidth) {
    constexpr double pi = std::numbers::pi;
    const double x = key.x(), y = key.y(), h = key.height(), xr = key.right();
    const double row = key.width() * count;

    PopupBalloon b;
    b.opensRight = !(x + row + 2 * margin > keyboardWidth);
    const bool roomLeft = x - margin > 0;
    const bool roomRight = xr + margin < keyboardWidth;

    double left = 0, right = 0;
    bool leftShoulder = true, rightShoulder = true;
    if (b.opensRight) {
        left = roomLeft ? x - margin : x;
        right = left + row + 2 * margin;
        leftShoulder = roomLeft;
    } else {
        right = roomRight ? xr + margin : xr;
        left = right - (row + 2 * margin);
        rightShoulder = roomRight;
    }
    const double top = y - h - rise;
    b.rowFrame = QRectF(left + margin, top + rowInset, row, h);

    QPainterPath& p = b.path;
    p.moveTo(x, y + h);
    p.lineTo(x, y);
    if (leftShoulder) {
        arc(p, {x - radius, y - radius}, 0, -pi / 2);
        p.lineTo(left + radius, y - neck);
        arc(p, {left + radius, y - rise}, pi / 2, pi);
    }
    p.lineTo(left, top + radius);
    arc(p, {left + radius, top + radius}, -pi, -pi / 2);
    p.lineTo(right - radius, top);
    arc(p, {right - radius, top + radius}, -pi / 2, 0);
    p.lineTo(right, y - rise);
    if (rightShoulder) {
        arc(p, {right - radius, y - rise}, 0, pi / 2);
        p.lineTo(xr + radius, y - neck);
        arc(p, {xr + radius, y - radius}, -pi / 2, -pi);
    }
    p.lineTo(xr, y + h);
    p.closeSubpath();
    return b;
}

int PopupBalloon::slotAt(const QRectF& rowFrame, int count, double x) {
    if (count <= 0)
        return -1;
    const double slot = rowFrame.width() / count;
    for (int k = 0; k < count; ++k)
        if (x < rowFrame.x() + slot * (k + 1))
            return k;
    return count - 1;
}

} // namespace pellwick
