#include "platform/ui/LayerRenderer.h"

#include "platform/ui/AnimationEngine.h"
#include "platform/ui/FrameDamage.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PictureMemory.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <vector>

namespace pellwick {

namespace {

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

bool shadowVisible(const Layer& layer) {
    const double opacity = layer.presentedOr("shadowOpacity", layer.shadowOpacity());
    const QColor color = layer.presentedOr("shadowColor", layer.shadowColor());
    return opacity > 0 && color.isValid() && color.alpha() > 0;
}

bool hasVisibleSublayers(const Layer& layer) {
    return std::any_of(layer.sublayers().begin(), layer.sublayers().end(),
                       [](const auto& sub) { return !sub->isHidden(); });
}

// Three box blurs of the alpha channel approximate a Gaussian of the given radius.
void blurAlpha(QImage& image, int radius) {
    if (radius <= 0)
        return;
    const int w = image.width(), h = image.height();
    std::vector<int> line(std::size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int count = horizontal ? h : w, length = horizontal ? w : h;
        for (int i = 0; i < count; ++i) {
            auto pixel = [&](int j) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(i))[j]
                                  : reinterpret_cast<QRgb*>(image.scanLine(j))[i];
            };
            for (int j = 0; j < length; ++j)
                line[std::size_t(j)] = qAlpha(pixel(j));
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += j >= 0 && j < length ? line[std::size_t(j)] : 0;
            const int span = 2 * radius + 1;
            for (int j = 0; j < length; ++j) {
                const int a = sum / span;
                pixel(j) = qRgba(0, 0, 0, a);
                const int out = j - radius, in = j + radius + 1;
                sum -= out >= 0 ? line[std::size_t(out)] : 0;
                sum += in < length ? line[std::size_t(in)] : 0;
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// Whether two affine transforms differ at most in where they move the origin.
bool sameButTranslation(const QTransform& a, const QTransform& b) {
    return a.isAffine() && b.isAffine() && a.m11() == b.m11() && a.m12() == b.m12() &&
           a.m21() == b.m21() && a.m22() == b.m22();
}

// How far `now` moves what `was` drew, when it moves it by whole pixels and nothing else.
std::optional<QPoint> wholePixelMove(const QTransform& was, const QTransform& now) {
    if (!sameButTranslation(was, now))
        return std::nullopt;
    const QPointF shift(now.dx() - was.dx(), now.dy() - was.dy());
    const QPoint pixels(int(std::lround(shift.x())), int(std::lround(shift.y())));
    if (std::abs(shift.x() - pixels.x()) >= 1e-9 || std::abs(shift.y() - pixels.y()) >= 1e-9)
        return std::nullopt;
    return pixels;
}

// Whether a picture of `size` pixels is kept whole rather than only where it falls on the device.
// One that about fits on the device is kept whole, so that it survives moving across the device's
// edge, as a screen sliding in does; a far wider or taller one (a long formula) keeps just the
// part in sight, so that it costs what the screen shows when it changes.
bool keptWhole(const QSize& size, const QSize& device) {
    return size.width() <= device.width() * 3 / 2 && size.height() <= device.height() * 3 / 2;
}

std::optional<QSize> sizeOf(const QPaintDevice* device) {
    if (!device)
        return std::nullopt;
    return QSize(device->width(), device->height());
}

// Sides of the squares that tell a large layer (its shape costs less to fill than its picture to
// lay) and one of some size (its picture's memory costs more than filling it again).
constexpr double largeSide = 256, middlingSide = 96;

// Whether a layer covers more pixels on the device than a square of `side` pixels.
bool largeOnDevice(const QTransform& device, const Layer& layer, double side = largeSide) {
    const QRectF bounds = layer.bounds();
    return bounds.width() * bounds.height() * std::abs(device.determinant()) >= side * side;
}
bool largeOnDevice(const QPainter& painter, const Layer& layer, double side = largeSide) {
    return largeOnDevice(painter.deviceTransform(), layer, side);
}

// Calls `each` with the layer's sublayers in the order they are drawn: by their depth, and in
// their order where it is the same.
template <class Each>
void inDrawingOrder(const Layer& layer, Each&& each) {
    const auto& subs = layer.sublayers();
    const bool layered = std::any_of(subs.begin(), subs.end(),
                                     [](const auto& sub) { return sub->zPosition() != 0; });
    if (!layered) {
        for (const auto& sub : subs)
            each(*sub);
        return;
    }
    std::vector<const Layer*> order;
    for (const auto& sub : subs)
        order.push_back(sub.get());
    std::stable_sort(order.begin(), order.end(), [](const Layer* a, const Layer* b) {
        return a->presentedOr("zPosition", a->zPosition()) <
               b->presentedOr("zPosition", b->zPosition());
    });
    for (const Layer* sub : order)
        each(*sub);
}

// The whole pixels inside a rectangle on a device.
QRect innerPixels(const QRectF& area) {
    constexpr double slack = 1e-6;
    const QPoint from(int(std::ceil(area.left() - slack)), int(std::ceil(area.top() - slack)));
    const QPoint to(int(std::floor(area.right() + slack)), int(std::floor(area.bottom() + slack)));
    return QRect(from, to - QPoint(1, 1));
}

// Readies a painter to lay a picture pixel for pixel. Smoothing has nothing to do there, and
// Qt lays pictures with it on through its general fill, split over threads, at several times
// the cost of a plain blend.
void onPixels(QPainter& painter) {
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

LayerRenderer::LayerImages imagesMode = LayerRenderer::LayerImages::Kept;

// Layers outside this area of this device are not drawn.
const QPaintDevice* cullDevice = nullptr;
QRect cullArea;
const FrameDamage* cullKnown = nullptr;

// Drawing on this device starts at this layer: what comes before it is not drawn.
const QPaintDevice* startDevice = nullptr;
const Layer* startLayer = nullptr;

// Whether `layer` holds `inner`, however deep.
bool holds(const Layer& layer, const Layer& inner) {
    for (const Layer* up = inner.superlayer(); up; up = up->superlayer())
        if (up == &layer)
            return true;
    return false;
}

} // namespace

LayerRenderer::LayerImages LayerRenderer::layerImages() {
    return imagesMode;
}

void LayerRenderer::setLayerImages(LayerImages mode) {
    imagesMode = mode;
}

LayerRenderer::Cull::Cull(const QPaintDevice* device, const QRect& area, const FrameDamage* known)
    : outerDevice_(cullDevice)
    , outerArea_(cullArea)
    , outerKnown_(cullKnown) {
    cullDevice = device;
    cullArea = area;
    cullKnown = known;
}

LayerRenderer::Cull::~Cull() {
    cullDevice = outerDevice_;
    cullArea = outerArea_;
    cullKnown = outerKnown_;
}

LayerRenderer::StartAt::StartAt(const QPaintDevice* device, const Layer* layer) {
    startDevice = device;
    startLayer = layer;
}

LayerRenderer::StartAt::~StartAt() {
    startDevice = nullptr;
    startLayer = nullptr;
}

void LayerRenderer::findCovers(const Layer& layer, const QTransform& superlayerToDevice,
                               const QSize& size, std::vector<Cover>& covers) {
    // A cover of less than an eighth of the device saves little, and many would cut the frame
    // into many parts, each drawn on its own.
    const qint64 large = qint64(size.width()) * size.height() / 8;
    findCovers(layer, placed(layer, superlayerToDevice), QRect(QPoint(0, 0), size), large, covers);
}

// Only layers drawn straight onto the device, at full opacity and cut by nothing but rectangles,
// cover what lies below them: the tree of a group or a slide is drawn as one picture.
void LayerRenderer::findCovers(const Layer& layer, const QTransform& toDevice, const QRect& clip,
                               qint64 large, std::vector<Cover>& covers) {
    if (layer.isHidden() || layer.presentedOr("opacity", layer.opacity()) < 1 || layer.mask() ||
        shadowVisible(layer))
        return;
    const QRect area = opaqueArea(toDevice, layer) & clip;
    if (qint64(area.width()) * area.height() >= large)
        covers.push_back({&layer, area});
    if (slides(toDevice, layer))
        return;
    QRect within = clip;
    if (layer.masksToBounds()) {
        if (layer.presentedOr("cornerRadius", layer.cornerRadius()) > 0 ||
            toDevice.type() > QTransform::TxScale)
            return;
        within &= innerPixels(toDevice.mapRect(layer.presentedOr("bounds", layer.bounds())));
    }
    inDrawingOrder(layer, [&](const Layer& sub) {
        findCovers(sub, placed(sub, toDevice), within, large, covers);
    });
}

QTransform LayerRenderer::placed(const Layer& layer, const QTransform& superlayerToDevice) {
    const QTransform shown = layer.toSuperlayer(true) * superlayerToDevice;
    const QTransform rest = layer.toSuperlayer() * superlayerToDevice;
    const bool moved = shown.dx() != rest.dx() || shown.dy() != rest.dy();
    if (!moved || !sameButTranslation(shown, rest))
        return shown;
    return QTransform(rest.m11(), rest.m12(), rest.m21(), rest.m22(),
                      rest.dx() + std::round(shown.dx() - rest.dx()),
                      rest.dy() + std::round(shown.dy() - rest.dy()));
}

QRect LayerRenderer::ownDrawingIn(const Layer& layer, const QTransform& toDevice) {
    QRectF area = toDevice.mapRect(layer.drawingBounds());
    if (shadowVisible(layer)) {
        const double scale = std::sqrt(std::abs(toDevice.determinant()));
        const double blur = layer.presentedOr("shadowRadius", layer.shadowRadius()) * scale * 3;
        const QSizeF offset = layer.presentedOr("shadowOffset", layer.shadowOffset());
        const QPointF shift =
            toDevice.map(QPointF(offset.width(), offset.height())) - toDevice.map(QPointF(0, 0));
        area |= area.translated(shift).adjusted(-blur, -blur, blur, blur);
    }
    // Antialiased edges touch the pixels around.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

quint64 LayerRenderer::changeVersion(const Layer& layer) {
    // Versions only rise, so the sum changes whenever either does.
    return layer.version_ + (layer.mask_ ? layer.mask_->version_ : 0);
}

bool LayerRenderer::outsideCull(const QPainter& painter, const Layer& layer) {
    if (!cullDevice || painter.device() != cullDevice)
        return false;
    if (const QRect* known = cullKnown ? cullKnown->drawnArea(&layer) : nullptr)
        return !known->intersects(cullArea);
    const QTransform toDevice = placed(layer, painter.deviceTransform());
    QRect area = toDevice.mapRect(extent(layer)).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (shadowVisible(layer))
        area = ownDrawingIn(layer, toDevice) | area;
    return !area.intersects(cullArea);
}

void LayerRenderer::render(QPainter& painter, const Layer& layer) {
    if (layer.isHidden() || outsideCull(painter, layer))
        return;
    if (startLayer && painter.device() == startDevice) {
        if (&layer == startLayer)
            startLayer = nullptr;
        else if (!holds(layer, *startLayer))
            return;
    }
    painter.save();
    // Whole-pixel moves are laid in device pixels; a device of its own resolution (the painter
    // maps world to device through more than the world transform) takes the move as shown.
    if (painter.deviceTransform() == painter.worldTransform())
        painter.setWorldTransform(placed(layer, painter.worldTransform()));
    else
        painter.setTransform(layer.toSuperlayer(true), true);
    renderOwnSpace(painter, layer);
    painter.restore();
}

void LayerRenderer::renderOwnSpace(QPainter& painter, const Layer& layer) {
    if (layer.isHidden())
        return;
    const double opacity = std::clamp(layer.presentedOr("opacity", layer.opacity()), 0.0, 1.0);
    if (opacity <= 0)
        return;
    // Opacity applies to the layer and its sublayers as one picture.
    const bool group =
        layer.mask() || shadowVisible(layer) || (opacity < 1 && hasVisibleSublayers(layer));
    if (group) {
        renderGroup(painter, layer, opacity);
        return;
    }
    if (opacity >= 1 && slides(painter.deviceTransform(), layer)) {
        renderSlide(painter, layer);
        return;
    }
    // A fade's picture goes once the fade is over; a slide's stays, for the slide back (a pop)
    // to lay while nothing in the screen changed.
    if (layer.groupImage_.picture.hasAlphaChannel() && !layer.drawnAhead_)
        layer.groupImage_ = {};
    const double before = painter.opacity();
    painter.setOpacity(before * opacity);
    drawBody(painter, layer);
    painter.setOpacity(before);
}

QRectF LayerRenderer::extent(const Layer& layer) {
    const QRectF bounds = layer.presentedOr("bounds", layer.bounds());
    QRectF area = layer.masksToBounds() ? bounds : layer.drawingBounds();
    if (!layer.masksToBounds())
        for (const auto& sub : layer.sublayers())
            if (!sub->isHidden())
                area |= sub->toSuperlayer(true).mapRect(extent(*sub));
    if (const auto& mask = layer.mask())
        area &= mask->toSuperlayer(true).mapRect(mask->presentedOr("bounds", mask->bounds()));
    return area;
}

QRect LayerRenderer::groupArea(const Layer& layer, const QTransform& device,
                               const std::optional<QSize>& size) {
    QRect area = device.mapRect(extent(layer)).toAlignedRect();
    // A group that about fits on the device is drawn whole, so that its picture survives the
    // group sliding across the device's edge, as a screen pushed in does.
    if (!size || keptWhole(area.size(), *size))
        return area;
    // The shadow falls inside the device only if its source lies near it.
    const bool shadow = shadowVisible(layer);
    const int blur = shadow ? int(layer.presentedOr("shadowRadius", layer.shadowRadius()) *
                                  std::sqrt(std::abs(device.determinant()))) *
                                  3
                            : 0;
    const QSizeF offset =
        shadow ? layer.presentedOr("shadowOffset", layer.shadowOffset()) : QSizeF(0, 0);
    const QPointF shift =
        device.map(QPointF(offset.width(), offset.height())) - device.map(QPointF(0, 0));
    QRect visible = QRect(QPoint(0, 0), *size).adjusted(-blur, -blur, blur, blur);
    visible |= visible.translated(-shift.toPoint());
    return area & visible;
}

void LayerRenderer::renderGroup(QPainter& painter, const Layer& layer, double opacity) {
    const QTransform device = painter.deviceTransform();
    const bool shadow = shadowVisible(layer);
    const double scale = std::sqrt(std::abs(device.determinant()));
    const double blur =
        shadow ? layer.presentedOr("shadowRadius", layer.shadowRadius()) * scale : 0;
    const QSizeF offset =
        shadow ? layer.presentedOr("shadowOffset", layer.shadowOffset()) : QSizeF(0, 0);

    const QRect area = groupArea(layer, device, sizeOf(painter.device()));
    if (area.isEmpty())
        return;

    const QImage picture = groupPicture(layer, device, int(painter.renderHints()), area);

    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    if (shadow) {
        const int pad = int(std::ceil(blur)) * 2;
        QImage cast = PictureMemory::transparent(picture.size() + QSize(2 * pad, 2 * pad));
        {
            QPainter p(&cast);
            p.drawImage(pad, pad, picture);
        }
        blurAlpha(cast, int(std::lround(blur / 2)));
        QColor color = layer.presentedOr("shadowColor", layer.shadowColor());
        color.setAlphaF(
            float(color.alphaF() *
                  std::clamp(layer.presentedOr("shadowOpacity", layer.shadowOpacity()), 0.0, 1.0)));
        {
            QPainter p(&cast);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(cast.rect(), color);
        }
        const QPointF shift =
            device.map(QPointF(offset.width(), offset.height())) - device.map(QPointF(0, 0));
        painter.drawImage(QPointF(area.topLeft()) + shift - QPointF(pad, pad), cast);
    }
    onPixels(painter);
    painter.drawImage(area.topLeft(), picture);
    painter.restore();
}

// A screen sliding in or out: a layer of some size holding others, placed by a running move.
bool LayerRenderer::slides(const QTransform& device, const Layer& layer) {
    if (imagesMode == LayerImages::None || !hasVisibleSublayers(layer) ||
        !largeOnDevice(device, layer))
        return false;
    const double now = Clock::current().now();
    return std::any_of(layer.animations_.begin(), layer.animations_.end(),
                       [now](const auto& running) {
                           return running->animation->keyPath == "position" && now < running->end;
                       });
}

// Where on the device the layer's own background covers whole pixels opaquely, when it is drawn
// at full opacity. Whatever is drawn over it there comes out the same on any pixels below: a
// picture of the layer holds there exactly what drawing the layer on the device gives, and what
// lies below need not be drawn.
QRect LayerRenderer::opaqueArea(const QTransform& device, const Layer& layer) {
    if (device.type() > QTransform::TxScale ||
        layer.presentedOr("backgroundColor", layer.backgroundColor()).alpha() < 255 ||
        layer.presentedOr("cornerRadius", layer.cornerRadius()) > 0)
        return {};
    return innerPixels(device.mapRect(layer.presentedOr("bounds", layer.bounds())));
}

// A sliding screen lays its picture where its background is opaque, and draws what lies around
// that (antialiased edges, sublayers reaching out, what lies beside it) as any frame does. The
// picture holds only that opaque part, so it moves with the screen, and is drawn as the screen
// comes in sight: each frame draws what it brings in sight and lays the rest as drawn before.
void LayerRenderer::renderSlide(QPainter& painter, const Layer& layer) {
    const std::optional<QSize> size = sizeOf(painter.device());
    const bool full =
        painter.opacity() >= 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const QRect opaque = full ? opaqueArea(painter.deviceTransform(), layer) : QRect();
    quint64 newest = 0;
    std::size_t layers = 0;
    if (opaque.isEmpty() || !size || !keptWhole(opaque.size(), *size) ||
        !treeState(layer, true, Clock::current().now(), newest, layers)) {
        drawBody(painter, layer);
        return;
    }
    const QTransform device = painter.deviceTransform();
    const int hints = int(painter.renderHints());
    // A picture drawn afresh for checking leaves the kept one alone.
    Layer::GroupImage afresh;
    Layer::GroupImage& kept = imagesMode == LayerImages::Kept ? layer.groupImage_ : afresh;
    const std::optional<QPoint> moved = wholePixelMove(kept.device, device);
    const bool opaquePicture = kept.picture.format() == QImage::Format_RGB32;
    if (!opaquePicture || !moved || kept.area.translated(*moved) != opaque || kept.hints != hints ||
        kept.newest != newest || kept.layers != layers) {
        // Something in the screen changed as it slides: its picture is drawn again, on the same
        // memory where it is of the same size.
        QImage memory = opaquePicture && kept.picture.size() == opaque.size()
                            ? std::move(kept.picture)
                            : PictureMemory::opaque(opaque.size());
        kept = {std::move(memory), device, opaque, hints, newest, layers, {}};
    }
    if (kept.picture.isNull()) {
        drawBody(painter, layer);
        return;
    }
    kept.device = device;
    kept.area = opaque;
    const QRect inSight = (opaque & QRect(QPoint(0, 0), *size)).translated(-opaque.topLeft());
    const QRect drawn = kept.drawn | inSight;
    if (drawn != kept.drawn) {
        QPainter p(&kept.picture);
        p.setRenderHints(QPainter::RenderHints(hints));
        for (const QRect& part : QRegion(drawn) - QRegion(kept.drawn)) {
            p.setClipRect(part);
            p.setTransform(device * QTransform::fromTranslate(-opaque.x(), -opaque.y()));
            const Cull cull(&kept.picture, part);
            drawBody(p, layer);
            p.resetTransform();
        }
        kept.drawn = drawn;
    }
    // In the window's own opaque format, Qt copies the picture rather than blends it.
    painter.save();
    onPixels(painter);
    painter.drawImage(opaque.topLeft(), kept.picture);
    painter.restore();
    const bool culled = cullDevice == painter.device();
    const QRect around = culled ? cullArea : QRect(QPoint(0, 0), *size);
    for (const QRect& rest : QRegion(around) - QRegion(opaque)) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(rest, Qt::IntersectClip);
        painter.setTransform(device);
        const Cull cull(painter.device(), rest, culled ? cullKnown : nullptr);
        drawBody(painter, layer);
        painter.restore();
    }
}

// The newest version in the layer's tree (its mask's included) and how many layers it holds.
// Versions only rise and a layer added to a tree takes a new one, so any change in the tree
// raises the newest, and a removal lowers the count. The layer's own placing (opacity, place,
// shadow) is left out: the picture does not hold it. False when something in the tree animates.
bool LayerRenderer::treeState(const Layer& layer, bool root, double now, quint64& newest,
                              std::size_t& layers) {
    const bool animates =
        std::any_of(layer.animations_.begin(), layer.animations_.end(), [&](const auto& running) {
            return now < running->end &&
                   !(root && detail::placesDrawing(running->animation->keyPath));
        });
    if (animates)
        return false;
    newest = std::max(newest, root ? layer.drawingVersion_ : layer.version_);
    ++layers;
    if (layer.mask_ && !treeState(*layer.mask_, false, now, newest, layers))
        return false;
    return std::all_of(layer.sublayers_.begin(), layer.sublayers_.end(), [&](const auto& sub) {
        return treeState(*sub, false, now, newest, layers);
    });
}

bool LayerRenderer::drawAhead(const Layer& layer, const QTransform& superlayerToDevice,
                              const QSize& size, int hints) {
    if (imagesMode != LayerImages::Kept || (layer.isHidden() && !layer.drawnAhead_))
        return false;
    const QTransform device = placed(layer, superlayerToDevice);
    if (layer.drawnAhead_) {
        const QRect area = groupArea(layer, device, size);
        if (area.isEmpty())
            return false;
        const qint64 was = layer.groupImage_.picture.cacheKey();
        return groupPicture(layer, device, hints, area).cacheKey() != was;
    }
    return std::any_of(layer.sublayers_.begin(), layer.sublayers_.end(),
                       [&](const auto& sub) { return drawAhead(*sub, device, size, hints); });
}

// A fading screen lays the same picture at each frame's opacity, drawn once rather than at
// every frame.
QImage LayerRenderer::groupPicture(const Layer& layer, const QTransform& device, int hints,
                                   const QRect& area) {
    Layer::GroupImage& kept = layer.groupImage_;
    quint64 newest = 0;
    std::size_t layers = 0;
    const bool still = treeState(layer, true, Clock::current().now(), newest, layers);
    // Drawn through the device's transform, the picture serves wherever that moves by whole
    // pixels.
    const std::optional<QPoint> moved = wholePixelMove(kept.device, device);
    if (imagesMode == LayerImages::Kept && still && kept.picture.hasAlphaChannel() && moved &&
        kept.area.translated(*moved) == area && kept.hints == hints && kept.newest == newest &&
        kept.layers == layers) {
        kept.device = device;
        kept.area = area;
        return kept.picture;
    }

    QImage picture = PictureMemory::transparent(area.size());
    const QTransform toPicture = device * QTransform::fromTranslate(-area.x(), -area.y());
    {
        QPainter p(&picture);
        p.setRenderHints(QPainter::RenderHints(hints));
        p.setTransform(toPicture);
        // What falls outside the picture (the rest of a long list, say) is not drawn.
        const Cull cull(&picture, picture.rect());
        drawBody(p, layer);
        if (const auto& mask = layer.mask()) {
            QImage cut = PictureMemory::transparent(area.size());
            {
                QPainter m(&cut);
                m.setRenderHints(QPainter::RenderHints(hints));
                m.setTransform(toPicture);
                render(m, *mask);
            }
            p.resetTransform();
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, cut);
        }
    }
    // A picture drawn afresh for checking leaves the kept one alone.
    if (imagesMode == LayerImages::Kept)
        kept = still ? Layer::GroupImage{picture, device, area, hints, newest, layers, {}}
                     : Layer::GroupImage{};
    return picture;
}

bool LayerRenderer::clearOfCorners(const Layer& layer, const QRectF& bounds, double radius) {
    const QSizeF corner(radius, radius);
    const Corners corners = {
        QRectF(bounds.topLeft(), corner),
        QRectF(QPointF(bounds.right() - radius, bounds.top()), corner),
        QRectF(QPointF(bounds.left(), bounds.bottom() - radius), corner),
        QRectF(QPointF(bounds.right() - radius, bounds.bottom() - radius), corner),
    };
    return std::none_of(layer.sublayers().begin(), layer.sublayers().end(), [&](const auto& sub) {
        return drawsIn(*sub, sub->toSuperlayer(true), corners);
    });
}

// Whether the layer draws anything of its own besides its view's drawing: a background, a border
// or an image.
bool LayerRenderer::drawsOwnBody(const Layer& layer) {
    return layer.presentedOr("backgroundColor", layer.backgroundColor()).alpha() > 0 ||
           layer.presentedOr("borderWidth", layer.borderWidth()) > 0 || !layer.contents_.isNull();
}

// Only what draws counts: a container that draws nothing itself (a button holding a title, say)
// reaches only as far as what it holds does. A layer of a kind of its own, masked or casting a
// shadow is taken to draw all it may.
bool LayerRenderer::drawsIn(const Layer& layer, const QTransform& toCorners,
                            const Corners& corners) {
    if (layer.isHidden())
        return false;
    auto reaches = [&](const QRectF& area) {
        const QRectF mapped = toCorners.mapRect(area);
        return std::any_of(corners.begin(), corners.end(),
                           [&](const QRectF& c) { return c.intersects(mapped); });
    };
    if (!reaches(extent(layer)))
        return false;
    if (typeid(layer) != typeid(Layer) || layer.mask() || shadowVisible(layer))
        return true;
    if (drawsOwnBody(layer) && reaches(layer.drawingBounds()))
        return true;
    if (layer.view_ && reaches(layer.view_->drawingArea())) {
        learnWhetherDrawing(layer);
        if (!layer.drawsNothing_)
            return true;
    }
    return std::any_of(layer.sublayers_.begin(), layer.sublayers_.end(), [&](const auto& sub) {
        return drawsIn(*sub, sub->toSuperlayer(true) * toCorners, corners);
    });
}

void LayerRenderer::drawBelow(QPainter& painter, const Layer& layer) {
    const QRectF bounds = layer.presentedOr("bounds", layer.bounds());
    const double radius = layer.presentedOr("cornerRadius", layer.cornerRadius());
    const QColor background = layer.presentedOr("backgroundColor", layer.backgroundColor());
    if (background.alpha() > 0) {
        if (radius > 0)
            painter.fillPath(roundedRect(bounds, radius), background);
        else
            painter.fillRect(bounds, background);
    }
    // A rounded clip costs more than a plain fill: it is set only around something drawn.
    const bool clip =
        layer.masksToBounds() && (typeid(layer) != typeid(Layer) || !layer.contents_.isNull() ||
                                  (layer.view_ && !layer.drawsNothing_));
    if (clip) {
        painter.save();
        if (radius > 0)
            painter.setClipPath(roundedRect(bounds, radius), Qt::IntersectClip);
        else
            painter.setClipRect(bounds, Qt::IntersectClip);
    }
    layer.drawContent(painter);
    if (clip)
        painter.restore();
}

void LayerRenderer::drawAbove(QPainter& painter, const Layer& layer) {
    const QRectF bounds = layer.presentedOr("bounds", layer.bounds());
    const double radius = layer.presentedOr("cornerRadius", layer.cornerRadius());
    const double width = layer.presentedOr("borderWidth", layer.borderWidth());
    const QColor color = layer.presentedOr("borderColor", layer.borderColor());
    if (width > 0 && color.alpha() > 0) {
        const QRectF inner = bounds.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPen pen(color, width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(roundedRect(inner, std::max(0.0, radius - width / 2)), pen);
    }
}

const Layer::BodyImage* LayerRenderer::bodyImage(QPainter& painter, const Layer& layer) {
    // A layer shown as it is drawn is kept exactly as it falls on the device's pixels. A layer
    // with a transform of its own (often one that animates) is kept in its own space, at the
    // resolution of the device, and laid down through its transform, as the platform does.
    const QTransform device = painter.deviceTransform();
    const QTransform own = layer.presentedOr("transform", layer.transform());
    const bool inOwnSpace = !own.isIdentity();
    double resolution = 0;
    QTransform onImage;
    QRect area;
    if (inOwnSpace) {
        const double ownScale = std::sqrt(std::abs(own.determinant()));
        // Rounded, so that the noise of dividing out an animating scale keeps the image.
        resolution =
            ownScale > 1e-6
                ? std::round(std::sqrt(std::abs(device.determinant())) / ownScale * 64) / 64
                : 0;
        if (resolution > 0) {
            const QRectF drawn = layer.drawingBounds();
            area = QRectF(drawn.topLeft() * resolution, drawn.size() * resolution)
                       .toAlignedRect()
                       .adjusted(-1, -1, 1, 1);
            area &= QRect(-4096, -4096, 8192, 8192); // a bound for layers scaled to almost nothing
            onImage = QTransform::fromScale(resolution, resolution) *
                      QTransform::fromTranslate(-area.x(), -area.y());
        }
    } else {
        area = ownDrawingIn(layer, device);
        if (const QPaintDevice* target = painter.device();
            target && !keptWhole(area.size(), QSize(target->width(), target->height())))
            area &= QRect(0, 0, target->width(), target->height());
        onImage = device * QTransform::fromTranslate(-area.x(), -area.y());
    }
    // An ended animation kept to fill forwards draws the same at every frame: it changed the
    // drawing's version when it ended, and the image drawn since then stays good.
    const double now = Clock::current().now();
    const bool animatesDrawing =
        std::any_of(layer.animations_.begin(), layer.animations_.end(), [now](const auto& running) {
            return !detail::placesDrawing(running->animation->keyPath) && now < running->end;
        });
    Layer::BodyImage& image = layer.bodyImage_;
    // Drawn through the device's transform, the image serves wherever that moves by whole pixels.
    const std::optional<QPoint> moved =
        inOwnSpace ? std::optional(QPoint()) : wholePixelMove(image.device, device);
    const bool sameOnDevice = moved.has_value();
    const QRect wasArea = image.area.translated(moved.value_or(QPoint()));
    const bool kept = imagesMode == LayerImages::Kept && image.version == layer.drawingVersion_ &&
                      !animatesDrawing && image.resolution == resolution && sameOnDevice &&
                      wasArea == area;
    if (kept) {
        image.device = device;
        image.area = area;
        return &image;
    }
    image = {};
    image.resolution = resolution;
    image.device = device;
    image.area = area;
    image.version = layer.drawingVersion_;
    if (area.isEmpty())
        return &image;
    auto draw = [&](void (*part)(QPainter&, const Layer&)) {
        QImage picture = PictureMemory::transparent(area.size());
        QPainter p(&picture);
        p.setRenderHints(painter.renderHints());
        p.setTransform(onImage);
        part(p, layer);
        return picture;
    };
    image.below = draw(&LayerRenderer::drawBelow);
    if (layer.presentedOr("borderWidth", layer.borderWidth()) > 0)
        image.above = draw(&LayerRenderer::drawAbove);
    return &image;
}

// Whether a view draws anything is learnt by drawing it once onto a scrap pixel.
void LayerRenderer::learnWhetherDrawing(const Layer& layer) {
    if (!layer.view_ || layer.drawsNothing_ || layer.drawingProbed_)
        return;
    layer.drawingProbed_ = true;
    QImage scrap(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scrap);
    p.setClipRect(QRect(0, 0, 1, 1));
    layer.drawsNothing_ = !layer.view_->drawInto(p, layer.bounds_);
}

// A view of some size learns it before an image of its size is made for it: a screen of container
// views, or a keyboard of keys holding their titles, would otherwise fill and drop an empty image
// for each on its first frame, each of them fresh memory. A small view learns it when it is first
// drawn, which costs less than drawing it twice.
void LayerRenderer::probeDrawing(const QPainter& painter, const Layer& layer) {
    if (largeOnDevice(painter, layer, middlingSide))
        learnWhetherDrawing(layer);
}

// A layer that shows nothing but its view's drawing lays that drawing's picture itself when it
// falls pixel for pixel: a picture of it would cost as much to lay, and memory.
bool LayerRenderer::laysViewAlone(const QPainter& painter, const Layer& layer) {
    if (typeid(layer) != typeid(Layer) || !layer.view_ || layer.drawsNothing_ ||
        layer.masksToBounds() || drawsOwnBody(layer))
        return false;
    const auto picture = viewPicture(painter, layer);
    return !picture || picture->onPixels;
}

void LayerRenderer::drawBody(QPainter& painter, const Layer& layer) {
    probeDrawing(painter, layer);
    // A plain rectangle is filled as fast as its picture would be laid. A rounded one of any size
    // (a key, a card) is filled too: a large one fills several times faster than its picture is
    // laid, and a middling one costs a few microseconds more a frame, less than the fresh memory
    // its picture would take when it first shows. Anything more is kept.
    const bool plain = typeid(layer) == typeid(Layer) && layer.borderWidth() <= 0 &&
                       layer.contents_.isNull() && (!layer.view_ || layer.drawsNothing_) &&
                       (layer.cornerRadius() <= 0 || largeOnDevice(painter, layer, middlingSide));
    const Layer::BodyImage* image =
        imagesMode != LayerImages::None && !plain && !laysViewAlone(painter, layer)
            ? bodyImage(painter, layer)
            : nullptr;
    auto lay = [&painter, image](const QImage& picture) {
        if (picture.isNull())
            return;
        painter.save();
        if (image->resolution > 0) {
            const QRect& a = image->area;
            const double r = image->resolution;
            const QRectF inLayer(a.x() / r, a.y() / r, a.width() / r, a.height() / r);
            const QTransform device = painter.deviceTransform();
            if (device.type() <= QTransform::TxScale) {
                // Scaled beforehand and laid on whole pixels: Qt's own scaled drawing splits
                // small images over threads, which costs more than it saves.
                const QRectF onDevice = device.mapRect(inLayer);
                const QSize size(int(std::lround(onDevice.width())),
                                 int(std::lround(onDevice.height())));
                if (size.isEmpty()) {
                    painter.restore();
                    return;
                }
                onPixels(painter);
                painter.drawImage(
                    QPoint(int(std::lround(onDevice.x())), int(std::lround(onDevice.y()))),
                    picture.size() == size
                        ? picture
                        : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            } else {
                painter.drawImage(inLayer, picture);
            }
        } else {
            onPixels(painter);
            painter.drawImage(image->area.topLeft(), picture);
        }
        painter.restore();
    };
    // Drawing that starts at a layer this one holds leaves out what this one draws below it.
    if (!startLayer || painter.device() != startDevice) {
        if (image)
            lay(image->below);
        else
            drawBelow(painter, layer);
    }

    const QRectF bounds = layer.presentedOr("bounds", layer.bounds());
    const double radius = layer.presentedOr("cornerRadius", layer.cornerRadius());
    const bool clip = layer.masksToBounds();
    if (clip) {
        painter.save();
        if (radius > 0 && !clearOfCorners(layer, bounds, radius))
            painter.setClipPath(roundedRect(bounds, radius), Qt::IntersectClip);
        else
            painter.setClipRect(bounds, Qt::IntersectClip);
    }
    inDrawingOrder(layer, [&painter](const Layer& sub) { render(painter, sub); });
    if (clip)
        painter.restore();

    if (image)
        lay(image->above);
    else
        drawAbove(painter, layer);
}

QRectF LayerRenderer::placeContents(const QRectF& bounds, const QSizeF& size,
                                    ContentsGravity gravity) {
    const double w = size.width(), h = size.height();
    const double bw = bounds.width(), bh = bounds.height();
    switch (gravity) {
    case ContentsGravity::Resize:
        return bounds;
    case ContentsGravity::ResizeAspect:
    case ContentsGravity::ResizeAspectFill: {
        if (w <= 0 || h <= 0)
            return bounds;
        const double sx = bw / w, sy = bh / h;
        const double s =
            gravity == ContentsGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        QRectF r(0, 0, w * s, h * s);
        r.moveCenter(bounds.center());
        return r;
    }
    default:
        break;
    }
    // Fixed size: place by the named edge or corner.
    struct Align {
        ContentsGravity gravity;
        double x, y; // 0 start, 0.5 middle, 1 end
    };
    static constexpr Align table[] = {
        {ContentsGravity::Center, 0.5, 0.5},  {ContentsGravity::Top, 0.5, 0},
        {ContentsGravity::Bottom, 0.5, 1},    {ContentsGravity::Left, 0, 0.5},
        {ContentsGravity::Right, 1, 0.5},     {ContentsGravity::TopLeft, 0, 0},
        {ContentsGravity::TopRight, 1, 0},    {ContentsGravity::BottomLeft, 0, 1},
        {ContentsGravity::BottomRight, 1, 1},
    };
    const auto* align = std::find_if(std::begin(table), std::end(table),
                                     [&](const Align& a) { return a.gravity == gravity; });
    return {bounds.x() + (bw - w) * align->x, bounds.y() + (bh - h) * align->y, w, h};
}

void LayerRenderer::drawContents(QPainter& painter, const Layer& layer) {
    const QImage& image = layer.contents_;
    if (image.isNull())
        return;
    const QSizeF size = QSizeF(image.size()) / layer.contentsScale();
    const QRectF target =
        placeContents(layer.presentedOr("bounds", layer.bounds()), size, layer.contentsGravity());
    painter.drawImage(target, image);
}

std::optional<LayerRenderer::ViewPicture> LayerRenderer::viewPicture(const QPainter& painter,
                                                                     const Layer& layer) {
    const QRectF bounds = layer.bounds_;
    const QTransform device = painter.deviceTransform();
    const double scale = std::max(1.0, std::sqrt(std::abs(device.determinant())));
    const QSize pixels(int(std::ceil(bounds.width() * scale - 1e-6)),
                       int(std::ceil(bounds.height() * scale - 1e-6)));
    if (pixels.isEmpty())
        return std::nullopt;
    // Store pixels per point: the whole bounds would fill `pixels` exactly.
    const double sx = pixels.width() / bounds.width(), sy = pixels.height() / bounds.height();
    // Only the part the view's drawing reaches is kept.
    const QRectF reach = layer.view_->drawingArea() & bounds;
    if (reach.isEmpty())
        return std::nullopt;
    QRect shown = QRectF((reach.x() - bounds.x()) * sx, (reach.y() - bounds.y()) * sy,
                         reach.width() * sx, reach.height() * sy)
                      .toAlignedRect() &
                  QRect(QPoint(0, 0), pixels);
    if (const QPaintDevice* target = painter.device();
        target && !keptWhole(pixels, QSize(target->width(), target->height()))) {
        bool invertible = false;
        const QTransform back = device.inverted(&invertible);
        if (invertible) {
            const QRectF onDevice = back.mapRect(QRectF(0, 0, target->width(), target->height()));
            shown &= QRectF((onDevice.x() - bounds.x()) * sx, (onDevice.y() - bounds.y()) * sy,
                            onDevice.width() * sx, onDevice.height() * sy)
                         .toAlignedRect()
                         .adjusted(-1, -1, 1, 1);
        }
    }
    if (shown.isEmpty())
        return std::nullopt;
    ViewPicture picture;
    picture.shown = shown;
    picture.area = QRectF(bounds.x() + shown.x() / sx, bounds.y() + shown.y() / sy,
                          shown.width() / sx, shown.height() / sy);
    picture.scale = QSizeF(sx, sy);
    // The device takes the bounds to whole pixels, one store pixel to each.
    if (device.type() <= QTransform::TxScale) {
        const QRectF whole = device.mapRect(bounds);
        const QPointF corner = whole.topLeft();
        const QPoint at(int(std::lround(corner.x())), int(std::lround(corner.y())));
        constexpr double slack = 1e-4;
        if (std::abs(corner.x() - at.x()) < slack && std::abs(corner.y() - at.y()) < slack &&
            std::abs(whole.width() - pixels.width()) < slack &&
            std::abs(whole.height() - pixels.height()) < slack)
            picture.onPixels = at + shown.topLeft();
    }
    return picture;
}

void LayerRenderer::drawView(QPainter& painter, const Layer& layer) {
    if (layer.drawsNothing_ || !layer.view_)
        return;
    const auto picture = viewPicture(painter, layer);
    if (!picture)
        return;
    const QRect& shown = picture->shown;
    QImage& store = layer.backingStore_;
    if (layer.needsDisplay_ || layer.backingArea_ != shown || store.isNull()) {
        store = PictureMemory::transparent(shown.size());
        layer.backingArea_ = shown;
        const_cast<Layer&>(layer).needsDisplay_ = false;
        QPainter p(&store);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
        p.translate(-shown.topLeft());
        p.scale(picture->scale.width(), picture->scale.height());
        p.translate(-layer.bounds_.topLeft());
        p.setClipRect(picture->area);
        if (!layer.view_->drawInto(p, picture->area)) {
            layer.drawsNothing_ = true;
            p.end();
            store = QImage();
            layer.backingArea_ = {};
            return;
        }
    }
    if (picture->onPixels) {
        painter.save();
        onPixels(painter);
        painter.drawImage(*picture->onPixels, store);
        painter.restore();
    } else {
        painter.drawImage(picture->area, store);
    }
}

} // namespace pellwick
