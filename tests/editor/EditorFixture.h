#pragma once

#include "editor/EditableMathLabel.h"
#include "platform/ui/Window.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"
#include "typeset/MathSymbols.h"

#include <QString>
#include <QStringList>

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

/// An editor in a window, editing. `keys` are typed one by one; "⌫" is the backspace key.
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
            else
                editor->insertText(key);
        }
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
