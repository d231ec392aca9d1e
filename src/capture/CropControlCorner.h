#pragma once

#include "platform/ui/View.h"

#include <QColor>

#include <vector>

namespace pellwick {

/// A direction in which a corner mark is drawn, as a unit step in view coordinates (y down).
enum class LineDirection { Up, Down, Left, Right };

QPointF unitStep(LineDirection direction);

/// One L-shaped corner mark of the crop box; it carries the drag of its corner. Made only in
/// code.
class CropControlCorner : public View {
    Q_OBJECT

public:
    CropControlCorner(const QColor& color, std::vector<LineDirection> lineDirections);

    const QColor& color() const { return color_; }
    const std::vector<LineDirection>& lineDirections() const { return lineDirections_; }

    void draw(QPainter& painter, const QRectF& rect) override;

private:
    QColor color_ = Qt::white;
    std::vector<LineDirection> lineDirections_;
};

} // namespace pellwick
