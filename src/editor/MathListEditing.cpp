/*
 * Inserts, removes and looks up atoms in a nested maths list by a path index that descends through
 * an atom's scripts, fraction parts or radical parts. Each function handles the top-level step
 * itself and, for a part, finds the inner list with partOf and recurses on the index's subIndex.
 * Inserting at a nucleus moves the owner's scripts onto the new atom under a shared loan number,
 * which removing that nucleus later uses to give them back.
 */
#include "editor/MathListEditing.h"

#include <string>

namespace pellwick {

// Example: position 5 in a list of 4 reads Index 5 is out of bounds for list of size 4.
MathListRangeError::MathListRangeError(qsizetype position, qsizetype size)
    : std::out_of_range("Index " + std::to_string(position) +
                        " is out of bounds for list of size " + std::to_string(size)) {}

namespace {

// The list that `type` names in `atom`, or null when the atom has no such part.
MathList* partOf(MathAtom& atom, SubIndexType type) {
    // Superscript and subscript are asked of any atom; the other four only of the matching atom
    // kind, giving null otherwise.
    switch (type) {
    case SubIndexType::Superscript:
        return atom.superscript();
    case SubIndexType::Subscript:
        return atom.subscript();
    case SubIndexType::Numerator:
        if (auto* f = atom.as<FractionAtom>())
            return &f->numerator();
        return nullptr;
    case SubIndexType::Denominator:
        if (auto* f = atom.as<FractionAtom>())
            return &f->denominator();
        return nullptr;
    case SubIndexType::Radicand:
        if (auto* r = atom.as<RadicalAtom>())
            return &r->radicand();
        return nullptr;
    case SubIndexType::Degree:
        if (auto* r = atom.as<RadicalAtom>())
            return r->degree();
        return nullptr;
    default:
        return nullptr;
    }
}

// A loan number not yet in use: each taking of scripts gets its own.
quint32 newLoan() {
    static quint32 last = 0;
    // Zero is skipped on wrap-around, since a borrowed number of 0 counts as no loan when an atom
    // is removed: after 4294967295 the next number is 1.
    return ++last == 0 ? ++last : last;
}

} // namespace

bool isOrdinaryAtom(const MathAtom& atom) {
    const MathAtomType type = atom.type();
    // An atom whose nucleus is | is not counted as ordinary, even when its type is.
    return (type == MathAtomType::Ordinary || type == MathAtomType::Number ||
            type == MathAtomType::Variable) &&
           atom.nucleus() != u"|";
}

bool isOperatorAtom(const MathAtom& atom) {
    return atom.type() == MathAtomType::LargeOperator;
}

MathListIndex typingPlace(const MathList& list, const MathListIndex& index) {
    // Only a nucleus index on a large operator changes: typing then goes to the next index after
    // levelOut.
    if (index.finalSubIndexType() != SubIndexType::Nucleus)
        return index;
    const MathAtom* base = atomAtListIndex(list, index);
    return base && isOperatorAtom(*base) ? index.levelOut()->next() : index;
}

void insertAtomAtListIndex(MathList& list, std::unique_ptr<MathAtom> atom,
                           const MathListIndex& index) {
    const qsizetype position = index.atomPosition();
    const SubIndexType type = index.subIndexType();
    // Appending is a top-level insertion only; every other kind names an atom.
    if (position > list.size() || (position == list.size() && type != SubIndexType::None))
        throw MathListRangeError(position, list.size());
    // A null atom is dropped quietly, but only after the range check, so a bad index still throws.
    if (!atom)
        return;
    if (type == SubIndexType::None) {
        list.insert(position, std::move(atom));
        return;
    }
    MathAtom& owner = *list.at(position);
    const auto inner = index.subIndex();
    if (type == SubIndexType::Nucleus) {
        // The inner index offsets the insertion from the owner: inner position 1 on atom 2 puts
        // the new atom at 3, right after its owner.
        const qsizetype at = position + (inner ? inner->atomPosition() : 0);
        if (at < 0 || at > list.size())
            throw MathListRangeError(at, list.size());
        // The same loan number on both atoms lets removeAtomAtListIndex return the scripts to the
        // owner later.
        if (owner.hasScripts()) {
            const quint32 loan = newLoan();
            owner.setLentScripts(loan);
            atom->setBorrowedScripts(loan);
        }
        atom->setSubscript(owner.takeSubscript());
        atom->setSuperscript(owner.takeSuperscript());
        list.insert(at, std::move(atom));
        return;
    }
    // When the atom has no such part or the index has no inner step, nothing is inserted and
    // nothing is thrown.
    if (MathList* part = partOf(owner, type); part && inner)
        insertAtomAtListIndex(*part, std::move(atom), *inner);
}

void removeAtomAtListIndex(MathList& list, const MathListIndex& index) {
    const qsizetype position = index.atomPosition();
    if (position >= list.size())
        throw MathListRangeError(position, list.size());
    const SubIndexType type = index.subIndexType();
    if (type == SubIndexType::None) {
        list.removeAt(position);
        return;
    }
    MathAtom& owner = *list.at(position);
    if (type == SubIndexType::Nucleus) {
        // Between two ordinary atoms the scripts keep their meaning on the one before; on a plus
        // sign, a bracket or a number before a function's name they would not. Scripts the atom
        // took from the one before go back to it.
        MathAtom* before = position > 0 ? list.at(position - 1) : nullptr;
        const bool lentByBefore = before && owner.borrowedScripts() != 0 &&
                                  before->lentScripts() == owner.borrowedScripts();
        // The scripts go back only to an atom before that has none of its own; otherwise the atom
        // stays, scripts and all, with an empty nucleus.
        if (before && !before->hasScripts() &&
            (lentByBefore || (isOrdinaryAtom(*before) && isOrdinaryAtom(owner)))) {
            before->setSuperscript(owner.takeSuperscript());
            before->setSubscript(owner.takeSubscript());
            before->setLentScripts(0);
            list.removeAt(position);
        } else {
            owner.setNucleus(QString());
        }
        return;
    }
    if (MathList* part = partOf(owner, type); part)
        if (const auto inner = index.subIndex())
            removeAtomAtListIndex(*part, *inner);
}

void removeAtomsInListIndexRange(MathList& list, const MathListRange& range) {
    const MathListIndex& start = range.start();
    const SubIndexType type = start.subIndexType();
    if (type == SubIndexType::None) {
        const qsizetype position = start.atomPosition();
        // Example: position 2 with length 3 on a list of 4 reaches 5 and throws, reporting 5.
        if (position < 0 || range.length() < 0 || position + range.length() > list.size())
            throw MathListRangeError(position + range.length(), list.size());
        list.removeRange(position, range.length());
        return;
    }
    // A nucleus range removes nothing, and a part path past the end of the list is ignored rather
    // than thrown.
    if (type == SubIndexType::Nucleus || start.atomPosition() >= list.size())
        return;
    MathList* part = partOf(*list.at(start.atomPosition()), type);
    if (const auto inner = range.subIndexRange(); part && inner)
        removeAtomsInListIndexRange(*part, *inner);
}

MathList* listAtListIndex(MathList& list, const MathListIndex& index) {
    const SubIndexType type = index.subIndexType();
    // A nucleus index names an atom of this list, so the list itself is the answer.
    if (type == SubIndexType::None || type == SubIndexType::Nucleus)
        return &list;
    if (index.atomPosition() < 0 || index.atomPosition() >= list.size())
        return nullptr;
    MathList* part = partOf(*list.at(index.atomPosition()), type);
    return part ? listAtListIndex(*part, *index.subIndex()) : nullptr;
}

MathAtom* atomAtListIndex(MathList& list, const std::optional<MathListIndex>& index) {
    if (!index || index->atomPosition() < 0 || index->atomPosition() >= list.size())
        return nullptr;
    MathAtom* atom = list.at(index->atomPosition());
    const SubIndexType type = index->subIndexType();
    if (type == SubIndexType::None || type == SubIndexType::Nucleus)
        return atom;
    MathList* part = atom ? partOf(*atom, type) : nullptr;
    return part ? atomAtListIndex(*part, index->subIndex()) : nullptr;
}

const MathAtom* atomAtListIndex(const MathList& list, const std::optional<MathListIndex>& index) {
    return atomAtListIndex(const_cast<MathList&>(list), index);
}

} // namespace pellwick
