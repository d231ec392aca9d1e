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
        atom.hasScripts() || atom.delimiterSize() != 0 || atom.fontStyle() == FontStyle::Text)
        return std::nullopt;
    QString out;
    for (char32_t c : atom.nucleus().toUcs4()) {
        c = styledCodePoint(c, atom.fontStyle());
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// \operatorname{sgn} and \operatorname*{arg\,max}: maths in upright roman, its characters and
// spaces one name.
bool readOperatorName(Reader& reader, MathList& list, const Command& command) {
    const bool starred = reader.skip(u'*');
    const FontStyle font = reader.font();
    reader.setFont(FontStyle::Roman);
    const MathList argument = reader.readArgument();
    reader.setFont(font);
    QString name;
    for (const auto& atom : argument) {
        const std::optional<QString> characters = nameCharacters(*atom);
        if (!characters)
            reader.fail(QStringLiteral("\\operatorname takes characters and spaces only"),
                        command.at);
        name += *characters;
    }
    if (name.isEmpty())
        reader.fail(QStringLiteral("Missing operator name"), command.at);
    const auto limits = starred ? OperatorLimits::DisplayOnly : OperatorLimits::Never;
    std::unique_ptr<MathAtom> op;
    if (const auto* symbol = latex::symbolForAtom(MathAtomType::LargeOperator, name);
        symbol && symbol->limits == limits)
        op = MathAtomFactory::atomForLatexSymbolName(symbol->name);
    else
        op = MathAtomFactory::operatorWithName(std::move(name), limits);
    list.append(reader.styled(std::move(op)));
    return false;
}

// \mathop{...}: characters of the current alphabet become an operator of that name, with
// limits in display style (\mathop{} an operator with no name, as in TeX); anything else
// (text, another alphabet) keeps its atoms.
bool readMathOperator(Reader& reader, MathList& list, const Command&) {
    MathList argument = reader.readArgument();
    if (argument.size() == 1 && argument.at(0)->type() == MathAtomType::LargeOperator) {
        list.append(std::move(argument));
        return false;
    }
    QString name;
    for (const auto& atom : argument) {
        if (!MathAtom::isPlainType(atom->type()) || atom->type() == MathAtomType::Boundary ||
            atom->hasScripts() || atom->delimiterSize() != 0 || atom->nucleus().isEmpty() ||
            atom->nucleus().contains(u' ') || atom->fontStyle() != reader.font()) {
            list.append(std::move(argument));
            return false;
        }
        name += atom->nucleus();
    }
    list.append(reader.styled(
        MathAtomFactory::operatorWithName(std::move(name), OperatorLimits::DisplayOnly)));
    return false;
}

constexpr CommandEntry commands[] = {
    {u"limits", readLimits},        {u"nolimits", readLimits},
    {u"displaylimits", readLimits}, {u"operatorname", readOperatorName},
    {u"mathop", readMathOperator},
};

} // namespace

std::span<const CommandEntry> operatorCommands() {
    return commands;
}

void writeOperator(Writer& writer, const LargeOperatorAtom& op) {
    const auto* symbol = latex::symbolForAtom(MathAtomType::LargeOperator, op.nucleus());
    OperatorLimits natural;
    if (symbol) {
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
