#pragma once

#include "editor/EditableMathLabel.h"
#include "editor/KeyboardPage.h"
#include "editor/MathKeyboardButton.h"
#include "editor/MathKeyboardRootView.h"
#include "platform/Clock.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "typeset/LatexWriter.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace pellwick::test {

/// An editor that records what the keyboard sends it: each inserted text, and "<del>" for
/// each backspace.
class RecordingEditor : public View, public KeyInput {
public:
    explicit RecordingEditor(MathKeyboardRootView* keyboard)
        : View(QRectF(0, 100, 390, 120))
        , keyboard_(keyboard) {}

    QStringList received;

    bool hasText() const override { return !received.isEmpty(); }
    void insertText(const QString& text) override { received << text; }
    void deleteBackward() override { received << QStringLiteral("<del>"); }

    bool canBecomeFirstResponder() const override { return true; }
    View* inputView() const override { return keyboard_; }
    bool becomeFirstResponder() override {
        if (!View::becomeFirstResponder())
            return false;
        if (keyboard_)
            keyboard_->startedEditing(this);
        return true;
    }
    bool resignFirstResponder() override {
        if (!isFirstResponder())
            return true;
        if (keyboard_)
            keyboard_->finishedEditing(this);
        return View::resignFirstResponder();
    }

private:
    QPointer<MathKeyboardRootView> keyboard_;
};

/// A phone window whose editor is being edited with a keyboard made from the program's
/// interface files, and a touch driver. The editor records what it is sent, or is the
/// program's formula editor.
struct KeyboardScene {
    enum class Editor { Recording, Formula };

    explicit KeyboardScene(Editor kind = Editor::Recording) {
        Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR));
        keyboard.reset(MathKeyboardRootView::load());
        editor = new RecordingEditor(keyboard.get());
        root.addSubview(editor);
        if (kind == Editor::Formula) {
            formula = new EditableMathLabel(QRectF(0, 250, 390, 120));
            formula->setKeyboard(keyboard.get());
            root.addSubview(formula);
        }
        window.setRootView(&root);
        if (formula)
            formula->becomeFirstResponder();
        else
            editor->becomeFirstResponder();
        clock->advance(1); // the first page's fade
    }
    /// The formula editor's list as LaTeX.
    QString latex() const { return LatexWriter::write(*formula->mathList()); }
    ~KeyboardScene() {
        window.setRootView(nullptr);
        keyboard.reset();
        Bundle::setMainPath({});
    }

    KeyboardPage* page(int index) const { return keyboard->keyboards().at(size_t(index)); }
    /// Shows a page and lets its fade finish.
    void showPage(int index) {
        keyboard->switchKeyboard(index);
        clock->advance(1);
    }
    /// The key on `page` whose title (or, for a key view, whose `titleStr`) is `title`.
    View* key(int pageIndex, const QString& title) const {
        for (View* v : page(pageIndex)->subviews()) {
            if (auto* k = qobject_cast<MathKeyboardButton*>(v); k && k->titleStr() == title)
                return k;
            if (auto* b = qobject_cast<Button*>(v); b && b->title() == title)
                return b;
        }
        return nullptr;
    }
    /// Where slot `slot` of the open popup's row is, in keyboard coordinates.
    QPointF slotPoint(int slot) const {
        const QRectF row = keyboard->popSubViewFrame();
        const double width = row.width() / double(keyboard->keyArray().size());
        return {row.x() + width * (slot + 0.5), row.center().y()};
    }
    /// The index in the alternatives of the highlighted one; -1 when none is.
    int highlighted() const {
        const auto& keys = keyboard->keyArray();
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->keyBtn()->backgroundColor() == MathKeyboardRootView::highlightColor)
                return int(i);
        return -1;
    }
    bool popupOpen() const { return keyboard->popSubView() && keyboard->popLayer(); }

    ScopedManualClock clock;
    Window window;
    std::unique_ptr<MathKeyboardRootView> keyboard;
    View root{QRectF(0, 0, 390, 844)};
    RecordingEditor* editor = nullptr;
    EditableMathLabel* formula = nullptr;
    TouchDriver touch{window};
};

} // namespace pellwick::test
