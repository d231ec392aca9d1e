#pragma once

#include "typeset/MathAtom.h"
#include "typeset/MathFont.h"
#include "typeset/MathListDisplay.h"

namespace pellwick {

/// What a layout could not do as asked.
struct LayoutDiagnostics {
    /// Characters that neither the maths font nor a fallback font has, each once, in order; they
    /// are drawn as a missing glyph's box where a font database is running.
    QString missingCharacters;
    /// Characters that the maths font lacks and a fallback font draws, each once, in order.
    QString fallbackCharacters;
};

/// Lays math lists out into display trees by TeX's rules for mathematics, as the font's OpenType
/// MATH table expresses them: styles and script sizes, inter-atom spacing, italic corrections and
/// math kerning, fractions, radicals, scripts and limits, growing delimiters and accents.
class Typesetter {
public:
    /// The display tree of `list` set with `font` (its size is the text size) in `style`. Never
    /// fails: an empty list gives an empty display; content nested deeper than
    /// `maxNestingDepth` is left out.
    static std::unique_ptr<MathListDisplay> layout(const MathList& list, const MathFont& font,
                                                   LineStyle style = LineStyle::Display,
                                                   LayoutDiagnostics* diagnostics = nullptr);

    /// Font sizes are kept within these bounds (in points); anything else is clamped.
    static constexpr double minFontSize = 0.5;
    static constexpr double maxFontSize = 2000;
    static constexpr int maxNestingDepth = 100;
};

} // namespace pellwick
