#pragma once

#include "typeset/MathAtomFactory.h"
#include "typeset/MathFont.h"
#include "typeset/Typesetter.h"

#include <QString>

namespace pellwick::test {

/// The program's maths font at a size.
inline MathFont mathFont(double size = 20) {
    return MathFont(MathFontFace::standard(), size);
}

/// A list of the factory's atoms for each character.
inline MathList charsList(QStringView text) {
    MathList list;
    for (char32_t c : text.toUcs4())
        list.append(MathAtomFactory::atomForCharacter(c));
    return list;
}

inline std::unique_ptr<FractionAtom> fraction(MathList num, MathList den) {
    return std::make_unique<FractionAtom>(std::move(num), std::move(den));
}

inline MathList listOf(std::unique_ptr<MathAtom> atom) {
    MathList list;
    list.append(std::move(atom));
    return list;
}

} // namespace pellwick::test
