#pragma once

#include "editor/EditableMathLabel.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"
#include "typeset/MathLabel.h"
#include "typeset/MathSymbols.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace pellwick::test {

/// The list that `latex` reads as.
inline std::shared_ptr<MathList> listOf(const QString& latex) {
    return std::make_shared<MathList>(*LatexParser::parse(latex));
}

/// The index that `text` names, as MathListIndex::toString writes it: "2", "0:sup[1:den[0]]".
inline MathListIndex indexOf(QStringView text) {
    static const QStringList types{"", "nuc", "sup", "sub", "num", "den", "rad", "deg"};
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return MathListIndex::at(text.toInt());
    const auto type = SubIndexType(types.indexOf(text.mid(colon + 1, 3).toString()));
    return MathListIndex::at(text.left(colon).toInt(), type,
                             indexOf(text.mid(colon + 5, text.size() - colon - 6)));
}

/// An editor in a window, editing. `keys` are typed one by one: "⌫" is the backspace key,
/// "tap 0:nuc[1]" a tap where the caret for that index stands, "at 0:nuc[1]" the physical caret
/// keys from the start of the formula to that index, "key Right" a key of the physical keyboard
/// (Left, Right, Home, End, or a character), anything else a key's text.
struct EditorInWindow {
    Window window;
    View* root = new View;
    EditableMathLabel* editor = new EditableMathLabel(QRectF(0, 100, 390, 120));

    EditorInWindow() {
        window.setRootView(root);
        root->addSubview(editor);
        window.layoutIfNeeded();
        editor->becomeFirstResponder();
    }
    ~EditorInWindow() { window.setRootView(nullptr), delete root; }

    void type(const QStringList& keys) {
        for (const QString& key : keys) {
            if (key == u"\u232B")
                editor->deleteBackward();
            else if (key.startsWith(u"tap "))
                tap(indexOf(QStringView(key).mid(4)));
            else if (key.startsWith(u"at "))
                walkTo(indexOf(QStringView(key).mid(3)));
            else if (key.startsWith(u"key "))
                press(key.mid(4));
            else
                editor->insertText(key);
        }
    }
    void tap(const MathListIndex& index) {
        // Just above the baseline where the caret stands; the label may be slid sideways.
        const QPointF caret = editor->flipTransform().map(editor->caretRectForIndex(index)) +
                              editor->label()->frame().topLeft();
        TouchDriver(window).tap(editor, caret + QPointF(0, -5));
        EXPECT_EQ(this->index(), index.toString()) << "the tap missed its place";
    }
    void walkTo(const MathListIndex& index) {
        press("Home");
        for (int step = 0; step < 200 && !(editor->insertionIndex() == index); ++step)
            press("Right");
        EXPECT_EQ(this->index(), index.toString()) << "the caret keys do not reach it";
    }
    void press(const QString& name) {
        static const std::map<QString, int> named{{"Left", Qt::Key_Left},
                                                  {"Right", Qt::Key_Right},
                                                  {"Home", Qt::Key_Home},
                                                  {"End", Qt::Key_End}};
        const auto it = named.find(name);
        QKeyEvent event(QEvent::KeyPress, it != named.end() ? it->second : 0, Qt::NoModifier,
                        it != named.end() ? QString() : name);
        QCoreApplication::sendEvent(&window, &event);
    }
    void start(const QString& latex) { editor->setMathList(listOf(latex)); }
    QString latex() const { return LatexWriter::write(*editor->mathList()); }
    QString index() const {
        return editor->insertionIndex() ? editor->insertionIndex()->toString() : QString("none");
    }
};

/// The placeholders of a list in reading order, "■" for the one the caret is on, "□" otherwise.
inline QString placeholderMarks(const MathList* list) {
    QString out;
    if (!list)
        return out;
    for (const auto& atom : *list) {
        if (atom->type() == MathAtomType::Placeholder)
            out += atom->nucleus();
        out += placeholderMarks(atom->superscript());
        out += placeholderMarks(atom->subscript());
        if (const auto* f = atom->as<FractionAtom>()) {
            out += placeholderMarks(&f->numerator());
            out += placeholderMarks(&f->denominator());
        }
        if (const auto* r = atom->as<RadicalAtom>()) {
            out += placeholderMarks(r->degree());
            out += placeholderMarks(&r->radicand());
        }
    }
    return out;
}

} // namespace pellwick::test
