#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace pellwick {

/// Draws `content` on a transparent layer and lays the layer onto `painter` as a whole at
/// `opacity`, so overlapping parts of the content do not show through each other. `bounds`
/// (in the painter's coordinates) limits the layer; content outside it is cut off.
void drawInTransparencyLayer(QPainter& painter, qreal opacity, const QRectF& bounds,
                             const std::function<void(QPainter&)>& content);

} // namespace pellwick
