#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Layer.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace pellwick {

class Window;

/// A rectangle on screen with its subviews, backed by a layer that holds what it draws.
///
/// Geometry is in points. `bounds` is the view's own coordinate space, `center` is where the
/// middle of the bounds sits in the superview, `transform` applies about that centre, and
/// `frame` is the resulting rectangle in the superview. Reading a property gives the model
/// value; while an animation runs, drawing shows the presentation value (see `layer()`).
///
/// A view owns its subviews: they are deleted with it. A view taken out with
/// `removeFromSuperview()` belongs to the caller again.
///
/// The Qt item tree mirrors the view tree (subviews are child items, with the same transform),
/// but the layer tree does the drawing, so windows and snapshots draw the same thing.
class View : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(bool hidden READ isHidden WRITE setHidden)
    Q_PROPERTY(int tag READ tag WRITE setTag)
    Q_PROPERTY(bool clipsToBounds READ clipsToBounds WRITE setClipsToBounds)
    Q_PROPERTY(
        bool userInteractionEnabled READ isUserInteractionEnabled WRITE setUserInteractionEnabled)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor)
    Q_PROPERTY(double cornerRadius READ layerCornerRadius WRITE setLayerCornerRadius)
    Q_PROPERTY(double borderWidth READ layerBorderWidth WRITE setLayerBorderWidth)
    Q_PROPERTY(QColor borderColor READ layerBorderColor WRITE setLayerBorderColor)
    Q_PROPERTY(double shadowRadius READ layerShadowRadius WRITE setLayerShadowRadius)
    Q_PROPERTY(float shadowOpacity READ layerShadowOpacity WRITE setLayerShadowOpacity)
    Q_PROPERTY(QSizeF shadowOffset READ layerShadowOffset WRITE setLayerShadowOffset)
    Q_PROPERTY(QColor shadowColor READ layerShadowColor WRITE setLayerShadowColor)

public:
    explicit View(const QRectF& frame = {});
    ~View() override;

    /// The backing layer. Corner radius, border, shadow, masks and sublayers live here.
    Layer& layer() const { return *layer_; }
    std::shared_ptr<Layer> layerPointer() const { return layer_; }

    // Geometry
    QRectF frame() const { return layer_->frame(); }
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return layer_->bounds(); }
    void setBounds(const QRectF& bounds);
    QPointF center() const { return layer_->position(); }
    void setCenter(const QPointF& center);
    QTransform affineTransform() const { return layer_->transform(); }
    void setAffineTransform(const QTransform& transform);

    // Appearance
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden);
    QColor backgroundColor() const { return layer_->backgroundColor(); }
    void setBackgroundColor(const QColor& color);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    /// Uses another view as this view's mask (its alpha, in this view's coordinates, cuts this
    /// view and its subviews). The view takes ownership of it; nullptr clears.
    void setMaskView(View* mask);
    View* maskView() const { return maskView_; }
    /// The colour of tinted content; inherited from the superview unless set.
    QColor tintColor() const;
    void setTintColor(const QColor& color);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// The first view in this subtree (this view included) with `tag`.
    View* viewWithTag(int tag);
    bool isUserInteractionEnabled() const { return userInteraction_; }
    void setUserInteractionEnabled(bool enabled) { userInteraction_ = enabled; }

    // Tree
    View* superview() const { return superview_; }
    const std::vector<View*>& subviews() const { return subviews_; }
    /// Adds `view` on top of the other subviews (moving it from any other superview).
    void addSubview(View* view);
    void insertSubview(View* view, std::size_t index);
    void insertSubviewAbove(View* view, View* sibling);
    void insertSubviewBelow(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void removeFromSuperview();
    bool isDescendantOf(const View* view) const;
    /// The window showing this view's tree, if any.
    Window* window() const;

    // Hit testing
    /// The deepest view under `point` (in this view's coordinates) that takes touches, topmost
    /// subview first; nullptr when none. Skips hidden, nearly transparent (alpha < 0.01) and
    /// non-interactive views, and views in an animation that does not allow interaction.
    virtual View* hitTest(const QPointF& point);
    virtual bool pointInside(const QPointF& point) const;
    /// `point` of the superview (or of the window, for a window's root) in this view's
    /// coordinates; nothing when the view's transform squashes it flat.
    std::optional<QPointF> pointFromSuperview(const QPointF& point) const;

    // Coordinates
    QPointF convertPointTo(const QPointF& point, const View* view) const;
    QPointF convertPointFrom(const QPointF& point, const View* view) const;
    QRectF convertRectTo(const QRectF& rect, const View* view) const;
    QRectF convertRectFrom(const QRectF& rect, const View* view) const;
    /// Maps this view's coordinates to those of its window's root (nullptr target in converts).
    QTransform toRoot() const;

    // Layout
    /// Asks for a layout pass of this view on the next turn of the main queue. Asked from the
    /// view's own `layoutSubviews`, it is ignored: the view is being laid out.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    /// True when this view or a view below it waits for a layout pass.
    bool subtreeNeedsLayout() const;
    /// Lays out this view and its subtree now, where a layout is pending. Layouts that ask for
    /// more layout (a parent resizing a child) are settled in the same pass, within a bound, so
    /// layouts that keep asking for each other cannot keep the program busy.
    void layoutIfNeeded();
    /// Places the subviews; the layout pass calls it. The base places those that layout
    /// constraints govern.
    virtual void layoutSubviews();
    /// The size that fits the content within `size`; the base returns the current size.
    virtual QSizeF sizeThatFits(const QSizeF& size) const;

    // Drawing
    /// Marks the view's drawing stale: `draw` runs again before the next frame.
    void setNeedsDisplay();
    /// Draws the view's own content in its coordinates; `rect` is the area to draw. The result
    /// is kept until `setNeedsDisplay` or a size change. The base draws nothing.
    virtual void draw(QPainter& painter, const QRectF& rect);
    /// The part of the bounds `draw` reaches, in the same coordinates: the kept picture of the
    /// drawing covers only that. The base says the whole bounds.
    virtual QRectF drawingArea() const;
    /// Renders the view and its subtree (after a pending layout) into an image of the bounds'
    /// size times `scale`, without a window.
    QImage renderToImage(double scale = 1.0);

    // Responders
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    /// Makes this view its window's first responder; false when it cannot be.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    /// The view shown at the bottom of the window while this view is first responder.
    virtual View* inputView() const { return nullptr; }

    // Block animations: changes made inside `animations` to views animate from what they show
    // to their new value. `completion` runs once every animation made has stopped; `finished`
    // is false when one was removed early. With no change to animate it runs on the next turn.
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, const std::function<void()>& animations,
                        Completion completion = {});
    static void animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations, Completion completion = {});
    static void animateSpring(double duration, double delay, double dampingRatio, double velocity,
                              AnimationOptions options, const std::function<void()>& animations,
                              Completion completion = {});
    /// Keyframes: changes made in `addKeyframe` blocks animate over their part of the duration,
    /// changes made directly over all of it.
    static void animateKeyframes(double duration, double delay, AnimationOptions options,
                                 const std::function<void()>& animations,
                                 Completion completion = {});
    static void addKeyframe(double relativeStart, double relativeDuration,
                            const std::function<void()>& animations);
    static void performWithoutAnimation(const std::function<void()>& changes);

    // QGraphicsItem
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    /// For views backed by a layer of their own kind (a shape or a gradient layer).
    View(std::shared_ptr<Layer> layer, const QRectF& frame);
    /// Called after the view was added to or taken out of a superview.
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

private:
    // The layer's corner, border and shadow, as interface files set them on the view. A
    // rounded view clips its content to its corners; an invalid shadow colour is no shadow.
    double layerCornerRadius() const { return layer_->cornerRadius(); }
    void setLayerCornerRadius(double radius) {
        layer_->setCornerRadius(radius);
        layer_->setMasksToBounds(radius > 0);
    }
    double layerShadowRadius() const { return layer_->shadowRadius(); }
    void setLayerShadowRadius(double radius) { layer_->setShadowRadius(radius); }
    float layerShadowOpacity() const { return float(layer_->shadowOpacity()); }
    void setLayerShadowOpacity(float opacity) { layer_->setShadowOpacity(opacity); }
    QSizeF layerShadowOffset() const { return layer_->shadowOffset(); }
    void setLayerShadowOffset(const QSizeF& offset) { layer_->setShadowOffset(offset); }
    QColor layerShadowColor() const { return layer_->shadowColor(); }
    void setLayerShadowColor(const QColor& color) { layer_->setShadowColor(color); }
    double layerBorderWidth() const { return layer_->borderWidth(); }
    void setLayerBorderWidth(double width) { layer_->setBorderWidth(width); }
    QColor layerBorderColor() const { return layer_->borderColor(); }
    void setLayerBorderColor(const QColor& color) { layer_->setBorderColor(color); }

    friend class Layer;
    friend class LayerRenderer;
    friend class Window;

    bool drawInto(QPainter& painter, const QRectF& rect);
    void layerTreeChanged();
    void syncItemGeometry();
    void detachFromSuperview();
    void notifyWindowChanged();
    void scheduleLayout();
    void layoutSubtree();
    View* treeTop();
    bool layerInPlace(const View* view, std::size_t index) const;

    std::shared_ptr<Layer> layer_;
    View* superview_ = nullptr;
    std::vector<View*> subviews_;
    View* maskView_ = nullptr;
    Window* window_ = nullptr; // set on the root view of a window and on its input view
    QColor tintColor_;
    int tag_ = 0;
    bool userInteraction_ = true;
    bool needsLayout_ = true;
    bool layoutScheduled_ = false;
    // Set on a tree's top view while a layout pass runs over the tree, and when something in
    // the tree asks for layout during it.
    bool layoutPassRunning_ = false;
    bool layoutAskedInPass_ = false;
    bool layingOut_ = false; // in this view's own layoutSubviews
    bool drewNothing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace pellwick
