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

/// Inserts `atom` at the place. A nucleus place (inner position 1) puts it right after that
/// atom, carrying the atom's scripts over to it.
void insertAtomAtListIndex(MathList& list, std::unique_ptr<MathAtom> atom,
                           const MathListIndex& index);

/// Removes the atom at the place; at a nucleus place removes the nucleus (see the .cpp).
void removeAtomAtListIndex(MathList& list, const MathListIndex& index);

/// Removes a run of atoms within one list; a run that starts at a nucleus place does nothing.
void removeAtomsInListIndexRange(MathList& list, const MathListRange& range);

/// The atom at the place, or null (also for no index).
MathAtom* atomAtListIndex(MathList& list, const std::optional<MathListIndex>& index);
const MathAtom* atomAtListIndex(const MathList& list, const std::optional<MathListIndex>& index);

} // namespace pellwick
