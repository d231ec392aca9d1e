// Fractions and binomials: \frac \dfrac \tfrac \cfrac \binom \dbinom \tbinom \genfrac, and the
// infix \over \atop \choose \brack \brace.
#include "typeset/LatexFamilies.h"

#include <algorithm>
#include <vector>

namespace pellwick::latex {

namespace {

// rule is false only for the binomials, which get parentheses instead of a bar. style is the style
// the command forces; none means it follows the surrounding style.
struct FractionKind {
    QStringView name;
    bool rule;
    std::optional<LineStyle> style;
};

// \cfrac reads exactly as \dfrac, so it is written back as \dfrac.
constexpr FractionKind kinds[] = {
    {u"frac", true, std::nullopt},       {u"dfrac", true, LineStyle::Display},
    {u"tfrac", true, LineStyle::Text},   {u"cfrac", true, LineStyle::Display},
    {u"binom", false, std::nullopt},     {u"dbinom", false, LineStyle::Display},
    {u"tbinom", false, LineStyle::Text},
};

// The infix commands and the delimiters each puts around.
struct Infix {
    QStringView name;
    QStringView left, right;
};

// Empty delimiters mean none, which makes \over and \atop differ only in the rule.
constexpr Infix infixes[] = {
    {u"over", u"", u""},    {u"atop", u"", u""},    {u"choose", u"(", u")"},
    {u"brack", u"[", u"]"}, {u"brace", u"{", u"}"},
};

bool readFraction(Reader& reader, MathList& list, const Command& command) {
    // A match exists because these readers are registered only under names taken from kinds.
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
    // The command is refused when another infix came before it in the list, or when the list being
    // read stops at the end of an argument.
    if (command.afterInfix || command.stop == Stop::Argument)
        reader.fail(QStringLiteral("Ambiguous \\%1: use braces").arg(command.name), command.at);
    const Infix& infix = *std::find_if(std::begin(infixes), std::end(infixes),
                                       [&](const Infix& i) { return i.name == command.name; });
    auto fraction = std::make_unique<FractionAtom>();
    // The list read so far becomes the numerator. It is reset at 704 so that it ends up holding
    // only the fraction.
    fraction->setNumerator(std::move(list));
    fraction->setDenominator(reader.readList(command.stop, true));
    // Only \over draws a rule. For example, "a \choose b" gives no rule and the delimiters "(" and
    // ")".
    fraction->setHasRule(command.name == u"over");
    if (!infix.left.isEmpty())
        fraction->setDelimiters(infix.left.toString(), infix.right.toString());
    list = MathList();
    list.append(reader.styled(std::move(fraction)));
    return true;
}

// A delimiter of \genfrac, in braces or not: "{(}", "(", "{\langle}", or none: "{}", "{.}".
QString readGroupedDelimiter(Reader& reader, const Command& command) {
    reader.skipSpaces();
    // Without a brace, one delimiter is read directly. Inside braces, an empty group leaves the
    // string empty, which means no delimiter.
    if (!reader.skip(u'{'))
        return readDelimiter(reader, command.name, command.at);
    reader.skipSpaces();
    QString delimiter;
    if (reader.peek() != u'}')
        delimiter = readDelimiter(reader, command.name, command.at);
    reader.skipSpaces();
    if (!reader.skip(u'}'))
        reader.fail(QStringLiteral("Missing }"), reader.pos());
    return delimiter;
}

// \genfrac{left}{right}{thickness}{style}{numerator}{denominator}: an empty thickness is the
// font's rule, 0pt none; the style is 0 to 3 for \displaystyle to \scriptscriptstyle.
bool readGeneralFraction(Reader& reader, MathList& list, const Command& command) {
    const QString left = readGroupedDelimiter(reader, command);
    const QString right = readGroupedDelimiter(reader, command);
    auto fraction = std::make_unique<FractionAtom>();
    const qsizetype thicknessAt = reader.pos();
    // The thickness is read raw only to test whether it is empty, then read again from its start
    // as a length. So "{}" keeps the font's rule, "{0pt}" removes it, and "{0.8pt}" sets that
    // thickness.
    if (!reader.readRawArgument(u"the thickness of \\genfrac", command.at).isEmpty()) {
        reader.seek(thicknessAt);
        const double thickness = readLength(reader, command.name, command.at, true);
        fraction->setHasRule(thickness > 0);
        if (thickness > 0)
            fraction->setRuleThickness(thickness);
    }
    const QStringView style = reader.readRawArgument(u"the style of \\genfrac", command.at);
    // A single digit from 0 to 3 converts directly to a LineStyle, for example "2" to the script
    // style. An empty style keeps the surrounding one, while "4" or "12" fails.
    if (style.size() == 1 && style[0] >= u'0' && style[0] <= u'3')
        fraction->setForcedStyle(LineStyle(style[0].unicode() - u'0'));
    else if (!style.isEmpty())
        reader.fail(QStringLiteral("Unsupported style of \\genfrac"), command.at);
    fraction->setNumerator(reader.readArgument());
    fraction->setDenominator(reader.readArgument());
    // Delimiters are set when either side is present, so one side may stay empty.
    if (!left.isEmpty() || !right.isEmpty())
        fraction->setDelimiters(left, right);
    list.append(reader.styled(std::move(fraction)));
    return false;
}

} // namespace

std::span<const CommandEntry> fractionCommands() {
    // The table is built on the first call and kept: \genfrac, then every prefix kind, then every
    // infix.
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u"genfrac", readGeneralFraction}};
        for (const FractionKind& kind : kinds)
            out.push_back({kind.name, readFraction});
        for (const Infix& infix : infixes)
            out.push_back({infix.name, readInfix});
        return out;
    }();
    return entries;
}

void writeFraction(Writer& writer, const FractionAtom& fraction, FontStyle context) {
    const auto style = fraction.forcedStyle();
    // Only no style, display or text can be named by \frac, \dfrac or \tfrac; the script styles
    // need \genfrac.
    const bool plainStyle = !style || *style == LineStyle::Display || *style == LineStyle::Text;
    const QStringView left = fraction.leftDelimiter(), right = fraction.rightDelimiter();
    // An explicit thickness cannot be written with \frac, so it falls through to \genfrac.
    const bool ownRule = fraction.hasRule() && !fraction.ruleThickness();
    // The commands that have a name for it: \frac and \binom with their d and t forms, and the
    // infix ones.
    if (plainStyle && ((ownRule && left.isEmpty() && right.isEmpty()) ||
                       (!fraction.hasRule() && left == u"(" && right == u")"))) {
        // For example, a binomial forced to display style is written as \dbinom.
        const QStringView prefix = !style ? u"" : *style == LineStyle::Display ? u"d" : u"t";
        writer.command(prefix, fraction.hasRule() ? u"frac" : u"binom");
        writer.group(fraction.numerator(), context);
        writer.group(fraction.denominator(), context);
        return;
    }
    // \over is skipped because a ruled fraction without a forced style was already written as
    // \frac. Both delimiters empty match \atop, and "[" with "]" matches \brack.
    const auto infix = std::find_if(std::begin(infixes), std::end(infixes), [&](const Infix& i) {
        return i.name != u"over" && i.left == left && i.right == right;
    });
    // The braces keep the infix from taking the rest of the surrounding list as its denominator
    // when the output is read back.
    if (!style && !fraction.hasRule() && infix != std::end(infixes)) {
        writer.text(u"{");
        writer.writeList(fraction.numerator(), context);
        writer.command(infix->name);
        // The space keeps a denominator that starts with a letter from running into the command's
        // name.
        writer.text(u" ");
        writer.writeList(fraction.denominator(), context);
        writer.text(u"}");
        return;
    }
    writer.command(u"genfrac");
    for (QStringView delimiter : {left, right}) {
        writer.text(u"{");
        if (!delimiter.isEmpty())
            writeDelimiter(writer, delimiter);
        writer.text(u"}");
    }
    writer.text(u"{");
    // This mirrors readGeneralFraction: "0pt" means no rule, and an empty group means the font's
    // own rule.
    if (!fraction.hasRule())
        writer.text(u"0pt");
    else if (fraction.ruleThickness())
        writeLength(writer, *fraction.ruleThickness());
    writer.text(u"}{");
    // The digit is the inverse of the one read: display is 0 and the script-script style is 3.
    if (style)
        writer.text(QString::number(int(*style)));
    writer.text(u"}");
    writer.group(fraction.numerator(), context);
    writer.group(fraction.denominator(), context);
}

} // namespace pellwick::latex
