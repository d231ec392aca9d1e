/*
 * Draws one corner mark of the crop box. From a point just inside the box's corner, it draws one
 * round-capped stroke for each listed direction, each a quarter of the square's width long. In an
 * 80-point square the strokes are 20 long and 8 wide and start 4 points in; the control's clipping
 * hides anything outside the box.
 */
#include "capture/CropControlCorner.h"

#include "platform/ui/ClassRegistry.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pellwick {

PELLWICK_CODE_ONLY_CLASS(CropControlCorner);

namespace {
constexpr qreal strokeWidth = 8;
constexpr qreal strokeInset = 4; // strokes start this far inside the box
} // namespace

QPointF unitStep(LineDirection direction) {
    switch (direction) {
    case LineDirection::Up:
        return {0, -1};
    case LineDirection::Down:
        return {0, 1};
    case LineDirection::Left:
        return {-1, 0};
    case LineDirection::Right:
        return {1, 0};
    }
    // A value outside the four cases gives a zero step, which draws only a dot.
    return {};
}

CropControlCorner::CropControlCorner(const QColor& color, std::vector<LineDirection> lineDirections)
    : View(QRectF())
    , color_(color)
    , lineDirections_(std::move(lineDirections)) {
    setBackgroundColor(Qt::transparent);
}

void CropControlCorner::draw(QPainter& painter, const QRectF&) {
    const qreal w = frame().width();
    const auto has = [this](LineDirection d) {
        return std::find(lineDirections_.begin(), lineDirections_.end(), d) !=
               lineDirections_.end();
    };
    // The corner square is centred on the box's corner: start just inside the box.
    const QPointF start(has(LineDirection::Right) ? w / 2 + strokeInset : w / 2 - strokeInset,
                        has(LineDirection::Down) ? w / 2 + strokeInset : w / 2 - strokeInset);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    // The width also sets the length of vertical strokes, so the square shape is assumed.
    for (LineDirection d : lineDirections_)
        painter.drawLine(start, start + 0.25 * w * unitStep(d));
}

} // namespace pellwick
