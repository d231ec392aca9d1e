// Accents (\hat \widehat \vec \overrightarrow ...) and the bars \overline and \underline.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

#include <vector>

namespace pellwick::latex {

namespace {

bool readAccent(Reader& reader, MathList& list, const Command& command) {
    const Accent* accent = accentForName(command.name);
    auto atom = std::make_unique<AccentAtom>(MathAtomFactory::staticText(accent->character),
                                             accent->stretchy);
    atom->setInnerList(reader.readArgument());
    list.append(reader.styled(std::move(atom)));
    return false;
}

bool readBar(Reader& reader, MathList& list, const Command& command) {
    auto atom = std::make_unique<LineAtom>(command.name == u"overline" ? MathAtomType::Overline
                                                                       : MathAtomType::Underline);
    atom->setInnerList(reader.readArgument());
    list.append(reader.styled(std::move(atom)));
    return false;
}

} // namespace

std::span<const CommandEntry> accentCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u"overline", readBar}, {u"underline", readBar}};
        for (const Accent& accent : allAccents())
            out.push_back({accent.name, readAccent});
        return out;
    }();
    return entries;
}

void writeAccent(Writer& writer, const AccentAtom& accent, FontStyle context) {
    const auto* entry = accentForAtom(accent.nucleus(), accent.isStretchy());
    writer.command(entry ? entry->name : u"hat");
    writer.group(accent.innerList(), context);
}

void writeBar(Writer& writer, const LineAtom& atom, FontStyle context) {
    writer.command(atom.type() == MathAtomType::Overline ? u"overline" : u"underline");
    writer.group(atom.innerList(), context);
}

} // namespace pellwick::latex
