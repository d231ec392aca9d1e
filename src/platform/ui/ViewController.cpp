/*
 * Keeps each controller's view, child list, presentations and appearance callbacks in step, and
 * maps each window to its root controller. A view is loaded lazily through view(), which calls
 * loadView only when no view was set and calls viewDidLoad once. A controller counts as a child
 * only when its QObject parent and that parent's children_ list agree. present and dismiss place
 * the presented view on a host view and pair begin and end appearance calls on both sides. The end
 * calls and the completion run after the animation, or at once when unanimated.
 */
#include "platform/ui/ViewController.h"

#include "platform/Log.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(ViewController);

namespace {

QPointer<Window>& keyWindowPointer() {
    static QPointer<Window> window;
    return window;
}

// The root controller of each window; a controller that is deleted drops out by itself.
std::map<const Window*, QPointer<ViewController>>& roots() {
    static std::map<const Window*, QPointer<ViewController>> map;
    return map;
}

// Where a presented view goes: the presenter's own view for the current context, otherwise
// the top of the window (or of the presenter's tree when it has no window).
View* presentationHost(ViewController& presenter, ModalPresentationStyle style) {
    View* view = presenter.view();
    if (style == ModalPresentationStyle::CurrentContext)
        return view;
    // FullScreen and OverFullScreen use the window's root view, so the presented view covers the
    // whole window. A presenter outside a window falls back to its topmost superview.
    if (Window* window = view->window(); window && window->rootView())
        return window->rootView();
    while (view->superview())
        view = view->superview();
    return view;
}

} // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // A child deleted by its owner leaves its parent's list, so the parent never reaches it again.
    if (ViewController* parent = parentViewController())
        std::erase(parent->children_, this);
    // Children and presented controllers are QObject children and go with this one; the view
    // is not, as it may sit in another controller's tree. They go before the view: their views
    // sit in its tree, and they may still refer to views of their own in there as they go.
    std::vector<QPointer<ViewController>> controllers;
    // The QPointer snapshot means that if deleting one controller takes another with it, the later
    // pointer reads null and deleting it does nothing.
    for (ViewController* controller : findChildren<ViewController*>(Qt::FindDirectChildrenOnly))
        controllers.emplace_back(controller);
    for (const QPointer<ViewController>& controller : controllers)
        delete controller.data();
    delete view_.data();
}

View* ViewController::view() {
    if (!loaded_) {
        // loaded_ is set before loadView and viewDidLoad run, so a call to view() from inside them
        // returns the view being built instead of loading again.
        loaded_ = true;
        // A view given through setView before first use is kept and loadView is skipped;
        // viewDidLoad runs either way.
        if (!view_)
            loadView();
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(View* view) {
    if (view_ == view)
        return;
    // An old view still inside a superview is left where it is and only forgotten.
    if (view_ && view_->superview() == nullptr)
        delete view_.data();
    view_ = view;
}

void ViewController::loadView() {
    view_ = new View(QRectF(QPointF(0, 0), Window::defaultSize));
}

void ViewController::setTitle(const QString& title) {
    title_ = title;
}

ViewController* ViewController::parentViewController() const {
    auto* parent = qobject_cast<ViewController*>(QObject::parent());
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children_;
    // A QObject child is not enough: a presented controller has its presenter as QObject parent
    // but is not in children_, so it reports no parent view controller.
    return std::find(siblings.begin(), siblings.end(), this) != siblings.end() ? parent : nullptr;
}

void ViewController::addChildViewController(ViewController* child) {
    // Adding to the current parent again returns early, so willMove is not sent twice.
    if (!child || child == this || child->parentViewController() == this)
        return;
    // willMove reaches the child before it leaves its old parent, which sends
    // didMoveToParentViewController(nullptr); nothing here sends didMove with this controller.
    child->willMoveToParentViewController(this);
    child->removeFromParentViewController();
    child->setParent(this);
    children_.push_back(child);
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parentViewController();
    if (!parent)
        return;
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    setParent(nullptr);
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
    // Only parent links are walked. A controller presented from inside a navigation stack finds no
    // navigation controller unless it is also a child there.
    for (const ViewController* c = this; c; c = c->parentViewController())
        if (auto* nav = qobject_cast<NavigationController*>(const_cast<ViewController*>(c)))
            return nav;
    return nullptr;
}

const Storyboard* ViewController::storyboard() const {
    for (const ViewController* c = this; c;) {
        if (c->storyboard_)
            return c->storyboard_.get();
        // When there is no parent, the walk climbs to the presenter, so a presented controller
        // without a storyboard uses its presenter's.
        c = c->parentViewController() ? c->parentViewController() : c->presenting_.data();
    }
    return nullptr;
}

void ViewController::setStoryboard(std::shared_ptr<const Storyboard> storyboard) {
    storyboard_ = std::move(storyboard);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // transitionAppearing_ is -1 when idle, 0 while disappearing and 1 while appearing. A begin in
    // the direction already under way is ignored, and so is one that restates the settled state.
    // For example, with appeared_ true and the controller idle, begin(true) returns at once, but
    // begin(false) during an appearing transition reverses it.
    if (transitionAppearing_ == int(appearing) ||
        (appearing == appeared_ && transitionAppearing_ < 0))
        return;
    transitionAppearing_ = int(appearing);
    if (appearing) {
        // This makes sure the view exists and viewDidLoad has run before viewWillAppear.
        view();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    // The parent's callback runs before its children get theirs.
    for (ViewController* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    // An end without a begin does nothing, and the did-callbacks always get false for animated.
    if (transitionAppearing_ < 0)
        return;
    const bool appearing = transitionAppearing_ == 1;
    transitionAppearing_ = -1;
    appeared_ = appearing;
    if (appearing)
        viewDidAppear(false);
    else
        viewDidDisappear(false);
    for (ViewController* child : appearanceChildren())
        child->endAppearanceTransition();
}

void ViewController::present(ViewController* controller, bool animated, Completion completion) {
    if (!controller || controller == this)
        return;
    if (presented_) {
        logLine(QStringLiteral("Attempt to present %1 on %2, which is already presenting %3")
                    .arg(QString::fromLatin1(controller->metaObject()->className()),
                         QString::fromLatin1(metaObject()->className()),
                         QString::fromLatin1(presented_->metaObject()->className())));
        delete controller;
        return;
    }
    const ModalPresentationStyle style = controller->presentationStyle_;
    View* host = presentationHost(*this, style);
    // A controller taken from another parent gets didMove(nullptr). From here on it is deleted
    // with this controller, yet it is not in children_.
    controller->removeFromParentViewController();
    controller->setParent(this);
    controller->presenting_ = this;
    presented_ = controller;

    View* view = controller->view();
    const QRectF target = host->bounds();
    view->setFrame(target);
    host->addSubview(view);
    view->layoutIfNeeded();

    // With OverFullScreen the presenter stays visible and gets no disappear calls.
    const bool covers = style != ModalPresentationStyle::OverFullScreen;
    controller->beginAppearanceTransition(true, animated);
    if (covers)
        beginAppearanceTransition(false, animated);

    // The animation may end after either controller is deleted, so a deleted one is skipped.
    QPointer<ViewController> self(this), presented(controller);
    auto done = [self, presented, covers, completion](bool) {
        if (presented)
            presented->endAppearanceTransition();
        if (self && covers)
            self->endAppearanceTransition();
        if (completion)
            completion();
    };
    // Unanimated, the appearance ends and the completion have all run before present returns.
    if (!animated) {
        done(true);
        return;
    }
    if (controller->transitionStyle_ == ModalTransitionStyle::CrossDissolve) {
        view->setAlpha(0);
        View::animate(
            presentationDuration, [view] { view->setAlpha(1); }, done);
    } else {
        // The view starts one full height below its target, so (0,0,w,h) starts at (0,h) and
        // slides up to (0,0).
        view->setFrame(target.translated(0, target.height()));
        View::animate(
            presentationDuration, 0, AnimationOption::CurveEaseOut,
            [view, target] { view->setFrame(target); }, done);
    }
}

void ViewController::dismiss(bool animated, Completion completion) {
    // Suppose A presents B. A.dismiss picks A as the presenter, and B.dismiss, presenting nothing,
    // picks B's presenter A, so B goes either way.
    ViewController* presenter = presented_ ? this : presenting_.data();
    if (!presenter) {
        if (completion)
            completion();
        return;
    }
    ViewController* presented = presenter->presented_;
    if (!presented) {
        // Already on its way out: asked again while its dismissal runs.
        if (completion)
            completion();
        return;
    }
    // What the dismissed controller presents goes with it at once.
    if (presented->presented_)
        presented->dismiss(false);
    View* view = presented->view();
    const bool covers = presented->presentationStyle_ != ModalPresentationStyle::OverFullScreen;
    presented->beginAppearanceTransition(false, animated);
    if (covers)
        presenter->beginAppearanceTransition(true, animated);
    // Cleared now rather than in done, so the presenter can present again at once and a repeated
    // dismiss takes the early return above.
    presenter->presented_ = nullptr;

    QPointer<ViewController> self(presenter), gone(presented);
    auto done = [self, gone, covers, completion](bool) {
        if (gone) {
            if (View* v = gone->viewIfLoaded())
                v->removeFromSuperview();
            gone->endAppearanceTransition();
            gone->presenting_ = nullptr;
        }
        if (self && covers)
            self->endAppearanceTransition();
        if (completion)
            completion();
        // Deletion comes after the completion, so the completion can still read the dismissed
        // controller.
        if (gone)
            gone->deleteLater();
    };
    if (!animated) {
        done(true);
        return;
    }
    // The outgoing view stops taking touches while it animates away.
    view->setUserInteractionEnabled(false);
    if (presented->transitionStyle_ == ModalTransitionStyle::CrossDissolve) {
        View::animate(
            presentationDuration, [view] { view->setAlpha(0); }, done);
    } else {
        const QRectF target = view->frame().translated(0, view->frame().height());
        View::animate(
            presentationDuration, 0, AnimationOption::CurveEaseIn,
            [view, target] { view->setFrame(target); }, done);
    }
}

void setRootViewController(Window& window, ViewController* controller) {
    // Passing the current root again sends no callbacks: the old one is skipped here, and the
    // begin below returns because it is already appeared and idle.
    if (ViewController* old = rootViewController(window); old && old != controller) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    keyWindowPointer() = &window;
    if (!controller) {
        roots().erase(&window);
        window.setRootView(nullptr);
        return;
    }
    // The map is keyed by window address. If the controller is deleted, its QPointer empties and
    // rootViewController returns null, although the entry stays.
    roots()[&window] = controller;
    View* view = controller->view();
    // The root view is sized to the window before it is handed over.
    view->setFrame(QRectF(QPointF(0, 0), window.pointSize()));
    window.setRootView(view);
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
}

ViewController* rootViewController(const Window& window) {
    auto it = roots().find(&window);
    return it == roots().end() ? nullptr : it->second.data();
}

Window* keyWindow() {
    return keyWindowPointer();
}

} // namespace pellwick
