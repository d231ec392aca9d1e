// Large operators and named functions: \operatorname, \mathop, \limits and its kin.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAlphabet.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/NameSpaces.h"

#include <QList>

namespace pellwick::latex {

namespace {

bool readLimits(Reader& reader, MathList& list, const Command& command) {
    auto* op = list.last() ? list.last()->as<LargeOperatorAtom>() : nullptr;
    if (!op)
        reader.fail(QStringLiteral("\\%1 must follow an operator").arg(command.name), command.at);
    op->setLimits(command.name == u"limits"     ? OperatorLimits::Always
                  : command.name == u"nolimits" ? OperatorLimits::Never
                                                : OperatorLimits::DisplayOnly);
    return false;
}

// The characters an atom of an operator's name stands for: its own, in its alphabet, or a
// space's; none when it cannot be part of a name (text among them).
std::optional<QString> nameCharacters(const MathAtom& atom) {
    if (const auto* space = atom.as<SpaceAtom>()) {
        const char32_t c = nameSpaceCharacter(space->amount());
        return c != 0 ? std::optional(QString::fromUcs4(&c, 1)) : std::nullopt;
    }
    if (!MathAtom::isPlainType(atom.type()) || atom.type() == MathAtomType::Boundary ||
        atom.hasScripts() || atom.delimiterSize() != 0 || isTextStyle(atom.fontStyle()))
        return std::nullopt;
    QString out;
    for (char32_t c : atom.nucleus().toUcs4()) {
        c = styledCodePoint(c, atom.fontStyle());
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// amsmath sets the "-" and "*" of an operator's name as text's hyphen and asterisk, not as the
// minus and asterisk operator of maths: \operatorname{x*y-z}.
QString textSigns(QString characters) {
    return characters.replace(QChar(0x2212), u'-').replace(QChar(0x2217), u'*');
}

// The name a formula spells when it is characters and name spaces of one alphabet, `font` or
// upright roman, and no letter of it is slanted: only letters switched to roman name an
// operator, as in TeX (\mathop{x} is an italic x); none when it is anything else. The "-" and
// "*" of `operatorName`'s argument are text's.
std::optional<QString> nameOf(const MathList& formula, FontStyle font, bool operatorName) {
    const FontStyle style = formula.isEmpty() ? font : formula.at(0)->fontStyle();
    if (style != font && style != FontStyle::Roman)
        return std::nullopt;
    QString name;
    for (const auto& atom : formula) {
        if (atom->type() != MathAtomType::Space &&
            (atom->fontStyle() != style || atom->nucleus().contains(u' ')))
            return std::nullopt;
        const std::optional<QString> characters = nameCharacters(*atom);
        if (!characters)
            return std::nullopt;
        if (atom->type() == MathAtomType::Space) {
            name += *characters;
            continue;
        }
        for (char32_t c : atom->nucleus().toUcs4()) {
            if (isSlanted(c, style))
                return std::nullopt;
        }
        // Elsewhere a minus stays maths, which a name cannot hold (\mathop{\mathrm{a-b}}).
        const QString signs = textSigns(atom->nucleus());
        if (signs != atom->nucleus() && !operatorName)
            return std::nullopt;
        name += signs;
    }
    return name;
}

// An operator of a formula: named after its characters when it is a name, else drawn as it
// stands (\operatorname{\frac{d}{dx}}, \mathop{\overline{\mathrm{lim}}}).
std::unique_ptr<LargeOperatorAtom> operatorOf(MathList formula, FontStyle font,
                                              OperatorLimits limits, bool operatorName) {
    if (std::optional<QString> name = nameOf(formula, font, operatorName))
        return MathAtomFactory::operatorWithName(std::move(*name), limits);
    auto op = MathAtomFactory::operatorWithName({}, limits);
    op->setBody(std::move(formula));
    return op;
}

// \operatorname{sgn} and \operatorname*{arg\,max}: maths in upright roman, its characters and
// spaces one name; an empty name or other maths as amsmath allows them.
bool readOperatorName(Reader& reader, MathList& list, const Command& command) {
    const bool starred = reader.skip(u'*') || command.name == u"operatornamewithlimits";
    const FontStyle font = reader.font();
    reader.setFont(FontStyle::Roman);
    MathList argument = reader.readArgument();
    reader.setFont(font);
    const auto limits = starred ? OperatorLimits::DisplayOnly : OperatorLimits::Never;
    // An operator named by an operator (\operatorname\ln) is that operator, as \mathop reads it,
    // so that what is written of it reads back the same.
    if (argument.size() == 1 && argument.at(0)->type() == MathAtomType::LargeOperator) {
        std::unique_ptr<MathAtom> inner = argument.takeAt(0);
        inner->as<LargeOperatorAtom>()->setLimits(limits);
        inner->setFontStyle(font); // read in roman for a name, which it is not
        list.append(std::move(inner));
        return false;
    }
    // Letters switched back to the maths italic (\operatorname{\mit ab}) are drawn as they are,
    // as in \mathop, which is how the operator is written when it is not a name.
    std::unique_ptr<MathAtom> op = operatorOf(std::move(argument), font, limits, true);
    if (const auto* symbol = latex::symbolForAtom(MathAtomType::LargeOperator, op->nucleus());
        symbol && symbol->limits == limits && !op->nucleus().isEmpty())
        op = MathAtomFactory::atomForLatexSymbolName(symbol->name);
    list.append(reader.styled(std::move(op)));
    return false;
}

// \mathop{...}: an operator with limits in display style (\mathop{} one with no name, as in TeX).
bool readMathOperator(Reader& reader, MathList& list, const Command&) {
    MathList argument = reader.readArgument();
    if (argument.size() == 1 && argument.at(0)->type() == MathAtomType::LargeOperator) {
        list.append(std::move(argument));
        return false;
    }
    list.append(reader.styled(
        operatorOf(std::move(argument), reader.font(), OperatorLimits::DisplayOnly, false)));
    return false;
}

constexpr CommandEntry commands[] = {
    {u"limits", readLimits},
    {u"nolimits", readLimits},
    {u"displaylimits", readLimits},
    {u"operatorname", readOperatorName},
    {u"operatornamewithlimits", readOperatorName},
    {u"mathop", readMathOperator},
};

} // namespace

std::span<const CommandEntry> operatorCommands() {
    return commands;
}

void writeOperator(Writer& writer, const LargeOperatorAtom& op, FontStyle context) {
    const auto* symbol = latex::symbolForAtom(MathAtomType::LargeOperator, op.nucleus());
    OperatorLimits natural;
    if (op.body()) {
        writer.command(u"mathop");
        writer.group(*op.body(), context);
        natural = OperatorLimits::DisplayOnly;
    } else if (symbol) {
        writer.command(symbol->name);
        natural = symbol->limits;
    } else if (op.nucleus().isEmpty()) {
        // An operator left without its name (its symbol deleted, its scripts kept).
        writer.command(u"mathop");
        writer.text(u"{}");
        natural = OperatorLimits::DisplayOnly;
    } else {
        natural = op.limits() == OperatorLimits::DisplayOnly ? OperatorLimits::DisplayOnly
                                                             : OperatorLimits::Never;
        writer.command(u"operatorname");
        writer.text(natural == OperatorLimits::DisplayOnly ? u"*{" : u"{");
        for (char32_t c : op.nucleus().toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            if (const double mu = nameSpaceWidth(c); mu > 0)
                writeSpace(writer, SpaceAtom(mu));
            else
                writeSpelled(writer, character);
        }
        writer.text(u"}");
    }
    if (op.limits() != natural) {
        writer.command(op.limits() == OperatorLimits::Always  ? u"limits"
                       : op.limits() == OperatorLimits::Never ? u"nolimits"
                                                              : u"displaylimits");
    }
}

} // namespace pellwick::latex
