#pragma once

#include "typeset/MathAtom.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace pellwick::latex {

// The LaTeX vocabulary shared by the atom factory, the reader and the writer. Names are without
// the backslash. The first name listed for a symbol is the one the writer uses.

struct Symbol {
    QStringView name;
    MathAtomType type;
    QStringView nucleus;
    OperatorLimits limits = OperatorLimits::DisplayOnly; // large operators only
    bool literal = false;                                // written as it stands, without "\"
    bool alias = false; // read only: never written, nor what a character stands for
};

const Symbol* symbolForName(QStringView name);
/// The symbol that a lone character stands for when typed or read as it is.
const Symbol* symbolForCharacter(char32_t character);
/// The canonical symbol for an atom of this type and nucleus.
const Symbol* symbolForAtom(MathAtomType type, QStringView nucleus);
/// The first symbol whose nucleus is `text` (a character and a variation selector: ⊋︀), of any
/// type.
const Symbol* symbolForNucleus(QStringView text);

/// A delimiter of \left, \right, \middle and \big: the name ("(", "{", "langle", "|", ".") after
/// the optional backslash, and whether it had one. The answer is the delimiter character, empty
/// for ".".
std::optional<QStringView> delimiterForName(QStringView name, bool command);
/// How to write a delimiter character ("(", "\\{", "\\langle", "." for empty); empty when it
/// has no spelling.
QStringView delimiterSpelling(QStringView delimiter);

struct Accent {
    QStringView name;
    QStringView character;
    bool stretchy;
};
const Accent* accentForName(QStringView name);
std::span<const Accent> allAccents();
const Accent* accentForAtom(QStringView character, bool stretchy);

/// \mathrm and its kin, and the old switches \rm, \bf, \it, \cal.
struct Alphabet {
    QStringView name;
    FontStyle style;
    bool isSwitch = false;
};
const Alphabet* alphabetForName(QStringView name);
std::span<const Alphabet> allAlphabets();
QStringView alphabetName(FontStyle style);

/// Spacing commands, amount in mu.
struct Space {
    QStringView name;
    double amount;
};
std::optional<double> spaceForName(QStringView name);
std::span<const Space> allSpaces();
/// The spacing command closest to an amount.
QStringView spaceName(double amount);

/// \not followed by a relation: the negated relation's character, or nullopt.
std::optional<QStringView> negated(QStringView relation);
/// The relation whose negation is `negatedRelation`, or nullopt.
std::optional<QStringView> negationBase(QStringView negatedRelation);

/// Text mode: the character that the escape `\\name` stands for ("{", "textbackslash"...).
std::optional<char16_t> textEscapeCharacter(QStringView name);
/// Text mode: how to write `character`, or empty when it stands as it is.
QString textEscapeSpelling(QChar character);

} // namespace pellwick::latex
