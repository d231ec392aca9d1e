#pragma once

#include "platform/ui/Layer.h"

#include <QList>

namespace pellwick {

/// A layer filled with an axial gradient: `colors` run from `startPoint` to `endPoint`, both in
/// unit coordinates of the bounds ((0, 0) top left, (1, 1) bottom right), at `locations` (0..1;
/// evenly spaced when empty or of another length). One colour fills solid.
class GradientLayer : public Layer {
public:
    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& colors);
    QList<double> locations() const { return locations_; }
    void setLocations(const QList<double>& locations);
    QPointF startPoint() const { return startPoint_; }
    void setStartPoint(const QPointF& point);
    QPointF endPoint() const { return endPoint_; }
    void setEndPoint(const QPointF& point);

    LayerValue value(std::string_view key) const override;

protected:
    void drawContent(QPainter& painter) const override;

private:
    QList<QColor> colors_;
    QList<double> locations_;
    QPointF startPoint_{0.5, 0};
    QPointF endPoint_{0.5, 1};
};

} // namespace pellwick
