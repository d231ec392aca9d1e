// Accents (\hat \widehat \vec \overrightarrow ...) and the bars \overline and \underline.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

#include <vector>

namespace pellwick::latex {

namespace {

// Each entry pairs a text-accent command name with the combining mark it puts over its argument.
// The table feeds reading, the command list and writing.
constexpr TextAccent textAccentTable[] = {
    {u"'", u'\u0301'}, {u"`", u'\u0300'}, {u"^", u'\u0302'}, {u"\"", u'\u0308'},
    {u"~", u'\u0303'}, {u"=", u'\u0304'}, {u".", u'\u0307'}, {u"u", u'\u0306'},
    {u"v", u'\u030C'}, {u"H", u'\u030B'}, {u"c", u'\u0327'}, {u"d", u'\u0323'},
    {u"b", u'\u0331'}, {u"r", u'\u030A'}, {u"k", u'\u0328'}, {u"t", u'\u0361'},
};

// A text accent in maths, which LaTeX sets after a complaint: an accent over its argument.
bool readTextAccentInMaths(Reader& reader, MathList& list, const Command& command) {
    // Finds the entry with the command's name and appends a non-stretchy accent over the next
    // argument.
    for (const TextAccent& accent : textAccentTable) {
        if (accent.name != command.name)
            continue;
        auto atom = std::make_unique<AccentAtom>(QString(QChar(accent.mark)), false);
        atom->setInnerList(reader.readArgument());
        list.append(reader.styled(std::move(atom)));
    }
    return false;
}

bool readAccent(Reader& reader, MathList& list, const Command& command) {
    const Accent* accent = accentForName(command.name);
    // accentForName is looked up by the same name that accentCommands registered this reader
    // under.
    auto atom = std::make_unique<AccentAtom>(MathAtomFactory::staticText(accent->character),
                                             accent->stretchy);
    atom->setInnerList(reader.readArgument());
    list.append(reader.styled(std::move(atom)));
    return false;
}

bool readBar(Reader& reader, MathList& list, const Command& command) {
    // Only "overline" and "underline" are registered for readBar, so any name other than
    // "overline" gives an underline.
    auto atom = std::make_unique<LineAtom>(command.name == u"overline" ? MathAtomType::Overline
                                                                       : MathAtomType::Underline);
    atom->setInnerList(reader.readArgument());
    list.append(reader.styled(std::move(atom)));
    return false;
}

} // namespace

std::span<const CommandEntry> accentCommands() {
    // Built once on the first call, and the returned span points into this static vector, so it
    // stays valid for the life of the process. Bars come first, then the maths accents, then the
    // text accents.
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u"overline", readBar}, {u"underline", readBar}};
        for (const Accent& accent : allAccents())
            out.push_back({accent.name, readAccent});
        for (const TextAccent& accent : textAccentTable)
            out.push_back({accent.name, readTextAccentInMaths});
        return out;
    }();
    return entries;
}

std::span<const TextAccent> textAccents() {
    return textAccentTable;
}

void writeAccent(Writer& writer, const AccentAtom& accent, FontStyle context) {
    // A maths accent where one has the mark, else the text accent that has it.
    QStringView name = u"hat";
    // A stretchy accent with no maths entry keeps \hat, because only non-stretchy marks are looked
    // up among the text accents. When several text entries share a mark, the last one in the table
    // wins.
    if (const auto* entry = accentForAtom(accent.nucleus(), accent.isStretchy())) {
        name = entry->name;
    } else if (!accent.isStretchy()) {
        for (const TextAccent& text : textAccentTable) {
            if (accent.nucleus() == QChar(text.mark))
                name = text.name;
        }
    }
    writer.command(name);
    writer.group(accent.innerList(), context);
}

void writeBar(Writer& writer, const LineAtom& atom, FontStyle context) {
    // The atom's type alone picks the command, and its inner list follows as a group.
    writer.command(atom.type() == MathAtomType::Overline ? u"overline" : u"underline");
    writer.group(atom.innerList(), context);
}

} // namespace pellwick::latex
