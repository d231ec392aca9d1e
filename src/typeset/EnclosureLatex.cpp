// Enclosures: boxes (\boxed \fbox \colorbox \fcolorbox), cancels, phantoms and smashes.
#include "typeset/LatexFamilies.h"

#include <vector>

namespace pellwick::latex {

namespace {

using K = EnclosureKind;

// The first name of a kind is the one written.
constexpr std::pair<QStringView, K> kinds[] = {
    {u"boxed", K::Box},
    {u"cancel", K::Cancel},
    {u"bcancel", K::BackCancel},
    {u"xcancel", K::CrossCancel},
    {u"colorbox", K::ColorBox},
    {u"fcolorbox", K::FrameColorBox},
    {u"phantom", K::Phantom},
    {u"hphantom", K::HorizontalPhantom},
    {u"vphantom", K::VerticalPhantom},
    {u"smash", K::Smash},
    {u"smash", K::SmashTop},
    {u"smash", K::SmashBottom},
};

// \boxed{x}, \colorbox{yellow}{x}, \fcolorbox{red}{yellow}{x}, \smash[b]{x}: the argument is
// read as maths.
bool readEnclosure(Reader& reader, MathList& list, const Command& command) {
    K kind = K::Box;
    for (const auto& [name, named] : kinds) {
        if (name == command.name) {
            kind = named;
            break;
        }
    }
    auto atom = std::make_unique<EnclosureAtom>(kind);
    if (kind == K::FrameColorBox)
        atom->setFrame(reader.readColorName(command.at));
    if (kind == K::ColorBox || kind == K::FrameColorBox)
        atom->setBackground(reader.readColorName(command.at));
    if (kind == K::Smash) {
        reader.skipSpaces();
        if (reader.peek() == u'[') {
            const QStringView option = reader.readRawOption(command.name, command.at);
            if (option == u"t")
                atom->setKind(K::SmashTop);
            else if (option == u"b")
                atom->setKind(K::SmashBottom);
            else if (option != u"tb")
                reader.fail(QStringLiteral("Unsupported option of \\smash"), command.at);
        }
    }
    atom->setInnerList(reader.readArgument());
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

} // namespace

std::span<const CommandEntry> enclosureCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u"fbox", readFramedText}, {u"framebox", readFramedText}};
        for (const auto& [name, kind] : kinds) {
            if (kind != K::SmashTop && kind != K::SmashBottom)
                out.push_back({name, readEnclosure});
        }
        return out;
    }();
    return entries;
}

void writeEnclosure(Writer& writer, const EnclosureAtom& atom, FontStyle context) {
    for (const auto& [name, kind] : kinds) {
        if (kind == atom.kind()) {
            writer.command(name);
            break;
        }
    }
    if (atom.kind() == K::FrameColorBox)
        writer.rawGroup(atom.frame());
    if (atom.kind() == K::ColorBox || atom.kind() == K::FrameColorBox)
        writer.rawGroup(atom.background());
    if (atom.kind() == K::SmashTop)
        writer.text(u"[t]");
    else if (atom.kind() == K::SmashBottom)
        writer.text(u"[b]");
    writer.group(atom.innerList(), context);
}

} // namespace pellwick::latex
