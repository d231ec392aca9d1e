#include "typeset/MathAlphabet.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pellwick {

namespace {

struct Alphabet {
    char32_t capitalA, smallA, digit0, capitalAlpha;
};

constexpr char32_t none = 0;

// Per style: the first capital, small letter, digit and Greek capital of its block (0: none).
constexpr Alphabet alphabetFor(FontStyle style) {
    switch (style) {
    case FontStyle::Bold:
    case FontStyle::TextBold:
        return {0x1D400, 0x1D41A, 0x1D7CE, 0x1D6A8};
    case FontStyle::Italic:
    case FontStyle::TextItalic:
        return {0x1D434, 0x1D44E, none, 0x1D6E2};
    case FontStyle::BoldItalic:
    case FontStyle::TextBoldItalic:
        return {0x1D468, 0x1D482, 0x1D7CE, 0x1D71C};
    case FontStyle::Calligraphic:
        return {0x1D49C, 0x1D4B6, none, none};
    case FontStyle::Fraktur:
        return {0x1D504, 0x1D51E, none, none};
    case FontStyle::Blackboard:
        return {0x1D538, 0x1D552, 0x1D7D8, none};
    case FontStyle::SansSerif:
    case FontStyle::TextSansSerif:
        return {0x1D5A0, 0x1D5BA, 0x1D7E2, none};
    case FontStyle::TextSansSerifBold:
        return {0x1D5D4, 0x1D5EE, 0x1D7EC, 0x1D756};
    case FontStyle::TextSansSerifItalic:
        return {0x1D608, 0x1D622, none, none};
    case FontStyle::TextSansSerifBoldItalic:
        return {0x1D63C, 0x1D656, 0x1D7EC, 0x1D790};
    case FontStyle::Typewriter:
    case FontStyle::TextTypewriter:
        return {0x1D670, 0x1D68A, 0x1D7F6, none};
    default:
        return {none, none, none, none};
    }
}

// Letters that Unicode placed in the Letterlike Symbols block before the alphanumeric blocks
// were made; the alphanumeric block leaves their slots empty.
constexpr std::array<std::pair<char32_t, char32_t>, 24> holes{{
    {0x1D455, 0x210E},                                       // italic h
    {0x1D49D, 0x212C}, {0x1D4A0, 0x2130}, {0x1D4A1, 0x2131}, // script B E F
    {0x1D4A3, 0x210B}, {0x1D4A4, 0x2110}, {0x1D4A7, 0x2112}, // script H I L
    {0x1D4A8, 0x2133}, {0x1D4AD, 0x211B}, {0x1D4BA, 0x212F}, // script M R e
    {0x1D4BC, 0x210A}, {0x1D4C4, 0x2134},                    // script g o
    {0x1D506, 0x212D}, {0x1D50B, 0x210C}, {0x1D50C, 0x2111}, // fraktur C H I
    {0x1D515, 0x211C}, {0x1D51D, 0x2128},                    // fraktur R Z
    {0x1D53A, 0x2102}, {0x1D53F, 0x210D}, {0x1D545, 0x2115}, // double-struck C H N
    {0x1D547, 0x2119}, {0x1D548, 0x211A}, {0x1D549, 0x211D}, // double-struck P Q R
    {0x1D551, 0x2124},                                       // double-struck Z
}};

char32_t fillHole(char32_t c) {
    for (const auto& [slot, letter] : holes)
        if (slot == c)
            return letter;
    return c;
}

// Greek letters after omega in the alphanumeric blocks, in block order.
constexpr std::array<char32_t, 7> greekTail{0x2202, 0x03F5, 0x03D1, 0x03F0, 0x03D5, 0x03F1, 0x03D6};

bool isLatin(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isSmallGreek(char32_t c) {
    return (c >= 0x3B1 && c <= 0x3C9) ||
           std::find(greekTail.begin(), greekTail.end(), c) != greekTail.end();
}

} // namespace

char32_t styledCodePoint(char32_t c, FontStyle style) {
    if (style == FontStyle::Default) {
        if (isLatin(c) || isSmallGreek(c))
            return styledCodePoint(c, FontStyle::Italic);
        if (c == 0x131)
            return 0x1D6A4; // dotless i
        if (c == 0x237)
            return 0x1D6A5; // dotless j
        return c;
    }
    const Alphabet a = alphabetFor(style);
    if (c >= 'A' && c <= 'Z' && a.capitalA)
        return fillHole(a.capitalA + (c - 'A'));
    if (c >= 'a' && c <= 'z' && a.smallA)
        return fillHole(a.smallA + (c - 'a'));
    if (c >= '0' && c <= '9' && a.digit0)
        return a.digit0 + (c - '0');
    if (a.capitalAlpha) {
        if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
            return a.capitalAlpha + (c - 0x391);
        if (c == 0x2207)
            return a.capitalAlpha + 25; // nabla
        if (c >= 0x3B1 && c <= 0x3C9)
            return a.capitalAlpha + 26 + (c - 0x3B1);
        const auto tail = std::find(greekTail.begin(), greekTail.end(), c);
        if (tail != greekTail.end())
            return a.capitalAlpha + 51 + static_cast<char32_t>(tail - greekTail.begin());
    }
    return c;
}

bool isSlanted(char32_t c, FontStyle style) {
    switch (style) {
    case FontStyle::Default:
        return isLatin(c) || isSmallGreek(c);
    case FontStyle::Italic:
    case FontStyle::BoldItalic:
    case FontStyle::TextItalic:
    case FontStyle::TextBoldItalic:
    case FontStyle::TextSansSerifItalic:
    case FontStyle::TextSansSerifBoldItalic:
        return isLatin(c) || isSmallGreek(c) || (c >= 0x391 && c <= 0x3A9);
    default:
        return false;
    }
}

} // namespace pellwick
