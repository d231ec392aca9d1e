// Types random sequences of the keyboard's texts, backspaces, the physical keyboard's caret keys
// and taps into the editor, and checks the formula after every step: every empty slot holds a
// placeholder and every placeholder is a visible empty slot, no operator has lost its name, the
// caret names a real place, the LaTeX written for the list reads back to the same list, and the
// caret keys walk every place the caret can stand, once each, in reading order.
#include "editor/CaretPlaces.h"
#include "editor/EditableMathLabel.h"
#include "editor/MathListEditing.h"
#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace pellwick;

namespace {

// What the keyboard sends.
const std::array<const char16_t*, 44> keyTexts{
    u"0",      u"1",      u"2",      u"3",      u"7",      u".",      u"x",      u"y",
    u"a",      u"n",      u"+",      u"-",      u"=",      u"<",      u"(",      u")",
    u"/",      u"^",      u"_",      u"^2",     u"^3",     u"\u221A", u"\u221B", u"\u2044",
    u"()",     u"||",     u"sin",    u"cos",    u"log",    u"pi",     u"sum",    u"int",
    u"\u00D7", u"\u00F7", u"\u2265", u"\u2264", u"\u221E", u"\u00B0", u"\u03B1", u"reset",
    u"\n",     u"\u2190", u"\u2192", u"!",
};

// The lists of an atom that the caret can enter, with their sub-index types.
std::vector<std::pair<const MathList*, SubIndexType>> partsOf(const MathAtom& atom) {
    std::vector<std::pair<const MathList*, SubIndexType>> parts;
    if (const auto* f = atom.as<FractionAtom>()) {
        parts.emplace_back(&f->numerator(), SubIndexType::Numerator);
        parts.emplace_back(&f->denominator(), SubIndexType::Denominator);
    }
    if (const auto* r = atom.as<RadicalAtom>()) {
        parts.emplace_back(&r->radicand(), SubIndexType::Radicand);
        if (r->degree())
            parts.emplace_back(r->degree(), SubIndexType::Degree);
    }
    if (atom.superscript())
        parts.emplace_back(atom.superscript(), SubIndexType::Superscript);
    if (atom.subscript())
        parts.emplace_back(atom.subscript(), SubIndexType::Subscript);
    return parts;
}

// Whether every fraction, radical and script in `list` holds something.
bool slotsFilled(const MathList& list) {
    for (const auto& atom : list)
        for (const auto& [part, type] : partsOf(*atom))
            if (part->isEmpty() || !slotsFilled(*part))
                return false;
    return true;
}

void fail(const char* what, const MathList& list) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(LatexWriter::write(list)));
    std::abort();
}

// Whether every placeholder is an empty slot the user sees: the only atom of a structure's part,
// or the base of scripts; and whether every atom that shows its nucleus has one.
bool slotsSound(const MathList& list, bool topLevel) {
    for (const auto& atom : list) {
        if (atom->type() == MathAtomType::Placeholder && !atom->hasScripts() &&
            (topLevel || list.size() != 1))
            return false;
        const bool showsNucleus =
            MathAtom::isPlainType(atom->type()) || atom->type() == MathAtomType::LargeOperator;
        if (showsNucleus && atom->nucleus().isEmpty())
            return false;
        for (const auto& [part, type] : partsOf(*atom))
            if (!slotsSound(*part, false))
                return false;
    }
    return true;
}

// Every place in `list` the caret could be put at, in no order, with `wrap` making an index of
// the list's own places: each position of each list, and the place after the nucleus of an atom
// with scripts beside it (limits above and below, in display style, have none).
using Wrap = std::function<MathListIndex(const MathListIndex&)>;
void allPlaces(const MathList& list, bool display, const Wrap& wrap,
               std::vector<MathListIndex>& out) {
    for (qsizetype k = 0; k <= list.size(); ++k)
        out.push_back(wrap(MathListIndex::at(k)));
    for (qsizetype k = 0; k < list.size(); ++k) {
        const MathAtom& atom = *list.at(k);
        const auto* op = atom.as<LargeOperatorAtom>();
        const bool limits = op && (op->limits() == OperatorLimits::Always ||
                                   (op->limits() == OperatorLimits::DisplayOnly && display));
        if (atom.hasScripts() && !limits)
            out.push_back(wrap(MathListIndex::at(k, SubIndexType::Nucleus, MathListIndex::at(1))));
        for (const auto& part : partsOf(atom)) {
            const SubIndexType type = part.second;
            const Wrap inner = [&wrap, k, type](const MathListIndex& i) {
                return wrap(MathListIndex::at(k, type, i));
            };
            allPlaces(*part.first, display && type == SubIndexType::Radicand, inner, out);
        }
    }
}

// An index as reading order sees it: per level, the position, then where in the atom the next
// level is read (its degree or numerator first, its scripts last, the subscript first).
std::vector<std::pair<qsizetype, int>> readingKey(MathListIndex index) {
    static constexpr int rank[] = {0, 3, 5, 4, 1, 2, 2, 1}; // by sub-index type
    std::vector<std::pair<qsizetype, int>> key;
    for (;;) {
        key.emplace_back(index.atomPosition(), rank[int(index.subIndexType())]);
        auto inner = index.subIndex();
        if (!inner)
            return key;
        index = *inner;
    }
}

// Right from the start of the formula stops at each place the caret can rest once, in reading
// order, and ends at its end; Left walks the same places backwards.
void checkCaretWalk(const MathList& list, const std::vector<MathListIndex>& walk) {
    std::vector<MathListIndex> all;
    allPlaces(
        list, true, [](const MathListIndex& i) { return i; }, all);
    for (const MathListIndex& place : all)
        if (std::find(walk.begin(), walk.end(), restingPlace(list, place)) == walk.end())
            fail("the caret keys miss a place", list);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        if (!(restingPlace(list, walk[i]) == walk[i]))
            fail("the caret keys stop where the caret cannot rest", list);
        if (i > 0 && !(readingKey(walk[i - 1]) < readingKey(walk[i])))
            fail("the caret keys leave reading order", list);
    }
    if (!(walk.front() == restingPlace(list, MathListIndex::at(0))) ||
        !(walk.back() == restingPlace(list, MathListIndex::at(list.size()))))
        fail("the caret keys do not run from the start to the end", list);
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
    for (const auto& [part, partType] : partsOf(*list.at(position)))
        if (partType == type)
            return inner && namesAPlace(*part, *inner);
    return false;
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
    // The last byte values press the caret keys.
    constexpr std::array moves{CaretMove::Back, CaretMove::Forward, CaretMove::ToStart,
                               CaretMove::ToEnd};
    constexpr int firstMove = 256 - int(moves.size());
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t op = data[i];
        if (op < keyTexts.size() * 4) {
            editor.insertText(QString::fromUtf16(keyTexts[op % keyTexts.size()]));
        } else if (op < 200) {
            editor.deleteBackward();
        } else if (op >= firstMove) {
            // The caret keys go where the walk says, and change nothing else.
            const std::vector<MathListIndex> walk = caretPlaces(*editor.mathList(), true);
            const auto at = std::find(walk.begin(), walk.end(), *editor.insertionIndex());
            const CaretMove move = moves[op - firstMove];
            MathListIndex expected = *editor.insertionIndex();
            if (move == CaretMove::ToStart)
                expected = walk.front();
            else if (move == CaretMove::ToEnd)
                expected = walk.back();
            else if (at == walk.end())
                fail("the caret rests off the walk", *editor.mathList());
            else if (move == CaretMove::Back && at != walk.begin())
                expected = *(at - 1);
            else if (move == CaretMove::Forward && at + 1 != walk.end())
                expected = *(at + 1);
            const QString before = LatexWriter::write(*editor.mathList());
            editor.moveCaret(move);
            if (!(*editor.insertionIndex() == expected) ||
                LatexWriter::write(*editor.mathList()) != before)
                fail("a caret key went astray", *editor.mathList());
        } else if (i + 2 < size) {
            // A tap anywhere in or near the editor.
            const QPointF point(data[i + 1] * 400.0 / 255 - 5, data[i + 2] * 130.0 / 255 - 5);
            i += 2;
            e.clock.advance(1);
            touch.tap(&editor, point);
        }
        const MathList& list = *editor.mathList();
        if (!slotsFilled(list))
            fail("an empty slot without a placeholder", list);
        if (!slotsSound(list, true))
            fail("a placeholder that is no empty slot, or an atom without its nucleus", list);
        if (!editor.insertionIndex() || !namesAPlace(list, *editor.insertionIndex()))
            fail("the caret names no place", list);
        checkCaretWalk(list, caretPlaces(list, true));
        MathList shown = list;
        EditableMathLabel::clearPlaceholders(&shown);
        const QString latex = LatexWriter::write(shown);
        if (latex.contains(u"\\mathop{}"))
            fail("a nameless operator", list);
        const auto read = LatexParser::parse(latex);
        if (!read || !(*read == shown))
            fail("does not read back", shown);
    }
    return 0;
}
