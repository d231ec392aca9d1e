#pragma once

#include <QRectF>
#include <QSizeF>

class QImage;
class QPainter;

namespace pellwick {

class Layer;
enum class ContentsGravity;

/// Draws layer trees with their presented values. Shared by windows and snapshots, so both
/// show exactly the same thing.
class LayerRenderer {
public:
    /// Draws `layer` in its superlayer's coordinates (applies position and transform).
    static void render(QPainter& painter, const Layer& layer);
    /// Draws `layer` in its own coordinates, with opacity, mask and shadow.
    static void renderOwnSpace(QPainter& painter, const Layer& layer);
    /// The image content with its gravity.
    static void drawContents(QPainter& painter, const Layer& layer);
    /// The drawing of the view the layer backs, kept between frames.
    static void drawView(QPainter& painter, const Layer& layer);
    /// Where an image of `size` points goes in `bounds` under `gravity`.
    static QRectF placeContents(const QRectF& bounds, const QSizeF& size, ContentsGravity gravity);

private:
    static void drawBody(QPainter& painter, const Layer& layer);
    static void renderGroup(QPainter& painter, const Layer& layer, double opacity);
    static QRectF extent(const Layer& layer);
};

} // namespace pellwick
