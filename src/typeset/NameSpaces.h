#pragma once

namespace pellwick {

/// The spaces an operator's name keeps (\operatorname{arg\,max}), as characters of its nucleus:
/// the thin space of \, (U+2009, as \limsup has it), and one character for each other space of
/// TeX's that is not negative. Layout sets them at TeX's widths, not the font's.

/// The character of a space of `mu` (18 to an em), or 0 when a name cannot hold it.
char32_t nameSpaceCharacter(double mu);

/// The width in mu of a space character of a name, or 0 when `c` is not one.
double nameSpaceWidth(char32_t c);

} // namespace pellwick
