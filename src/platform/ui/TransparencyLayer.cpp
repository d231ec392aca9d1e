/*
 * Draws a callback's content into an offscreen image covering the device area it can reach, then
 * composites that image onto the painter at one combined opacity.
 */
#include "platform/ui/TransparencyLayer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace pellwick {

void drawInTransparencyLayer(QPainter& painter, qreal opacity, const QRectF& bounds,
                             const std::function<void(QPainter&)>& content) {
    const QTransform world = painter.combinedTransform();
    // The layer is sized in device coordinates and clipped to the device, so off-device bounds
    // draw nothing.
    QRectF area = world.mapRect(bounds);
    if (const QPaintDevice* device = painter.device())
        area &= QRectF(0, 0, device->width(), device->height());
    const QRect pixels = area.toAlignedRect();
    if (pixels.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer(pixels.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        // Offsets by the layer's origin so content lands where it would on the painter.
        inner.setTransform(world * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
        content(inner);
    }
    painter.save();
    // The image is already in device coordinates; keeping the world transform would apply it
    // twice.
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(pixels.topLeft(), layer);
    painter.restore();
}

} // namespace pellwick
