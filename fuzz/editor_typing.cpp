// Types random sequences of the keyboard's texts, backspaces, arrow keys and taps into the
// editor, and checks the formula after every step: every empty slot holds a placeholder, the
// caret names a real place, and the LaTeX written for the list reads back to the same list.
#include "editor/EditableMathLabel.h"
#include "editor/MathListEditing.h"
#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"

#include <QApplication>

#include <array>
#include <cstdio>
#include <cstdlib>

using namespace pellwick;

namespace {

// What the keyboard sends, and the arrow keys of a physical keyboard.
const std::array<const char16_t*, 44> keyTexts{
    u"0",      u"1",      u"2",      u"3",      u"7",      u".",      u"x",      u"y",
    u"a",      u"n",      u"+",      u"-",      u"=",      u"<",      u"(",      u")",
    u"/",      u"^",      u"_",      u"^2",     u"^3",     u"\u221A", u"\u221B", u"\u2044",
    u"()",     u"||",     u"sin",    u"cos",    u"log",    u"pi",     u"sum",    u"int",
    u"\u00D7", u"\u00F7", u"\u2265", u"\u2264", u"\u221E", u"\u00B0", u"\u03B1", u"reset",
    u"\n",     u"\u2190", u"\u2192", u"!",
};

// Whether every fraction, radical and script in `list` holds something.
bool slotsFilled(const MathList& list) {
    for (const auto& atom : list) {
        const auto filled = [](const MathList* part) {
            return !part || (!part->isEmpty() && slotsFilled(*part));
        };
        if (!filled(atom->superscript()) || !filled(atom->subscript()))
            return false;
        if (const auto* f = atom->as<FractionAtom>())
            if (!filled(&f->numerator()) || !filled(&f->denominator()))
                return false;
        if (const auto* r = atom->as<RadicalAtom>())
            if (!filled(&r->radicand()) || !filled(r->degree()))
                return false;
    }
    return true;
}

// Whether `index` names a place in `list`: every level but the last names a part that exists,
// the last a position from 0 to the list's size (a nucleus level: 1, just after the nucleus).
bool namesAPlace(const MathList& list, const MathListIndex& index) {
    const qsizetype position = index.atomPosition();
    const SubIndexType type = index.subIndexType();
    if (type == SubIndexType::None)
        return position >= 0 && position <= list.size();
    if (position < 0 || position >= list.size())
        return false;
    const auto inner = index.subIndex();
    if (type == SubIndexType::Nucleus)
        return inner && inner->depth() == 1 && inner->atomPosition() == 1;
    const MathAtom* atom = list.at(position);
    const MathList* part = nullptr;
    switch (type) {
    case SubIndexType::Superscript:
        part = atom->superscript();
        break;
    case SubIndexType::Subscript:
        part = atom->subscript();
        break;
    case SubIndexType::Numerator:
    case SubIndexType::Denominator:
        if (const auto* f = atom->as<FractionAtom>())
            part = type == SubIndexType::Numerator ? &f->numerator() : &f->denominator();
        break;
    case SubIndexType::Radicand:
    case SubIndexType::Degree:
        if (const auto* r = atom->as<RadicalAtom>())
            part = type == SubIndexType::Radicand ? &r->radicand() : r->degree();
        break;
    default:
        break;
    }
    return part && inner && namesAPlace(*part, *inner);
}

struct Editor {
    ManualClock clock;
    Window window;
    View root;
    EditableMathLabel* editor = new EditableMathLabel(QRectF(0, 100, 390, 120));
    Editor() {
        Clock::setCurrent(&clock);
        root.addSubview(editor);
        window.setRootView(&root);
        window.layoutIfNeeded();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a GUI application torn down by the exit handlers crashes in Qt.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Editor& e = *new Editor;
    EditableMathLabel& editor = *e.editor;
    editor.setMathList(nullptr);
    editor.becomeFirstResponder();
    TouchDriver touch(e.window);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t op = data[i];
        if (op < keyTexts.size() * 4) {
            editor.insertText(QString::fromUtf16(keyTexts[op % keyTexts.size()]));
        } else if (op < 200) {
            editor.deleteBackward();
        } else if (i + 2 < size) {
            // A tap anywhere in or near the editor.
            const QPointF point(data[i + 1] * 400.0 / 255 - 5, data[i + 2] * 130.0 / 255 - 5);
            i += 2;
            e.clock.advance(1);
            touch.tap(&editor, point);
        }
        const MathList& list = *editor.mathList();
        if (!slotsFilled(list))
            std::abort();
        if (!editor.insertionIndex() || !namesAPlace(list, *editor.insertionIndex()))
            std::abort();
        MathList shown = list;
        EditableMathLabel::clearPlaceholders(&shown);
        const QString latex = LatexWriter::write(shown);
        const auto read = LatexParser::parse(latex);
        if (!read || !(*read == shown)) {
            std::fprintf(stderr, "does not read back: %s\n", qPrintable(latex));
            std::abort();
        }
    }
    return 0;
}
