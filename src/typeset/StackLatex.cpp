// Stacks: what is set over and under a base (\overset \underset \stackrel), extensible arrows
// with labels (\xrightarrow, \underrightarrow), braces with labels (\overbrace), and \utilde.
#include "typeset/LatexFamilies.h"

#include <algorithm>
#include <vector>

namespace pellwick::latex {

namespace {

using K = StackKind;

// Maps command names to kinds. One kind may have several names (xrightleftarrows and xtofrom both
// give RightLeftArrows), and writeStack writes the first one listed, so the earlier entry decides
// how that kind is written back.
constexpr std::pair<QStringView, K> kinds[] = {
    {u"overset", K::Over},
    {u"underset", K::Under},
    {u"stackrel", K::Relation},
    {u"xrightarrow", K::RightArrow},
    {u"xleftarrow", K::LeftArrow},
    {u"underrightarrow", K::UnderRightArrow},
    {u"underleftarrow", K::UnderLeftArrow},
    {u"underleftrightarrow", K::UnderLeftRightArrow},
    {u"overbrace", K::OverBrace},
    {u"underbrace", K::UnderBrace},
    {u"xRightarrow", K::DoubleRightArrow},
    {u"xLeftarrow", K::DoubleLeftArrow},
    {u"xleftrightarrow", K::LeftRightArrow},
    {u"xrightleftarrows", K::RightLeftArrows},
    {u"Overrightarrow", K::OverDoubleArrow},
    {u"overbracket", K::OverBracket},
    {u"underbracket", K::UnderBracket},
    {u"undergroup", K::UnderGroup},
    {u"overgroup", K::OverGroup},
    {u"xrightleftharpoons", K::RightLeftHarpoons},
    {u"xmapsto", K::MapsToArrow},
    {u"xhookrightarrow", K::HookRightArrow},
    {u"xhookleftarrow", K::HookLeftArrow},
    {u"xtwoheadrightarrow", K::TwoHeadRightArrow},
    {u"xtwoheadleftarrow", K::TwoHeadLeftArrow},
    {u"xlongequal", K::LongEqual},
    {u"xLeftrightarrow", K::DoubleLeftRightArrow},
    {u"xrightharpoonup", K::RightHarpoonUp},
    {u"xrightharpoondown", K::RightHarpoonDown},
    {u"xleftharpoonup", K::LeftHarpoonUp},
    {u"xleftharpoondown", K::LeftHarpoonDown},
    {u"xleftrightharpoons", K::LeftRightHarpoons},
    {u"xtofrom", K::RightLeftArrows},
    {u"utilde", K::UnderTilde},
};

// Every command that stackCommands registers comes from kinds, so for those commands the loop
// finds the kind; Over is only the fallback.
bool readStack(Reader& reader, MathList& list, const Command& command) {
    K kind = K::Over;
    for (const auto& [name, named] : kinds) {
        if (name == command.name)
            kind = named;
    }
    auto atom = std::make_unique<StackAtom>(kind);
    // Both bracket kinds may be given two optional bracketed lengths before the base, so both are
    // skipped.
    if (kind == K::OverBracket || kind == K::UnderBracket) {
        // The rule's thickness and the bracket's height it may be given are read and dropped:
        // the font's bracket is drawn.
        reader.skipOptionalDimension();
        reader.skipOptionalDimension();
    }
    // An arrow takes an optional [under] label and a required over label, and has no base list;
    // the over label is set even when it is empty.
    if (isArrowKind(kind)) {
        if (auto under = reader.readOptionalList())
            atom->setUnder(std::make_unique<MathList>(std::move(*under)));
        atom->setOver(std::make_unique<MathList>(reader.readArgument()));
        list.append(reader.styled(std::move(atom)));
        return false;
    }
    // Over and Relation read the over label and then the base, as in \overset{a}{b}, and Under
    // reads the under label and then the base. Other kinds read only their base; a brace's label
    // follows as a script.
    switch (kind) {
    case K::Over:
    case K::Relation:
        atom->setOver(std::make_unique<MathList>(reader.readArgument()));
        atom->setInnerList(reader.readArgument());
        break;
    case K::Under:
        atom->setUnder(std::make_unique<MathList>(reader.readArgument()));
        atom->setInnerList(reader.readArgument());
        break;
    default:
        atom->setInnerList(reader.readArgument());
        break;
    }
    list.append(reader.styled(std::move(atom)));
    return false;
}

} // namespace

// Built once, on the first call, with one entry per name in kinds, each dispatching to readStack.
std::span<const CommandEntry> stackCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out;
        for (const auto& [name, kind] : kinds)
            out.push_back({name, readStack});
        return out;
    }();
    return entries;
}

void writeStack(Writer& writer, const StackAtom& atom, FontStyle context) {
    // The first name of a kind is the one written.
    const auto named = std::find_if(std::begin(kinds), std::end(kinds),
                                    [&](const auto& entry) { return entry.second == atom.kind(); });
    // The match is dereferenced unchecked, so every kind a StackAtom holds must appear in kinds.
    writer.command(named->first);
    // This stands in for an absent label so that the required braced argument is still written: an
    // arrow with no over label becomes \xrightarrow{}.
    const MathList empty;
    if (isArrowKind(atom.kind())) {
        if (atom.under())
            writer.option(*atom.under(), context);
        writer.group(atom.over() ? *atom.over() : empty, context);
        return;
    }
    // A brace writes its base, then its label as ^ or _ on its side, only when it has one:
    // \overbrace{x}^{n}.
    if (isBraceKind(atom.kind())) {
        // The label is read back as the brace's first script of its side.
        writer.group(atom.innerList(), context);
        const bool over = isOverBrace(atom.kind());
        if (const MathList* label = over ? atom.over() : atom.under()) {
            writer.text(over ? u"^" : u"_");
            writer.group(*label, context);
        }
        return;
    }
    // These mirror readStack's argument order, so each kind reads back into the same lists.
    switch (atom.kind()) {
    case K::Over:
    case K::Relation:
        writer.group(atom.over() ? *atom.over() : empty, context);
        writer.group(atom.innerList(), context);
        return;
    case K::Under:
        writer.group(atom.under() ? *atom.under() : empty, context);
        writer.group(atom.innerList(), context);
        return;
    default:
        writer.group(atom.innerList(), context);
        return;
    }
}

} // namespace pellwick::latex
