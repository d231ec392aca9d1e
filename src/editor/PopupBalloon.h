#pragma once

#include <QPainterPath>
#include <QRectF>

namespace pellwick {

/// The outline of a key popup: a balloon whose stem is the key itself and whose body, above the
/// key, holds a row of `count` alternatives, each as wide as the key. Coordinates are those of
/// the keyboard (y down).
struct PopupBalloon {
    QPainterPath path;
    /// True when the alternatives run rightwards from the key (the popup opens to the right);
    /// false when there is no room for that and they run leftwards.
    bool opensRight = true;
    /// Where the row of alternatives goes.
    QRectF rowFrame;

    /// The balloon above `key` in a keyboard `keyboardWidth` wide.
    static PopupBalloon around(const QRectF& key, int count, double keyboardWidth);

    /// The slot of the row under `x`: slots left of the row count as the first, slots right of
    /// it as the last.
    static int slotAt(const QRectF& rowFrame, int count, double x);
};

} // namespace pellwick
