// Renders the keyboard at 2x into build/renders/ for a person to look at.
#include "KeyboardScene.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

using test::KeyboardScene;

// The keyboard and the room above it where popups open, at 2x.
QImage keyboardPicture(KeyboardScene& scene) {
    const QImage window = scene.window.renderToImage(2.0);
    const double top = scene.keyboard->frame().top() - 90;
    return window.copy(QRect(0, int(top * 2), window.width(), window.height() - int(top * 2)));
}

void save(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + "/keyboard-" + name + ".png"));
}

TEST(KeyboardPictureTest, PagesShiftAndPopups) {
    KeyboardScene scene;
    for (int page = 0; page < 4; ++page) {
        scene.showPage(page);
        save(keyboardPicture(scene), QStringLiteral("page%1").arg(page));
    }
    scene.page(3)->shiftPressed(nullptr);
    save(keyboardPicture(scene), QStringLiteral("page3-shift"));

    scene.showPage(0);
    struct Popup {
        const char* key;
        int slideTo; // slot, or -1 to stay on the key
        const char* name;
    };
    for (const Popup& p : {Popup{".", -1, "popup-right"}, Popup{"x", 0, "popup-left"},
                           Popup{"7", -1, "popup-left-edge"}, Popup{"exponent", 1, "popup-images"},
                           Popup{"special", -1, "popup-pages"}}) {
        View* key = scene.key(0, QString::fromUtf8(p.key));
        ASSERT_TRUE(key);
        scene.touch.press(key, {5, 5});
        if (p.slideTo >= 0)
            scene.touch.move(scene.keyboard.get(), scene.slotPoint(p.slideTo));
        const QImage picture = keyboardPicture(scene);
        save(picture, QString::fromLatin1(p.name));
        // The balloon is drawn: its fill shows in the row, left of the first alternative's
        // title and above the key.
        const QRectF row = scene.keyboard->popSubViewFrame();
        const QRgb pixel = picture.pixel(int((row.x() + 3) * 2), int((row.y() + 3 + 90) * 2));
        EXPECT_TRUE(QColor(pixel) == MathKeyboardRootView::balloonColor ||
                    QColor(pixel) == MathKeyboardRootView::highlightColor)
            << p.name << " " << QColor(pixel).name().toStdString();
        scene.touch.cancel();
        scene.clock->advance(1);
    }
}

} // namespace
} // namespace pellwick
