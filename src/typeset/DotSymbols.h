#pragma once

#include <array>

namespace pellwick {

/// How TeX builds a symbol from three dots: \ldots and \cdots as punctuation dots in a row,
/// \vdots as periods stacked in a box taller than they are, \ddots and \iddots as periods
/// stepping down or up. Lengths in em and mu of the size the symbol is set at.
struct DotSymbol {
    char32_t dot;                ///< the character of each dot
    bool stacked;                ///< one above another, not one after another
    bool inner;                  ///< spaced as TeX's inner formulas (\mathinner)
    bool gapInScripts;           ///< false: the gap is the spacing table's, none in scripts
    double gapMu;                ///< between neighbouring dots
    double sideMu;               ///< before the first dot and after the last
    std::array<double, 3> raise; ///< of each dot, in em
    double room;                 ///< em of the box above the dots' baseline, besides a dot
};

/// The shape of `c` when it is one of these symbols, else null.
const DotSymbol* dotSymbol(char32_t c);

} // namespace pellwick
