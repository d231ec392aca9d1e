#pragma once

#include "typeset/MathAtom.h"

#include <QStringView>

#include <memory>
#include <optional>

namespace pellwick {

/// Makes atoms from characters and LaTeX names.
///
/// What it knows:
/// - characters: the digits and "." (Number); a-z and A-Z, the Greek letters α-ω and Α-Ω and
///   their variants ϑ ϕ ϖ ϱ ς ϵ (Variable); "+" "-" "*" (BinaryOperator; "-" gives the minus
///   sign U+2212, "*" the asterisk operator U+2217); "=" "<" ">" ":" (Relation); "," ";"
///   (Punctuation); "(" "[" (Open); ")" "]" "!" "?" (Close); "/" "|" "@" (Ordinary); □ (a
///   placeholder); and every other character that one of its LaTeX names produces (× ÷ ± ∞ ° ∠
///   ≤ ≥ ≠ → ∑ ∫ ...).
/// - It gives nothing for the characters with a meaning of their own in LaTeX or in the editor:
///   space, "{", "}", "^", "_", "&", "#", "$", "%", "~", "\", "'", "\"", and the structure symbols
///   √ ∛ ⁄ (the editor builds roots and fractions for those), nor for control characters.
/// - LaTeX names (without the backslash): the Greek letters, the binary operators, relations,
///   arrows, large operators (sum, prod, int, oint, bigcup, ...), the named functions (sin, cos,
///   log, ln, lim, max, det, ...), and the ordinary symbols (infty, partial, nabla, angle,
///   degree, prime, ldots, ...) that LatexParser reads, "square" (a placeholder) and the
///   one-character names above.
class MathAtomFactory {
public:
    /// The atom for a character, or null when the factory has none (see above).
    static std::unique_ptr<MathAtom> atomForCharacter(char32_t character);
    /// The atom for a LaTeX symbol name such as "alpha", "times" or "sin"; null when unknown.
    static std::unique_ptr<MathAtom> atomForLatexSymbolName(QStringView name);
    /// The LaTeX name that gives an atom of this type and nucleus (without the backslash; a
    /// one-character name such as "+" is written as it stands); empty when there is none.
    static QStringView latexSymbolName(const MathAtom& atom);

    /// A one-character string for `character`, without allocating for Latin-1.
    static QString characterText(char32_t character);
    /// A string over text that lives as long as the program (a literal); no copy is made.
    static QString staticText(QStringView text) {
        return QString::fromRawData(text.data(), text.size());
    }

    static std::unique_ptr<MathAtom> times();
    static std::unique_ptr<MathAtom> divide();
    /// An empty slot: type Placeholder, nucleus □.
    static std::unique_ptr<MathAtom> placeholder();
    /// √□
    static std::unique_ptr<RadicalAtom> placeholderSquareRoot();
    /// A radical with a placeholder degree and a placeholder radicand.
    static std::unique_ptr<RadicalAtom> placeholderRadical();
    /// □/□
    static std::unique_ptr<FractionAtom> placeholderFraction();
    /// A named function or operator such as "sin" or "sgn".
    static std::unique_ptr<LargeOperatorAtom>
    operatorWithName(QString name, OperatorLimits limits = OperatorLimits::Never);
};

} // namespace pellwick
