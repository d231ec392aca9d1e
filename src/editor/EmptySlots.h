#pragma once

#include "typeset/MathList.h"
#include "typeset/MathListIndex.h"

#include <optional>

namespace pellwick {

// Empty slots are the placeholders a structure key leaves to fill. A formula still holding one
// is not finished: it asks nothing the answer service can work out.

/// The first empty slot in the caret's reading order (`display`: the outer list is laid out in
/// display style); none when every slot is filled.
std::optional<MathListIndex> firstEmptySlot(const MathList& list, bool display);

/// Whether `list` is nothing but empty slots, scripts included, and so asks no more than an
/// empty formula; false for an empty list.
bool onlyEmptySlots(const MathList& list);

} // namespace pellwick
