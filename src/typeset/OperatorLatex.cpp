// Large operators and named functions: \operatorname, \mathop, \limits and its kin, \pmod.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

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

// \operatorname{sgn} and \operatorname*{arg\,max}.
bool readOperatorName(Reader& reader, MathList& list, const Command& command) {
    const bool starred = reader.skip(u'*');
    const MathList text = readTextArgument(reader, command.at);
    QString name;
    for (const auto& atom : text) {
        if (atom->nucleus() != u" ")
            name += atom->nucleus();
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
        writer.writeTextCharacters(op.nucleus());
        writer.text(u"}");
    }
    if (op.limits() != natural) {
        writer.command(op.limits() == OperatorLimits::Always  ? u"limits"
                       : op.limits() == OperatorLimits::Never ? u"nolimits"
                                                              : u"displaylimits");
    }
}

} // namespace pellwick::latex
