#include "platform/ui/View.h"

#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/FrameLog.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MainThreadCheck.h"
#include "platform/ui/Window.h"

#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace pellwick {

namespace {

// A tree whose layout pass ran out of rounds: the states each such pass left since the tree last
// settled, as keys, to tell layouts that make progress from layouts undoing each other.
struct CarriedLayout {
    std::vector<std::size_t> leftovers;
    Clock::TaskId nextPass = 0;
    // Layouts undoing each other: no pass runs until something outside them asks for one.
    bool cycling = false;
    // Debug builds say each once until the tree settles.
    bool reportedCarried = false;
    bool reportedCycle = false;
};

// Passes carried over without settling before the tree counts as never settling: 10 s of
// frames, far past any chain of layouts that ends.
constexpr std::size_t kMostCarriedPasses = 600;

std::unordered_map<const View*, CarriedLayout>& carriedLayouts() {
    static std::unordered_map<const View*, CarriedLayout> trees;
    return trees;
}

std::size_t mixed(std::size_t key, std::size_t value) {
    return key * 1000003u ^ value;
}

// What a pass left: which views still need layout and where each view of the tree stands.
std::size_t layoutState(const View& view, std::size_t key, const View*& firstNeeding) {
    if (view.needsLayout() && !firstNeeding)
        firstNeeding = &view;
    key = mixed(key, std::hash<const View*>{}(&view) ^ std::size_t(view.needsLayout()));
    for (const QRectF& rect : {view.frame(), view.bounds()})
        for (const qreal value : {rect.x(), rect.y(), rect.width(), rect.height()})
            key = mixed(key, std::hash<qreal>{}(value));
    for (const View* sub : view.subviews())
        key = layoutState(*sub, key, firstNeeding);
    return key;
}

void reportOnce([[maybe_unused]] bool& reported, [[maybe_unused]] const View& view,
                [[maybe_unused]] const char* what) {
#ifdef PELLWICK_DEBUG_REPORTS
    if (reported)
        return;
    reported = true;
    logLine(QStringLiteral("layout: a %1 %2").arg(view.metaObject()->className(), what));
#endif
}

// After a pass over the tree under `top` that ran out of rounds: what is left is laid out in
// the next frame while something moves or settles. The same views needing layout with every
// view where it stood before means layouts that undo each other, which would keep the program
// busy for ever (a frame each time, when they move views); those wait until something else
// asks.
void carryLayoutOver(View& top, const std::weak_ptr<bool>& alive) {
    const View* needing = nullptr;
    const std::size_t key = layoutState(top, 0, needing);
    CarriedLayout& tree = carriedLayouts()[&top];
    if (!needing)
        needing = &top;
    if (std::find(tree.leftovers.begin(), tree.leftovers.end(), key) != tree.leftovers.end() ||
        tree.leftovers.size() >= kMostCarriedPasses) {
        Clock::current().cancel(tree.nextPass);
        tree.cycling = true;
        reportOnce(tree.reportedCycle, *needing, "keeps asking for layout; left as it is");
        return;
    }
    tree.leftovers.push_back(key);
    reportOnce(tree.reportedCarried, *needing,
               "still needs layout after a full pass; laid out in the next frame");
    if (Clock::current().isScheduled(tree.nextPass))
        return;
    const Window* window = top.window();
    const double refresh = window ? window->refreshInterval() : AnimationEngine::frameInterval;
    tree.nextPass = Clock::current().scheduleAfter(refresh, [view = &top, alive] {
        if (!alive.expired() && *alive.lock() && !view->superview())
            view->layoutIfNeeded();
    });
}

} // namespace

PELLWICK_INTERFACE_CLASS(View);

View::View(const QRectF& frame)
    : View(std::make_shared<Layer>(), frame) {}

View::View(std::shared_ptr<Layer> layer, const QRectF& frame)
    : layer_(std::move(layer)) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->view_ = this;
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    {
        TransactionScope quiet(true);
        layer_->setFrame(frame);
    }
    syncItemGeometry();
}

View::~View() {
    PELLWICK_MAIN_THREAD_ONLY();
    *alive_ = false;
    carriedLayouts().erase(this);
    if (Window* w = window())
        w->viewWillLeave(this);
    // Subviews go first, while this view is still whole.
    while (!subviews_.empty())
        delete subviews_.back();
    delete maskView_;
    if (superview_)
        detachFromSuperview();
    layer_->view_ = nullptr;
    layer_->removeFromSuperlayer();
}

// Geometry

void View::setFrame(const QRectF& frame) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setFrame(frame);
}

void View::setBounds(const QRectF& bounds) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setBounds(bounds);
}

void View::setCenter(const QPointF& center) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setPosition(center);
}

void View::setAffineTransform(const QTransform& transform) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setTransform(transform);
}

void View::syncItemGeometry() {
    prepareGeometryChange();
    setTransform(layer_->toSuperlayer());
}

// Appearance

void View::setAlpha(double alpha) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setOpacity(alpha);
}

void View::setHidden(bool hidden) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setHidden(hidden);
    setVisible(!hidden);
}

void View::setBackgroundColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setBackgroundColor(color.isValid() ? color : QColor(Qt::transparent));
}

void View::setMaskView(View* mask) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (mask == maskView_)
        return;
    delete maskView_;
    maskView_ = mask;
    if (mask) {
        mask->removeFromSuperview();
        layer_->setMask(mask->layer_);
    } else {
        layer_->setMask(nullptr);
    }
}

QColor View::tintColor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_.isValid())
            return v->tintColor_;
    return QColor::fromRgbF(0, 0.478f, 1, 1);
}

void View::setTintColor(const QColor& color) {
    PELLWICK_MAIN_THREAD_ONLY();
    tintColor_ = color;
    setNeedsDisplay();
}

View* View::viewWithTag(int tag) {
    if (tag_ == tag)
        return this;
    for (View* sub : subviews_)
        if (View* found = sub->viewWithTag(tag))
            return found;
    return nullptr;
}

// Tree

void View::addSubview(View* view) {
    insertSubview(view, subviews_.size());
}

void View::insertSubview(View* view, std::size_t index) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (!view || view == this || isDescendantOf(view))
        return;
    Window* oldWindow = view->window();
    if (view->superview_ == this) {
        const auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const auto from = std::size_t(it - subviews_.begin());
        if (from < index)
            --index;
        // A view put back where it is changes nothing: no layout, no frame. (Reordering asks
        // for layout, and layouts reorder: a layout that brings a view to the front must not
        // ask for itself again.)
        if (std::min(index, subviews_.size() - 1) == from && layerInPlace(view, from))
            return;
        subviews_.erase(it);
    } else {
        if (view->superview_)
            view->detachFromSuperview();
        view->superview_ = this;
        view->setParentItem(this);
    }
    index = std::min(index, subviews_.size());
    // The layer goes just below the layer of the subview it is placed under, so sublayers
    // that are not views keep their place.
    if (index < subviews_.size())
        layer_->insertSublayerBelow(view->layer_, subviews_[index]->layer_.get());
    else
        layer_->addSublayer(view->layer_);
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), view);
    view->syncItemGeometry();
    view->setNeedsLayout();
    setNeedsLayout();
    view->didMoveToSuperview();
    if (oldWindow != view->window())
        view->notifyWindowChanged();
}

bool View::layerInPlace(const View* view, std::size_t index) const {
    // Where insertSubview puts the layer of the subview at `index`: just below the next
    // subview's layer, or on top of every sublayer.
    const auto& layers = layer_->sublayers();
    const auto at = std::find(layers.begin(), layers.end(), view->layer_);
    if (at == layers.end())
        return false;
    const auto next = std::next(at);
    if (index + 1 < subviews_.size())
        return next != layers.end() && *next == subviews_[index + 1]->layer_;
    return next == layers.end();
}

void View::insertSubviewAbove(View* view, View* sibling) {
    const auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    insertSubview(view, it == subviews_.end() ? subviews_.size()
                                              : std::size_t(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(View* view, View* sibling) {
    const auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    insertSubview(view, it == subviews_.end() ? 0 : std::size_t(it - subviews_.begin()));
}

void View::bringSubviewToFront(View* view) {
    if (view && view->superview_ == this)
        insertSubview(view, subviews_.size());
}

void View::sendSubviewToBack(View* view) {
    if (view && view->superview_ == this)
        insertSubview(view, 0);
}

void View::removeFromSuperview() {
    PELLWICK_MAIN_THREAD_ONLY();
    if (!superview_)
        return;
    Window* oldWindow = window();
    if (oldWindow)
        oldWindow->viewWillLeave(this);
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow)
        notifyWindowChanged();
}

void View::detachFromSuperview() {
    View* parent = superview_;
    parent->subviews_.erase(std::find(parent->subviews_.begin(), parent->subviews_.end(), this));
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
    setParentItem(nullptr);
    if (QGraphicsScene* s = scene())
        s->removeItem(this);
    parent->setNeedsLayout();
}

void View::notifyWindowChanged() {
    didMoveToWindow();
    for (View* sub : std::vector<View*>(subviews_))
        sub->notifyWindowChanged();
}

bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view)
            return true;
    return false;
}

Window* View::window() const {
    const View* v = this;
    while (v->superview_)
        v = v->superview_;
    return v->window_;
}

// Hit testing

View* View::hitTest(const QPointF& point) {
    PELLWICK_MAIN_THREAD_ONLY();
    if (isHidden() || !userInteraction_ || alpha() < 0.01 || layer_->blocksInteraction())
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = *it;
        if (const auto local = sub->pointFromSuperview(point))
            if (View* hit = sub->hitTest(*local))
                return hit;
    }
    return this;
}

std::optional<QPointF> View::pointFromSuperview(const QPointF& point) const {
    bool invertible = false;
    const QTransform back = layer_->toSuperlayer().inverted(&invertible);
    if (!invertible)
        return std::nullopt; // squashed flat: nothing of it can be touched
    return back.map(point);
}

bool View::pointInside(const QPointF& point) const {
    const QRectF b = bounds();
    return point.x() >= b.left() && point.x() < b.right() && point.y() >= b.top() &&
           point.y() < b.bottom();
}

// Coordinates

QTransform View::toRoot() const {
    QTransform t;
    for (const View* v = this; v->superview_; v = v->superview_)
        t = t * v->layer_->toSuperlayer();
    return t;
}

QPointF View::convertPointTo(const QPointF& point, const View* view) const {
    const QPointF inRoot = toRoot().map(point);
    return view ? view->toRoot().inverted().map(inRoot) : inRoot;
}

QPointF View::convertPointFrom(const QPointF& point, const View* view) const {
    const QPointF inRoot = view ? view->toRoot().map(point) : point;
    return toRoot().inverted().map(inRoot);
}

QRectF View::convertRectTo(const QRectF& rect, const View* view) const {
    QTransform t = toRoot();
    if (view)
        t = t * view->toRoot().inverted();
    return t.mapRect(rect);
}

QRectF View::convertRectFrom(const QRectF& rect, const View* view) const {
    QTransform t = view ? view->toRoot() : QTransform();
    t = t * toRoot().inverted();
    return t.mapRect(rect);
}

// Layout

void View::setNeedsLayout() {
    PELLWICK_MAIN_THREAD_ONLY();
    if (layingOut_)
        return;
    needsLayout_ = true;
    scheduleLayout();
}

View* View::treeTop() {
    View* top = this;
    while (top->superview_)
        top = top->superview_;
    return top;
}

void View::scheduleLayout() {
    // One pass per tree, from its top, on the next turn of the main queue; a pass that is
    // running takes what is asked during it.
    View* top = treeTop();
    if (top->layoutPassRunning_) {
        top->layoutAskedInPass_ = true;
        return;
    }
    if (const auto carried = carriedLayouts().find(top); carried != carriedLayouts().end())
        carried->second.cycling = false; // asked from outside the layouts: they try again
    if (top->layoutScheduled_)
        return;
    top->layoutScheduled_ = true;
    std::weak_ptr<bool> alive = top->alive_;
    dispatchMain([top, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        top->layoutScheduled_ = false;
        const FrameLog::Cause cause("layout");
        if (!top->superview_)
            top->layoutIfNeeded();
    });
}

bool View::subtreeNeedsLayout() const {
    return needsLayout_ || std::any_of(subviews_.begin(), subviews_.end(),
                                       [](const View* sub) { return sub->subtreeNeedsLayout(); });
}

void View::layoutIfNeeded() {
    PELLWICK_MAIN_THREAD_ONLY();
    View* top = treeTop();
    if (top->layoutPassRunning_) {
        layoutSubtree(); // part of the pass that is running
        return;
    }
    if (const auto carried = carriedLayouts().find(top);
        carried != carriedLayouts().end() && carried->second.cycling)
        return;
    // A few rounds settle what a layout asks of views laid out before it. A longer chain of
    // layouts asking each other goes on in the next frame, so a frame's cost stays bounded.
    constexpr int maxRounds = 4;
    top->layoutPassRunning_ = true;
    bool settled = false;
    for (int round = 0; round < maxRounds && !settled; ++round) {
        top->layoutAskedInPass_ = false;
        layoutSubtree();
        settled = !top->layoutAskedInPass_ || !subtreeNeedsLayout();
    }
    top->layoutPassRunning_ = false;
    const bool askedElsewhere = top->layoutAskedInPass_ && top != this;
    top->layoutAskedInPass_ = false;
    if (!settled) {
        carryLayoutOver(*top, top->alive_);
        return;
    }
    carriedLayouts().erase(this); // settled: what comes next is new
    // Views outside this subtree that were asked to lay out get their own pass.
    if (askedElsewhere && top->subtreeNeedsLayout())
        top->scheduleLayout();
}

void View::layoutSubtree() {
    if (needsLayout_) {
        needsLayout_ = false;
        layingOut_ = true;
        layoutSubviews();
        layingOut_ = false;
    }
    for (View* sub : std::vector<View*>(subviews_))
        sub->layoutSubtree();
}

void View::layoutSubviews() {
    LayoutConstraint::solve(this);
}

QSizeF View::sizeThatFits(const QSizeF&) const {
    return bounds().size();
}

// Drawing

void View::setNeedsDisplay() {
    PELLWICK_MAIN_THREAD_ONLY();
    layer_->setNeedsDisplay();
}

void View::draw(QPainter&, const QRectF&) {
    drewNothing_ = true;
}

QRectF View::drawingArea() const {
    return bounds();
}

bool View::drawInto(QPainter& painter, const QRectF& rect) {
    drewNothing_ = false;
    draw(painter, rect);
    return !drewNothing_;
}

QImage View::renderToImage(double scale) {
    PELLWICK_MAIN_THREAD_ONLY();
    layoutIfNeeded();
    return layer_->renderToImage(scale);
}

void View::layerTreeChanged() {
    if (window_)
        window_->setNeedsRepaint();
    else
        update();
}

// Responders

bool View::becomeFirstResponder() {
    PELLWICK_MAIN_THREAD_ONLY();
    if (isFirstResponder())
        return true;
    Window* w = window();
    if (!w || !canBecomeFirstResponder())
        return false;
    if (View* current = w->firstResponder(); current && !current->resignFirstResponder())
        return false;
    w->setFirstResponder(this);
    return true;
}

bool View::resignFirstResponder() {
    PELLWICK_MAIN_THREAD_ONLY();
    if (!isFirstResponder())
        return true;
    if (!canResignFirstResponder())
        return false;
    window()->setFirstResponder(nullptr);
    return true;
}

bool View::isFirstResponder() const {
    const Window* w = window();
    return w && w->firstResponder() == this;
}

// QGraphicsItem

QRectF View::boundingRect() const {
    return bounds();
}

void View::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {
    // The window draws the layer tree; the item has no content of its own.
}

} // namespace pellwick
