/*
 * Finds the placeholders a formula still holds. firstEmptySlot walks the caret places in reading
 * order and returns the first place whose atom is a placeholder. onlyEmptySlots checks that every
 * atom is a placeholder, and recurses through each atom's superscript and subscript.
 */
#include "editor/EmptySlots.h"

#include "editor/CaretPlaces.h"
#include "editor/MathListEditing.h"

#include <algorithm>

namespace pellwick {

namespace {

bool isPlaceholder(const MathAtom* atom) {
    return atom && atom->type() == MathAtomType::Placeholder;
}

// A null script list counts as empty, so a bare placeholder passes. A placeholder whose
// superscript holds a digit fails, because the check recurses into that script.
bool emptyOrOnlySlots(const MathList* list) {
    return !list || std::all_of(list->begin(), list->end(), [](const auto& atom) {
        return isPlaceholder(atom.get()) && emptyOrOnlySlots(atom->superscript()) &&
               emptyOrOnlySlots(atom->subscript());
    });
}

} // namespace

std::optional<MathListIndex> firstEmptySlot(const MathList& list, bool display) {
    for (const MathListIndex& place : caretPlaces(list, display))
        if (isPlaceholder(atomAtListIndex(list, place)))
            return place;
    return std::nullopt;
}

bool onlyEmptySlots(const MathList& list) {
    // The emptiness test is needed because all_of is true for an empty list.
    return !list.isEmpty() && emptyOrOnlySlots(&list);
}

} // namespace pellwick
