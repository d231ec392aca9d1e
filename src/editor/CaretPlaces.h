#pragma once

#include "typeset/MathList.h"
#include "typeset/MathListIndex.h"

#include <vector>

namespace pellwick {

// The places the caret can stand in a formula and their reading order, for the caret keys of a
// desktop keyboard and for the placeholder the caret marks.

/// Where the caret rests for `index`: on the placeholder whose nucleus place it names, or on a
/// placeholder without scripts just before it; any other index as it is.
MathListIndex restingPlace(const MathList& list, const MathListIndex& index);

/// Every place the caret can rest in `list`, once each, in reading order: along each list, and
/// between the places before and after an atom, the places inside it: numerator then
/// denominator, degree then radicand, the place after its nucleus, subscript then superscript.
/// Limits set above and below an operator (in display style, `display` for the outer list)
/// leave no place between the operator and them.
std::vector<MathListIndex> caretPlaces(const MathList& list, bool display);

/// Whether the caret at `a` stands before the caret at `b` in reading order.
bool readsBefore(const MathListIndex& a, const MathListIndex& b);

} // namespace pellwick
