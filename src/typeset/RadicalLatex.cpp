// Radicals: \sqrt{x} and \sqrt[n]{x}.
#include "typeset/LatexFamilies.h"

namespace pellwick::latex {

namespace {

// The optional [degree] is tried before the braced radicand because it is written first; with no
// bracket the radical keeps no degree.
bool readRadical(Reader& reader, MathList& list, const Command&) {
    auto radical = std::make_unique<RadicalAtom>();
    if (auto degree = reader.readOptionalList())
        radical->setDegree(std::move(*degree));
    radical->setRadicand(reader.readArgument());
    list.append(reader.styled(std::move(radical)));
    return false;
}

constexpr CommandEntry commands[] = {
    {u"sqrt", readRadical},
};

} // namespace

std::span<const CommandEntry> radicalCommands() {
    return commands;
}

// The degree is written as an option only when the radical has one, so that \sqrt{x} and
// \sqrt[n]{x} both read back through readRadical as written.
void writeRadical(Writer& writer, const RadicalAtom& radical, FontStyle context) {
    writer.command(u"sqrt");
    if (const MathList* degree = radical.degree())
        writer.option(*degree, context);
    writer.group(radical.radicand(), context);
}

} // namespace pellwick::latex
