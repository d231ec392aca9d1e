// The typing rules: what each key text and the backspace key do to the formula and the caret.
// The keyboard sends short texts (a character, a LaTeX name, a symbol or a command text); the
// editor decides what structure they make, so that every empty slot holds a placeholder and the
// caret lands on the next place to type.
#include "editor/EditableMathLabel.h"

#include "editor/CaretPlaces.h"
#include "editor/MathListEditing.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/MathLabel.h"
#include "typeset/MathSymbols.h"

#include <algorithm>
#include <array>
#include <functional>

namespace pellwick {

namespace {

bool isPlaceholder(const MathAtom* atom) {
    return atom && atom->type() == MathAtomType::Placeholder;
}

std::unique_ptr<MathAtom> placeholderWithScript(SubIndexType type) {
    auto atom = MathAtomFactory::placeholder();
    MathList script;
    script.append(MathAtomFactory::placeholder());
    if (type == SubIndexType::Superscript)
        atom->setSuperscript(std::move(script));
    else
        atom->setSubscript(std::move(script));
    return atom;
}

MathList* scriptOf(MathAtom& atom, SubIndexType type) {
    return type == SubIndexType::Superscript ? atom.superscript() : atom.subscript();
}

bool isNucleusPlace(const MathListIndex& index) {
    return index.finalSubIndexType() == SubIndexType::Nucleus;
}

// Whether `list` is nothing but one empty slot without scripts: a part the user has not filled.
bool isEmptyPart(const MathList* list) {
    return list && list->size() == 1 && isPlaceholder(list->at(0)) && !list->at(0)->hasScripts();
}

// Whether part `type` of `atom` belongs to a structure that holds nothing typed: a script or a
// root's degree on its own, a fraction or root with every part empty.
bool isEmptyStructure(const MathAtom& atom, SubIndexType type) {
    if (type == SubIndexType::Superscript)
        return isEmptyPart(atom.superscript());
    if (type == SubIndexType::Subscript)
        return isEmptyPart(atom.subscript());
    if (const auto* f = atom.as<FractionAtom>())
        return isEmptyPart(&f->numerator()) && isEmptyPart(&f->denominator());
    if (const auto* r = atom.as<RadicalAtom>())
        return type == SubIndexType::Degree
                   ? isEmptyPart(r->degree())
                   : isEmptyPart(&r->radicand()) && (!r->degree() || isEmptyPart(r->degree()));
    return false;
}

// Whether the atom at `position` of `list` stands where a term begins rather than ends: a sign
// that opens a group or stands between two terms, or a bar of |x| where a term begins (at the
// start, or after such a sign), which opens its pair.
bool beginsATerm(const MathList& list, qsizetype position) {
    const MathAtom& atom = *list.at(position);
    static constexpr std::array between{MathAtomType::Open, MathAtomType::BinaryOperator,
                                        MathAtomType::Relation, MathAtomType::Punctuation};
    if (std::find(between.begin(), between.end(), atom.type()) != between.end())
        return true;
    return atom.nucleus() == u"|" && (position == 0 || beginsATerm(list, position - 1));
}

// Whether the caret at `index` is on an empty slot.
bool onEmptySlot(const MathList& list, const MathListIndex& index) {
    return !isNucleusPlace(index) && isPlaceholder(atomAtListIndex(list, index));
}

// Whether `atom` is a function's name (sin, log, lim), not a sign like a sum or an integral.
bool isFunctionName(const MathAtom& atom) {
    const QString& name = atom.nucleus();
    return isOperatorAtom(atom) && !name.isEmpty() &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
}

// The place after the atom at a nucleus place, past its scripts; any other place as it is.
MathListIndex pastScripts(const MathListIndex& index) {
    return isNucleusPlace(index) ? index.levelOut()->next() : index;
}

// The place after an atom inserted at `index`. At a nucleus place the new atom carries the old
// atom's scripts, so the caret stays before them: just after the new atom's nucleus.
MathListIndex afterInsertion(const MathListIndex& index) {
    if (isNucleusPlace(index))
        return index.levelOut()->next().levelIn(SubIndexType::Nucleus, 1);
    return index.next();
}

// Characters the atom factory has no atom for, and what they make.
struct CharacterRule {
    char16_t from, to;
    std::function<std::unique_ptr<MathAtom>(QChar)> make;
};

std::unique_ptr<MathAtom> plain(MathAtomType type, QChar c) {
    return std::make_unique<MathAtom>(type, QString(c));
}

const std::array<CharacterRule, 14>& characterRules() {
    using F = MathAtomFactory;
    using T = MathAtomType;
    static const std::array<CharacterRule, 14> rules{{
        {0x00D7, 0x00D7, [](QChar) { return F::times(); }},
        {0x221A, 0x221A,
         [](QChar) -> std::unique_ptr<MathAtom> { return F::placeholderSquareRoot(); }},
        {0x221E, 0x221E, [](QChar c) { return plain(T::Ordinary, c); }},
        {0x00B0, 0x00B0, [](QChar c) { return plain(T::Ordinary, c); }},
        {0x2220, 0x2220, [](QChar c) { return plain(T::Ordinary, c); }},
        {0x00F7, 0x00F7, [](QChar) { return F::divide(); }},
        {0x2044, 0x2044,
         [](QChar) -> std::unique_ptr<MathAtom> { return F::placeholderFraction(); }},
        {'}', '}', [](QChar c) { return plain(T::Close, c); }},
        {'{', '{', [](QChar c) { return plain(T::Open, c); }},
        {0x2264, 0x2265, [](QChar c) { return plain(T::Relation, c); }},
        {'/', '/', [](QChar) { return F::divide(); }},
        {'*', '*', [](QChar) { return F::times(); }},
        {0x03B1, 0x03C9, [](QChar c) { return plain(T::Variable, c); }},
        {0x0391, 0x03A9, [](QChar c) { return plain(T::Variable, c); }},
    }};
    return rules;
}

} // namespace

std::unique_ptr<MathAtom> EditableMathLabel::atomForCharacter(QChar c) {
    if (auto atom = MathAtomFactory::atomForCharacter(c.unicode()))
        return atom;
    for (const CharacterRule& rule : characterRules())
        if (c.unicode() >= rule.from && c.unicode() <= rule.to)
            return rule.make(c);
    if (c == '\'')
        return nullptr;
    if (c.unicode() >= 0x21 && c.unicode() <= 0x7D)
        return plain(MathAtomType::Ordinary, c);
    return nullptr;
}

MathListIndex EditableMathLabel::caretIndex() const {
    return insertionIndex_ ? *insertionIndex_ : MathListIndex::at(mathList_->size());
}

void EditableMathLabel::listChanged() {
    label_->setMathList(mathList_);
    insertionPointChanged();
}

bool EditableMathLabel::isTrigFunction(const QString& text) {
    static const std::array<QStringView, 6> names{u"sin", u"cos", u"tan", u"sec", u"csc", u"cot"};
    return std::find(names.begin(), names.end(), QStringView(text)) != names.end();
}

void EditableMathLabel::insertText(const QString& text) {
    if (text == u"\n") {
        if (delegate_)
            delegate_->returnPressed(this);
        return;
    }
    if (text == u"reset") {
        // The label keeps showing the editor's own (empty) list: with none it has no layout to
        // place the caret on the next time editing starts.
        setMathList(nullptr);
        if (delegate_)
            delegate_->textModified(this);
        return;
    }
    if (text == u"^2" || text == u"^3") {
        insertText(QStringLiteral("^"));
        insertText(text.mid(1));
        insertionIndex_ = getIndexAfterSpecialStructure(caretIndex(), SubIndexType::Superscript);
        insertionPointChanged();
        return;
    }
    if (text == u"\u2190") {
        handleMoveCaretToPrev();
        return;
    }
    if (text == u"\u2192") {
        handleMoveCaretToNext();
        return;
    }
    if (text.isEmpty())
        return;

    insertionIndex_ = typingPlace(*mathList_, caretIndex());
    // A name typed in place of a deleted function's takes up its argument, bringing no
    // parentheses of its own.
    const bool onEmptiedFunction = onEmptySlot(*mathList_, *insertionIndex_) &&
                                   atomAtListIndex(*mathList_, insertionIndex_)->emptiedFunction();
    const QChar c = text.front();
    std::unique_ptr<MathAtom> atom =
        text.size() >= 2 ? MathAtomFactory::atomForLatexSymbolName(text) : atomForCharacter(c);
    // A relation typed in a denominator ends the fraction.
    if (insertionIndex_->finalSubIndexType() == SubIndexType::Denominator && atom &&
        atom->type() == MathAtomType::Relation)
        insertionIndex_ = insertionIndex_->levelOut()->next();

    if (c == '^') {
        handleExponentButton();
    } else if (text == MathSymbols::squareRoot) {
        handleRadical(false);
    } else if (text == MathSymbols::cubeRoot) {
        handleRadical(true);
    } else if (c == '/') {
        handleSlashButton();
    } else if (c == '_') {
        handleSubscriptButton();
    } else if (text == u"()" || text == u"||") {
        // Scripts on an empty slot at the caret stay, on the closing half of the pair.
        std::unique_ptr<MathList> superscript, subscript;
        if (onEmptySlot(*mathList_, *insertionIndex_)) {
            MathAtom* slot = atomAtListIndex(*mathList_, insertionIndex_);
            superscript = slot->takeSuperscript();
            subscript = slot->takeSubscript();
        }
        removePlaceholderIfPresent();
        if (text == u"()")
            insertParens();
        else
            insertAbsValue();
        if (superscript || subscript) {
            MathAtom* closing = atomAtListIndex(*mathList_, insertionIndex_);
            closing->setSuperscript(std::move(superscript));
            closing->setSubscript(std::move(subscript));
        }
    } else if (atom) {
        const bool fraction = atom->type() == MathAtomType::Fraction;
        const bool takesScriptsAsItsOwn = isOperatorAtom(*atom);
        const MathListIndex at = *insertionIndex_;
        if (!updatePlaceholderIfPresent(atom))
            insertAtomAtListIndex(*mathList_, std::move(atom), at);
        insertionIndex_ =
            fraction ? pastScripts(at).levelIn(SubIndexType::Numerator, 0) : afterInsertion(at);
        // An operator typed before scripts takes them as its limits: the caret goes past them.
        if (takesScriptsAsItsOwn)
            insertionIndex_ = pastScripts(*insertionIndex_);
    }
    listChanged();
    if (isTrigFunction(text)) {
        // A name typed just before an opening parenthesis takes it for its argument's.
        const MathListIndex after = caretIndex();
        const MathAtom* next = isNucleusPlace(after) ? nullptr : atomAtListIndex(*mathList_, after);
        if (next && next->type() == MathAtomType::Open && next->nucleus() == u"(")
            insertionIndex_ = after.next();
        else if (!onEmptiedFunction)
            insertParens();
        listChanged();
    }
    if (delegate_)
        delegate_->textModified(this);
}

void EditableMathLabel::deleteBackward() {
    if (!hasText())
        return;
    const auto place = backspaceAt(caretIndex());
    if (!place)
        return;
    insertionIndex_ = place;
    listChanged();
    if (delegate_)
        delegate_->textModified(this);
}

std::optional<MathListIndex> EditableMathLabel::backspaceAt(const MathListIndex& index) {
    if (isNucleusPlace(index))
        return removeNucleus(*index.levelOut());
    if (const auto previous = index.previous()) {
        const MathAtom* before = atomAtListIndex(*mathList_, previous);
        if (!before->hasScripts()) {
            removeAtomAtListIndex(*mathList_, *previous);
            return refill(*previous);
        }
        // An operator's scripts are its limits and wait on an empty slot for a new sign; in
        // other scripts the last thing typed goes first.
        if (isOperatorAtom(*before))
            return removeNucleus(*previous);
        return backspaceAt(*previousPlace(index));
    }
    // At the start of a part: a structure holding nothing typed goes; at the start of a script,
    // its base; an emptied part lets the caret out; otherwise what stands before the part goes.
    const auto owner = index.levelOut();
    if (!owner)
        return std::nullopt;
    const SubIndexType part = index.finalSubIndexType();
    const MathAtom& atom = *atomAtListIndex(*mathList_, owner);
    if (isEmptyStructure(atom, part))
        return removeStructure(*owner, part);
    const bool script = part == SubIndexType::Superscript || part == SubIndexType::Subscript;
    if (script && !isPlaceholder(&atom))
        return removeNucleus(*owner);
    const auto back = previousPlace(index);
    if (!back || isEmptyPart(listAtListIndex(*mathList_, index)))
        return back;
    return backspaceAt(*back);
}

MathListIndex EditableMathLabel::removeStructure(const MathListIndex& owner, SubIndexType part) {
    MathAtom& atom = *atomAtListIndex(*mathList_, owner);
    const bool script = part == SubIndexType::Superscript || part == SubIndexType::Subscript;
    if (script) {
        (part == SubIndexType::Superscript ? atom.takeSuperscript() : atom.takeSubscript()).reset();
        if (!isPlaceholder(&atom) || atom.hasScripts())
            return owner.next();
    } else if (auto* r = atom.as<RadicalAtom>();
               part == SubIndexType::Degree && !isEmptyStructure(atom, SubIndexType::Radicand)) {
        r->setDegree(std::unique_ptr<MathList>());
        return owner.levelIn(SubIndexType::Radicand, 0);
    } else if (atom.hasScripts()) {
        return removeNucleus(owner);
    }
    removeAtomAtListIndex(*mathList_, owner);
    return refill(owner);
}

MathListIndex EditableMathLabel::refill(const MathListIndex& place) {
    // An emptied numerator, denominator, script, radicand or degree gets its placeholder back.
    if (place.isAtBeginningOfLine() && place.subIndexType() != SubIndexType::None &&
        !atomAtListIndex(*mathList_, place)) {
        auto slot = MathAtomFactory::placeholder();
        slot->setNucleus(MathAtomFactory::staticText(MathSymbols::blackSquare));
        insertAtomAtListIndex(*mathList_, std::move(slot), place);
    }
    return place;
}

std::optional<MathListIndex> EditableMathLabel::previousPlace(const MathListIndex& index) const {
    const std::vector<MathListIndex> all = places();
    const auto at = std::lower_bound(all.begin(), all.end(), index, readsBefore);
    if (at == all.begin())
        return std::nullopt;
    return *std::prev(at);
}

MathListIndex EditableMathLabel::removeNucleus(const MathListIndex& place) {
    const MathAtom* atom = atomAtListIndex(*mathList_, place);
    const bool function = isFunctionName(*atom);
    removeAtomAtListIndex(*mathList_, place.levelIn(SubIndexType::Nucleus, 0));
    // Gone, its scripts taken by the atom before: the caret stays before them.
    if (atomAtListIndex(*mathList_, place) != atom)
        return place.previous()->levelIn(SubIndexType::Nucleus, 1);
    // Otherwise the scripts stay where they are, on an empty slot that the next key fills.
    MathAtom* emptied = atomAtListIndex(*mathList_, place);
    std::unique_ptr<MathAtom> slot = MathAtomFactory::placeholder();
    slot->setEmptiedFunction(function);
    slot->setSuperscript(emptied->takeSuperscript());
    slot->setSubscript(emptied->takeSubscript());
    removeAtomAtListIndex(*mathList_, place);
    insertAtomAtListIndex(*mathList_, std::move(slot), place);
    return place;
}

void EditableMathLabel::handleExponentButton() {
    handleScriptButton(SubIndexType::Superscript);
}

void EditableMathLabel::handleSubscriptButton() {
    // A second press on a subscript still empty takes it back.
    const MathListIndex index = caretIndex();
    if (index.finalSubIndexType() == SubIndexType::Subscript &&
        isEmptyPart(listAtListIndex(*mathList_, index))) {
        insertionIndex_ = removeStructure(*index.levelOut(), SubIndexType::Subscript);
        return;
    }
    // Leaves a subscript, unless the caret is on an empty slot, which takes a new one.
    if (index.hasSubIndexOfType(SubIndexType::Subscript) && !onEmptySlot(*mathList_, index)) {
        insertionIndex_ = getIndexAfterSpecialStructure(caretIndex(), SubIndexType::Subscript);
        return;
    }
    handleScriptButton(SubIndexType::Subscript);
}

void EditableMathLabel::handleScriptButton(SubIndexType type) {
    const MathListIndex index = caretIndex();
    if (index.isAtBeginningOfLine() ||
        (!isNucleusPlace(index) &&
         beginsATerm(*listAtListIndex(*mathList_, index), index.finalPosition() - 1))) {
        // Nothing to raise, or only a sign a script does not belong on: a placeholder base
        // carries the new script.
        std::unique_ptr<MathAtom> base = placeholderWithScript(type);
        if (!updatePlaceholderIfPresent(base))
            insertAtomAtListIndex(*mathList_, std::move(base), index);
        insertionIndex_ = index.levelIn(type, 0);
        return;
    }
    // The atom before the caret; at a nucleus place, the atom whose nucleus it follows.
    const MathListIndex baseIndex = isNucleusPlace(index) ? *index.levelOut() : *index.previous();
    MathAtom* base = atomAtListIndex(*mathList_, baseIndex);
    if (!base || !base->scriptsAllowed())
        return;
    if (MathList* script = scriptOf(*base, type)) {
        insertionIndex_ = baseIndex.levelIn(type, script->size());
        return;
    }
    MathList script;
    script.append(MathAtomFactory::placeholder());
    if (type == SubIndexType::Superscript)
        base->setSuperscript(std::move(script));
    else
        base->setSubscript(std::move(script));
    insertionIndex_ = baseIndex.levelIn(type, 0);
}

void EditableMathLabel::handleSlashButton() {
    MathList numerator;
    MathListIndex start = pastScripts(caretIndex());
    // The numerator takes the run of numbers and letters just before the caret.
    MathList& line = *listAtListIndex(*mathList_, start);
    while (!start.isAtBeginningOfLine()) {
        const MathAtom* before = line.at(start.finalPosition() - 1);
        if (before->type() != MathAtomType::Number && before->type() != MathAtomType::Variable)
            break;
        numerator.insert(0, line.takeAt(start.finalPosition() - 1));
        start = *start.previous();
    }
    if (numerator.isEmpty()) {
        numerator.append(atomForCharacter('1'));
        const MathAtom* before =
            start.isAtBeginningOfLine() ? nullptr : atomAtListIndex(*mathList_, start.previous());
        if (before && before->type() == MathAtomType::Fraction) {
            insertAtomAtListIndex(*mathList_, MathAtomFactory::times(), start);
            start = start.next();
        }
    }
    MathList denominator;
    denominator.append(MathAtomFactory::placeholder());
    std::unique_ptr<MathAtom> fraction =
        std::make_unique<FractionAtom>(std::move(numerator), std::move(denominator));
    // An empty slot at the caret is where the fraction goes.
    if (!replacePlaceholder(start, fraction))
        insertAtomAtListIndex(*mathList_, std::move(fraction), start);
    insertionIndex_ = start.levelIn(SubIndexType::Denominator, 0);
}

void EditableMathLabel::handleRadical(bool withDegree) {
    const MathListIndex index = pastScripts(caretIndex());
    // The innermost radical part that holds the caret, if any.
    std::optional<MathListIndex> part = index;
    while (part && part->finalSubIndexType() != SubIndexType::Radicand &&
           part->finalSubIndexType() != SubIndexType::Degree)
        part = part->levelOut();
    const bool inDegree = part && part->finalSubIndexType() == SubIndexType::Degree;
    // Outside a radical the key makes a new root, and on an empty slot in a radicand too, but
    // never in a degree; and a root with a degree typed right in a radicand goes to its degree.
    const bool inOwnRadicand = part && *part == index;
    if (!part || (onEmptySlot(*mathList_, index) && !inDegree && !(withDegree && inOwnRadicand))) {
        std::unique_ptr<MathAtom> radical;
        if (withDegree)
            radical = MathAtomFactory::placeholderRadical();
        else
            radical = MathAtomFactory::placeholderSquareRoot();
        // An empty slot at the caret is where the radical goes.
        if (!replacePlaceholder(index, radical))
            insertAtomAtListIndex(*mathList_, std::move(radical), index);
        insertionIndex_ =
            index.levelIn(withDegree ? SubIndexType::Degree : SubIndexType::Radicand, 0);
        return;
    }
    const MathListIndex owner = *part->levelOut();
    auto* radical = atomAtListIndex(*mathList_, owner)->as<RadicalAtom>();
    if (withDegree) {
        if (!radical->degree()) {
            MathList degree;
            degree.append(MathAtomFactory::placeholder());
            radical->setDegree(std::move(degree));
            insertionIndex_ = owner.levelIn(SubIndexType::Degree, 0);
        } else if (!inDegree) {
            insertionIndex_ = owner.levelIn(SubIndexType::Degree, 0);
        } else {
            insertionIndex_ = getOutOfRadical(*part);
        }
    } else if (inDegree) {
        insertionIndex_ = owner.levelIn(SubIndexType::Radicand, 0);
    } else {
        insertionIndex_ = getOutOfRadical(*part);
    }
}

MathListIndex EditableMathLabel::getIndexAfterSpecialStructure(MathListIndex index,
                                                               SubIndexType type) const {
    // Only the innermost such structure: inside an exponent, leaving a nested one stays in it.
    while (index.levelOut() && index.finalSubIndexType() != type)
        index = *index.levelOut();
    if (const auto owner = index.levelOut())
        index = *owner;
    return index.next();
}

MathListIndex EditableMathLabel::getOutOfRadical(const MathListIndex& part) const {
    return part.levelOut()->next();
}

void EditableMathLabel::handleMoveCaretToPrev() {
    const MathListIndex index = caretIndex();
    if (isNucleusPlace(index))
        insertionIndex_ = index.levelOut(); // just before the atom whose nucleus it follows
    else if (const auto previous = index.previous())
        insertionIndex_ = previous;
    else if (index.subIndexType() != SubIndexType::None)
        insertionIndex_ = index.levelOut();
    insertionPointChanged();
}

void EditableMathLabel::handleMoveCaretToNext() {
    const MathListIndex index = caretIndex();
    if (index.subIndexType() != SubIndexType::None)
        return;
    const MathListIndex next = index.next();
    if (next.atomPosition() <= mathList_->size()) {
        insertionIndex_ = next;
        insertionPointChanged();
    }
}

std::vector<MathListIndex> EditableMathLabel::places() const {
    return caretPlaces(*mathList_, label_->labelMode() == MathLabelMode::Display);
}

void EditableMathLabel::moveCaret(CaretMove move) {
    const std::vector<MathListIndex> places = this->places();
    const MathListIndex index = caretIndex();
    switch (move) {
    case CaretMove::ToStart:
        insertionIndex_ = places.front();
        break;
    case CaretMove::ToEnd:
        insertionIndex_ = places.back();
        break;
    case CaretMove::Forward:
        if (const auto next = std::upper_bound(places.begin(), places.end(), index, readsBefore);
            next != places.end())
            insertionIndex_ = *next;
        break;
    case CaretMove::Back:
        if (const auto back = previousPlace(index))
            insertionIndex_ = back;
        break;
    }
    insertionPointChanged();
}

void EditableMathLabel::removePlaceholderIfPresent() {
    const MathListIndex index = caretIndex();
    if (onEmptySlot(*mathList_, index))
        removeAtomAtListIndex(*mathList_, index);
}

bool EditableMathLabel::updatePlaceholderIfPresent(std::unique_ptr<MathAtom>& atom) {
    return replacePlaceholder(caretIndex(), atom);
}

bool EditableMathLabel::replacePlaceholder(const MathListIndex& index,
                                           std::unique_ptr<MathAtom>& atom) {
    if (!onEmptySlot(*mathList_, index))
        return false;
    MathAtom* slot = atomAtListIndex(*mathList_, index);
    // The new atom takes over the slot's scripts.
    if (slot->superscript())
        atom->setSuperscript(slot->takeSuperscript());
    if (slot->subscript())
        atom->setSubscript(slot->takeSubscript());
    removeAtomAtListIndex(*mathList_, index);
    insertAtomAtListIndex(*mathList_, std::move(atom), index);
    return true;
}

void EditableMathLabel::insertParens() {
    insertPair('(', ')');
}

void EditableMathLabel::insertAbsValue() {
    insertPair('|', '|');
}

void EditableMathLabel::insertPair(QChar open, QChar close) {
    // At a nucleus place the closing half takes the scripts there straight from their base, and
    // the opening half goes between them; the caret goes between the halves.
    const MathListIndex index = caretIndex();
    insertAtomAtListIndex(*mathList_, atomForCharacter(close), index);
    const MathListIndex opening = pastScripts(index);
    insertAtomAtListIndex(*mathList_, atomForCharacter(open), opening);
    insertionIndex_ = opening.next();
}

} // namespace pellwick
