// Types random sequences of the keyboard's texts, backspaces, the physical keyboard's caret keys
// and taps into the editor, and checks the formula after every step: every empty slot holds a
// placeholder and every placeholder is a visible empty slot, no operator has lost its name, the
// caret rests at a place the caret keys reach, the LaTeX written for the list reads back to the
// same list, the caret keys walk every place the caret can stand, once each, in reading order,
// and a structure typed on an empty slot fills it. Before any input, a key of each kind is typed
// at every place of a few formulas, between a base and its scripts and in every slot included.
#include "editor/CaretPlaces.h"
#include "editor/EditableMathLabel.h"
#include "editor/MathListEditing.h"
#include "platform/Clock.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/Window.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"
#include "typeset/MathLabel.h"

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

// One key of each kind the keyboard has, on all its pages and popups, shifted or not: one digit,
// one letter and one trigonometric name stand for their kin, which the editor treats alike. "⌫"
// is the backspace key.
const std::array<const char16_t*, 50> keyKinds{
    u"7",      u".",      u",",      u"+",      u"\u2212", u"\u00D7", u"\u00F7", u"=",
    u"(",      u")",      u"()",     u"^",      u"^2",     u"^3",     u"\u2044", u"\u221A",
    u"\u221B", u"reset",  u"\n",     u"\u2190", u"\u2192", u"<",      u">",      u"\u2264",
    u"\u2265", u"\u2260", u"||",     u"_",      u"\u221E", u"\u00B0", u"\u2220", u"\u03C0",
    u"!",      u"%",      u"\u00B1", u"sin",    u"arcsin", u"ln",     u"log",    u"lim",
    u"\u2211", u"\u222B", u"x",      u"X",      u"e",      u"\u03B1", u"\u03A6", u"\u03BB",
    u"\u232B", u"0",
};

// The keys that make a structure: typed on an empty slot, the structure takes its place.
bool makesAStructure(const QString& key) {
    static const std::array<QStringView, 16> keys{
        u"/",  u"\u2044", u"\u221A", u"\u221B", u"^",   u"^2",  u"^3",  u"_",
        u"()", u"||",     u"sin",    u"cos",    u"tan", u"sec", u"csc", u"cot",
    };
    return std::find(keys.begin(), keys.end(), QStringView(key)) != keys.end();
}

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

Editor& theEditor() {
    static Editor& e = *new Editor;
    return e;
}

// Formulas that hold every kind of place between them: scripts beside a letter and a function's
// name and above and below a sum, fractions and roots with and without a degree, parentheses,
// and empty slots at the top level and deep inside structures.
const std::array<const char16_t*, 3> sweptFormulas{
    u"x_{1}^{2}+\\log_{2}\\frac{a}{\\square}",
    u"\\sum_{n}^{\\square}\\sqrt[3]{\\frac{1}{\\square}}",
    u"\\square^{2}(\\sqrt{\\square})",
};

// Whether the caret at `index` is on the placeholder of an emptied part: one without scripts.
bool inEmptyPart(const MathList& list, const MathListIndex& index) {
    const MathAtom* atom = atomAtListIndex(list, index);
    return index.finalSubIndexType() != SubIndexType::Nucleus && atom &&
           atom->type() == MathAtomType::Placeholder && !atom->hasScripts();
}

// Types `key` (a keyboard text, or "⌫") at the caret.
void typeKey(EditableMathLabel& editor, const QString& key) {
    const MathListIndex at = *editor.insertionIndex();
    const bool fills = makesAStructure(key) && inEmptyPart(*editor.mathList(), at);
    if (key == u"\u232B")
        editor.deleteBackward();
    else
        editor.insertText(key);
    if (fills && inEmptyPart(*editor.mathList(), at))
        fail("a structure typed on an empty slot left it empty", *editor.mathList());
}

void checkFormula(const EditableMathLabel& editor) {
    const MathList& list = *editor.mathList();
    if (!slotsFilled(list))
        fail("an empty slot without a placeholder", list);
    if (!slotsSound(list, true))
        fail("a placeholder that is no empty slot, or an atom without its nucleus", list);
    const std::vector<MathListIndex> walk = caretPlaces(list, true);
    if (!editor.insertionIndex() ||
        std::find(walk.begin(), walk.end(), *editor.insertionIndex()) == walk.end())
        fail("the caret rests where the caret keys do not stop", list);
    checkCaretWalk(list, walk);
    MathList shown = list;
    EditableMathLabel::clearPlaceholders(&shown);
    const QString latex = LatexWriter::write(shown);
    if (latex.contains(u"\\mathop{}"))
        fail("a nameless operator", list);
    const auto read = LatexParser::parse(latex);
    if (!read || !(*read == shown))
        fail("does not read back", shown);
}

// Types `key` into `formula` at each place the caret can rest in it in turn, checking each
// outcome.
void typeEverywhere(EditableMathLabel& editor, const MathList& formula, const QString& key) {
    const std::vector<MathListIndex> places = caretPlaces(formula, true);
    const auto count = std::ptrdiff_t(places.size());
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        editor.setMathList(std::make_shared<MathList>(formula));
        // Where the caret is drawn for the place, as the caret's handle would move it; failing
        // that, the caret keys from the nearer end.
        const MathListIndex& place = places[std::size_t(k)];
        const QPointF drawn = editor.flipTransform().map(editor.caretRectForIndex(place)) +
                              editor.label()->frame().topLeft();
        editor.moveCaretToPoint(drawn + QPointF(0, -5));
        if (!(editor.insertionIndex() == place)) {
            const bool fromStart = 2 * k < count;
            editor.moveCaret(fromStart ? CaretMove::ToStart : CaretMove::ToEnd);
            for (std::ptrdiff_t step = 0; step < std::min(k, count - 1 - k); ++step)
                editor.moveCaret(fromStart ? CaretMove::Forward : CaretMove::Back);
            if (!(editor.insertionIndex() == place))
                fail("the caret keys do not reach a place", formula);
        }
        typeKey(editor, key);
        checkFormula(editor);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a GUI application torn down by the exit handlers crashes in Qt.
    new QApplication(*argc, *argv);
    // Random typing seldom puts the caret between a base and its scripts or on an empty slot deep
    // in a structure: on every run, each kind of key is first typed at every place of these.
    EditableMathLabel& editor = *theEditor().editor;
    editor.becomeFirstResponder();
    for (const char16_t* latex : sweptFormulas)
        for (const char16_t* key : keyKinds)
            typeEverywhere(editor, *LatexParser::parse(QString::fromUtf16(latex)),
                           QString::fromUtf16(key));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Editor& e = theEditor();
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
            typeKey(editor, QString::fromUtf16(keyTexts[op % keyTexts.size()]));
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
        checkFormula(editor);
    }
    return 0;
}
