#pragma once

#include "platform/ui/Layer.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

namespace pellwick {

class FrameDamage;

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

    /// The layer's own space on a device, given its superlayer's: where it is shown, except that
    /// a layer shown moved from where it rests (an animation placing it) moves by whole pixels,
    /// so its drawing and everything under it falls on the pixels it falls on at rest.
    static QTransform placed(const Layer& layer, const QTransform& superlayerToDevice);
    /// Where the layer's own drawing (shadow included) falls on a device, in whole pixels.
    static QRect ownDrawingIn(const Layer& layer, const QTransform& toDevice);
    /// Changes whenever the layer or its mask changes what they draw.
    static quint64 changeVersion(const Layer& layer);

    /// Draws, in idle time, a picture that a drawn-ahead layer in `layer`'s tree will show when
    /// it fades (see `Layer::setDrawnAhead`), as a device of `size` pixels would show it through
    /// `superlayerToDevice` with `hints`: the first one that is not current, so that each call
    /// takes a short while. False when all were current.
    static bool drawAhead(const Layer& layer, const QTransform& superlayerToDevice,
                          const QSize& size, int hints);

    /// How layers draw their own drawing: as images kept between frames (the default), as
    /// images made afresh every time (the same picture, for checking what is kept), or
    /// straight onto the device without images (the renderer of old, for measuring).
    enum class LayerImages { Kept, Afresh, None };
    static LayerImages layerImages();
    static void setLayerImages(LayerImages mode);

    /// A layer that covers an area of a device (pixels) opaquely: nothing drawn before it
    /// shows there.
    struct Cover {
        const Layer* layer;
        QRect area;
    };
    /// Adds the layers of `layer`'s tree that cover a large part of a device of `size` pixels,
    /// drawn through `superlayerToDevice`, in the order they are drawn.
    static void findCovers(const Layer& layer, const QTransform& superlayerToDevice,
                           const QSize& size, std::vector<Cover>& covers);

    /// While it lives, drawing on `device` starts at `layer`: what comes before it is left out,
    /// and the layers that hold it draw only their sublayers and what lies above them.
    class StartAt {
    public:
        StartAt(const QPaintDevice* device, const Layer* layer);
        ~StartAt();
        StartAt(const StartAt&) = delete;
        StartAt& operator=(const StartAt&) = delete;
    };

    /// While it lives, drawing on `device` skips layers that fall outside `area` (pixels);
    /// `known` tells where the layers of the frame being drawn fall.
    class Cull {
    public:
        Cull(const QPaintDevice* device, const QRect& area, const FrameDamage* known = nullptr);
        ~Cull();
        Cull(const Cull&) = delete;
        Cull& operator=(const Cull&) = delete;

    private:
        const QPaintDevice* outerDevice_;
        QRect outerArea_;
        const FrameDamage* outerKnown_;
    };

private:
    /// Where a view's kept drawing goes: the part of its store pixels in sight, that part in
    /// the layer's space, store pixels per point, and where it falls on the device when it
    /// falls there pixel for pixel.
    struct ViewPicture {
        QRect shown;
        QRectF area;
        QSizeF scale;
        std::optional<QPoint> onPixels;
    };
    static std::optional<ViewPicture> viewPicture(const QPainter& painter, const Layer& layer);
    static bool laysViewAlone(const QPainter& painter, const Layer& layer);
    static void drawBody(QPainter& painter, const Layer& layer);
    static void learnWhetherDrawing(const Layer& layer);
    static void probeDrawing(const QPainter& painter, const Layer& layer);
    static void drawBelow(QPainter& painter, const Layer& layer);
    static void drawAbove(QPainter& painter, const Layer& layer);
    static const Layer::BodyImage* bodyImage(QPainter& painter, const Layer& layer);
    static bool outsideCull(const QPainter& painter, const Layer& layer);
    static void renderGroup(QPainter& painter, const Layer& layer, double opacity);
    /// Where on a device of `size` pixels (none: unbounded) a group is drawn.
    static QRect groupArea(const Layer& layer, const QTransform& device,
                           const std::optional<QSize>& size);
    static QImage groupPicture(const Layer& layer, const QTransform& device, int hints,
                               const QRect& area);
    static bool slides(const QTransform& device, const Layer& layer);
    static QRect opaqueArea(const QTransform& device, const Layer& layer);
    static void renderSlide(QPainter& painter, const Layer& layer);
    static void findCovers(const Layer& layer, const QTransform& toDevice, const QRect& clip,
                           qint64 large, std::vector<Cover>& covers);
    static bool treeState(const Layer& layer, bool root, double now, quint64& newest,
                          std::size_t& layers);
    static QRectF extent(const Layer& layer);
    /// Whether no sublayer reaches into the rounded corners, so that cutting the sublayers to the
    /// bounds' rectangle cuts them to the rounded one too.
    static bool clearOfCorners(const Layer& layer, const QRectF& bounds, double radius);
    static bool drawsOwnBody(const Layer& layer);
    using Corners = std::array<QRectF, 4>;
    /// Whether anything the layer or its sublayers draw may fall in `corners`, which are in the
    /// space `toCorners` takes the layer's own into.
    static bool drawsIn(const Layer& layer, const QTransform& toCorners, const Corners& corners);
};

} // namespace pellwick
