/*
 * Keeps a stack of child view controllers, whose back is the screen shown, inside a container view
 * under a bar with the top's title and a back button. Push, pop and pop-to-root change the stack
 * first and then call transition. Transition adds the incoming view, begins appearance
 * transitions, and finishes either at once or after a sliding animation. While a slide runs,
 * transitioning_ refuses further pushes and pops and keeps layout from moving the top view. Before
 * the view loads, stack changes only adjust child links, and leaving controllers are deleted at
 * once.
 */
#include "platform/ui/NavigationController.h"

#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/OwnerLayoutView.h"
#include "platform/ui/Window.h"

#include <QPointer>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(NavigationController);

NavigationController::NavigationController(ViewController* root) {
    if (root)
        setRootViewController(root);
}

NavigationController::~NavigationController() = default;

ViewController* NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

ViewController* NavigationController::rootViewController() const {
    return stack_.empty() ? nullptr : stack_.front();
}

void NavigationController::setRootViewController(ViewController* root) {
    if (!root)
        return;
    const bool onScreen = isAppeared();
    ViewController* old = topViewController();
    // The old top gets a complete, unanimated disappearance only when this controller is on
    // screen.
    if (old && onScreen) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    // Every stacked controller except the new root is detached and deleted; the root is kept even
    // if it was already in the stack.
    for (ViewController* c : stack_) {
        if (c == root)
            continue;
        if (View* v = c->viewIfLoaded())
            v->removeFromSuperview();
        c->removeFromParentViewController();
        delete c;
    }
    stack_ = {root};
    addChildViewController(root);
    root->didMoveToParentViewController(this);
    // Before the view loads, viewDidLoad shows the top instead.
    if (isViewLoaded()) {
        show(root);
        if (onScreen) {
            root->beginAppearanceTransition(true, false);
            root->endAppearanceTransition();
        }
    }
}

std::vector<ViewController*> NavigationController::appearanceChildren() const {
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

void NavigationController::loadView() {
    // Keeps the bar and the top screen in place when the controller's view changes size.
    auto* container = new OwnerLayoutView(
        *this, [this] { layoutContainer(); }, QRectF(QPointF(0, 0), Window::defaultSize));
    container->setBackgroundColor(Qt::black);
    setView(container);
}

void NavigationController::viewDidLoad() {
    ViewController::viewDidLoad();
    View* container = viewIfLoaded();
    bar_ = new View;
    bar_->setBackgroundColor(QColor(28, 28, 30));
    barTitle_ = new Label;
    barTitle_->setTextAlignment(Qt::AlignHCenter);
    barTitle_->setTextColor(Qt::white);
    barTitle_->setFont(Fonts::system(17, QFont::DemiBold));
    bar_->addSubview(barTitle_);
    backButton_ = new Button(QRectF(), Button::Type::System);
    backButton_->setTitle(QStringLiteral("‹ ") + localized(QStringLiteral("Back")));
    // Tapping back pops with animation; the pop itself refuses with fewer than two screens or
    // during a transition.
    backButton_->addAction([this](Control&, const TouchEvent*) { popViewController(true); },
                           ControlEvent::TouchUpInside);
    bar_->addSubview(backButton_);
    container->addSubview(bar_);
    // barHidden_ may have been set before the view loaded.
    bar_->setHidden(barHidden_);
    if (ViewController* top = topViewController())
        show(top);
    layoutContainer();
}

QRectF NavigationController::contentRect() const {
    const QRectF b = viewIfLoaded() ? viewIfLoaded()->bounds() : QRectF();
    // With the bar shown, content starts barHeight below the top: bounds (0,0,390×844) and a bar
    // height of 44 give (0,44,390×800).
    return barHidden_ ? b : b.adjusted(0, barHeight, 0, 0);
}

void NavigationController::layoutContainer() {
    View* container = viewIfLoaded();
    if (!container || !bar_)
        return;
    const QRectF b = container->bounds();
    bar_->setFrame(QRectF(b.left(), b.top(), b.width(), barHeight));
    // The title leaves 90 points on each side, where the back button sits (8 to 92); below 180
    // points of width its width is zero rather than negative.
    barTitle_->setFrame(QRectF(90, 0, std::max(0.0, b.width() - 180), barHeight));
    backButton_->setFrame(QRectF(8, 0, 84, barHeight));
    // During a slide, the animation owns the top view's frame, and the completion sets it.
    if (!transitioning_)
        if (ViewController* top = topViewController(); top && top->viewIfLoaded())
            top->viewIfLoaded()->setFrame(contentRect());
    // Keeps the bar drawn over any screen view added after it.
    container->bringSubviewToFront(bar_);
}

void NavigationController::updateBar() {
    if (!bar_)
        return;
    ViewController* top = topViewController();
    barTitle_->setText(top ? top->title() : QString());
    // The back button shows only when there is a screen beneath the top.
    backButton_->setHidden(stack_.size() < 2);
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    barHidden_ = hidden;
    if (bar_) {
        bar_->setHidden(hidden);
        layoutContainer();
    }
}

// Places the controller's view in the content rect below the bar; appearance calls are left to the
// caller.
void NavigationController::show(ViewController* controller) {
    View* container = view();
    View* v = controller->view();
    v->setFrame(contentRect());
    container->addSubview(v);
    container->bringSubviewToFront(bar_);
    updateBar();
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (!controller)
        return;
    // A push during a slide is refused and the controller is deleted, so the caller must not use
    // it afterwards.
    if (transitioning_) {
        logLine(QStringLiteral("Pushing %1 while a transition is in progress is refused")
                    .arg(QString::fromLatin1(controller->metaObject()->className())));
        delete controller;
        return;
    }
    ViewController* from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    controller->didMoveToParentViewController(this);
    // Unloaded: the controller is only stacked, and viewDidLoad shows the top later.
    if (!isViewLoaded())
        return;
    transition(from, controller, true, animated, {});
}

bool NavigationController::popViewController(bool animated) {
    // The root is never popped; false means nothing was popped.
    if (stack_.size() < 2 || transitioning_)
        return false;
    ViewController* from = stack_.back();
    stack_.pop_back();
    // Unloaded: there is no view to slide, so the popped controller goes at once.
    if (!isViewLoaded()) {
        from->removeFromParentViewController();
        delete from;
        return true;
    }
    transition(from, stack_.back(), false, animated, {from});
    return true;
}

void NavigationController::popToRootViewController(bool animated) {
    if (stack_.size() < 2 || transitioning_)
        return;
    ViewController* from = stack_.back();
    // Everything above the root leaves, including the current top, which is also passed as from so
    // that it slides out.
    std::vector<ViewController*> leaving(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    if (!isViewLoaded()) {
        for (ViewController* c : leaving) {
            c->removeFromParentViewController();
            delete c;
        }
        return;
    }
    transition(from, stack_.front(), false, animated, std::move(leaving));
}

void NavigationController::transition(ViewController* from, ViewController* to, bool forward,
                                      bool animated, std::vector<ViewController*> leaving) {
    const bool onScreen = isAppeared();
    View* container = view();
    const QRectF content = contentRect();
    View* toView = to->view();
    toView->setFrame(content);
    // A push puts the new view above the old one; a pop slides the old one off, so the revealed
    // view goes beneath it.
    if (forward || !from || !from->viewIfLoaded())
        container->addSubview(toView);
    else
        container->insertSubviewBelow(toView, from->viewIfLoaded());
    container->bringSubviewToFront(bar_);
    // The incoming view is laid out before it is shown or animated.
    toView->layoutIfNeeded();
    updateBar();
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }

    // QPointers let the completion skip this controller and any child that was destroyed before it
    // runs.
    std::vector<QPointer<ViewController>> gone(leaving.begin(), leaving.end());
    QPointer<NavigationController> self(this);
    QPointer<ViewController> fromPtr(from), toPtr(to);
    // Finishes both paths: it resets frames to the content rect, undoing the slide offsets,
    // re-enables touches on the incoming view, ends the appearance transitions begun above, and
    // detaches the leaving controllers.
    auto done = [self, fromPtr, toPtr, gone, onScreen, content](bool) {
        if (!self)
            return;
        self->transitioning_ = false;
        if (fromPtr) {
            if (View* v = fromPtr->viewIfLoaded()) {
                v->removeFromSuperview();
                v->setFrame(content);
            }
            if (onScreen)
                fromPtr->endAppearanceTransition();
        }
        if (toPtr) {
            toPtr->viewIfLoaded()->setFrame(content);
            toPtr->viewIfLoaded()->setUserInteractionEnabled(true);
            if (onScreen)
                toPtr->endAppearanceTransition();
        }
        // When popping, from is among gone too, so its view is already removed here and it is only
        // detached and deleted.
        for (const auto& c : gone) {
            if (!c)
                continue;
            if (View* v = c->viewIfLoaded())
                v->removeFromSuperview();
            c->removeFromParentViewController();
            c->deleteLater();
        }
    };
    View* fromView = from ? from->viewIfLoaded() : nullptr;
    // With no animation, or nothing to slide away from (an empty stack before, or an unloaded
    // view), the transition finishes at once.
    if (!animated || !fromView) {
        done(true);
        return;
    }
    // The platform's slide: the incoming screen covers the outgoing one, which moves a third
    // of the way.
    transitioning_ = true;
    // The incoming screen ignores touches until done re-enables them.
    toView->setUserInteractionEnabled(false);
    const double w = content.width();
    // With a width of 390, a push starts the new view at x=390 and ends the old one at −130; a pop
    // starts the revealed view at −130 and ends the old one at 390.
    const QRectF toStart = content.translated(forward ? w : -w / 3, 0);
    const QRectF fromEnd = content.translated(forward ? -w / 3 : w, 0);
    toView->setFrame(toStart);
    View::animate(
        transitionDuration, 0, AnimationOption::CurveEaseOut,
        [toView, fromView, content, fromEnd] {
            toView->setFrame(content);
            fromView->setFrame(fromEnd);
        },
        done);
}

} // namespace pellwick
