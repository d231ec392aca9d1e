#pragma once

#include "typeset/MathAtom.h"
#include "typeset/MathListIndex.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace pellwick {

/// An index that names a position past the end of the list that checks it. The message is
/// "Index N is out of bounds for list of size M".
class MathListRangeError : public std::out_of_range {
public:
    MathListRangeError(qsizetype position, qsizetype size);
};

// Editing of nested math lists by math list index: each operation walks the index's levels down
// to the list its innermost level names. An index that names a part the atom lacks (a numerator
// of a non-fraction, an absent degree or script) makes changes do nothing and look-ups answer
// null; a position past the end of the list that checks it throws MathListRangeError and leaves
// the list unchanged.

// Where scripts go when their base changes, decided here for every editing rule at every depth:
// an atom typed between a base and its scripts takes them, unless the base is an operator, whose
// scripts are its own limits and stay with it; a deleted base gives its scripts to the atom before
// only when both are ordinary atoms, so a function's exponent never lands on the number before it,
// or when it took them from that atom, which gets back what was typed on it.

/// Letters, digits and other ordinary symbols: atoms that may pass their scripts to a neighbour.
/// Not a bar of |x|, which is a fence like a parenthesis.
bool isOrdinaryAtom(const MathAtom& atom);

/// Sums, integrals, limits and named functions: their scripts are their own.
bool isOperatorAtom(const MathAtom& atom);

/// Where a key typed at the caret's place puts what it makes: the place itself, but past the
/// scripts of an operator whose nucleus place it is.
MathListIndex typingPlace(const MathList& list, const MathListIndex& index);

/// Inserts `atom` at the place. A nucleus place (inner position 1) puts it right after that
/// atom, carrying the atom's scripts over to it and marking both with the loan.
void insertAtomAtListIndex(MathList& list, std::unique_ptr<MathAtom> atom,
                           const MathListIndex& index);

/// Removes the atom at the place. At a nucleus place removes the nucleus: the atom goes and its
/// scripts pass to the atom before when that one has none and either both are ordinary or the
/// atom took them from it; otherwise the atom stays with its scripts and an empty nucleus.
void removeAtomAtListIndex(MathList& list, const MathListIndex& index);

/// Removes a run of atoms within one list; a run that starts at a nucleus place does nothing.
void removeAtomsInListIndexRange(MathList& list, const MathListRange& range);

/// The list that the innermost level of the place names a position in, or null when a level
/// names a part the atom lacks.
MathList* listAtListIndex(MathList& list, const MathListIndex& index);

/// The atom at the place, or null (also for no index).
MathAtom* atomAtListIndex(MathList& list, const std::optional<MathListIndex>& index);
const MathAtom* atomAtListIndex(const MathList& list, const std::optional<MathListIndex>& index);

} // namespace pellwick
