// Keys played with the touch driver on a real window: touch down on a key, perhaps slide to
// another slot of its popup, lift.
#include "KeyboardScene.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"

#include <gtest/gtest.h>

namespace pellwick {
namespace {

using test::KeyboardScene;

// One touch gesture: press on a key's centre, slide through zero or more alternatives, lift. Then
// what was typed, where the popup opened and which page shows are checked.
struct TouchCase {
    const char* name;
    int page;
    const char* key;
    // Alternative indexes, not slots; the test maps each one to a slot according to opensRight.
    std::vector<int> slideTo; // indexes into the key's alternatives, visited in turn
    QStringList typed;
    // Expected value of subDirectLeft(). True means slot i holds alternative i; false means the
    // row is mirrored, for keys with no room to their right.
    bool opensRight;
    // Equals the last entry of slideTo, or 0 when there is no slide, because pressing highlights
    // the first alternative.
    int highlightedBeforeLift; // index into the alternatives
    // Absolute page index, unlike KeyCase's -1 convention.
    int pageAfter;
};

// The "special" rows show that its alternatives are page switches: no slide goes to page 1,
// alternative 1 to page 2, alternative 2 to page 0.
const TouchCase touchCases[] = {
    {"digit at the left edge", 0, "7", {}, {"7"}, true, 0, 0},
    {"operator", 0, "\u00F7", {}, {"\u00F7"}, true, 0, 0},
    {"x near the right edge opens left", 0, "x", {}, {"x"}, false, 0, 0},
    {"x slid to z", 0, "x", {1, 2}, {"z"}, false, 2, 0},
    {"x slid back to x", 0, "x", {2, 0}, {"x"}, false, 0, 0},
    {"decimal point slid to comma", 0, ".", {1}, {","}, true, 1, 0},
    {"AC clears", 0, "AC", {}, {"reset"}, true, 0, 0},
    {"exponent", 0, "exponent", {}, {"^"}, false, 0, 0},
    {"exponent squared", 0, "exponent", {1}, {"^2"}, false, 1, 0},
    {"exponent cubed", 0, "exponent", {2}, {"^3"}, false, 2, 0},
    {"backspace", 0, "backspace", {}, {"<del>"}, false, 0, 0},
    {"enter", 0, "enter", {}, {"\n"}, true, 0, 0},
    {"page switch with tag 0", 0, "special", {}, {}, true, 0, 1},
    {"page switch with tag 0 to letters", 0, "special", {1}, {}, true, 1, 2},
    {"page switch with tag 0 to numbers", 0, "special", {2}, {}, true, 2, 0},
    {"page switch with tag 1", 1, "xyz", {}, {}, true, 0, 2},
    {"page switch with tag 2", 2, "123", {}, {}, true, 0, 0},
    {"page switch with tag 3", 3, "123", {}, {}, true, 0, 0},
    {"function", 2, "sin", {}, {"sin"}, true, 0, 2},
    {"relation at the right edge", 1, "=", {}, {"="}, false, 0, 1},
    {"letters page backspace", 3, "backspace", {}, {"<del>"}, false, 0, 3},
};

TEST(KeyboardTouchTest, KeysTypeWhatTheFingerLiftsOn) {
    for (const TouchCase& c : touchCases) {
        SCOPED_TRACE(c.name);
        KeyboardScene scene;
        scene.showPage(c.page);
        View* key = scene.key(c.page, QString::fromUtf8(c.key));
        ASSERT_TRUE(key);

        // Pressing alone opens the popup, before any move, with alternative 0 highlighted.
        scene.touch.press(key, key->bounds().center());
        ASSERT_TRUE(scene.popupOpen());
        EXPECT_EQ(scene.keyboard->subDirectLeft(), c.opensRight);
        EXPECT_EQ(scene.highlighted(), 0);
        const int n = int(scene.keyboard->keyArray().size());
        for (int alternative : c.slideTo) {
            // Example: "x" has 3 alternatives and opens left. Alternative 2 ("z") maps to slot
            // 3-1-2 = 0, and alternative 1 to slot 1.
            const int slot = c.opensRight ? alternative : n - 1 - alternative;
            scene.touch.move(scene.keyboard.get(), scene.slotPoint(slot));
            EXPECT_EQ(scene.highlighted(), alternative);
        }
        EXPECT_EQ(scene.highlighted(), c.highlightedBeforeLift);
        // The lift types the highlighted alternative. Advancing the clock lets the popup close
        // before the mask and popup are checked.
        scene.touch.release();
        scene.clock->advance(1);

        EXPECT_EQ(scene.editor->received, c.typed);
        EXPECT_FALSE(scene.popupOpen());
        EXPECT_TRUE(scene.keyboard->popMaskView->isHidden());
        EXPECT_EQ(scene.keyboard->currentTab(), c.pageAfter);
        // Checks both the tab index and the page object, so a page shown without its index
        // changing, or the reverse, fails.
        EXPECT_EQ(scene.keyboard->currentKeyboard(), scene.page(c.pageAfter));
    }
}

// No showPage: page 0 is already in front from the scene's constructor.
TEST(KeyboardTouchTest, APopupOpeningLeftPutsTheFirstAlternativeAboveTheKey) {
    KeyboardScene scene;
    auto* key = qobject_cast<MathKeyboardButton*>(scene.key(0, "x"));
    ASSERT_TRUE(key);
    scene.touch.press(key, {10, 10});
    const auto& keys = scene.keyboard->keyArray();
    ASSERT_EQ(keys.size(), 3u);
    const QRectF keyRect = key->convertRectTo(key->bounds(), scene.keyboard.get());
    const QRectF first =
        keys[0]->keyBtn()->convertRectTo(keys[0]->keyBtn()->bounds(), scene.keyboard.get());
    // The rightmost slot: with no room right of the key, the balloon ends at the key's right
    // edge and the row 20 inside it.
    EXPECT_DOUBLE_EQ(first.right(), keyRect.right() - 20);
    // Every slot is as wide as the key, so slotPoint's division by the alternative count lines up
    // with the buttons.
    EXPECT_DOUBLE_EQ(first.width(), keyRect.width());
    EXPECT_EQ(keys[0]->keyBtn()->title(), "x");
    EXPECT_EQ(keys[2]->keyBtn()->title(), "z");
    // The third alternative sits left of the first: a left-opening row is laid out from right to
    // left.
    EXPECT_LT(keys[2]->keyBtn()->frame().x(), keys[0]->keyBtn()->frame().x());
    // Sliding left past the row picks the first slot, which holds the last alternative.
    scene.touch.move(scene.keyboard.get(), {0, scene.slotPoint(0).y()});
    EXPECT_EQ(scene.highlighted(), 2);
    scene.touch.release();
    // Nothing advances the clock here; the text reaches the editor on release itself.
    EXPECT_EQ(scene.editor->received, QStringList{"z"});
}

TEST(KeyboardTouchTest, ExpandMarkShowsOnKeysWithSeveralAlternatives) {
    KeyboardScene scene;
    // Layout must run first so the key's bounds, and thus the mark's frame, are final.
    scene.window.layoutIfNeeded();
    auto* multi = qobject_cast<MathKeyboardButton*>(scene.key(0, "x"));
    auto* single = qobject_cast<MathKeyboardButton*>(scene.key(0, "7"));
    ASSERT_TRUE(multi && single);
    EXPECT_FALSE(multi->expandMarkIV()->isHidden());
    // A 10 by 10 mark in the key's top-right corner. For a key 60 wide the expected frame is (50,
    // 0, 10, 10).
    EXPECT_EQ(multi->expandMarkIV()->frame(), QRectF(multi->bounds().width() - 10, 0, 10, 10));
    EXPECT_FALSE(multi->expandMarkIV()->image().isNull());
    EXPECT_TRUE(single->expandMarkIV()->isHidden());
}

TEST(KeyboardTouchTest, OneAlternativeGivesABalloonFortyWiderThanTheKey) {
    KeyboardScene scene;
    View* key = scene.key(0, "5");
    scene.touch.press(key, {5, 5});
    const QRectF keyRect = key->convertRectTo(key->bounds(), scene.keyboard.get());
    const QRectF balloon = scene.keyboard->popLayer()->path().boundingRect();
    // The balloon's outline is 40 wider than the key. Its single slot is the key's rectangle moved
    // up by one key height plus 25: a key at y 300, 40 high, gives a row at y 235.
    EXPECT_NEAR(balloon.width(), keyRect.width() + 40, 1e-9);
    EXPECT_EQ(scene.keyboard->popSubViewFrame(),
              QRectF(keyRect.x(), keyRect.y() - keyRect.height() - 25, keyRect.width(),
                     keyRect.height()));
    scene.touch.release();
}

// tappedKey is called directly, twice, with no touch between. The second popup must take the place
// of the first's balloon and row rather than add to them.
TEST(KeyboardTouchTest, ASecondPopupReplacesTheFirst) {
    KeyboardScene scene;
    auto* x = qobject_cast<MathKeyboardButton*>(scene.key(0, "x"));
    auto* seven = qobject_cast<MathKeyboardButton*>(scene.key(0, "7"));
    x->tappedKey();
    seven->tappedKey();
    int balloons = 0;
    // Counts every ShapeLayer under the keyboard's layer, so any other shape sublayer would also
    // raise the count.
    for (const auto& layer : scene.keyboard->layer().sublayers())
        balloons += dynamic_cast<ShapeLayer*>(layer.get()) != nullptr;
    EXPECT_EQ(balloons, 1);
    int rows = 0;
    for (View* v : scene.keyboard->subviews())
        rows += v == scene.keyboard->popSubView();
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(scene.keyboard->popSubView()->subviews().size(), 1u);
    EXPECT_EQ(qobject_cast<Button*>(scene.keyboard->popSubView()->subviews()[0])->title(), "7");
    // The alternatives of the first popup are whole again, ready for its next touch.
    ASSERT_TRUE(x->keyList());
    // Each of x's alternative buttons has been taken out of the first row, so the next press on x
    // can add them again.
    for (const auto& model : *x->keyList())
        EXPECT_FALSE(model->keyBtn()->superview());
}

TEST(KeyboardTouchTest, ANewKeyboardShowsOnlyItsFirstPageBeforeItsFadeEnds) {
    // The keyboard outlives the window and the clock it was made under; a fade left unfinished
    // there must not leave the other pages' keys in the way.
    ScopedManualClock clock;
    Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR));
    const std::unique_ptr<MathKeyboardRootView> keyboard(MathKeyboardRootView::load());
    Bundle::setMainPath({});
    std::vector<bool> hidden;
    for (const KeyboardPage* page : keyboard->keyboards())
        hidden.push_back(page->isHidden());
    // Read right after load with no clock advance: only page 0 may be visible while its fade is
    // still pending.
    EXPECT_EQ(hidden, (std::vector<bool>{false, true, true, true}));
}

TEST(KeyboardTouchTest, TabsSelectPagesAndPageSwitchKeysLeaveTheTabsAlone) {
    KeyboardScene scene;
    // Reads the four tabs in page order — numbers, operations, functions, letters — as selected or
    // not.
    auto tabColours = [&] {
        std::vector<bool> selected;
        for (Button* tab : {scene.keyboard->numbersTab.data(), scene.keyboard->operationsTab.data(),
                            scene.keyboard->functionsTab.data(), scene.keyboard->lettersTab.data()})
            selected.push_back(tab->backgroundColor() == MathKeyboardRootView::selectedTabColor);
        return selected;
    };
    EXPECT_EQ(tabColours(), (std::vector<bool>{true, false, false, false}));

    // A tap on a tab changes currentTab and the colours at once, without advancing the clock.
    scene.touch.tap(scene.keyboard->lettersTab, {10, 10});
    EXPECT_EQ(scene.keyboard->currentTab(), 3);
    EXPECT_EQ(tabColours(), (std::vector<bool>{false, false, false, true}));

    // The cross-fade: the new page starts at half and reaches full in 0.1 s; the old one ends
    // at half, behind it.
    scene.clock->advance(1);
    scene.touch.tap(scene.keyboard->functionsTab, {10, 10});
    KeyboardPage* letters = scene.page(3);
    KeyboardPage* functions = scene.page(2);
    // The incoming page is moved to the end of contentView's subviews, in front of the outgoing
    // one.
    EXPECT_EQ(scene.keyboard->contentView->subviews().back(), functions);
    // The model alpha is already 1; only the presented opacity is animated from 0.5.
    EXPECT_DOUBLE_EQ(functions->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(functions->layer().presented<double>("opacity"), 0.5);
    scene.clock->advance(0.05);
    // At 0.05 s, halfway through 0.1 s, both pages are near 0.75: one rising from 0.5, the other
    // falling toward 0.5.
    EXPECT_NEAR(functions->layer().presented<double>("opacity"), 0.75, 0.1);
    EXPECT_NEAR(letters->layer().presented<double>("opacity"), 0.75, 0.1);
    scene.clock->advance(0.06);
    EXPECT_DOUBLE_EQ(functions->layer().presented<double>("opacity"), 1.0);
    EXPECT_DOUBLE_EQ(letters->layer().presented<double>("opacity"), 0.5);

    // Choosing the page in front again recolours only; nothing animates.
    scene.keyboard->switchKeyboard(2);
    // Switching to the page already in front adds no animation and leaves its alpha at 1.
    EXPECT_FALSE(functions->layer().hasAnimations());
    EXPECT_DOUBLE_EQ(functions->alpha(), 1.0);

    // A page-switch alternative shows its page and keeps the tab that was chosen last.
    scene.keyboard->switchMathKeyboard(0);
    EXPECT_EQ(scene.keyboard->currentKeyboard(), scene.page(0));
    EXPECT_EQ(tabColours(), (std::vector<bool>{false, false, true, false}));
    scene.keyboard->switchKeyboard(0);
    EXPECT_EQ(tabColours(), (std::vector<bool>{true, false, false, false}));

    // Pages outside 0...3 change nothing but the tab colours.
    for (int bad : {-1, 4, 1000}) {
        scene.keyboard->switchKeyboard(bad);
        EXPECT_EQ(scene.keyboard->currentTab(), 0);
        EXPECT_EQ(tabColours(), (std::vector<bool>{false, false, false, false}));
    }
}

TEST(KeyboardTouchTest, ShiftSwitchesLettersAndGreekKeysAndBack) {
    KeyboardScene scene;
    scene.showPage(3);
    KeyboardPage* page = scene.page(3);
    // Concatenates the five Greek key titles and then the letter titles, so one string compares
    // the whole layout.
    auto titles = [&] {
        QStringList out;
        for (Button* b : {page->alphaRho.data(), page->sigmaPhi.data(), page->lambdaBeta.data(),
                          page->deltaOmega.data(), page->muNu.data()})
            out << b->title();
        for (const auto& b : page->letters)
            out << b->title();
        return out.join(QString());
    };
    const QString lower = QStringLiteral("αβγδμqwertyuiopasdfghjklzxcvbnm");
    EXPECT_EQ(titles(), lower);
    EXPECT_TRUE(page->isLowerCase());

    // Shift retitles every key at once: the first two Greek keys become σ and Φ, and each letter
    // becomes upper case.
    scene.touch.tap(page->shiftButton, {5, 5});
    EXPECT_EQ(titles(), QStringLiteral("σΦτλνQWERTYUIOPASDFGHJKLZXCVBNM"));
    EXPECT_FALSE(page->isLowerCase());
    // Letters and Greek keys type what they show now.
    scene.clock->advance(1);
    scene.touch.tap(scene.key(3, "Q"), {5, 5});
    scene.clock->advance(1);
    scene.touch.tap(page->sigmaPhi, {5, 5});
    // Both keys type their shifted titles, "Q" and "Φ", not their lower-case ones.
    EXPECT_EQ(scene.editor->received, (QStringList{"Q", "Φ"}));

    scene.clock->advance(1);
    scene.touch.tap(page->shiftButton, {5, 5});
    EXPECT_EQ(titles(), lower);
    EXPECT_TRUE(page->isLowerCase());
}

TEST(KeyboardTouchTest, DismissEndsEditingAndThePagesForgetTheEditor) {
    KeyboardScene scene;
    // While the editor is first responder, the window's input view is the keyboard.
    EXPECT_EQ(scene.window.inputView(), scene.keyboard.get());
    View* send = scene.key(0, "send");
    scene.touch.press(send, {5, 5});
    scene.touch.release();
    EXPECT_FALSE(scene.editor->isFirstResponder());
    EXPECT_EQ(scene.window.inputView(), nullptr);
    for (KeyboardPage* page : scene.keyboard->keyboards())
        EXPECT_EQ(page->textView(), nullptr);
    // Without an editor the keys insert nothing.
    scene.keyboard->keyboards()[0]->keyPressed(nullptr);
    qobject_cast<MathKeyboardButton*>(scene.key(0, "7"))->tappedKey();
    scene.keyboard->touchesEnded({}, {});
    scene.page(0)->exponentPressed(nullptr);
    scene.page(0)->logWithBasePressed(nullptr);
    EXPECT_TRUE(scene.editor->received.isEmpty());
}

} // namespace
} // namespace pellwick

namespace pellwick {
namespace {

// One keystroke of a script typed into a single formula. latex is the whole list after the step,
// not what the step adds.
struct Step {
    int page;
    const char* key;
    // Turned into a slot the same way as in KeysTypeWhatTheFingerLiftsOn, using subDirectLeft.
    int alternative; // to slide to before lifting; -1 to lift on the key
    const char* latex;
};

// One scene serves every step, so each expected string builds on the previous one. For example,
// "3" fills the root's empty place, and backspace empties it again to \sqrt{\square}.
TEST(KeyboardTouchTest, TypingAFormulaThroughTheFormulaEditor) {
    const Step steps[] = {
        {0, "x", -1, "x"},
        {0, "exponent", 1, "x^{2}"},
        {0, "+", -1, "x^{2}+"},
        {0, "\u221A", -1, "x^{2}+\\sqrt{\\square}"},
        {0, "3", -1, "x^{2}+\\sqrt{3}"},
        {0, "backspace", -1, "x^{2}+\\sqrt{\\square}"},
        {0, "x", 2, "x^{2}+\\sqrt{z}"},
        {0, "\u221A", -1, "x^{2}+\\sqrt{z}"}, // the root key leaves the root
        {1, "\u2264", -1, "x^{2}+\\sqrt{z}\\leq"},
        {2, "log\u2099", -1, "x^{2}+\\sqrt{z}\\leq\\log_{\\square}"},
        {0, "2", -1, "x^{2}+\\sqrt{z}\\leq\\log_{2}"},
        {0, "AC", -1, ""},
        {0, "5", -1, "5"},
    };
    KeyboardScene scene(KeyboardScene::Editor::Formula);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        // The page is switched only when needed, so steps on the same page add no fade.
        if (scene.keyboard->currentTab() != s.page)
            scene.showPage(s.page);
        View* key = scene.key(s.page, QString::fromUtf8(s.key));
        ASSERT_TRUE(key);
        scene.touch.press(key, key->bounds().center());
        if (s.alternative >= 0) {
            const int n = int(scene.keyboard->keyArray().size());
            const int slot =
                scene.keyboard->subDirectLeft() ? s.alternative : n - 1 - s.alternative;
            scene.touch.move(scene.keyboard.get(), scene.slotPoint(slot));
        }
        scene.touch.release();
        scene.clock->advance(1);
        EXPECT_EQ(scene.latex(), QString::fromUtf8(s.latex));
    }
    // The dismiss key ends editing: the keyboard leaves the window and lets go of the editor.
    scene.touch.tap(scene.key(0, "send"), {5, 5});
    EXPECT_FALSE(scene.formula->isFirstResponder());
    EXPECT_EQ(scene.window.inputView(), nullptr);
    for (KeyboardPage* page : scene.keyboard->keyboards())
        EXPECT_EQ(page->textView(), nullptr);
}

} // namespace
} // namespace pellwick
