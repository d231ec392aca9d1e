#include "typeset/NameSpaces.h"

#include <utility>

namespace pellwick {

namespace {

constexpr std::pair<double, char32_t> spaces[] = {
    {3, 0x2009},  // \, thin
    {4, 0x205F},  // \: medium
    {5, 0x2004},  // \; thick
    {6, 0x00A0},  // "\ " and ~, a word space
    {9, 0x2002},  // \enspace
    {18, 0x2003}, // \quad
};

} // namespace

char32_t nameSpaceCharacter(double mu) {
    for (const auto& [width, character] : spaces) {
        if (width == mu)
            return character;
    }
    return 0;
}

double nameSpaceWidth(char32_t c) {
    if (c < 0xA0)
        return 0; // most characters, quickly
    for (const auto& [width, character] : spaces) {
        if (character == c)
            return width;
    }
    return 0;
}

} // namespace pellwick
