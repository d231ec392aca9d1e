// Delimiters: \left ... \middle ... \right, \big \Big \bigg \Bigg with their l, r and m forms,
// and the bra-ket notation and sets, read as the delimiters they stand for.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/TableEnvironment.h"

#include <algorithm>
#include <vector>

namespace pellwick::latex {

namespace {

// \big and its kin: the size (1 to 4) and the class of each.
struct SizedDelimiter {
    QStringView name;
    int size;
    MathAtomType type;
};

// Each name appears once with a size and a class. readSized looks an entry up by name, and
// writeSizedDelimiter looks one up by size and class, where Ordinary stands for the plain \big
// forms.
constexpr SizedDelimiter sizedDelimiters[] = {
    {u"big", 1, MathAtomType::Ordinary},  {u"bigl", 1, MathAtomType::Open},
    {u"bigr", 1, MathAtomType::Close},    {u"bigm", 1, MathAtomType::Relation},
    {u"Big", 2, MathAtomType::Ordinary},  {u"Bigl", 2, MathAtomType::Open},
    {u"Bigr", 2, MathAtomType::Close},    {u"Bigm", 2, MathAtomType::Relation},
    {u"bigg", 3, MathAtomType::Ordinary}, {u"biggl", 3, MathAtomType::Open},
    {u"biggr", 3, MathAtomType::Close},   {u"biggm", 3, MathAtomType::Relation},
    {u"Bigg", 4, MathAtomType::Ordinary}, {u"Biggl", 4, MathAtomType::Open},
    {u"Biggr", 4, MathAtomType::Close},   {u"Biggm", 4, MathAtomType::Relation},
};

// Reads the opening delimiter, then the list up to the matching \right, then the closing
// delimiter, and puts them all into one InnerAtom. A \middle read inside that list lands in it as
// a Boundary atom.
bool readLeft(Reader& reader, MathList& list, const Command& command) {
    auto inner = std::make_unique<InnerAtom>();
    const QString left = readDelimiter(reader, command.name, command.at);
    inner->setInnerList(reader.readList(Stop::Right));
    // Six is the length of "\right". readList leaves the reader just past that command, so
    // stepping back points errors about the closing delimiter at the command.
    const qsizetype rightAt = reader.pos() - 6; // at "\right"
    inner->setBoundaries(left, readDelimiter(reader, u"right", rightAt));
    list.append(reader.styled(std::move(inner)));
    return false;
}

bool readRight(Reader& reader, MathList&, const Command& command) {
    // Inside a \left list this \right ends the list being read, which returning true signals;
    // anywhere else it is an error.
    if (command.stop == Stop::Right)
        return true;
    reader.fail(QStringLiteral("\\right without \\left"), command.at);
}

bool readMiddle(Reader& reader, MathList& list, const Command& command) {
    // \middle is only accepted while a \left list is being read, which command.stop reports.
    if (command.stop != Stop::Right)
        reader.fail(QStringLiteral("\\middle without \\left"), command.at);
    // Boundaries take no alphabet, like those of \left and \right.
    list.append(std::make_unique<MathAtom>(MathAtomType::Boundary,
                                           readDelimiter(reader, command.name, command.at)));
    return false;
}

bool readSized(Reader& reader, MathList& list, const Command& command) {
    // delimiterCommands registers readSized only under these names, so exactly one entry matches
    // and one atom is appended.
    for (const SizedDelimiter& sized : sizedDelimiters) {
        if (sized.name != command.name)
            continue;
        auto atom =
            std::make_unique<MathAtom>(sized.type, readDelimiter(reader, command.name, command.at));
        atom->setDelimiterSize(sized.size);
        list.append(reader.styled(std::move(atom)));
    }
    return false;
}

// \bra{x} is \mathinner{\langle x|}, \ket{x} \mathinner{|x\rangle}, \braket{x}
// \mathinner{\langle x\rangle} and \set{x} \mathinner{\{x\}}: delimiters that do not grow.
struct Bracketing {
    QStringView name;
    QStringView left, right;
};

constexpr Bracketing bracketings[] = {
    {u"bra", u"langle", u"vert"},
    {u"ket", u"vert", u"rangle"},
    {u"braket", u"langle", u"rangle"},
    {u"set", u"lbrace", u"rbrace"},
};

bool readBracketed(Reader& reader, MathList& list, const Command& command) {
    // The dereference relies on readBracketed being registered only for names in bracketings, so
    // find_if always finds an entry.
    const Bracketing& bracketing =
        *std::find_if(std::begin(bracketings), std::end(bracketings),
                      [&](const Bracketing& b) { return b.name == command.name; });
    MathList inner;
    // The inner list is the left symbol, the argument's atoms and the right symbol as ordinary
    // atoms, so the delimiters do not grow with the argument.
    inner.append(reader.styled(MathAtomFactory::atomForLatexSymbolName(bracketing.left)));
    inner.append(reader.readArgument());
    inner.append(reader.styled(MathAtomFactory::atomForLatexSymbolName(bracketing.right)));
    auto atom = std::make_unique<EnclosureAtom>(EnclosureKind::InnerClass);
    atom->setInnerList(std::move(inner));
    list.append(reader.styled(std::move(atom)));
    return false;
}

// Delimiters that grow with what they hold, as the braket package sets them: \Set{x | x>0}
// with a thin space inside its braces and its first bar a separator that grows too, a thick
// space each side; \Braket{a | b} with every bar growing, a thin space each side.
struct GrowingBracketing {
    QStringView name;
    QStringView left, right; // the delimiters' names
    QStringView padding;     // the space inside the delimiters, or none
    QStringView barSpace;    // the space beside a growing bar; none for no growing bars
    bool everyBar = false;   // every bar grows, not the first only
};

constexpr GrowingBracketing growingBracketings[] = {
    {u"Set", u"lbrace", u"rbrace", u",", u";"},
    {u"Bra", u"langle", u"vert", {}, {}},
    {u"Ket", u"vert", u"rangle", {}, {}},
    {u"Braket", u"langle", u"rangle", u",", u",", true},
};

bool readGrowingBracketed(Reader& reader, MathList& list, const Command& command) {
    const GrowingBracketing& kind =
        *std::find_if(std::begin(growingBracketings), std::end(growingBracketings),
                      [&](const GrowingBracketing& b) { return b.name == command.name; });
    // The argument is read whole and then copied atom by atom, so that qualifying bars can be
    // replaced by growing boundaries.
    MathList content = reader.readArgument();
    MathList inner;
    auto space = [&](QStringView name) {
        // An empty name adds no space, which is how Bra and Ket get no padding.
        if (!name.isEmpty())
            inner.append(reader.styled(std::make_unique<SpaceAtom>(*spaceForName(name))));
    };
    space(kind.padding);
    bool separated = false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const MathAtom* atom = content.at(i);
        // An atom counts as a separating bar only for kinds with a bar space, only while no bar
        // has been found (unless every bar grows), and only when it is an unscripted, unsized | or
        // U+2223. For \Set{x | y | z}, the first bar becomes a Boundary between thick spaces and
        // the second is copied unchanged.
        const bool bar = !kind.barSpace.isEmpty() && (kind.everyBar || !separated) &&
                         !atom->hasScripts() && atom->delimiterSize() == 0 &&
                         (atom->nucleus() == u"|" || atom->nucleus() == u"\u2223");
        if (!bar) {
            inner.append(atom->clone());
            continue;
        }
        separated = true;
        space(kind.barSpace);
        // The bar becomes a Boundary atom, the same kind \middle produces, so it grows with the
        // surrounding delimiters.
        inner.append(std::make_unique<MathAtom>(MathAtomType::Boundary, QStringLiteral("|")));
        space(kind.barSpace);
    }
    space(kind.padding);
    auto atom = std::make_unique<InnerAtom>();
    atom->setInnerList(std::move(inner));
    // The delimiter names are looked up as command names, with the true flag that readDelimiter
    // uses for backslash forms.
    atom->setBoundaries(MathAtomFactory::staticText(*latex::delimiterForName(kind.left, true)),
                        MathAtomFactory::staticText(*latex::delimiterForName(kind.right, true)));
    list.append(reader.styled(std::move(atom)));
    return false;
}

} // namespace

std::span<const CommandEntry> delimiterCommands() {
    // Built once, on the first call. The sized, bracketed and growing names come from the same
    // tables their readers search, so each reader always finds its entry.
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{
            {u"left", readLeft}, {u"right", readRight}, {u"middle", readMiddle}};
        for (const SizedDelimiter& sized : sizedDelimiters)
            out.push_back({sized.name, readSized});
        for (const Bracketing& bracketing : bracketings)
            out.push_back({bracketing.name, readBracketed});
        for (const GrowingBracketing& bracketing : growingBracketings)
            out.push_back({bracketing.name, readGrowingBracketed});
        return out;
    }();
    return entries;
}

QString readDelimiter(Reader& reader, QStringView command, qsizetype commandAt) {
    // A delimiter is either a command such as \langle, looked up with true, or a single character
    // taken as written, looked up with false. The end of input or an unknown delimiter fails at
    // the given position.
    reader.skipSpaces();
    if (reader.atEnd())
        reader.fail(QStringLiteral("Missing delimiter after \\%1").arg(command), commandAt);
    const qsizetype start = reader.pos();
    std::optional<QStringView> delimiter;
    if (reader.peek() == u'\\') {
        delimiter = latex::delimiterForName(reader.readCommandName(), true);
    } else {
        reader.take();
        delimiter = latex::delimiterForName(reader.text().mid(start, 1), false);
    }
    if (!delimiter)
        reader.fail(QStringLiteral("Unknown delimiter after \\%1").arg(command), start);
    return MathAtomFactory::staticText(*delimiter);
}

void writeDelimiter(Writer& writer, QStringView delimiter) {
    QStringView spelling = latex::delimiterSpelling(delimiter);
    // An empty spelling is written as the null delimiter '.', the form \left. uses for a missing
    // side.
    if (spelling.isEmpty())
        spelling = u".";
    // A command spelling is passed on without its backslash, because writer.command is given bare
    // names such as "left".
    if (spelling.startsWith(u'\\'))
        writer.command(spelling.mid(1));
    else
        writer.text(spelling);
}

void writeInner(Writer& writer, const InnerAtom& inner, FontStyle context) {
    const MathList& list = inner.innerList();
    // Without boundaries, the inner list is written as a plain group.
    if (!inner.hasBoundaries()) {
        writer.group(list, context);
        return;
    }
    const QString left = inner.leftBoundary() ? inner.leftBoundary()->nucleus() : QString();
    const QString right = inner.rightBoundary() ? inner.rightBoundary()->nucleus() : QString();
    // A lone unscripted table in the same font style, whose environment supplies exactly these
    // delimiters, is written back as that environment instead of \left, the table and \right. An
    // environment with a null left delimiter never matches.
    if (list.size() == 1 && list.at(0)->type() == MathAtomType::Table &&
        !list.at(0)->hasScripts() && list.at(0)->fontStyle() == inner.fontStyle()) {
        const QString& name = list.at(0)->as<TableAtom>()->environment();
        const TableEnvironment* e = tableEnvironment(name);
        if (e && !e->left.isNull() && e->left == left && e->right == right) {
            writeTable(writer, *list.at(0)->as<TableAtom>(), context, name);
            return;
        }
    }
    writer.command(u"left");
    writeDelimiter(writer, left);
    writer.writeList(list, context);
    writer.command(u"right");
    writeDelimiter(writer, right);
}

void writeMiddle(Writer& writer, const MathAtom& boundary) {
    writer.command(u"middle");
    writeDelimiter(writer, boundary.nucleus());
}

void writeSizedDelimiter(Writer& writer, const MathAtom& atom) {
    const MathAtomType type = atom.type();
    // A sized delimiter of another class keeps it in a class command: \mathbin{\big|}.
    const bool ownClass = type == MathAtomType::Open || type == MathAtomType::Close ||
                          type == MathAtomType::Relation || type == MathAtomType::Ordinary;
    // For any other class, the Ordinary name is written inside the class command's braces.
    const QStringView classed = ownClass ? QStringView() : Writer::classCommand(type);
    if (!classed.isEmpty()) {
        writer.command(classed);
        writer.text(u"{");
    }
    const MathAtomType written = ownClass ? type : MathAtomType::Ordinary;
    // Writes the name whose size and class match. A size outside 1 to 4 matches none, and then
    // only the delimiter itself is written.
    for (const SizedDelimiter& sized : sizedDelimiters) {
        if (sized.size == atom.delimiterSize() && sized.type == written)
            writer.command(sized.name);
    }
    writeDelimiter(writer, atom.nucleus());
    if (!classed.isEmpty())
        writer.text(u"}");
}

} // namespace pellwick::latex
