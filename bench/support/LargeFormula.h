#pragma once

#include "typeset/LatexParser.h"
#include "typeset/MathList.h"

namespace pellwick::bench {

/// A formula of exactly `atoms` top-level atoms: powers, fractions, subscripts and roots in turn,
/// the same in every benchmark that edits or lays out a long formula.
inline MathList largeFormula(qsizetype atoms = 200) {
    QString latex;
    while (true) {
        auto list = LatexParser::parse(latex);
        if (list && list->size() >= atoms)
            break;
        latex += QStringLiteral("x^{2}+\\frac{a}{b}-3y_{1}+\\sqrt{z}=");
    }
    MathList list = *LatexParser::parse(latex);
    list.removeRange(atoms, list.size() - atoms);
    return list;
}

} // namespace pellwick::bench
