#include "typeset/BorrowedShapes.h"

#include <utility>

namespace pellwick {

namespace {

// Symbols of amssymb and its kin that Latin Modern Math has no glyph for.
constexpr std::pair<char32_t, QStringView> shapes[] = {
    {0x21E0, u"\u2190"},       // ⇠ \dashleftarrow: the arrow without its dashes
    {0x21E2, u"\u2192"},       // ⇢ \dashrightarrow
    {0x22D4, u"\u2229\u20D2"}, // ⋔ \pitchfork: ∩ and a vertical stroke
    {0x23B0, u"\u27EE"},       // ⎰ \lmoustache: the flattened parenthesis of \lgroup
    {0x23B1, u"\u27EF"},       // ⎱ \rmoustache
    {0x24C8, u"S\u20DD"},      // Ⓢ \circledS: S in a circle
    {0x2571, u"/"},            // ╱ \diagup
    {0x2572, u"\\"},           // ╲ \diagdown
    {0x25B4, u"\u25B2"},       // ▴ \blacktriangle: the larger black triangle
    {0x25B5, u"\u25B3"},       // ▵ \vartriangle
    {0x25BE, u"\u25BC"},       // ▾ \blacktriangledown
    {0x25C7, u"\u25CA"},       // ◇ \Diamond: the lozenge
    {0x2983, u"{"},            // ⦃ \lBrace: the single brace
    {0x2984, u"}"},            // ⦄ \rBrace
    {0x29B5, u"\u2296"},       // ⦵ \minuso: the circled minus
    {0x29EB, u"\u2666"},       // ⧫ \blacklozenge: the black diamond suit
    {0x2A5E, u"\u2306"},       // ⩞ \doublebarwedge: the wedge under two bars of U+2306
    {0x2A74, u"\u2237="},      // ⩴ \Coloneqq: ∷ and =, as mathtools builds it
    {0x2AB5, u"\u22E8"},       // ⪵ \precneqq: ≺ over a struck ~
    {0x2AB6, u"\u22E9"},       // ⪶ \succneqq
    {0x2AB7, u"\u227E"},       // ⪷ \precapprox: ≺ over ~
    {0x2AB8, u"\u227F"},       // ⪸ \succapprox
    {0x2AB9, u"\u22E8"},       // ⪹ \precnapprox
    {0x2ABA, u"\u22E9"},       // ⪺ \succnapprox
    {0x2AC5, u"\u2286"},       // ⫅ \subseteqq: ⊆, one bar under
    {0x2AC6, u"\u2287"},       // ⫆ \supseteqq
    {0x2ACB, u"\u228A"},       // ⫋ \subsetneqq: ⊊
    {0x2ACC, u"\u228B"},       // ⫌ \supsetneqq: ⊋
};

} // namespace

QStringView borrowedShape(char32_t character) {
    if (character < 0x21E0)
        return {}; // most characters, quickly
    for (const auto& [c, shape] : shapes) {
        if (c == character)
            return shape;
    }
    return {};
}

} // namespace pellwick
