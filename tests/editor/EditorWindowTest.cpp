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

} // namespace
