/*
 * Checks that touching views, layers or animations from a thread other than the main one stops the
 * program with a message naming the call. Each case runs on a new thread under EXPECT_DEATH, then
 * again on the main thread, where it must simply work.
 */
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace pellwick {
namespace {

// Joining before returning means the call has run to its end, or stopped the program, before the
// death check looks.
void onAnotherThread(const std::function<void()>& work) {
    std::thread(work).join();
}

TEST(MainThreadCheckDeathTest, ViewsLayersAndAnimationsStopTheProgramOffTheMainThread) {
    View view(QRectF(0, 0, 10, 10));
    auto* child = new View;
    auto shape = std::make_shared<ShapeLayer>();
    struct Case {
        const char* where;
        std::function<void()> touch;
    };
    const Case cases[] = {
        {"View::setFrame", [&] { view.setFrame(QRectF(0, 0, 20, 20)); }},
        {"View::insertSubview", [&] { view.addSubview(child); }},
        {"Layer::setOpacity", [&] { view.layer().setOpacity(0.5); }},
        {"ShapeLayer::setStrokeEnd", [&] { shape->setStrokeEnd(0.5); }},
        {"View::animate", [&] { View::animate(1, [] {}); }},
        {"Layer::addAnimation", [&] { shape->addAnimation(BasicAnimation("opacity")); }},
    };
    // The expected message is a regular expression: the call's name, anything, then the off-thread
    // text.
    for (const Case& c : cases)
        EXPECT_DEATH(onAnotherThread(c.touch),
                     std::string(c.where) + ".* called off the main thread")
            << c.where;
    // On the main thread the same calls are fine (and the child finds its owner).
    for (const Case& c : cases)
        c.touch();
}

} // namespace
} // namespace pellwick
