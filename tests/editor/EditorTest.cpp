/*
 * Tests of an editable math label, alone and inside a window: its empty start, the messages sent
 * when it starts and stops editing, where the caret lands on a new list or a tap, which edits
 * reach the delegate, placeholder marks, caret sizes, blinking and handle touches, a backspace
 * that leaves a placeholder base, and building from an interface file. RecordingKeyboard and
 * RecordingDelegate add one word per callback to a list, so a test checks both which calls came
 * and their order by comparing string lists. IdleEditor builds the window under a manual clock, so
 * blink and double-tap timing move only when a test advances it.
 */
#include "EditorFixture.h"

#include "editor/MathKeyboard.h"
#include "platform/Clock.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/TouchDriver.h"
#include "typeset/MathLabel.h"

#include <gtest/gtest.h>

using namespace pellwick;
using namespace pellwick::test;

namespace {

// Being a View as well as a MathKeyboard lets the editor hand it to the window as the input view,
// which the first-responder test checks.
struct RecordingKeyboard : View, MathKeyboard {
    QStringList heard;
    RecordingKeyboard()
        : View(QRectF(0, 0, 390, 200)) {}
    void startedEditing(View*) override { heard << "started"; }
    void finishedEditing(View*) override { heard << "finished"; }
};

struct RecordingDelegate : EditableMathLabelDelegate {
    QStringList heard;
    void returnPressed(EditableMathLabel*) override { heard << "return"; }
    void textModified(EditableMathLabel*) override { heard << "modified"; }
    void didBeginEditing(EditableMathLabel*) override { heard << "begin"; }
    void didEndEditing(EditableMathLabel*) override { heard << "end"; }
};

// An editor in a window that is not yet editing, with a keyboard and a delegate.
struct IdleEditor {
    // Declared first, so the manual clock is built before the window and editor and destroyed
    // after them.
    ScopedManualClock clock;
    Window window;
    View* root = new View;
    EditableMathLabel* editor = new EditableMathLabel(QRectF(0, 100, 390, 120));
    // The keyboard is not added under root, so the destructor deletes it on its own.
    RecordingKeyboard* keyboard = new RecordingKeyboard;
    RecordingDelegate delegate;

    IdleEditor() {
        window.setRootView(root);
        root->addSubview(editor);
        editor->setKeyboard(keyboard);
        editor->setDelegate(&delegate);
        window.layoutIfNeeded();
    }
    // Resigning first lets the editor send its "finished" and "end" calls and clear the window's
    // input view while the keyboard still exists. The root view is detached from the window before
    // it is deleted.
    ~IdleEditor() {
        editor->resignFirstResponder();
        window.setRootView(nullptr);
        delete root;
        delete keyboard;
    }
    // Gives the caret place as text, for example "3" for the end of a three-atom list or
    // "0:nuc[1]" for just after the nucleus of atom 0.
    QString index() const { return editor->insertionIndex()->toString(); }
};

// No window is needed here. Passing nullptr to setMathList still leaves an empty list, not a null
// one, and puts the caret back at 0.
TEST(Editor, StartsEmptyWithTheCaretOutOfTheViewTree) {
    EditableMathLabel editor(QRectF(0, 0, 300, 100));
    EXPECT_TRUE(editor.mathList()->isEmpty());
    EXPECT_FALSE(editor.hasText());
    EXPECT_EQ(editor.insertionIndex(), MathListIndex::at(0));
    EXPECT_EQ(editor.fontSize(), 30);
    EXPECT_EQ(editor.caretView()->superview(), nullptr);
    EXPECT_EQ(editor.label()->mathList(), editor.mathList());
    editor.setMathList(nullptr);
    EXPECT_TRUE(editor.mathList()->isEmpty());
    EXPECT_EQ(editor.insertionIndex(), MathListIndex::at(0));
}

TEST(Editor, BecomingAndResigningFirstResponderTellsKeyboardAndDelegate) {
    IdleEditor e;
    // Resigning when not editing still returns true.
    EXPECT_TRUE(e.editor->resignFirstResponder()); // not editing: nothing is sent
    EXPECT_TRUE(e.keyboard->heard.isEmpty());
    EXPECT_TRUE(e.delegate.heard.isEmpty());

    ASSERT_TRUE(e.editor->becomeFirstResponder());
    EXPECT_EQ(e.index(), "0");
    EXPECT_EQ(e.window.inputView(), e.keyboard);
    // Editing adds the caret view under the editor; resigning removes it again.
    EXPECT_EQ(e.editor->caretView()->superview(), e.editor);
    EXPECT_EQ(e.keyboard->heard, QStringList{"started"});
    EXPECT_EQ(e.delegate.heard, QStringList{"begin"});

    EXPECT_TRUE(e.editor->resignFirstResponder());
    EXPECT_EQ(e.keyboard->heard, QStringList({"started", "finished"}));
    EXPECT_EQ(e.delegate.heard, QStringList({"begin", "end"}));
    EXPECT_EQ(e.editor->caretView()->superview(), nullptr);
    EXPECT_EQ(e.window.inputView(), nullptr);
}

TEST(Editor, SettingAListPutsTheCaretAtItsEnd) {
    IdleEditor e;
    e.editor->setMathList(listOf("x+1"));
    e.editor->becomeFirstResponder();
    // "x+1" has three atoms, so the caret starts at index 3. Three backspaces then empty the list.
    EXPECT_EQ(e.index(), "3");
    EXPECT_TRUE(e.editor->hasText());
    e.editor->deleteBackward();
    e.editor->deleteBackward();
    e.editor->deleteBackward();
    EXPECT_FALSE(e.editor->hasText());
    // A "/" counts as text even with nothing typed into the fraction it makes.
    e.editor->insertText("/");
    EXPECT_TRUE(e.editor->hasText());
}

// The first tap only starts editing and puts the caret at the end, whatever point is tapped. A
// later tap moves the caret to the tapped place, here index 0.
TEST(Editor, FirstTapEditsAtTheEndAndLaterTapsPlaceTheCaret) {
    IdleEditor e;
    e.editor->setMathList(listOf("123"));
    TouchDriver touch(e.window);
    const QPointF start =
        e.editor->flipTransform().map(e.editor->caretRectForIndex(MathListIndex::at(0)));
    touch.tap(e.editor, start);
    EXPECT_TRUE(e.editor->isFirstResponder());
    EXPECT_EQ(e.index(), "3"); // wherever the first tap lands
    e.clock->advance(1);       // a second tap at once would be a double tap to the platform
    touch.tap(e.editor, start);
    EXPECT_EQ(e.index(), "0");
}

TEST(Editor, TellsTheDelegateOfReturnAndEditsOnly) {
    IdleEditor e;
    e.editor->becomeFirstResponder();
    e.delegate.heard.clear();
    // Return reports "return". The left arrow and a backspace with nothing before the caret report
    // nothing.
    e.editor->insertText("\n");
    e.editor->insertText("\u2190");
    e.editor->deleteBackward(); // nothing before the caret
    EXPECT_EQ(e.delegate.heard, QStringList{"return"});
    e.editor->insertText("notaname"); // changes nothing, but is still reported
    e.editor->insertText("x");
    e.editor->deleteBackward();
    // "notaname", "x", the backspace and "reset" each report "modified", which gives the four
    // entries.
    e.editor->insertText("reset");
    EXPECT_EQ(e.delegate.heard,
              QStringList({"return", "modified", "modified", "modified", "modified"}));
}

TEST(Editor, MarksOnlyThePlaceholderAtOrJustBehindTheCaret) {
    EditorInWindow e;
    e.type({"/"});
    // ■ marks the placeholder the caret is in or just behind; □ marks any other placeholder. After
    // "/" the caret is in the empty slot, so that slot gets ■; two left arrows leave the fraction
    // and make it □.
    EXPECT_EQ(placeholderMarks(e.editor->mathList().get()), "■");
    e.type({"\u2190", "\u2190"}); // out of the fraction, before it
    EXPECT_EQ(e.index(), "0");
    EXPECT_EQ(placeholderMarks(e.editor->mathList().get()), "□");
    // A tap at a nucleus place on a placeholder moves one level out.
    e.editor->setMathList(listOf("\\square^{2}"));
    // The tap aims at the place just after the placeholder nucleus, but the caret lands at index
    // "0" in the outer list. That place is just before the placeholder, so it gets ■ again.
    e.editor->moveCaretToPoint(e.editor->flipTransform().map(e.editor->caretRectForIndex(
        MathListIndex::at(0, SubIndexType::Nucleus, MathListIndex::at(1)))));
    EXPECT_EQ(e.index(), "0");
    EXPECT_EQ(placeholderMarks(e.editor->mathList().get()), "■");
}

TEST(Caret, SizesScaleWithTheFontSize) {
    IdleEditor e;
    e.editor->becomeFirstResponder();
    CaretView* caret = e.editor->caretView();
    for (const double size : {30.0, 60.0}) {
        e.editor->setFontSize(size);
        e.window.layoutIfNeeded();
        // Sizes are given for 30 points and scale linearly. At 60, s is 2: the bar is 6 by 64, the
        // handle sits at (-12, 80) and is 30 by 40, and the caret frame is 50 above the caret
        // point.
        const double s = size / 30;
        const QPointF point =
            e.editor->flipTransform().map(e.editor->caretRectForIndex(*e.editor->insertionIndex()));
        EXPECT_EQ(caret->frame(), QRectF(point.x(), point.y() - 25 * s, 0, 0));
        EXPECT_EQ(caret->blinker()->frame(), QRectF(0, 0, 3 * s, 32 * s));
        EXPECT_EQ(caret->handle()->frame(), QRectF(-6 * s, 40 * s, 15 * s, 20 * s));
    }
}

TEST(Caret, BlinksAfterASteadySpellAndStopsWhenRemoved) {
    IdleEditor e;
    e.editor->becomeFirstResponder();
    View* bar = e.editor->caretView()->blinker();
    const auto visibleAfter = [&](double seconds) {
        e.clock->advance(seconds);
        return !bar->isHidden();
    };
    // The bar stays shown until 0.7 s, is hidden at 0.71 s, shown again at 1.21 s and hidden at
    // 1.71 s, so it blinks every 0.5 s.
    EXPECT_TRUE(visibleAfter(0.69));
    EXPECT_FALSE(visibleAfter(0.02)); // the first blink, 0.7 s after the caret was placed
    EXPECT_TRUE(visibleAfter(0.5));
    EXPECT_FALSE(visibleAfter(0.5));
    // Keys closer together than 0.7 s keep the bar steady.
    for (int i = 0; i < 6; ++i) {
        // Each key restarts the 0.7 s wait, so 0.6 s after any key the bar is still shown.
        e.editor->insertText("1");
        EXPECT_TRUE(visibleAfter(0.6));
    }
    e.editor->resignFirstResponder();
    // Resigning drops the blink timer. Editing again shows the bar at once and makes a new timer.
    EXPECT_EQ(e.editor->caretView()->blinkTimer(), nullptr);
    e.editor->becomeFirstResponder();
    EXPECT_TRUE(visibleAfter(0));
    EXPECT_NE(e.editor->caretView()->blinkTimer(), nullptr);
}

TEST(Caret, HandleTakesTouchesWithin22PointsOfItsCentre) {
    EditableMathLabel editor(QRectF(0, 0, 300, 100));
    CaretHandle* handle = editor.caretView()->handle();
    const QPointF centre = handle->bounds().center();
    // The expectations treat the area as a square, not a circle. The point (21.9, 21.9) is about
    // 31 from the centre yet still inside, while 22.1 along one axis is outside.
    for (const QPointF offset : {QPointF(0, 0), QPointF(21.9, 21.9), QPointF(-21.9, -21.9)})
        EXPECT_TRUE(handle->pointInside(centre + offset));
    for (const QPointF offset : {QPointF(22.1, 0), QPointF(0, -22.1)})
        EXPECT_FALSE(handle->pointInside(centre + offset));
}

TEST(Caret, DraggingTheHandleMovesTheCaret) {
    EditorInWindow e;
    e.editor->setMathList(listOf("1234"));
    CaretView* caret = e.editor->caretView();
    caret->showHandle(true);
    e.window.layoutIfNeeded();
    TouchDriver touch(e.window);
    // The finger on the handle, then moved to below the place before "1".
    const QPointF start =
        e.editor->flipTransform().map(e.editor->caretRectForIndex(MathListIndex::at(0)));
    touch.press(caret->handle(), caret->handle()->bounds().center());
    // The finger is moved to where the handle would be for index 0, below the caret point by the
    // handle's frame y plus 5.
    touch.move(e.editor, start + QPointF(0, caret->handle()->frame().y() + 5));
    EXPECT_EQ(e.index(), "0");
    touch.release();
}

} // namespace

namespace {

TEST(Editor, BackspaceOnABaseBeforeItsScriptsLeavesAPlaceholderBase) {
    EditorInWindow e;
    e.editor->setMathList(listOf("x^{2}"));
    const MathListIndex afterNucleus =
        MathListIndex::at(0, SubIndexType::Nucleus, MathListIndex::at(1));
    e.editor->moveCaretToPoint(
        e.editor->flipTransform().map(e.editor->caretRectForIndex(afterNucleus)));
    // The caret stands between the nucleus x and its superscript.
    ASSERT_EQ(e.index(), "0:nuc[1]");
    e.editor->deleteBackward();
    // Removing the base keeps the script on a placeholder base, and the caret moves out to index
    // 0, just before it.
    EXPECT_EQ(e.latex(), "\\square^{2}");
    EXPECT_EQ(e.index(), "0");
    EXPECT_EQ(placeholderMarks(e.editor->mathList().get()), "■");
    // Typing fills the slot and keeps the script.
    e.editor->insertText("y");
    EXPECT_EQ(e.latex(), "y^{2}");
}

} // namespace

namespace {

TEST(Editor, IsMadeFromAnInterfaceFileWithItsKeyboard) {
    // The outlet "keyboard" names the view with id "keys", which is the root's last subview. The
    // properties set the font size, background colour and insets.
    const QByteArray data = R"({"objects": [{"class": "View", "id": "root", "identifier": "Type",
        "subviews": [
          {"class": "EditableMathLabel", "id": "editor", "properties": {
             "frame": [0, 0, 390, 120], "fontSize": 40, "backgroundColor": "#102040",
             "contentInsets": [4, 2, 4, 2]},
           "outlets": {"keyboard": "keys"}},
          {"class": "View", "id": "keys"}]}]})";
    const auto file = InterfaceFile::fromData(data, "Type");
    ASSERT_TRUE(file) << file.error().toStdString();
    const auto made = file->instantiate("Type");
    ASSERT_TRUE(made) << made.error().toStdString();
    // The root made from the file is owned here; the editor and the keys view are reached through
    // its subviews.
    std::unique_ptr<View> root(qobject_cast<View*>(*made));
    auto* editor = qobject_cast<EditableMathLabel*>(root->subviews().front());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->fontSize(), 40);
    EXPECT_EQ(editor->backgroundColor(), QColor("#102040"));
    EXPECT_EQ(editor->contentInsets(), QMarginsF(4, 2, 4, 2));
    EXPECT_EQ(editor->keyboard(), root->subviews().back());
    EXPECT_TRUE(editor->mathList()->isEmpty());
}

} // namespace
