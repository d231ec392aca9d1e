// The editor in a real (offscreen) window: touches and a physical keyboard go through the
// window's own event path.
#include "EditorFixture.h"

#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace pellwick;
using namespace pellwick::test;

namespace {

void press(Window& window, int key, const QString& text = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &event);
}

TEST(EditorWindow, TapMovesTheCaretAndThePhysicalKeyboardEdits) {
    ScopedManualClock clock;
    Window window;
    View root;
    auto* editor = new EditableMathLabel(QRectF(0, 200, 390, 120));
    root.addSubview(editor);
    window.setRootView(&root);
    window.show();
    editor->setMathList(listOf("12+34"));
    window.layoutIfNeeded();

    TouchDriver touch(window);
    const auto caretPoint = [&](qsizetype position) {
        return editor->flipTransform().map(editor->caretRectForIndex(MathListIndex::at(position)));
    };
    touch.tap(editor, caretPoint(1));
    ASSERT_TRUE(editor->isFirstResponder());
    EXPECT_EQ(editor->insertionIndex(), MathListIndex::at(5)); // the first tap starts editing
    clock->advance(1);
    touch.tap(editor, caretPoint(2));
    EXPECT_EQ(editor->insertionIndex(), MathListIndex::at(2));

    press(window, Qt::Key_Backspace);
    press(window, Qt::Key_X, "x");
    press(window, Qt::Key_AsciiCircum, "^");
    press(window, Qt::Key_2, "2");
    press(window, Qt::Key_Right, {}); // out of the superscript
    EXPECT_EQ(editor->insertionIndex()->toString(), "2");
    press(window, Qt::Key_Left, {}); // back into it
    EXPECT_EQ(editor->insertionIndex()->toString(), "1:sup[1]");
    press(window, Qt::Key_Home, {});
    press(window, Qt::Key_A, "a", Qt::ControlModifier); // a shortcut, not text
    press(window, Qt::Key_Slash, "/");
    EXPECT_EQ(LatexWriter::write(*editor->mathList()), "\\frac{1}{\\square}1x^{2}+34");
    EXPECT_EQ(editor->insertionIndex()->toString(), "0:den[0]");

    struct ReturnDelegate : EditableMathLabelDelegate {
        int returns = 0;
        void returnPressed(EditableMathLabel*) override { ++returns; }
    } delegate;
    editor->setDelegate(&delegate);
    press(window, Qt::Key_Return, "\r");
    EXPECT_EQ(delegate.returns, 1);
    editor->setDelegate(nullptr);
    editor->resignFirstResponder();
    window.setRootView(nullptr);
}

// A formula typed past the editor's width slides inside it: the caret stays in view at every
// key and after Home and End, the label keeps the editor's size (a key costs what the editor
// shows, however long the formula), what is shown follows the slide, and taps still land.
TEST(EditorWindow, AFormulaWiderThanTheEditorSlidesWithTheCaretInView) {
    ScopedManualClock clock;
    EditorInWindow e;
    e.window.show();
    const auto caretX = [&] { return e.editor->caretView()->frame().center().x(); };
    const auto shown = [&] {
        clock->advance(1);
        return e.window.frame().copy(e.editor->frame().toRect());
    };
    const QString keys = "12345+67890=/3\u21922+9876543210";
    for (int i = 0; i < 60; ++i) {
        const QChar key = keys[i % keys.size()];
        e.type({key == u'\u2192' ? QStringLiteral("key Right") : QString(key)});
        e.window.layoutIfNeeded();
        ASSERT_GT(caretX(), 0) << "key " << i;
        ASSERT_LT(caretX(), e.editor->bounds().width()) << "key " << i;
        ASSERT_EQ(e.editor->label()->frame(), e.editor->bounds()) << "key " << i;
    }
    const QImage atEnd = shown();
    e.type({"key Home"});
    e.window.layoutIfNeeded();
    EXPECT_GT(caretX(), 0);
    EXPECT_LT(caretX(), 40);
    EXPECT_NE(shown(), atEnd) << "the slide was not drawn";
    e.tap(MathListIndex::at(2));
    e.type({"key End"});
    e.window.layoutIfNeeded();
    EXPECT_GT(caretX(), e.editor->bounds().width() - 40);
    EXPECT_LT(caretX(), e.editor->bounds().width());
    EXPECT_EQ(shown(), atEnd);
    e.tap(MathListIndex::at(e.editor->mathList()->size() - 1));
}

} // namespace
