// Spaces (\, \quad \hspace \mkern ...), and what a lone formula reads and drops: equation
// numbering and vertical space.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellwick::latex {

namespace {

// A unit in mu, for spaces (18 mu make an em, taken as 10pt as in TeX's default size), and in
// points, for lengths in ems.
struct Unit {
    QStringView name;
    double mu;
    double pt;
};

constexpr double pt = 1.8;
constexpr Unit units[] = {
    {u"mu", 1, 10 / 18.0},          {u"em", 18, 10},
    {u"ex", 7.75, 7.75 / pt},       {u"pt", pt, 1},
    {u"pc", 12 * pt, 12},           {u"in", 72.27 * pt, 72.27},
    {u"cm", 28.4528 * pt, 28.4528}, {u"mm", 2.84528 * pt, 2.84528},
    {u"bp", 1.00375 * pt, 1.00375}, {u"dd", 1.07 * pt, 1.07},
    {u"cc", 12.84 * pt, 12.84},     {u"sp", pt / 65536, 1 / 65536.0},
};

// The number of a length at the position, and its unit: "2cm", "-0.5em", "3 m u" (OCR spaces
// its tokens).
const Unit& readNumberAndUnit(Reader& reader, QStringView command, qsizetype commandAt,
                              double& value) {
    QString number, unit;
    reader.skipSpaces();
    if (reader.peek() == u'-' || reader.peek() == u'+')
        number += reader.take();
    while (!reader.atEnd() &&
           (reader.peek().isDigit() || reader.peek() == u'.' || isSpace(reader.peek()))) {
        const QChar c = reader.take();
        if (!isSpace(c))
            number += c;
    }
    while (!reader.atEnd() && unit.size() < 2 &&
           (isLetter(reader.peek()) || isSpace(reader.peek()))) {
        const QChar c = reader.take();
        if (!isSpace(c))
            unit += c;
    }
    bool ok = false;
    value = number.toDouble(&ok);
    const auto found = std::find_if(std::begin(units), std::end(units),
                                    [&](const Unit& u) { return u.name == unit; });
    if (!ok || found == std::end(units) || !std::isfinite(value))
        reader.fail(QStringLiteral("Missing length after \\%1").arg(command), commandAt);
    return *found;
}

// A length in mu. Beyond a hundred ems a space is no longer a space in a formula.
double readDimension(Reader& reader, QStringView command, qsizetype commandAt) {
    double value = 0;
    const Unit& unit = readNumberAndUnit(reader, command, commandAt, value);
    return std::clamp(value * unit.mu, -1800.0, 1800.0);
}

// `read` between braces.
template <class Read>
auto braced(Reader& reader, QStringView command, qsizetype commandAt, Read read) {
    reader.skipSpaces();
    if (!reader.skip(u'{'))
        reader.fail(QStringLiteral("Missing { after \\%1").arg(command), commandAt);
    const auto value = read();
    reader.skipSpaces();
    if (!reader.skip(u'}'))
        reader.fail(QStringLiteral("Missing length after \\%1").arg(command), commandAt);
    return value;
}

double readDimensionArgument(Reader& reader, QStringView command, qsizetype commandAt) {
    return braced(reader, command, commandAt,
                  [&] { return readDimension(reader, command, commandAt); });
}

// The stretch or shrink of glue ("plus 1fil", "minus 2pt"), read and dropped: a formula is set
// at its natural width.
void skipGlue(Reader& reader, QStringView command, qsizetype commandAt) {
    for (QStringView keyword : {QStringView(u"plus"), QStringView(u"minus")}) {
        const qsizetype saved = reader.pos();
        reader.skipSpaces();
        if (!reader.text().mid(reader.pos()).startsWith(keyword)) {
            reader.seek(saved);
            continue;
        }
        reader.seek(reader.pos() + keyword.size());
        const qsizetype amountAt = reader.pos();
        while (!reader.atEnd() && QStringView(u"+-.0123456789 \t\n\r").contains(reader.peek()))
            reader.take();
        if (reader.text().mid(reader.pos()).startsWith(u"fil")) {
            reader.seek(reader.pos() + 3);
            while (reader.peek() == u'l')
                reader.take();
            continue;
        }
        reader.seek(amountAt);
        readDimension(reader, command, commandAt);
    }
}

bool readNamedSpace(Reader& reader, MathList& list, const Command& command) {
    list.append(reader.styled(std::make_unique<SpaceAtom>(*spaceForName(command.name))));
    return false;
}

bool readHorizontalSpace(Reader& reader, MathList& list, const Command& command) {
    reader.skip(u'*');
    list.append(reader.styled(
        std::make_unique<SpaceAtom>(readDimensionArgument(reader, command.name, command.at))));
    return false;
}

// \kern1em and \mskip 3mu, or braced as \kern{1em}; the glue of \hskip and \mskip may stretch.
bool readKern(Reader& reader, MathList& list, const Command& command) {
    reader.skipSpaces();
    const double amount = reader.peek() == u'{'
                              ? readDimensionArgument(reader, command.name, command.at)
                              : readDimension(reader, command.name, command.at);
    if (command.name.endsWith(u"skip"))
        skipGlue(reader, command.name, command.at);
    list.append(reader.styled(std::make_unique<SpaceAtom>(amount)));
    return false;
}

bool readVerticalSpace(Reader& reader, MathList&, const Command& command) {
    // Vertical space has no place inside one line of a formula: read and dropped.
    reader.skip(u'*');
    readDimensionArgument(reader, command.name, command.at);
    return false;
}

// Equation numbering, which a lone formula has none of, the text sizes and vertical skips of
// running text, which change nothing on one line set at the label's size, and what TeX sets as
// nothing in maths: a space token (\space), a penalty (\nobreak, \allowbreak), and glue that only
// stretches
// (\hfill) in a formula set at its natural width.
bool readIgnored(Reader&, MathList&, const Command&) {
    return false;
}

constexpr CommandEntry commands[] = {
    {u"hspace", readHorizontalSpace},
    {u"mspace", readHorizontalSpace},
    {u"mkern", readKern},
    {u"mskip", readKern},
    {u"kern", readKern},
    {u"hskip", readKern},
    {u"vspace", readVerticalSpace},
    {u"nonumber", readIgnored},
    {u"notag", readIgnored},
    {u"smallskip", readIgnored},
    {u"medskip", readIgnored},
    {u"bigskip", readIgnored},
    {u"space", readIgnored},
    {u"nobreak", readIgnored},
    {u"allowbreak", readIgnored},
    {u"hfill", readIgnored},
};

} // namespace

double readLength(Reader& reader, QStringView command, qsizetype commandAt, bool inBraces) {
    auto read = [&] {
        double value = 0;
        const Unit& unit = readNumberAndUnit(reader, command, commandAt, value);
        // An em is exact, so that a length written in ems reads back the same.
        const double ems = unit.name == u"em" ? value : value * unit.pt / 10;
        return std::clamp(ems, -100.0, 100.0);
    };
    return inBraces ? braced(reader, command, commandAt, read) : read();
}

void writeLength(Writer& writer, double ems) {
    writer.text(QString::number(ems, 'f', QLocale::FloatingPointShortest));
    writer.text(u"em");
}

std::span<const CommandEntry> spacingCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out(std::begin(commands), std::end(commands));
        for (const Space& space : allSpaces())
            out.push_back({space.name, readNamedSpace});
        return out;
    }();
    return entries;
}

void writeSpace(Writer& writer, const SpaceAtom& atom) {
    // A named space where one has the amount, else the amount itself, which reads back exactly.
    const double amount = atom.amount();
    const QStringView name = spaceName(amount);
    if (spaceForName(name) == amount || !std::isfinite(amount))
        writer.command(name);
    else
        writer.command(u"mkern", QString::number(amount, 'f', QLocale::FloatingPointShortest) +
                                     QStringLiteral("mu"));
}

} // namespace pellwick::latex
