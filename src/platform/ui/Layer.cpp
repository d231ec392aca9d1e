/*
 * Implements the layer tree node: its model properties, its place among sublayers and masks, its
 * attached animations, and its drawing entry points. Most setters go through the header's
 * change(), which may start an action, and then through setNeedsRedraw. That call raises version_,
 * raises drawingVersion_ only for changes to the drawing itself, and makes requestFrame notify the
 * view of the topmost layer. Animations are scheduled on Clock::current() as start and end tasks
 * and leave through finishAnimation. presentationValue blends the running animations over the
 * model values, and drawing is handed to LayerRenderer.
 */
#include "platform/ui/Layer.h"

#include "platform/ui/AnimationEngine.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/MainThreadCheck.h"
#include "platform/ui/View.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pellwick {

namespace {
// A single counter shared by all layers, so each version handed out is greater than every earlier
// one in any layer, starting at 1.
quint64 nextVersion() {
    static quint64 last = 0;
    return ++last;
}
} // namespace

// The keys listed here only move, fade, order or shadow a layer's drawing. Changes to them and
// animations of them leave drawingVersion_ alone, so a kept picture of the drawing stays usable.
bool detail::placesDrawing(std::string_view key) {
    static constexpr std::string_view placing[] = {"position",     "transform",   "opacity",
                                                   "zPosition",    "shadowColor", "shadowOpacity",
                                                   "shadowOffset", "shadowRadius"};
    return std::find(std::begin(placing), std::end(placing), key) != std::end(placing);
}

// A new layer starts with its drawing version equal to its version, both fresh.
Layer::Layer()
    : version_(nextVersion())
    , drawingVersion_(version_) {
    PELLWICK_MAIN_THREAD_ONLY();
}

// Clock tasks hold raw pointers to this layer and its running animations, so they are cancelled
// here. Groups of those animations are marked orphaned, and the back pointers of sublayers and the
// mask, which may outlive this layer through other owners, are cleared.
Layer::~Layer() {
    PELLWICK_MAIN_THREAD_ONLY();
    AnimationEngine::instance().layerDestroyed(this);
    for (auto& running : animations_) {
        Clock::current().cancel(running->startTask);
        Clock::current().cancel(running->endTask);
        if (auto& group = running->animation->group)
            group->orphaned = true;
    }
    for (auto& sub : sublayers_)
        sub->superlayer_ = nullptr;
    if (mask_)
        mask_->maskOwner_ = nullptr;
}

// Geometry

void Layer::setBounds(const QRectF& bounds) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (bounds == bounds_)
        return;
    // Only a size change marks the drawing stale and asks the backing view to lay out again. A
    // pure origin change shifts the coordinate space without resizing.
    const bool resized = bounds.size() != bounds_.size();
    change("bounds", bounds_, bounds);
    geometryChanged();
    if (resized) {
        // Set directly rather than through setNeedsDisplay, because change() has already asked for
        // a redraw.
        needsDisplay_ = true;
        if (view_)
            view_->setNeedsLayout();
    }
}

void Layer::setPosition(const QPointF& position) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (position == position_)
        return;
    change("position", position_, position);
    geometryChanged();
}

QRectF Layer::frame() const {
    return toSuperlayer().mapRect(bounds_);
}

void Layer::setFrame(const QRectF& frame) {
    // The frame's centre becomes the position while the bounds keep their origin. Example: frame
    // (10, 20, 100, 50) gives position (60, 45) and a bounds size of 100 by 50.
    setPosition(frame.center());
    setBounds(QRectF(bounds_.topLeft(), frame.size()));
}

void Layer::setTransform(const QTransform& transform) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (transform == transform_)
        return;
    change("transform", transform_, transform);
    geometryChanged();
}

void Layer::geometryChanged() {
    if (view_)
        view_->syncItemGeometry();
}

void Layer::setZPosition(double z) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("zPosition", zPosition_, z);
}

// Moves the bounds centre to the origin, applies the transform there, then moves to the position.
// Qt applies the left factor first. Example: bounds (0, 0, 100, 50) at position (60, 45) with no
// transform gives a translation by (10, 20).
QTransform Layer::toSuperlayer(bool presented) const {
    const QRectF b = presented ? this->presentedOr("bounds", bounds_) : bounds_;
    const QPointF p = presented ? this->presentedOr("position", position_) : position_;
    const QTransform t = presented ? this->presentedOr("transform", transform_) : transform_;
    const QPointF c = b.center();
    if (t.isIdentity())
        return QTransform::fromTranslate(p.x() - c.x(), p.y() - c.y());
    return QTransform::fromTranslate(-c.x(), -c.y()) * t * QTransform::fromTranslate(p.x(), p.y());
}

// Appearance

void Layer::setOpacity(double opacity) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("opacity", opacity_, opacity);
}

void Layer::setHidden(bool hidden) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (hidden_ == hidden)
        return;
    // Hiding bypasses change(), so it is never animated. The redraw passes false, so
    // drawingVersion_ and the kept body image survive for an immediate reappearance.
    hidden_ = hidden;
    // The picture of the layer as one (for a fade, say) is not drawn while hidden; its memory
    // goes to the next picture. Its own drawing stays, to show at once when it comes back.
    if (hidden)
        groupImage_ = {};
    setNeedsRedraw(false);
}

void Layer::setBackgroundColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("backgroundColor", backgroundColor_, color);
}

void Layer::setCornerRadius(double radius) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("cornerRadius", cornerRadius_, radius);
}

void Layer::setBorderWidth(double width) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("borderWidth", borderWidth_, width);
}

void Layer::setBorderColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("borderColor", borderColor_, color);
}

void Layer::setShadowColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("shadowColor", shadowColor_, color);
}

void Layer::setShadowOpacity(double opacity) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("shadowOpacity", shadowOpacity_, opacity);
}

void Layer::setShadowOffset(const QSizeF& offset) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("shadowOffset", shadowOffset_, offset);
}

void Layer::setShadowRadius(double radius) {
    PELLWICK_MAIN_THREAD_ONLY();
    change("shadowRadius", shadowRadius_, radius);
}

void Layer::setMasksToBounds(bool masks) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (masksToBounds_ == masks)
        return;
    masksToBounds_ = masks;
    setNeedsRedraw();
}

// A layer serves as a mask for at most one owner and is never also a sublayer. The old mask's back
// pointer is released, and the new mask is taken out of its tree and from any earlier owner before
// it is bound here.
void Layer::setMask(std::shared_ptr<Layer> mask) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (mask == mask_)
        return;
    if (mask_)
        mask_->maskOwner_ = nullptr;
    if (mask) {
        mask->removeFromSuperlayer();
        // Clearing through the old owner's setMask resets that owner's mask_ as well as the back
        // pointer.
        if (mask->maskOwner_)
            mask->maskOwner_->setMask(nullptr);
        mask->maskOwner_ = this;
    }
    mask_ = std::move(mask);
    setNeedsRedraw();
}

void Layer::setContents(const QImage& image) {
    PELLWICK_MAIN_THREAD_ONLY();
    contents_ = image;
    setNeedsRedraw();
}

void Layer::setContentsScale(double scale) {
    PELLWICK_MAIN_THREAD_ONLY();
    // A non-positive scale falls back to 1, which keeps drawingBounds' division by the scale
    // meaningful.
    contentsScale_ = scale > 0 ? scale : 1;
    setNeedsRedraw();
}

void Layer::setContentsGravity(ContentsGravity gravity) {
    PELLWICK_MAIN_THREAD_ONLY();
    contentsGravity_ = gravity;
    setNeedsRedraw();
}

// Tree

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    PELLWICK_MAIN_THREAD_ONLY();
    attach(std::move(layer), index);
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling) {
    PELLWICK_MAIN_THREAD_ONLY();
    const auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                                 [&](const auto& l) { return l.get() == sibling; });
    // When the sibling is not found, above means the top and below means the bottom.
    attach(std::move(layer),
           it == sublayers_.end() ? sublayers_.size() : std::size_t(it - sublayers_.begin()) + 1);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
    PELLWICK_MAIN_THREAD_ONLY();
    const auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                                 [&](const auto& l) { return l.get() == sibling; });
    attach(std::move(layer), it == sublayers_.end() ? 0 : std::size_t(it - sublayers_.begin()));
}

void Layer::attach(std::shared_ptr<Layer> layer, std::size_t index) {
    // A null layer, or this layer itself, is ignored.
    if (!layer || layer.get() == this)
        return;
    // Example with [A, B, C]: moving A to index 3 drops the index to 2 and yields [B, C, A].
    // Moving C to index 3 gives 2, which equals its current place, so nothing happens.
    if (layer->superlayer_ == this) {
        // Moving within this layer: the index counts the list without the moved layer.
        const auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
        const auto from = std::size_t(it - sublayers_.begin());
        if (from < index)
            --index;
        // A layer put back where it is changes nothing, and asks for no frame.
        if (std::min(index, sublayers_.size() - 1) == from)
            return;
        sublayers_.erase(it);
    } else {
        // A layer coming from elsewhere is detached from its old superlayer and stops being a
        // mask, so it sits in one place only.
        layer->removeFromSuperlayer();
        if (layer->maskOwner_)
            layer->maskOwner_->setMask(nullptr);
        layer->superlayer_ = this;
    }
    index = std::min(index, sublayers_.size());
    // The new or moved layer shows afresh; this layer's own drawing stays.
    layer->version_ = nextVersion();
    sublayers_.insert(sublayers_.begin() + std::ptrdiff_t(index), std::move(layer));
    requestFrame();
}

void Layer::detachSublayer(Layer* layer) {
    const auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                                 [&](const auto& l) { return l.get() == layer; });
    if (it == sublayers_.end())
        return;
    // This copy keeps the layer alive past the erase, so the reset of superlayer_ that follows
    // still reaches a live layer.
    const auto keep = *it; // may be the last owner: outlive the erase
    sublayers_.erase(it);
    layer->superlayer_ = nullptr;
    requestFrame();
}

void Layer::removeFromSuperlayer() {
    PELLWICK_MAIN_THREAD_ONLY();
    if (superlayer_)
        superlayer_->detachSublayer(this);
}

// Climbs through superlayers and through the owner a mask belongs to, so a change inside a mask
// also reaches the view at the root.
const Layer* Layer::topmost() const {
    const Layer* layer = this;
    while (true) {
        if (layer->superlayer_)
            layer = layer->superlayer_;
        else if (layer->maskOwner_)
            layer = layer->maskOwner_;
        else
            return layer;
    }
}

// Callable on a const layer because the version fields are mutable.
void Layer::setNeedsRedraw(bool drawingChanged) const {
    version_ = nextVersion();
    if (drawingChanged)
        drawingVersion_ = version_;
    requestFrame();
}

// A tree whose root backs no view requests nothing.
void Layer::requestFrame() const {
    if (View* view = topmost()->view_)
        view->layerTreeChanged();
}

void Layer::setNeedsDisplay() {
    PELLWICK_MAIN_THREAD_ONLY();
    needsDisplay_ = true;
    setNeedsRedraw();
}

// Animation

void Layer::addAnimation(const Animation& animation, const std::string& key) {
    PELLWICK_MAIN_THREAD_ONLY();
    // An empty key becomes "#1", "#2" and so on, counted per layer, so anonymous animations never
    // replace one another.
    const std::string name = key.empty() ? "#" + std::to_string(++anonymousKeys_) : key;
    removeAnimation(name);

    auto running = std::make_unique<Running>();
    running->key = name;
    running->animation = animation.clone();
    Animation& anim = *running->animation;
    // A non-positive duration takes the current transaction's duration.
    if (anim.duration <= 0)
        anim.duration = Transaction::animationDuration();
    Clock& clock = Clock::current();
    // A positive beginTime is taken as an absolute clock time, otherwise the animation starts now.
    // An infinite end schedules no end task, so only removal stops it.
    running->begin = anim.beginTime > 0 ? anim.beginTime : clock.now();
    running->end = running->begin + anim.activeDuration();

    Running* raw = running.get();
    animations_.push_back(std::move(running));
    Layer* layer = this;
    // An animation of where or how the drawing shows (place, opacity) leaves the drawing itself,
    // and the pictures kept of it, alone as it starts and ends.
    const bool drawingChanges = !detail::placesDrawing(anim.keyPath);
    // The tasks capture raw pointers. finishAnimation and the destructor cancel them before the
    // Running or the layer goes away.
    raw->startTask = clock.schedule(raw->begin, [layer, raw, drawingChanges] {
        raw->startTask = 0;
        raw->started = true;
        if (raw->animation->didStart)
            raw->animation->didStart();
        layer->setNeedsRedraw(drawingChanges);
    });
    if (std::isfinite(raw->end))
        raw->endTask = clock.schedule(raw->end, [layer, raw] {
            raw->endTask = 0;
            layer->finishAnimation(raw, true);
        });
    AnimationEngine::instance().layerStartedAnimating(this);
    setNeedsRedraw(drawingChanges);
}

void Layer::finishAnimation(Running* running, bool finished) {
    // A callback may drop the last owner of this layer (a view deleted in a completion).
    const auto keepAlive = weak_from_this().lock();
    const bool drawingChanges = !detail::placesDrawing(running->animation->keyPath);
    Clock::current().cancel(running->startTask);
    Clock::current().cancel(running->endTask);
    running->startTask = running->endTask = 0;
    std::unique_ptr<Running> owned;
    // An unfinished animation is always detached. A finished one stays attached to fill forwards
    // unless removedOnCompletion is set. owned keeps a detached Running alive until this method
    // returns.
    if (!finished || running->animation->removedOnCompletion) {
        const auto it = std::find_if(animations_.begin(), animations_.end(),
                                     [&](const auto& r) { return r.get() == running; });
        if (it != animations_.end()) {
            owned = std::move(*it);
            animations_.erase(it);
        }
    }
    setNeedsRedraw(drawingChanges);
    // Callbacks last: they may add or remove animations on this layer.
    Animation& anim = *running->animation;
    // Copies are taken because didStop may remove a kept animation, destroying anim before the
    // group is told.
    auto didStop = anim.didStop;
    auto group = anim.group;
    if (didStop)
        didStop(finished);
    if (group)
        group->animationStopped(finished);
}

void Layer::removeAnimation(const std::string& key) {
    PELLWICK_MAIN_THREAD_ONLY();
    const auto it = std::find_if(animations_.begin(), animations_.end(),
                                 [&](const auto& r) { return r->key == key; });
    if (it != animations_.end())
        finishAnimation(it->get(), false);
}

void Layer::removeAllAnimations() {
    PELLWICK_MAIN_THREAD_ONLY();
    // The list is emptied before any callback runs, so animations a callback adds land in the
    // fresh list and are not stopped.
    const auto keepAlive = weak_from_this().lock();
    std::vector<std::unique_ptr<Running>> all;
    all.swap(animations_);
    for (auto& running : all) {
        // Already detached: finishing only cancels its tasks and reports the stop.
        finishAnimation(running.get(), false);
    }
}

// An animation with no finite end counts as animating for as long as it is attached.
bool Layer::isAnimating() const {
    const double now = Clock::current().now();
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const auto& running) { return now < running->end; });
}

bool Layer::blocksInteraction() const {
    const double now = Clock::current().now();
    return std::any_of(animations_.begin(), animations_.end(), [&](const auto& running) {
        return running->animation->blocksInteraction && now < running->end;
    });
}

const Animation* Layer::animation(const std::string& key) const {
    for (const auto& running : animations_)
        if (running->key == key)
            return running->animation.get();
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& running : animations_)
        keys.push_back(running->key);
    return keys;
}

// Maps each animatable key to a reader of its model field. An unknown key yields an empty
// LayerValue, and subclasses can override this to add keys.
LayerValue Layer::value(std::string_view key) const {
    static const std::unordered_map<std::string_view, LayerValue (*)(const Layer&)> table = {
        {"bounds", [](const Layer& l) -> LayerValue { return l.bounds_; }},
        {"position", [](const Layer& l) -> LayerValue { return l.position_; }},
        {"transform", [](const Layer& l) -> LayerValue { return l.transform_; }},
        {"zPosition", [](const Layer& l) -> LayerValue { return l.zPosition_; }},
        {"opacity", [](const Layer& l) -> LayerValue { return l.opacity_; }},
        {"backgroundColor", [](const Layer& l) -> LayerValue { return l.backgroundColor_; }},
        {"cornerRadius", [](const Layer& l) -> LayerValue { return l.cornerRadius_; }},
        {"borderWidth", [](const Layer& l) -> LayerValue { return l.borderWidth_; }},
        {"borderColor", [](const Layer& l) -> LayerValue { return l.borderColor_; }},
        {"shadowColor", [](const Layer& l) -> LayerValue { return l.shadowColor_; }},
        {"shadowOpacity", [](const Layer& l) -> LayerValue { return l.shadowOpacity_; }},
        {"shadowOffset", [](const Layer& l) -> LayerValue { return l.shadowOffset_; }},
        {"shadowRadius", [](const Layer& l) -> LayerValue { return l.shadowRadius_; }},
    };
    const auto it = table.find(key);
    return it == table.end() ? LayerValue{} : it->second(*this);
}

// Animations of the key are applied in the order they were added, each one receiving the value so
// far plus the model value. Only those for which animationProgress yields a time take part.
LayerValue Layer::presentationValue(std::string_view key) const {
    const LayerValue model = value(key);
    LayerValue shown = model;
    if (animations_.empty())
        return shown;
    const double now = Clock::current().now();
    for (const auto& running : animations_) {
        if (running->animation->keyPath != key)
            continue;
        if (const auto t = animationProgress(*running, now))
            shown = running->animation->valueAt(running->animation->timing(*t), shown, model);
    }
    return shown;
}

// Drawing

QRectF Layer::drawingBounds() const {
    const QRectF bounds = presentedOr("bounds", bounds_);
    if (contents_.isNull())
        return bounds;
    // Image content of a fixed size may hang past the bounds.
    const QSizeF size = QSizeF(contents_.size()) / contentsScale_;
    return bounds | LayerRenderer::placeContents(bounds, size, contentsGravity_);
}

void Layer::drawContent(QPainter& painter) const {
    LayerRenderer::drawContents(painter, *this);
    if (view_)
        LayerRenderer::drawView(painter, *this);
}

void Layer::render(QPainter& painter) const {
    PELLWICK_MAIN_THREAD_ONLY();
    LayerRenderer::renderOwnSpace(painter, *this);
}

QImage Layer::renderToImage(double scale) const {
    PELLWICK_MAIN_THREAD_ONLY();
    const QRectF b = presentedOr("bounds", bounds_);
    // The 1e-6 keeps a rounding excess from adding a pixel. Example: width 100.0000001 at scale 1
    // gives 100. An empty size returns a null image.
    const QSize size(int(std::ceil(b.width() * scale - 1e-6)),
                     int(std::ceil(b.height() * scale - 1e-6)));
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // Shifts the bounds' top-left corner to the image's origin, so bounds with a non-zero origin
    // still fill the image.
    painter.translate(-b.topLeft());
    render(painter);
    return image;
}

} // namespace pellwick
