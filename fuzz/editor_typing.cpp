// Types random sequences of the keyboard's texts, backspaces, the physical keyboard's caret keys
// and taps into the editor, and checks the formula after every step: every empty slot holds a
// placeholder and every placeholder is a visible empty slot, no operator has lost its name, no
// root stands in a root's degree, the caret rests at a place the caret keys reach, the LaTeX
// written for the list reads back to the same list, the caret keys walk every place the caret can
// stand, once each, in reading order, and a structure typed on an empty slot fills it. It checks
// meaning too: a script stays on its atom unless that atom's base is deleted (then it goes back to
// the atom before if the deleted one took it from there by being typed between them, to an
// ordinary atom before an ordinary base, or stays on an empty slot) or something is typed between
// them (then the new atom takes it; an operator keeps its own); no key but backspace and reset
// removes anything typed, and backspace removes only what stands before the caret, always
// changes the formula or moves the caret back when anything does, and pressed over and over
// empties everything before the caret. Before any input, a key of each kind, and then a letter,
// is typed at every place of a few formulas, between a base and its scripts and in every slot
// included, and backspace is pressed over and over from each place.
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
#include <optional>
#include <set>
#include <unordered_map>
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

// Whether a root key at `at` moves the caret on instead of making a root: anywhere in a root's
// degree, and the root-with-degree key right in a radicand, which goes to that root's degree.
bool movesOnInARoot(const QString& key, const MathListIndex& at) {
    if (key != u"\u221A" && key != u"\u221B")
        return false;
    if (key == u"\u221B" && at.finalSubIndexType() == SubIndexType::Radicand)
        return true;
    for (std::optional<MathListIndex> part = at; part; part = part->levelOut()) {
        if (part->finalSubIndexType() == SubIndexType::Degree)
            return true;
        if (part->finalSubIndexType() == SubIndexType::Radicand)
            return false;
    }
    return false;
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

// Whether no radical holds another in its degree.
bool noRootInADegree(const MathList& list, bool inDegree) {
    for (const auto& atom : list) {
        if (inDegree && atom->as<RadicalAtom>())
            return false;
        const auto* r = atom->as<RadicalAtom>();
        for (const auto& [part, type] : partsOf(*atom))
            if (!noRootInADegree(*part, inDegree || (r && part == r->degree())))
                return false;
    }
    return true;
}

// Letters, digits and other ordinary symbols, whose scripts may pass between them; a bar of |x|
// is a fence.
bool ordinary(const MathAtom& atom) {
    const MathAtomType type = atom.type();
    return (type == MathAtomType::Ordinary || type == MathAtomType::Number ||
            type == MathAtomType::Variable) &&
           atom.nucleus() != u"|";
}

bool isSlot(const MathAtom* atom) {
    return atom && atom->type() == MathAtomType::Placeholder;
}

bool emptyPart(const MathList& list) {
    return list.size() == 1 && isSlot(list.at(0)) && !list.at(0)->hasScripts();
}

// What the checks of meaning know of a formula, by address, read before a key changes it: each
// atom's place, kind, the atom whose part holds it and the atom before it in its list; the atom
// each script is on. (Under the address sanitizer freed addresses are not soon reused, so an
// address names one atom across a key.)
struct AtomFacts {
    std::optional<MathListIndex> place;
    const MathAtom* parent = nullptr;
    const MathAtom* before = nullptr;
    bool slot = false, ordinary = false, operatorAtom = false, scripted = false;
};
struct Facts {
    std::unordered_map<const MathAtom*, AtomFacts> atoms;
    std::unordered_map<const MathList*, const MathAtom*> scripts;
    std::set<const MathList*> emptyScripts;

    bool has(const MathAtom* atom) const { return atoms.count(atom) != 0; }
};

void gather(const MathList& list, const MathAtom* parent, const Wrap& wrap, Facts& facts) {
    for (qsizetype k = 0; k < list.size(); ++k) {
        const MathAtom* atom = list.at(k);
        facts.atoms[atom] = {wrap(MathListIndex::at(k)),
                             parent,
                             k > 0 ? list.at(k - 1) : nullptr,
                             isSlot(atom),
                             ordinary(*atom),
                             atom->type() == MathAtomType::LargeOperator,
                             atom->hasScripts()};
        for (const MathList* script : {atom->superscript(), atom->subscript()})
            if (script) {
                facts.scripts[script] = atom;
                if (emptyPart(*script))
                    facts.emptyScripts.insert(script);
            }
        for (const auto& part : partsOf(*atom)) {
            const SubIndexType type = part.second;
            gather(
                *part.first, atom,
                [&wrap, k, type](const MathListIndex& i) {
                    return wrap(MathListIndex::at(k, type, i));
                },
                facts);
        }
    }
}

Facts factsOf(const MathList& list) {
    Facts facts;
    gather(
        list, nullptr, [](const MathListIndex& i) { return i; }, facts);
    return facts;
}

// The fractions and roots whose parts hold the caret at `index`; a base is not among them, its
// nucleus stands before its scripts.
std::set<const MathAtom*> holdersOf(const MathList& list, const MathListIndex& index) {
    std::set<const MathAtom*> holders;
    const MathList* inner = &list;
    std::optional<MathListIndex> at = index;
    while (inner && at && at->subIndexType() != SubIndexType::None &&
           at->subIndexType() != SubIndexType::Nucleus && at->atomPosition() < inner->size()) {
        const MathAtom* atom = inner->at(at->atomPosition());
        const SubIndexType type = at->subIndexType();
        if (type != SubIndexType::Superscript && type != SubIndexType::Subscript)
            holders.insert(atom);
        inner = nullptr;
        for (const auto& [part, partType] : partsOf(*atom))
            if (partType == type)
                inner = part;
        at = at->subIndex();
    }
    return holders;
}

// Whether anything typed stands before the caret: an atom read before it that does not hold it.
bool typedBeforeCaret(const MathList& list, const Facts& facts, const MathListIndex& caret) {
    const std::set<const MathAtom*> holders = holdersOf(list, caret);
    return std::any_of(facts.atoms.begin(), facts.atoms.end(), [&](const auto& entry) {
        return !entry.second.slot && !holders.count(entry.first) &&
               readsBefore(*entry.second.place, caret);
    });
}

// Whether `atom` or an atom holding it is gone from `after`.
bool goneWithItsHolder(const MathAtom* atom, const Facts& before, const Facts& after) {
    for (const MathAtom* holder = before.atoms.at(atom).parent; holder;
         holder = before.atoms.at(holder).parent)
        if (!after.has(holder))
            return true;
    return false;
}

// Who took scripts from whom, kept across keys while both atoms stand: the atom each atom last
// lent its scripts to by typing between them, and the atom each last took them from.
struct Loans {
    std::unordered_map<const MathAtom*, const MathAtom*> lentTo, tookFrom;

    bool between(const MathAtom* lender, const MathAtom* taker) const {
        const auto lent = lentTo.find(lender);
        const auto took = tookFrom.find(taker);
        return lent != lentTo.end() && lent->second == taker && took != tookFrom.end() &&
               took->second == lender;
    }
};

Loans& loans() {
    static Loans& l = *new Loans;
    return l;
}

// What the checks of meaning need to know before a key.
struct Before {
    MathList list; // a copy, to show
    Facts facts;
    MathListIndex caret;
    bool typedBeforeCaret;
};

// The checks of meaning across one key.
void checkKey(const QString& key, const Before& before, const EditableMathLabel& editor) {
    const MathList& list = *editor.mathList();
    const MathList& wasList = before.list;
    const Facts& was = before.facts;
    const MathListIndex& caret = before.caret;
    Loans& loans = ::loans();
    if (key == u"reset") {
        loans = {};
        return;
    }
    const bool backspace = key == u"\u232B";
    const Facts now = factsOf(list);
    for (const auto& [script, owner] : was.scripts) {
        const auto found = now.scripts.find(script);
        if (found == now.scripts.end()) {
            // Only an empty script goes by itself; a filled one only in a structure backspace
            // removes whole.
            if (!was.emptyScripts.count(script) &&
                !(backspace && goneWithItsHolder(owner, was, now)))
                fail("a script was lost", wasList);
            continue;
        }
        const MathAtom* onto = found->second;
        const AtomFacts& from = was.atoms.at(owner);
        const bool ownerGone = !now.has(owner);
        // Deleted right after it took scripts from the atom before, an atom gives them back.
        const bool givesBack = backspace && ownerGone && from.before && now.has(from.before) &&
                               !was.atoms.at(from.before).scripted &&
                               loans.between(from.before, owner);
        if (givesBack && onto != from.before)
            fail("a script did not go back to the atom it was typed on", wasList);
        if (onto == owner)
            continue;
        const bool ontoNew = !was.has(onto);
        bool allowed;
        if (backspace)
            allowed = ownerGone && ((ontoNew && isSlot(onto)) || givesBack ||
                                    (!ontoNew && onto == from.before && from.ordinary &&
                                     was.atoms.at(onto).ordinary && !was.atoms.at(onto).scripted));
        else
            allowed = ontoNew && (ownerGone ? from.slot : !from.operatorAtom);
        if (!allowed)
            fail("a script left its atom", wasList);
        if (!backspace && !ownerGone) {
            loans.lentTo[owner] = onto;
            loans.tookFrom[onto] = owner;
        }
    }
    // A loan lasts while both its atoms stand: given back, it goes with the taker.
    for (auto* map : {&loans.lentTo, &loans.tookFrom})
        std::erase_if(*map, [&now](const auto& entry) {
            return !now.has(entry.first) || !now.has(entry.second);
        });
    for (const auto& [atom, facts] : was.atoms) {
        if (facts.slot || now.has(atom))
            continue;
        if (!backspace)
            fail("a key other than backspace removed what was typed", wasList);
        if (!readsBefore(*facts.place, caret))
            fail("backspace removed what stood after the caret", wasList);
    }
    if (backspace && before.typedBeforeCaret &&
        LatexWriter::write(list) == LatexWriter::write(wasList) &&
        !readsBefore(*editor.insertionIndex(), caret))
        fail("backspace with something before the caret did nothing", wasList);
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
// name and above and below a sum, fractions and roots with and without a degree, parentheses and
// bars, and empty slots at the top level and deep inside structures, in scripts and degrees too.
const std::array<const char16_t*, 5> sweptFormulas{
    u"x_{1}^{2}+\\log_{2}\\frac{a}{\\square}",
    u"\\sum_{n}^{\\square}\\sqrt[3]{\\frac{1}{\\square}}",
    u"\\square^{2}(\\sqrt{\\square})",
    u"\\frac{1}{x_{1}}+|y^{2}|z_{\\square}",
    u"2\\sin^{2}x\\sqrt[\\square]{\\square}",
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
    // The subscript key on an empty subscript's slot takes the subscript back.
    const bool takesBack = key == u"_" && at.finalSubIndexType() == SubIndexType::Subscript;
    const bool fills = makesAStructure(key) && !movesOnInARoot(key, at) && !takesBack &&
                       inEmptyPart(*editor.mathList(), at);
    const MathList& list = *editor.mathList();
    const Facts facts = factsOf(list);
    const Before before{list, facts, at, typedBeforeCaret(list, facts, at)};
    if (key == u"\u232B")
        editor.deleteBackward();
    else
        editor.insertText(key);
    if (fills && inEmptyPart(*editor.mathList(), at))
        fail("a structure typed on an empty slot left it empty", *editor.mathList());
    checkKey(key, before, editor);
}

// Presses backspace until the formula and caret stop changing, which leaves nothing typed before
// the caret.
void backspaceAll(EditableMathLabel& editor, const std::function<void()>& check) {
    for (int press = 0; press < 400; ++press) {
        const QString latex = LatexWriter::write(*editor.mathList());
        const MathListIndex caret = *editor.insertionIndex();
        typeKey(editor, QStringLiteral("\u232B"));
        check();
        if (LatexWriter::write(*editor.mathList()) == latex && *editor.insertionIndex() == caret)
            break;
    }
    const MathList& list = *editor.mathList();
    if (typedBeforeCaret(list, factsOf(list), *editor.insertionIndex()))
        fail("backspace over and over left something before the caret", list);
}

void checkFormula(const EditableMathLabel& editor) {
    const MathList& list = *editor.mathList();
    if (!slotsFilled(list))
        fail("an empty slot without a placeholder", list);
    if (!slotsSound(list, true))
        fail("a placeholder that is no empty slot, or an atom without its nucleus", list);
    if (!noRootInADegree(list, false))
        fail("a root in a root's degree", list);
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

// Types `key` into `formula` at each place the caret can rest in it in turn, and then a letter,
// where the key left the caret; or, for no key, presses backspace over and over from each place.
void typeEverywhere(EditableMathLabel& editor, const MathList& formula,
                    const std::optional<QString>& key) {
    const std::vector<MathListIndex> places = caretPlaces(formula, true);
    const auto count = std::ptrdiff_t(places.size());
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        editor.setMathList(std::make_shared<MathList>(formula));
        loans() = {};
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
        if (!key) {
            backspaceAll(editor, [&editor] { checkFormula(editor); });
            continue;
        }
        typeKey(editor, *key);
        checkFormula(editor);
        typeKey(editor, QStringLiteral("y"));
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
    for (const char16_t* latex : sweptFormulas) {
        const MathList formula = *LatexParser::parse(QString::fromUtf16(latex));
        for (const char16_t* key : keyKinds)
            typeEverywhere(editor, formula, QString::fromUtf16(key));
        typeEverywhere(editor, formula, std::nullopt);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Editor& e = theEditor();
    EditableMathLabel& editor = *e.editor;
    editor.setMathList(nullptr);
    loans() = {};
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
        } else if (op < 196) {
            typeKey(editor, QStringLiteral("\u232B"));
        } else if (op < 200) {
            backspaceAll(editor, [&editor] { checkFormula(editor); });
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
