#pragma once

#include "typeset/MathAtom.h"

namespace pellwick {

/// The code point that draws `c` in a font style: Latin letters, digits and Greek letters move
/// to the mathematical alphanumeric symbols (italic x is U+1D465); anything else stays.
/// `Default` is TeX's choice: italic Latin and lowercase Greek, upright the rest.
char32_t styledCodePoint(char32_t c, FontStyle style);

/// Whether `styledCodePoint` slants `c` in that style (italic corrections apply).
bool isSlanted(char32_t c, FontStyle style);

} // namespace pellwick
