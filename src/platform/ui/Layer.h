#pragma once

#include "platform/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LayerValue.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace pellwick {

class View;

/// Where a layer's image content sits in its bounds.
enum class ContentsGravity {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Resize,
    ResizeAspect,
    ResizeAspectFill,
};

/// One node of the drawn tree. Every view is backed by a layer; further layers (shapes,
/// gradients, images) hang below a view's layer as sublayers or serve as masks. Layers are
/// shared: make them with `std::make_shared`.
///
/// Coordinates: `bounds` is the layer's own coordinate space; `position` is where the centre of
/// the bounds sits in the superlayer; `transform` applies about that centre. Reading a property
/// gives the model value; drawing uses the presentation value, which running animations change.
///
/// A change to a layer that backs no view and sits in a tree animates implicitly for the
/// transaction's duration, unless the transaction disables actions.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Geometry
    QRectF bounds() const { return bounds_; }
    void setBounds(const QRectF& bounds);
    QPointF position() const { return position_; }
    void setPosition(const QPointF& position);
    /// The bounding box of the transformed bounds in the superlayer.
    QRectF frame() const;
    /// Sets position and bounds size (the bounds origin stays).
    void setFrame(const QRectF& frame);
    QTransform transform() const { return transform_; }
    void setTransform(const QTransform& transform);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    /// Maps this layer's coordinates into its superlayer's, for the model or presented values.
    QTransform toSuperlayer(bool presented = false) const;

    // Appearance
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    QSizeF shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const QSizeF& offset);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    /// A layer whose alpha, in this layer's coordinates, cuts this layer and its sublayers.
    std::shared_ptr<Layer> mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);

    /// Image content drawn over the background; `contentsScale` is its pixels per point.
    QImage contents() const { return contents_; }
    void setContents(const QImage& image);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale);
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity);

    /// A layer certain to fade in or out before long (a keyboard's page): its window draws its
    /// picture as a group in idle time and keeps it, so the fade's first frame only lays it.
    bool isDrawnAhead() const { return drawnAhead_; }
    void setDrawnAhead(bool ahead) { drawnAhead_ = ahead; }

    // Tree
    Layer* superlayer() const { return superlayer_; }
    /// The layer this one masks, if any.
    Layer* maskOwner() const { return maskOwner_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    /// Adds on top of the other sublayers (moving it from any earlier superlayer).
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer* sibling);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void removeFromSuperlayer();
    /// The view this layer backs, if any.
    View* view() const { return view_; }

    // Animations
    /// Adds a copy of `animation` under `key` (an empty key takes a key of its own); an
    /// animation already under that key is removed first, and stops unfinished.
    void addAnimation(const Animation& animation, const std::string& key = {});
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    const Animation* animation(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }
    /// True while an animation of this layer has not ended: what it shows may change with time.
    /// (An ended animation kept to fill forwards shows the same thing at every frame.)
    bool isAnimating() const;
    struct Running; // an attached animation; defined with the animation engine
    /// True while a block animation without allow-user-interaction runs on this layer.
    bool blocksInteraction() const;

    /// The model value of an animatable property by key path; empty for unknown keys.
    virtual LayerValue value(std::string_view key) const;
    /// The value drawn now: the model value with the running animations applied.
    LayerValue presentationValue(std::string_view key) const;
    /// The presented value of `key` as a T (a default T when the key is unknown).
    template <class T>
    T presented(std::string_view key) const {
        return valueOr(presentationValue(key), T{});
    }
    /// Same, given the model value, which it returns at once while nothing animates.
    template <class T>
    T presentedOr(std::string_view key, const T& model) const {
        if (animations_.empty())
            return model;
        return valueOr(presentationValue(key), model);
    }

    /// Marks the layer's drawn content (a view's draw hook) as stale.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }

    /// The area the layer's own drawing covers, in its coordinates: its bounds, and more where
    /// its content reaches past them.
    virtual QRectF drawingBounds() const;

    /// Draws this layer and its sublayers into `painter`, in this layer's own coordinates
    /// (position and transform are left out; opacity, mask and shadow are applied).
    void render(QPainter& painter) const;
    /// Renders into a new transparent image of the bounds' size times `scale` pixels.
    QImage renderToImage(double scale = 1.0) const;

protected:
    /// Draws the layer's own content in its coordinates, with presented values, between the
    /// background and the sublayers. The base draws `contents` and a backing view's drawing.
    virtual void drawContent(QPainter& painter) const;
    /// Sets a property and runs the implicit or block animation that the change calls for.
    template <class T>
    void change(const char* key, T& field, const T& value);
    /// Asks the windows showing this layer to repaint it. `drawingChanged` is false for changes
    /// that only place the layer's drawing (position, transform, opacity, order, shadow).
    void setNeedsRedraw(bool drawingChanged = true) const;

private:
    friend class View;
    friend class LayerRenderer;
    friend class AnimationEngine;

    void detachSublayer(Layer* layer);
    void requestFrame() const;
    void geometryChanged();
    void attach(std::shared_ptr<Layer> layer, std::size_t index);
    void finishAnimation(Running* running, bool finished);
    const Layer* topmost() const;

    QRectF bounds_;
    QPointF position_;
    QTransform transform_;
    double zPosition_ = 0;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    bool drawnAhead_ = false;
    bool needsDisplay_ = true;
    QColor backgroundColor_ = Qt::transparent;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    QColor borderColor_ = Qt::black;
    QColor shadowColor_ = Qt::black;
    double shadowOpacity_ = 0;
    QSizeF shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::shared_ptr<Layer> mask_;
    Layer* maskOwner_ = nullptr;
    QImage contents_;
    double contentsScale_ = 1;
    ContentsGravity contentsGravity_ = ContentsGravity::Resize;

    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    View* view_ = nullptr;

    // A view's drawing, kept between frames: the part of its bounds that was on the device
    // when it was drawn (`backingArea_`, in store pixels).
    mutable QImage backingStore_;
    mutable QRect backingArea_;
    mutable bool drawsNothing_ = false;
    mutable bool drawingProbed_ = false; // whether the view was asked if it draws anything

    // Rise with every change to how the layer shows, and with every change to its own drawing.
    mutable quint64 version_ = 0;
    mutable quint64 drawingVersion_ = 0;
    // The layer's own drawing (below and above its sublayers) as last drawn on a device, kept
    // while the layer, its place on the device and its size there stay the same.
    struct BodyImage {
        QImage below, above;
        QTransform device; // drawn through this, or in the layer's space at `resolution`
        double resolution = 0;
        QRect area;
        quint64 version = 0;
    };
    mutable BodyImage bodyImage_;
    // The layer and its sublayers drawn as one picture (for opacity, a mask or a shadow), kept
    // while nothing in the tree changes or animates and the device places it the same.
    struct GroupImage {
        QImage picture;
        QTransform device;
        QRect area;
        int hints = 0;
        quint64 newest = 0;     // the newest version in the tree when drawn
        std::size_t layers = 0; // how many layers the tree held
        QRect drawn;            // the part of the picture drawn yet, if not all of it
    };
    mutable GroupImage groupImage_;

    std::vector<std::unique_ptr<Running>> animations_;
    int anonymousKeys_ = 0;
};

/// Runs the action for a change of `key` on `layer` (implicit animation or block animation).
namespace detail {
/// Whether a property only places a layer's drawing, leaving the drawing itself alone.
bool placesDrawing(std::string_view key);
bool wantsAction(const Layer& layer);
void runAction(Layer& layer, const char* key, const LayerValue& before);
} // namespace detail

template <class T>
void Layer::change(const char* key, T& field, const T& value) {
    if (field == value)
        return;
    if (!detail::wantsAction(*this)) {
        field = value;
        setNeedsRedraw(!detail::placesDrawing(key));
        return;
    }
    const LayerValue before = presentationValue(key);
    field = value;
    detail::runAction(*this, key, before);
    setNeedsRedraw(!detail::placesDrawing(key));
}

} // namespace pellwick
