#pragma once

#include "editor/MathKeyboardRootView.h"
#include "platform/Clock.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pellwick::test {

/// The views of class T in the subtree of `root` (itself included), in tree order.
template <typename T>
std::vector<T*> descendants(View* root) {
    std::vector<T*> out;
    if (!root)
        return out;
    if (auto* t = qobject_cast<T*>(root))
        out.push_back(t);
    for (View* sub : root->subviews())
        for (T* t : descendants<T>(sub))
            out.push_back(t);
    return out;
}

template <typename T>
T* descendant(View* root) {
    auto all = descendants<T>(root);
    return all.empty() ? nullptr : all.front();
}

/// Ends every animation of `view` and its subviews at once.
inline void endAnimations(View* view) {
    view->layer().removeAllAnimations();
    for (View* sub : view->subviews())
        endAnimations(sub);
}

/// Catches every address the program hands to the desktop.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls() {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

/// A real window with the program's storyboard, a navigation stack and the manual clock.
class AppScene : public ::testing::Test {
protected:
    AppScene() {
        Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR));
        auto loaded = Storyboard::named(QStringLiteral("Main"));
        if (!loaded)
            ADD_FAILURE() << loaded.error().toStdString();
        else
            board = *loaded;
        nav = std::make_unique<NavigationController>(new ViewController);
        nav->setNavigationBarHidden(true);
        setRootViewController(window, nav.get());
    }
    ~AppScene() override {
        setRootViewController(window, nullptr);
        nav.reset();
        drainMainQueue();
        // The shared keyboard outlives the test: a page fade timed by this test's clock would
        // never end after it and would keep the next test's taps off the keys.
        endAnimations(MathKeyboardRootView::sharedInstance());
        Bundle::setMainPath({});
    }

    template <typename T>
    T* make(const QString& identifier) {
        return board ? board->instantiateViewController<T>(identifier) : nullptr;
    }
    /// Pushes `screen` without animation and lays it out.
    template <typename T>
    T* push(T* screen) {
        nav->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    ViewController* top() const { return nav->topViewController(); }
    /// Drags a finger in ten steps from `from` to `to` (in `in`'s coordinates) without pausing,
    /// so nothing glides on, and lets the animations that follow end.
    void drag(const View* in, const QPointF& from, const QPointF& to) {
        touch.press(in, from);
        for (int step = 1; step <= 10; ++step)
            touch.move(in, from + (to - from) * step / 10.0);
        touch.release(in, to);
        runFor(*clock, 0.5);
    }

    ScopedManualClock clock;
    Window window;
    std::shared_ptr<const Storyboard> board;
    std::unique_ptr<NavigationController> nav;
    TouchDriver touch{window};
};

} // namespace pellwick::test
