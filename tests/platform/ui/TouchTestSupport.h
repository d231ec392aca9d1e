#pragma once

#include "platform/ui/TouchDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <memory>

namespace pellwick::test {

/// A window showing a root view of 390 x 844 points, with a touch driver.
struct TouchScene {
    TouchScene()
        : root(new View(QRectF(0, 0, 390, 844))) {
        window.setRootView(root.get());
    }
    ~TouchScene() { window.setRootView(nullptr); }

    Window window;
    std::unique_ptr<View> root;
    TouchDriver touch{window};
};

} // namespace pellwick::test
