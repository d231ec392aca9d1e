#pragma once

#include "platform/ui/ViewController.h"

namespace pellwick {

class Button;
class Label;

/// A stack of screens: the top one fills the content area, pushing slides a new one in from
/// the right and popping slides it back out. A navigation bar with the top screen's title and
/// a back button sits above the content unless it is hidden.
class NavigationController : public ViewController {
    Q_OBJECT
    Q_PROPERTY(pellwick::ViewController* rootViewController READ rootViewController WRITE
                   setRootViewController)
    Q_PROPERTY(bool navigationBarHidden READ isNavigationBarHidden WRITE setNavigationBarHidden)

public:
    explicit NavigationController(ViewController* root = nullptr);
    ~NavigationController() override;

    const std::vector<ViewController*>& viewControllers() const { return stack_; }
    ViewController* topViewController() const;
    ViewController* rootViewController() const;
    /// Replaces the whole stack with `root`.
    void setRootViewController(ViewController* root);

    /// Puts `controller` on top and takes ownership of it. A push or pop during another
    /// transition is refused (and said so on the console); the refused controller is deleted.
    void pushViewController(ViewController* controller, bool animated);
    /// Takes the top controller off, unless it is the root; it is deleted once it is gone.
    /// Answers whether a controller was popped.
    bool popViewController(bool animated);
    void popToRootViewController(bool animated);
    bool isTransitioning() const { return transitioning_; }

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden);
    View* navigationBar() const { return bar_; }

    static constexpr double transitionDuration = 0.35;
    static constexpr double barHeight = 44;

protected:
    void loadView() override;
    void viewDidLoad() override;
    std::vector<ViewController*> appearanceChildren() const override;

private:
    QRectF contentRect() const;
    void layoutContainer();
    void updateBar();
    void show(ViewController* controller);
    void transition(ViewController* from, ViewController* to, bool forward, bool animated,
                    std::vector<ViewController*> leaving);

    std::vector<ViewController*> stack_;
    View* bar_ = nullptr;
    Label* barTitle_ = nullptr;
    Button* backButton_ = nullptr;
    bool barHidden_ = false;
    bool transitioning_ = false;
};

} // namespace pellwick
