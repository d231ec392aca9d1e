// Alphabets (\mathrm and its kin, the switches \rm \bf ...), \displaystyle and its kin, colour,
// and sizes (\tiny ... \Huge).
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"

#include <vector>

namespace pellwick::latex {

namespace {

constexpr QStringView styleNames[] = {u"displaystyle", u"textstyle", u"scriptstyle",
                                      u"scriptscriptstyle"};

bool readAlphabet(Reader& reader, MathList& list, const Command& command) {
    const Alphabet* alphabet = alphabetForName(command.name);
    if (alphabet->isSwitch) {
        reader.setFont(alphabet->style);
        return false;
    }
    const FontStyle font = reader.font();
    reader.setFont(alphabet->style);
    MathList argument = reader.readArgument();
    reader.setFont(font);
    list.append(std::move(argument));
    return false;
}

// LaTeX's sizes, in the order of TextSize.
constexpr QStringView sizeNames[] = {u"tiny",       u"scriptsize", u"footnotesize", u"small",
                                     u"normalsize", u"large",      u"Large",        u"LARGE",
                                     u"huge",       u"Huge"};

// \large and its kin set the rest of the group at their size, as \color colours it.
bool readSize(Reader& reader, MathList& list, const Command& command) {
    if (command.stop == Stop::Argument)
        reader.fail(QStringLiteral("Missing argument"), command.at);
    auto atom = std::make_unique<SizeAtom>(sizeForName(command.name).value_or(TextSize::Normal));
    atom->setInnerList(reader.readList(command.stop, command.afterInfix));
    list.append(reader.styled(std::move(atom)));
    return true;
}

bool readLineStyle(Reader& reader, MathList& list, const Command& command) {
    for (std::size_t style = 0; style < std::size(styleNames); ++style) {
        if (styleNames[style] == command.name)
            list.append(reader.styled(std::make_unique<StyleAtom>(LineStyle(style))));
    }
    return false;
}

// \color{name}{...}: look past the name for a second group.
bool isBracedNext(Reader& reader) {
    const qsizetype saved = reader.pos();
    reader.skipSpaces();
    bool braced = false;
    if (reader.skip(u'{')) {
        reader.skipSpaces();
        reader.skip(u'#');
        // Stops where the name could not go on, so that no text is scanned twice.
        while (!reader.atEnd() && !QStringView(u"}{\\$%&^_#").contains(reader.peek()))
            reader.take();
        if (reader.skip(u'}')) {
            reader.skipSpaces();
            braced = reader.peek() == u'{';
        }
    }
    reader.seek(saved);
    return braced;
}

bool readColor(Reader& reader, MathList& list, const Command& command) {
    if (command.name == u"color" && !isBracedNext(reader)) {
        if (command.stop == Stop::Argument)
            reader.fail(QStringLiteral("Missing argument"), command.at);
        // The switch form colours the rest of the group.
        auto color = std::make_unique<ColorAtom>(reader.readColorName(command.at));
        color->setInnerList(reader.readList(command.stop, command.afterInfix));
        list.append(reader.styled(std::move(color)));
        return true;
    }
    auto color = std::make_unique<ColorAtom>(reader.readColorName(command.at));
    color->setInnerList(reader.readArgument());
    list.append(reader.styled(std::move(color)));
    return false;
}

} // namespace

std::span<const CommandEntry> styleCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u"color", readColor}, {u"textcolor", readColor}};
        for (QStringView name : styleNames)
            out.push_back({name, readLineStyle});
        for (QStringView name : sizeNames)
            out.push_back({name, readSize});
        for (const Alphabet& alphabet : allAlphabets())
            out.push_back({alphabet.name, readAlphabet});
        return out;
    }();
    return entries;
}

std::optional<TextSize> sizeForName(QStringView name) {
    for (std::size_t i = 0; i < std::size(sizeNames); ++i) {
        if (sizeNames[i] == name)
            return TextSize(i);
    }
    return std::nullopt;
}

QStringView sizeName(TextSize size) {
    return sizeNames[int(size)];
}

void writeColor(Writer& writer, const ColorAtom& atom, FontStyle context) {
    writer.command(u"color");
    writer.rawGroup(atom.color());
    writer.group(atom.innerList(), context);
}

void writeSize(Writer& writer, const SizeAtom& atom, FontStyle context) {
    // A group, so that the size ends where its list does.
    writer.text(u"{");
    writer.command(sizeNames[int(atom.size())]);
    writer.writeList(atom.innerList(), context);
    writer.text(u"}");
}

void writeStyle(Writer& writer, const StyleAtom& atom) {
    writer.command(styleNames[int(atom.style())]);
}

} // namespace pellwick::latex
