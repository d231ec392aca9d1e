// Enclosures: boxes (\boxed \fbox \colorbox \fcolorbox), cancels, phantoms, smashes, laps,
// \raisebox, \vcenter, \mathinner, \sout, \underbar, \angl, and the modulo of amsmath (\pod
// \pmod \mod).
#include "typeset/LatexFamilies.h"
#include "typeset/MathAtomFactory.h"

#include <algorithm>
#include <vector>

namespace pellwick::latex {

namespace {

using K = EnclosureKind;

// What an enclosure's last argument is read as.
enum class Argument : quint8 { Maths, Text };

struct EnclosureCommand {
    QStringView name;
    K kind;
    Argument argument = Argument::Maths;
};

// The first command of a kind whose argument can hold the list is the one written.
constexpr EnclosureCommand commands[] = {
    {u"boxed", K::Box},
    {u"cancel", K::Cancel},
    {u"bcancel", K::BackCancel},
    {u"xcancel", K::CrossCancel},
    {u"colorbox", K::ColorBox, Argument::Text},
    {u"fcolorbox", K::FrameColorBox, Argument::Text},
    {u"phantom", K::Phantom},
    {u"hphantom", K::HorizontalPhantom},
    {u"vphantom", K::VerticalPhantom},
    {u"smash", K::Smash},
    {u"smash", K::SmashTop},
    {u"smash", K::SmashBottom},
    {u"rlap", K::RightLap, Argument::Text},
    {u"mathrlap", K::RightLap},
    {u"llap", K::LeftLap, Argument::Text},
    {u"mathllap", K::LeftLap},
    {u"clap", K::CenterLap, Argument::Text},
    {u"mathclap", K::CenterLap},
    {u"raisebox", K::Raise, Argument::Text},
    {u"vcenter", K::VerticalCenter},
    {u"mathinner", K::InnerClass},
    {u"sout", K::StrikeOut, Argument::Text},
    {u"underbar", K::UnderBar, Argument::Text},
    {u"angl", K::ActuarialAngle},
    {u"phase", K::Phase},
    {u"pod", K::Pod},
    {u"pmod", K::ParenthesizedMod},
    {u"mod", K::Mod},
};

// \boxed{x}, \colorbox{yellow}{text}, \fcolorbox{red}{yellow}{text}, \smash[b]{x}, \rlap{text},
// \raisebox{1ex}{text}, \pmod{n}.
bool readEnclosure(Reader& reader, MathList& list, const Command& command) {
    const EnclosureCommand& entry =
        *std::find_if(std::begin(commands), std::end(commands),
                      [&](const EnclosureCommand& c) { return c.name == command.name; });
    const K kind = entry.kind;
    auto atom = std::make_unique<EnclosureAtom>(kind);
    if (kind == K::FrameColorBox)
        atom->setFrame(reader.readColorName(command.at));
    if (kind == K::ColorBox || kind == K::FrameColorBox)
        atom->setBackground(reader.readColorName(command.at));
    if (kind == K::Smash) {
        reader.skipSpaces();
        if (reader.peek() == u'[') {
            const QStringView option = reader.readRawOption(command.name, command.at);
            // An empty option is none: \smash[]{x} smashes both.
            if (option == u"t")
                atom->setKind(K::SmashTop);
            else if (option == u"b")
                atom->setKind(K::SmashBottom);
            else if (option != u"tb" && !option.isEmpty())
                reader.fail(QStringLiteral("Unsupported option of \\smash"), command.at);
        }
    }
    if (kind == K::Raise) {
        atom->setAmount(readLength(reader, command.name, command.at, true));
        // The height and depth it may be given change nothing on one line set to fit.
        reader.skipOptionalDimension();
        reader.skipOptionalDimension();
    }
    atom->setInnerList(entry.argument == Argument::Text ? readTextArgument(reader, command.at)
                                                        : reader.readArgument());
    list.append(reader.styled(std::move(atom)));
    return false;
}

// A frame around text: \framebox's width and position options change nothing on one line set
// to fit.
bool readFramedText(Reader& reader, MathList& list, const Command& command) {
    if (command.name == u"framebox") {
        reader.skipOptionalDimension();
        reader.skipOptionalDimension();
    }
    auto box = std::make_unique<EnclosureAtom>(K::Box);
    box->setInnerList(readTextArgument(reader, command.at));
    list.append(reader.styled(std::move(box)));
    return false;
}

// Enclosures of a fixed character: \angln, the actuarial angle of n that interest tables write,
// and \mathstrut, as tall and deep as a parenthesis and of no width.
bool readEnclosedCharacter(Reader& reader, MathList& list, const Command& command) {
    const bool strut = command.name == u"mathstrut";
    auto atom = std::make_unique<EnclosureAtom>(strut ? K::VerticalPhantom : K::ActuarialAngle);
    MathList inner;
    inner.append(reader.styled(MathAtomFactory::atomForCharacter(strut ? U'(' : U'n')));
    atom->setInnerList(std::move(inner));
    list.append(reader.styled(std::move(atom)));
    return false;
}

} // namespace

std::span<const CommandEntry> enclosureCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u"fbox", readFramedText},
                                      {u"framebox", readFramedText},
                                      {u"angln", readEnclosedCharacter},
                                      {u"mathstrut", readEnclosedCharacter}};
        for (const EnclosureCommand& command : commands) {
            if (command.kind != K::SmashTop && command.kind != K::SmashBottom)
                out.push_back({command.name, readEnclosure});
        }
        return out;
    }();
    return entries;
}

bool isTextBox(QStringView name) {
    return name == u"fbox" || name == u"framebox" ||
           std::any_of(std::begin(commands), std::end(commands), [&](const EnclosureCommand& c) {
               return c.name == name && c.argument == Argument::Text;
           });
}

void writeEnclosure(Writer& writer, const EnclosureAtom& atom, FontStyle context) {
    // Text arguments hold maths between dollars, so a list that is not all text takes a command
    // with a maths argument where there is one.
    const bool text = isAllText(atom.innerList());
    const EnclosureCommand* chosen = nullptr;
    for (const EnclosureCommand& command : commands) {
        if (command.kind == atom.kind() && !chosen)
            chosen = &command;
        else if (command.kind == atom.kind() && chosen->argument == Argument::Text && !text)
            chosen = &command;
    }
    writer.command(chosen->name);
    if (atom.kind() == K::FrameColorBox)
        writer.rawGroup(atom.frame());
    if (atom.kind() == K::ColorBox || atom.kind() == K::FrameColorBox)
        writer.rawGroup(atom.background());
    if (atom.kind() == K::SmashTop)
        writer.text(u"[t]");
    else if (atom.kind() == K::SmashBottom)
        writer.text(u"[b]");
    if (atom.kind() == K::Raise) {
        writer.text(u"{");
        writeLength(writer, atom.amount());
        writer.text(u"}");
    }
    if (chosen->argument == Argument::Text)
        writeTextArgument(writer, atom.innerList());
    else
        writer.group(atom.innerList(), context);
}

} // namespace pellwick::latex
