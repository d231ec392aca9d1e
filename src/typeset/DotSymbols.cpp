#include "typeset/DotSymbols.h"

#include <utility>

namespace pellwick {

namespace {

// From plain TeX and the mathdots package at 10pt: \vdots stacks periods 4pt apart under a 6pt
// kern, \ddots raises them 7pt, 4pt and 1pt under a 7pt kern, 2mu apart with 1mu at each end;
// both boxes stand 14pt above the period's height, which keeps matrix rows apart.
constexpr std::pair<char32_t, DotSymbol> symbols[] = {
    {0x2026, {U'.', false, true, false, 3, 0, {0, 0, 0}, 0}},        // \ldots
    {0x22EF, {0x22C5, false, true, false, 3, 0, {0, 0, 0}, 0}},      // \cdots
    {0x22EE, {U'.', true, false, true, 0, 0, {0.8, 0.4, 0}, 1.4}},   // \vdots
    {0x22F1, {U'.', false, true, true, 2, 1, {0.7, 0.4, 0.1}, 1.4}}, // \ddots
    {0x22F0, {U'.', false, true, true, 2, 1, {0.1, 0.4, 0.7}, 1.4}}, // \iddots
};

} // namespace

const DotSymbol* dotSymbol(char32_t c) {
    if (c < 0x2026)
        return nullptr; // most characters, quickly
    for (const auto& [character, shape] : symbols) {
        if (character == c)
            return &shape;
    }
    return nullptr;
}

} // namespace pellwick
