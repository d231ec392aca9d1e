// Spaces (\, \quad \hspace \mkern ...), and what a lone formula reads and drops: equation
// numbering, text sizes and vertical space.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pellwick::latex {

namespace {

// A length such as "2cm", "-0.5em", "3 m u" (OCR spaces its tokens), in mu: 18 mu make an em,
// taken as 10pt as in TeX's default size.
double readDimension(Reader& reader, QStringView command, qsizetype commandAt) {
    struct Unit {
        QStringView name;
        double mu;
    };
    static constexpr double pt = 1.8;
    static constexpr Unit units[] = {
        {u"mu", 1},
        {u"em", 18},
        {u"ex", 7.75},
        {u"pt", pt},
        {u"pc", 12 * pt},
        {u"in", 72.27 * pt},
        {u"cm", 28.4528 * pt},
        {u"mm", 2.84528 * pt},
        {u"bp", 1.00375 * pt},
        {u"dd", 1.07 * pt},
        {u"cc", 12.84 * pt},
        {u"sp", pt / 65536},
    };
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
    const double value = number.toDouble(&ok);
    const auto found = std::find_if(std::begin(units), std::end(units),
                                    [&](const Unit& u) { return u.name == unit; });
    if (!ok || found == std::end(units) || !std::isfinite(value))
        reader.fail(QStringLiteral("Missing length after \\%1").arg(command), commandAt);
    // Beyond a hundred ems a space is no longer a space in a formula.
    return std::clamp(value * found->mu, -1800.0, 1800.0);
}

double readDimensionArgument(Reader& reader, QStringView command, qsizetype commandAt) {
    reader.skipSpaces();
    if (!reader.skip(u'{'))
        reader.fail(QStringLiteral("Missing { after \\%1").arg(command), commandAt);
    const double amount = readDimension(reader, command, commandAt);
    reader.skipSpaces();
    if (!reader.skip(u'}'))
        reader.fail(QStringLiteral("Missing length after \\%1").arg(command), commandAt);
    return amount;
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

bool readKern(Reader& reader, MathList& list, const Command& command) {
    list.append(reader.styled(
        std::make_unique<SpaceAtom>(readDimension(reader, command.name, command.at))));
    return false;
}

bool readVerticalSpace(Reader& reader, MathList&, const Command& command) {
    // Vertical space has no place inside one line of a formula: read and dropped.
    reader.skip(u'*');
    readDimensionArgument(reader, command.name, command.at);
    return false;
}

// Equation numbering, which a lone formula has none of, and the text sizes and vertical skips
// of running text, which change nothing on one line set at the label's size.
bool readIgnored(Reader&, MathList&, const Command&) {
    return false;
}

constexpr CommandEntry commands[] = {
    {u"hspace", readHorizontalSpace},
    {u"mkern", readKern},
    {u"mskip", readKern},
    {u"kern", readKern},
    {u"hskip", readKern},
    {u"vspace", readVerticalSpace},
    {u"nonumber", readIgnored},
    {u"notag", readIgnored},
    {u"tiny", readIgnored},
    {u"scriptsize", readIgnored},
    {u"footnotesize", readIgnored},
    {u"small", readIgnored},
    {u"normalsize", readIgnored},
    {u"large", readIgnored},
    {u"Large", readIgnored},
    {u"LARGE", readIgnored},
    {u"huge", readIgnored},
    {u"Huge", readIgnored},
    {u"smallskip", readIgnored},
    {u"medskip", readIgnored},
    {u"bigskip", readIgnored},
};

} // namespace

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
