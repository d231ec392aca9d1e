// Rules: \rule[raise]{width}{height}, a box of ink.
#include "typeset/LatexFamilies.h"

namespace pellwick::latex {

namespace {

// The optional raise in brackets is read unbraced, then width and height each in braces;
// readLength turns every length into ems clamped to ±100, and a missing ] fails at the command's
// position.
bool readRule(Reader& reader, MathList& list, const Command& command) {
    reader.skipSpaces();
    double raise = 0;
    if (reader.skip(u'[')) {
        raise = readLength(reader, command.name, command.at, false);
        reader.skipSpaces();
        if (!reader.skip(u']'))
            reader.fail(QStringLiteral("Missing ] after \\%1").arg(command.name), command.at);
    }
    const double width = readLength(reader, command.name, command.at, true);
    const double height = readLength(reader, command.name, command.at, true);
    list.append(reader.styled(std::make_unique<RuleAtom>(width, height, raise)));
    return false;
}

constexpr CommandEntry commands[] = {
    {u"rule", readRule},
};

} // namespace

std::span<const CommandEntry> ruleCommands() {
    return commands;
}

// The raise is written only when nonzero, matching readRule's default of 0; every length is
// written in ems, which readLength takes back without conversion.
void writeRule(Writer& writer, const RuleAtom& rule) {
    writer.command(u"rule");
    if (rule.raise() != 0) {
        writer.text(u"[");
        writeLength(writer, rule.raise());
        writer.text(u"]");
    }
    // Width comes before height, the order readRule reads them.
    for (double length : {rule.width(), rule.height()}) {
        writer.text(u"{");
        writeLength(writer, length);
        writer.text(u"}");
    }
}

} // namespace pellwick::latex
