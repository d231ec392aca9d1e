// Fractions and binomials: \frac \dfrac \tfrac \cfrac \binom \dbinom \tbinom, and the infix
// \over \atop \choose \brack.
#include "typeset/LatexFamilies.h"

#include <algorithm>

namespace pellwick::latex {

namespace {

struct FractionKind {
    QStringView name;
    bool rule;
    std::optional<LineStyle> style;
};

constexpr FractionKind kinds[] = {
    {u"frac", true, std::nullopt},       {u"dfrac", true, LineStyle::Display},
    {u"tfrac", true, LineStyle::Text},   {u"cfrac", true, LineStyle::Display},
    {u"binom", false, std::nullopt},     {u"dbinom", false, LineStyle::Display},
    {u"tbinom", false, LineStyle::Text},
};

bool readFraction(Reader& reader, MathList& list, const Command& command) {
    const FractionKind& kind = *std::find_if(std::begin(kinds), std::end(kinds),
                                             [&](const auto& k) { return k.name == command.name; });
    MathList numerator = reader.readArgument();
    MathList denominator = reader.readArgument();
    auto fraction =
        std::make_unique<FractionAtom>(std::move(numerator), std::move(denominator), kind.rule);
    fraction->setForcedStyle(kind.style);
    if (!kind.rule)
        fraction->setDelimiters(QStringLiteral("("), QStringLiteral(")"));
    list.append(reader.styled(std::move(fraction)));
    return false;
}

// a \over b: what is before is the numerator, the rest of the list the denominator.
bool readInfix(Reader& reader, MathList& list, const Command& command) {
    if (command.afterInfix || command.stop == Stop::Argument)
        reader.fail(QStringLiteral("Ambiguous \\%1: use braces").arg(command.name), command.at);
    auto fraction = std::make_unique<FractionAtom>();
    fraction->setNumerator(std::move(list));
    fraction->setDenominator(reader.readList(command.stop, true));
    fraction->setHasRule(command.name == u"over");
    if (command.name == u"choose")
        fraction->setDelimiters(QStringLiteral("("), QStringLiteral(")"));
    else if (command.name == u"brack")
        fraction->setDelimiters(QStringLiteral("["), QStringLiteral("]"));
    list = MathList();
    list.append(reader.styled(std::move(fraction)));
    return true;
}

constexpr CommandEntry commands[] = {
    {u"frac", readFraction},   {u"dfrac", readFraction}, {u"tfrac", readFraction},
    {u"cfrac", readFraction},  {u"binom", readFraction}, {u"dbinom", readFraction},
    {u"tbinom", readFraction}, {u"over", readInfix},     {u"atop", readInfix},
    {u"choose", readInfix},    {u"brack", readInfix},
};

} // namespace

std::span<const CommandEntry> fractionCommands() {
    return commands;
}

void writeFraction(Writer& writer, const FractionAtom& fraction, FontStyle context) {
    const auto style = fraction.forcedStyle();
    const QStringView prefix = !style ? u"" : *style == LineStyle::Display ? u"d" : u"t";
    if (!fraction.hasRule() && fraction.leftDelimiter() != u"(") {
        writer.text(u"{");
        writer.writeList(fraction.numerator(), context);
        writer.command(fraction.leftDelimiter() == u"[" ? u"brack" : u"atop");
        writer.text(u" ");
        writer.writeList(fraction.denominator(), context);
        writer.text(u"}");
        return;
    }
    writer.command(prefix, fraction.hasRule() ? u"frac" : u"binom");
    writer.group(fraction.numerator(), context);
    writer.group(fraction.denominator(), context);
}

} // namespace pellwick::latex
