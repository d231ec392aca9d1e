// Touches and resources the keyboard must survive: nothing typed by mistake, nothing lost.
#include "KeyboardScene.h"

#include "platform/Log.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

using test::KeyboardScene;

// Each press lands in a gap or a corner, where no key is. It opens no popup, is then dragged 30 to
// the right, and is released, and nothing is typed. The earlier "7" makes sure an old popup does
// not come back.
TEST(KeyboardBadInputTest, TouchesOutsideEveryKeyTypeNothing) {
    KeyboardScene scene;
    // A key first, so that the keyboard remembers a popup.
    scene.touch.tap(scene.key(0, "7"), {5, 5});
    ASSERT_EQ(scene.editor->received, QStringList{"7"});
    for (int page = 0; page < 4; ++page) {
        scene.showPage(page);
        // The gaps between keys, and the page's corners.
        for (QPointF p : {QPointF(1, 1), QPointF(389, 259), QPointF(200, 52), QPointF(1, 130)}) {
            // Each press is one second after the last.
            scene.clock->advance(1);
            scene.touch.press(scene.page(page), p);
            EXPECT_FALSE(scene.popupOpen());
            scene.touch.move(scene.page(page), p + QPointF(30, 0));
            scene.touch.release();
        }
    }
    EXPECT_EQ(scene.editor->received, QStringList{"7"});
    EXPECT_TRUE(scene.keyboard->popMaskView->isHidden());
}

TEST(KeyboardBadInputTest, ACancelledTouchClosesThePopupAndTypesNothing) {
    KeyboardScene scene;
    scene.touch.press(scene.key(0, "x"), {5, 5});
    // The finger is moved onto slot 0 of the open popup before the touch is cancelled.
    scene.touch.move(scene.keyboard.get(), scene.slotPoint(0));
    scene.touch.cancel();
    EXPECT_FALSE(scene.popupOpen());
    EXPECT_TRUE(scene.keyboard->popMaskView->isHidden());
    EXPECT_TRUE(scene.editor->received.isEmpty());
    // After a cancel the keyboard still takes a normal tap.
    scene.clock->advance(1);
    scene.touch.tap(scene.key(0, "8"), {5, 5});
    EXPECT_EQ(scene.editor->received, QStringList{"8"});
}

TEST(KeyboardBadInputTest, TwoFingersAtOnceTypeOnce) {
    KeyboardScene scene;
    TouchDispatcher* fingers = TouchDispatcher::of(&scene.window);
    View* seven = scene.key(0, "7");
    View* eight = scene.key(0, "8");
    // Window points: the keyboard sits at the bottom of the window.
    auto inWindow = [&](View* key) {
        return key->convertPointTo(key->bounds().center(), scene.keyboard.get()) +
               scene.keyboard->frame().topLeft();
    };
    const QPointF first = inWindow(seven);
    const QPointF second = inWindow(eight);

    fingers->touchBegan(1, first);
    ASSERT_TRUE(scene.popupOpen());
    // While the first finger's popup is open, a mask covers the keys, so the second finger types
    // nothing.
    fingers->touchBegan(2, second); // lands on the mask over the keys
    fingers->touchEnded(2, second);
    fingers->touchEnded(1, first);
    EXPECT_EQ(scene.editor->received.size(), 1);
    EXPECT_FALSE(scene.popupOpen());
    EXPECT_TRUE(scene.keyboard->popMaskView->isHidden());

    // Both down on keys in turn, lifted in the other order.
    scene.editor->received.clear();
    scene.clock->advance(1);
    // Touches one after another each type, so both "7" and "8" arrive in order.
    fingers->touchBegan(3, first);
    fingers->touchEnded(3, first);
    fingers->touchBegan(4, second);
    fingers->touchEnded(4, second);
    EXPECT_EQ(scene.editor->received, (QStringList{"7", "8"}));
}

TEST(KeyboardBadInputTest, AKeyWithoutATitleInsertsNothing) {
    KeyboardScene scene;
    // A button made in code has no title.
    auto* blank = new MathKeyboardButton(QRectF(150, 150, 59, 46));
    scene.page(0)->addSubview(blank);
    scene.touch.press(blank, {5, 5});
    ASSERT_TRUE(scene.popupOpen());
    // The popup lists just that one key, and its title is empty.
    ASSERT_EQ(scene.keyboard->keyArray().size(), 1u);
    EXPECT_TRUE(scene.keyboard->keyArray()[0]->keyBtn()->title().isEmpty());
    scene.touch.release();
    EXPECT_TRUE(scene.editor->received.isEmpty());
    EXPECT_FALSE(scene.popupOpen());
}

// A copy of the program's resources, for breaking some.
struct BrokenResources {
    // Copies the images from the build folder and every file in its ui folder into the temporary
    // folder. The ui folder is made first because QFile::copy does not create folders.
    BrokenResources() {
        const QDir from(QStringLiteral(PELLWICK_BINARY_DIR));
        QDir(dir.path()).mkdir(QStringLiteral("ui"));
        for (const QString& name : from.entryList({"*.svg", "*.png"}, QDir::Files))
            QFile::copy(from.filePath(name), QDir(dir.path()).filePath(name));
        for (const QString& name : QDir(from.filePath("ui")).entryList(QDir::Files))
            QFile::copy(from.filePath("ui/" + name), QDir(dir.path()).filePath("ui/" + name));
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Members are built before the constructor body runs, whatever their place in the struct, so
    // the folder exists when the body copies into it.
    QTemporaryDir dir;
};

TEST(KeyboardBadInputTest, AMissingOrBrokenPageFileIsNamedAndThePageStaysEmpty) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "not JSON");
        BrokenResources resources;
        QFile::remove(resources.path("ui/KeyboardPageTab3.json"));
        if (!missing) {
            QFile file(resources.path("ui/KeyboardPageTab3.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Writes a file that breaks off after its first bracket, so it is not valid JSON.
            file.write("{\"objects\": [");
        }
        // Loading reads from the broken copy. The main path is reset right after, so later tests
        // load the normal resources.
        Bundle::setMainPath(resources.dir.path());
        LogCapture log;
        std::unique_ptr<MathKeyboardRootView> keyboard(MathKeyboardRootView::load());
        Bundle::setMainPath({});

        EXPECT_TRUE(log.contains(QStringLiteral("interface file KeyboardPageTab3")))
            << log.lines().join('\n').toStdString();
        // The broken page still takes its place, so there are four pages. Page index 2 is empty
        // while the others keep their keys, and switching to it still works.
        ASSERT_EQ(keyboard->keyboards().size(), 4u);
        EXPECT_TRUE(keyboard->keyboards()[2]->subviews().empty());
        EXPECT_FALSE(keyboard->keyboards()[1]->subviews().empty());
        keyboard->switchKeyboard(2);
        EXPECT_EQ(keyboard->currentKeyboard(), keyboard->keyboards()[2]);
    }
}

TEST(KeyboardBadInputTest, AMissingRootFileStillGivesAKeyboard) {
    BrokenResources resources;
    QFile::remove(resources.path("ui/MathKeyboardRootView.json"));
    Bundle::setMainPath(resources.dir.path());
    LogCapture log;
    std::unique_ptr<MathKeyboardRootView> keyboard(MathKeyboardRootView::load());
    Bundle::setMainPath({});
    EXPECT_TRUE(log.contains(QStringLiteral("interface file MathKeyboardRootView")));
    // Without the root file the keyboard still has four pages and starts on tab 0, but it has no
    // numbers tab.
    ASSERT_EQ(keyboard->keyboards().size(), 4u);
    EXPECT_EQ(keyboard->currentTab(), 0);
    EXPECT_FALSE(keyboard->numbersTab);
}

TEST(KeyboardBadInputTest, AMissingImageLeavesTheKeyItsTitle) {
    BrokenResources resources;
    QFile::remove(resources.path("backspace.svg"));
    QFile::remove(resources.path("Exponent.svg"));
    Bundle::setMainPath(resources.dir.path());
    std::unique_ptr<MathKeyboardRootView> keyboard(MathKeyboardRootView::load());
    keyboard->layoutIfNeeded();
    for (View* v : keyboard->keyboards()[0]->subviews()) {
        auto* key = qobject_cast<MathKeyboardButton*>(v);
        // Only the key titled "backspace" is checked. Its image file was removed, so it has no
        // image and shows its title.
        if (!key || key->titleStr() != QLatin1String("backspace"))
            continue;
        EXPECT_TRUE(key->keyBtn()->image().isNull());
        EXPECT_EQ(key->keyBtn()->title(), "backspace");
    }
    Bundle::setMainPath({});
}

TEST(KeyboardFontTest, VariableKeysUseTheKeyboardFontRegisteredOnce) {
    LogCapture log;
    KeyboardScene scene;
    const QString name = KeyboardPage::registerAndGetFontName();
    // A second call gives the same name without registering again.
    EXPECT_EQ(KeyboardPage::registerAndGetFontName(), name);
    // Once per process: this test may or may not be the first to load pages.
    EXPECT_LE(log.lines().filter(QStringLiteral("Registered fontName: ")).size(), 1);
    ASSERT_EQ(name, QStringLiteral("LMRoman10-BoldItalic")) << "is fonts-lmodern installed?";
    const KeyboardPage* letters = scene.page(3);
    ASSERT_FALSE(letters->variables.empty());
    // Every variable key on the letters page, index 3, uses the registered family and is italic.
    for (const auto& key : letters->variables) {
        EXPECT_EQ(key->font().family(), Fonts::named(name, 20).family());
        EXPECT_TRUE(key->font().italic());
    }
}

} // namespace
} // namespace pellwick
