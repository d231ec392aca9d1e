/*
 * Draws a linear gradient across the layer's bounds from colours, stops and two unit-space points.
 * Each setter goes through change under a string key. value answers those same keys and passes any
 * other key to Layer. drawContent reads every property through presentedOr, with the stored value
 * as the fallback.
 */
#include "platform/ui/GradientLayer.h"

#include "platform/ui/MainThreadCheck.h"
#include <QLinearGradient>
#include <QPainter>

namespace pellwick {

void GradientLayer::setColors(const QList<QColor>& colors) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("colors", colors_, colors);
}

void GradientLayer::setLocations(const QList<double>& locations) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("locations", locations_, locations);
}

void GradientLayer::setStartPoint(const QPointF& point) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("startPoint", startPoint_, point);
}

void GradientLayer::setEndPoint(const QPointF& point) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("endPoint", endPoint_, point);
}

LayerValue GradientLayer::value(std::string_view key) const {
    if (key == "colors")
        return colors_;
    if (key == "locations")
        return locations_;
    if (key == "startPoint")
        return startPoint_;
    if (key == "endPoint")
        return endPoint_;
    return Layer::value(key);
}

void GradientLayer::drawContent(QPainter& painter) const {
    // The base content is drawn first, and the gradient then fills over it.
    Layer::drawContent(painter);
    const QList<QColor> colors = presentedOr("colors", colors_);
    if (colors.isEmpty())
        return;
    const QRectF b = presentedOr("bounds", bounds());
    if (colors.size() == 1) {
        painter.fillRect(b, colors.front());
        return;
    }
    // Maps a unit point into the bounds: for bounds (10, 20, 100, 50), (0.5, 1) becomes (60, 70).
    auto at = [&](const QPointF& unit) {
        return QPointF(b.x() + unit.x() * b.width(), b.y() + unit.y() * b.height());
    };
    QLinearGradient gradient(at(presentedOr("startPoint", startPoint_)),
                             at(presentedOr("endPoint", endPoint_)));
    const QList<double> locations = presentedOr("locations", locations_);
    // The given stops are used only when their count matches the colours. Otherwise the stops are
    // even, so three colours sit at 0, 0.5 and 1.
    const bool given = locations.size() == colors.size();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const double where = given ? locations[i] : double(i) / double(colors.size() - 1);
        gradient.setColorAt(std::clamp(where, 0.0, 1.0), colors[i]);
    }
    // Outside the start–end span, the first and last colours extend to the edges of the bounds.
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(b, gradient);
}

} // namespace pellwick
