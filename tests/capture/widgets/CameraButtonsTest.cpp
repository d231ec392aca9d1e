/*
 * Tests two capture buttons by rendering them to images and reading pixels. The launch-camera
 * fixture puts a 240×70 button in a 390×844 root view inside a window, under a manual clock. It
 * drives touches through TouchDriver and uses look() to read the body colour and the darkest label
 * pixel after each step. The shutter test only checks that setIsBlue leaves the rendered picture
 * unchanged.
 */
#include "capture/widgets/CameraShutterButton.h"
#include "capture/widgets/LaunchCameraButton.h"

#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"

#include <QImage>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

class LaunchCameraButtonTest : public ::testing::Test {
protected:
    LaunchCameraButtonTest() {
        root.addSubview(button);
        window.setRootView(&root);
    }
    // Members are destroyed in reverse order, so root goes before window; the window lets go of it
    // here first.
    ~LaunchCameraButtonTest() override { window.setRootView(nullptr); }

    // The body's colour at its left, and the darkest red where the label lies on the body.
    std::pair<QColor, int> look() {
        const QImage image = button->renderToImage(1.0);
        const auto g = CameraStyleKitClass::launchCameraGeometry(button->bounds());
        int darkest = 255;
        // Only label pixels that also lie at least 4 points inside the body are scanned.
        // toAlignedRect widens the float rectangle to whole pixels, and the loops include bottom()
        // and right().
        const QRect label = (g.label & g.body.adjusted(4, 4, -4, -4)).toAlignedRect();
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                darkest = std::min(darkest, qRed(image.pixel(x, y)));
        // The body is sampled 8 points in from its left edge, at its vertical middle.
        return {image.pixelColor(int(g.body.left()) + 8, int(g.body.center().y())), darkest};
    }

    ScopedManualClock clock;
    Window window;
    View root{QRectF(0, 0, 390, 844)};
    LaunchCameraButton* button = new LaunchCameraButton(QRectF(0, 0, 240, 70));
    TouchDriver touch{window};
};

TEST_F(LaunchCameraButtonTest, LooksPressedUntilATouchEnds) {
    const QColor white(255, 255, 255);
    // Light blue at 0.78 over the white body.
    const QColor pressed(193, 209, 229);
    // Allows ±2 per channel and ignores alpha, which absorbs rounding when the light blue is
    // blended over white.
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };

    auto [body, text] = look();
    EXPECT_TRUE(near(body, white));
    EXPECT_LT(text, 120); // dark grey letters

    touch.press(button, {60, 35});
    EXPECT_TRUE(button->isPressed());
    std::tie(body, text) = look();
    EXPECT_TRUE(near(body, pressed)) << body.name().toStdString();
    EXPECT_GT(text, 185); // white letters on light blue

    touch.release(button, {60, 35});
    std::tie(body, text) = look();
    EXPECT_TRUE(near(body, white));
    EXPECT_LT(text, 120);

    // A cancelled touch keeps the pressed look; the next touch to end clears it.
    clock->advance(1);
    touch.press(button, {60, 35});
    touch.cancel();
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(near(look().first, pressed));
    clock->advance(1);
    // This touch ends normally, so it clears the pressed look that the cancelled touch left
    // behind.
    touch.tap(button, {60, 35});
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(near(look().first, white));
}

// Both renders use scale 2.0, so any change the blue style made to the drawing would show up in
// the whole-image comparison.
TEST(CameraShutterButtonTest, StyleDoesNotChangeThePicture) {
    CameraShutterButton button(QRectF(0, 0, 80, 80));
    const QImage plain = button.renderToImage(2.0);
    button.setIsBlue(true);
    EXPECT_EQ(button.renderToImage(2.0), plain);
}

} // namespace
} // namespace pellwick
