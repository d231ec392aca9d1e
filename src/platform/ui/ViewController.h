#pragma once

#include "platform/ui/InterfaceObject.h"
#include "platform/ui/View.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pellwick {

class NavigationController;
class Storyboard;
class Window;

/// How a presented screen covers its presenter: the whole window, the presenter's own view,
/// or the whole window while the presenter stays visible beneath (alerts).
enum class ModalPresentationStyle { FullScreen = 0, CurrentContext = 1, OverFullScreen = 2 };
/// How a presented screen comes in: sliding up from the bottom, or fading in.
enum class ModalTransitionStyle { CoverVertical = 0, CrossDissolve = 1 };

/// Manages one screen: loads its view on first use, hears when it appears and disappears,
/// holds child controllers and presents other controllers over itself.
///
/// A controller owns its view, its children and what it presents. Interface files set `view`
/// (with its subviews) and the controller's outlets; `viewDidLoad` runs when the view is first
/// asked for.
class ViewController : public QObject, public InterfaceObject {
    Q_OBJECT
    Q_PROPERTY(pellwick::View* view READ viewIfLoaded WRITE setView)
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;

    /// The view, loaded (and `viewDidLoad` run) on first use.
    View* view();
    View* viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return loaded_; }
    void loadViewIfNeeded() { view(); }
    /// Takes ownership of `view`; before the view is loaded this is the view `loadView` keeps.
    void setView(View* view);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    // Children
    ViewController* parentViewController() const;
    const std::vector<ViewController*>& childViewControllers() const { return children_; }
    /// Takes ownership of `child` (moving it from any other parent). Its view is the caller's to
    /// place.
    void addChildViewController(ViewController* child);
    /// Takes this controller from its parent; it then belongs to the caller.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}

    /// The nearest navigation controller among this controller and its ancestors.
    NavigationController* navigationController() const;
    /// The storyboard this controller (or the controller holding it) was made from.
    const Storyboard* storyboard() const;
    void setStoryboard(std::shared_ptr<const Storyboard> storyboard);

    // Presentation
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    /// Shows `controller` over this one and takes ownership of it; `completion` runs when it is
    /// in place. A controller that already presents another refuses (and says so on the
    /// console); the refused controller is deleted.
    void present(ViewController* controller, bool animated, Completion completion = {});
    /// Takes away what this controller presents, or, when it presents nothing, this controller
    /// from its presenter. The dismissed controller is deleted after `completion`.
    void dismiss(bool animated, Completion completion = {});
    ViewController* presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }

    /// Appearance calls for views shown or taken away outside a container; forwarded to the
    /// children that are on screen.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    /// Whether the view is on screen as far as the appearance calls go.
    bool isAppeared() const { return appeared_; }

    static constexpr double presentationDuration = 0.35;

protected:
    /// Makes the view when no interface file gave one; the base makes a plain view.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    /// The children whose views are on screen with this one; a navigation controller gives
    /// only its top controller.
    virtual std::vector<ViewController*> appearanceChildren() const { return children_; }

private:
    void finishDismissal(ViewController* presented, Completion completion);

    QPointer<View> view_;
    bool loaded_ = false;
    QString title_;
    std::vector<ViewController*> children_;
    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
    std::shared_ptr<const Storyboard> storyboard_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    bool appeared_ = false;
    bool appearing_ = false;
    int transitionAppearing_ = -1; // the direction of a transition begun and not yet ended
};

/// Shows `controller`'s view filling `window` and makes the window the one that alerts, popups
/// and the loading indicator use. The caller keeps ownership of both.
void setRootViewController(Window& window, ViewController* controller);
ViewController* rootViewController(const Window& window);
/// The window of the last root controller, if it still exists.
Window* keyWindow();

} // namespace pellwick
