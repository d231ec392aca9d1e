// A window the user resizes keeps the phone's points and zooms them to fit, centred; clicks
// still reach the view under the pointer.
#include "TouchTestSupport.h"

#include "platform/ui/Button.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// Sends a press and then a release at one pixel of the viewport, straight to the viewport and in
// its own coordinates. The press carries the left button held and the release carries none, so the
// pair makes one click there.
void click(Window& window, const QPointF& pixel) {
    QWidget* viewport = window.viewport();
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent event(type, pixel, pixel, viewport->mapToGlobal(pixel), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
}

TEST(WindowZoomTest, AResizedWindowKeepsItsPointsAndZoomsToFitCentred) {
    test::TouchScene scene;
    auto* button = new Button(QRectF(300, 780, 60, 40));
    scene.root->addSubview(button);
    int taps = 0;
    button->addAction([&](Control&, const TouchEvent*) { ++taps; }, ControlEvent::TouchUpInside);
    scene.window.show();

    // Each case gives the outer size the window is resized to, the scale it must take and the
    // viewport's geometry inside it.
    struct Case {
        QSize outer;
        double scale;
        QRect viewport;
    };
    // The points stay 390x844 and the scale is the smaller of the two fits. For 580x700 the scale
    // is 700/844, about 0.829, so the width is 323 pixels, centred at (580 − 323) / 2 = 128. For
    // 300x900 the scale is 300/390, so the height is 649, centred at (900 − 649) / 2 = 125.
    const Case cases[] = {
        {{780, 1688}, 2.0, {0, 0, 780, 1688}},
        {{580, 700}, 700.0 / 844, {128, 0, 323, 700}},
        {{300, 900}, 300.0 / 390, {0, 125, 300, 649}},
        {{390, 844}, 1.0, {0, 0, 390, 844}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer.width() << "x" << c.outer.height());
        scene.window.resize(c.outer);
        EXPECT_EQ(scene.window.pointSize(), QSizeF(390, 844));
        EXPECT_DOUBLE_EQ(scene.window.scale(), c.scale);
        EXPECT_EQ(scene.window.viewport()->geometry(), c.viewport);
        const int before = taps;
        // The button's centre in points, (330, 800), times the scale gives its pixel in the
        // viewport.
        click(scene.window, QPointF(330, 800) * c.scale);
        EXPECT_EQ(taps, before + 1) << "a click on the button's place reaches it";
    }
}

} // namespace
} // namespace pellwick
