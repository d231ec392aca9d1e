#include "typeset/LatexWriter.h"

#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/TableEnvironment.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pellwick {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// One character (a surrogate pair counts as one) or nothing.
std::optional<char32_t> singleCharacter(QStringView text) {
    if (text.size() == 1 && !text[0].isSurrogate())
        return text[0].unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return std::nullopt;
}

// Characters that LaTeX reads as something other than themselves.
bool isSpecial(char32_t c) {
    return c < 0x20 || c == 0x7F || QStringView(u"{}\\^_&#$%~' ").contains(QChar(char16_t(c)));
}

class Writer {
public:
    QString out;

    void writeList(const MathList& list, FontStyle context, bool inBracket = false) {
        FontStyle open = context;
        bool textRunEndsInSpace = false;
        for (const auto& atomPointer : list) {
            const MathAtom& atom = *atomPointer;
            // Boundaries carry no alphabet and must stay inside their \left ... \right.
            const FontStyle style = atom.type() == MathAtomType::Boundary ? context : styleOf(atom);
            if (style == FontStyle::Text && atom.type() != MathAtomType::Ordinary &&
                !classCommand(atom.type()).isEmpty()) {
                // Text cannot hold a class command: \mathopen{\text{a}}.
                if (open != context)
                    text(u"}");
                open = context;
                command(classCommand(atom.type()));
                text(u"{");
                command(u"text");
                text(u"{");
                writeText(atom);
                text(u"}}");
                writeScripts(atom, context);
                textRunEndsInSpace = false;
                continue;
            }
            if (style != open) {
                if (open != context)
                    text(u"}");
                if (style != context) {
                    command(latex::alphabetName(style));
                    text(u"{");
                }
                open = style;
                textRunEndsInSpace = false;
            }
            if (style == FontStyle::Text) {
                writeTextInRun(atom, textRunEndsInSpace);
            } else {
                writeAtom(atom, style, inBracket);
                textRunEndsInSpace = false;
            }
            if (!atom.hasScripts() || isClassedScripts(atom))
                continue;
            // Scripts go inside an alphabet group only when all of them is in its alphabet, or
            // when their base is a bare group ("{}", "{a+b}"), which reads as a base only when
            // the scripts follow it.
            const auto* inner = atom.as<InnerAtom>();
            const bool groupBase = (inner && !inner->hasBoundaries()) ||
                                   (MathAtom::isPlainType(atom.type()) &&
                                    atom.nucleus().isEmpty() && atom.delimiterSize() == 0);
            if (style != context &&
                (style == FontStyle::Text || (!groupBase && !allInStyle(atom, style)))) {
                text(u"}");
                open = context;
            }
            writeScripts(atom, open);
        }
        if (open != context)
            text(u"}");
    }

private:
    bool m_afterControlWord = false;

    void text(QStringView t) {
        if (t.isEmpty())
            return;
        if (m_afterControlWord && isAsciiLetter(t.front()))
            out += u' ';
        m_afterControlWord = false;
        out += t;
    }

    // A command whose name is `name` followed by `suffix`.
    void command(QStringView name, QStringView suffix = {}) {
        out += u'\\';
        out += name;
        out += suffix;
        const QStringView last = suffix.isEmpty() ? name : suffix;
        m_afterControlWord = !last.isEmpty() && isAsciiLetter(last.back());
    }

    void group(const MathList& list, FontStyle context, bool inBracket = false) {
        text(u"{");
        writeList(list, context, inBracket);
        text(u"}");
    }

    static QStringView classCommand(MathAtomType type) {
        static constexpr std::pair<MathAtomType, QStringView> classes[] = {
            {MathAtomType::Ordinary, u"mathord"}, {MathAtomType::BinaryOperator, u"mathbin"},
            {MathAtomType::Relation, u"mathrel"}, {MathAtomType::Open, u"mathopen"},
            {MathAtomType::Close, u"mathclose"},  {MathAtomType::Punctuation, u"mathpunct"},
        };
        for (const auto& [classType, name] : classes) {
            if (classType == type)
                return name;
        }
        return {};
    }

    // Scripts without a nucleus in a class other than ordinary, as \mathbin' reads: the class
    // command must hold the scripts to keep its class.
    static bool isClassedScripts(const MathAtom& atom) {
        return atom.hasScripts() && atom.nucleus().isEmpty() && atom.delimiterSize() == 0 &&
               atom.type() != MathAtomType::Ordinary && !classCommand(atom.type()).isEmpty();
    }

    static FontStyle styleOf(const MathAtom& atom) {
        // Only characters can be text.
        if (atom.fontStyle() == FontStyle::Text &&
            (!MathAtom::isPlainType(atom.type()) || !singleCharacter(atom.nucleus())))
            return FontStyle::Default;
        return atom.fontStyle();
    }

    static bool allInStyle(const MathAtom& atom, FontStyle style) {
        bool any = false;
        for (const MathList* script : {atom.subscript(), atom.superscript()}) {
            if (!script)
                continue;
            for (const auto& inner : *script) {
                if (inner->fontStyle() != style)
                    return false;
                any = true;
            }
        }
        return any;
    }

    void writeScripts(const MathAtom& atom, FontStyle context) {
        if (const MathList* sub = atom.subscript()) {
            text(u"_");
            group(*sub, context);
        }
        if (const MathList* sup = atom.superscript()) {
            text(u"^");
            group(*sup, context);
        }
    }

    void writeText(const MathAtom& atom) { writeTextCharacters(atom.nucleus()); }

    // One atom of a run of text. Blanks in a row read as one space, so the second of two spaces
    // is a control space; `runEndsInSpace` carries that along the run.
    void writeTextInRun(const MathAtom& atom, bool& runEndsInSpace) {
        const bool space = atom.nucleus() == u" ";
        if (runEndsInSpace && space)
            out += u"\\ ";
        else
            writeText(atom);
        runEndsInSpace = space && !atom.hasScripts();
    }

    void writeTextCharacters(QStringView characters) {
        // Text follows "{", so it needs no space after a command word.
        m_afterControlWord = false;
        for (QChar c : characters) {
            const QString escape = latex::textEscapeSpelling(c);
            if (escape.isEmpty())
                out += c;
            else
                out += escape;
        }
    }

    void writeAtom(const MathAtom& atom, FontStyle context, bool inBracket) {
        switch (atom.type()) {
        case MathAtomType::Fraction:
            writeFraction(*atom.as<FractionAtom>(), context);
            return;
        case MathAtomType::Radical: {
            const auto& radical = *atom.as<RadicalAtom>();
            command(u"sqrt");
            if (const MathList* degree = radical.degree()) {
                text(u"[");
                writeList(*degree, context, true);
                text(u"]");
            }
            group(radical.radicand(), context);
            return;
        }
        case MathAtomType::LargeOperator:
            writeOperator(*atom.as<LargeOperatorAtom>());
            return;
        case MathAtomType::Inner:
            writeInner(*atom.as<InnerAtom>(), context);
            return;
        case MathAtomType::Overline:
        case MathAtomType::Underline:
            command(atom.type() == MathAtomType::Overline ? u"overline" : u"underline");
            group(atom.as<InnerListAtom>()->innerList(), context);
            return;
        case MathAtomType::Accent: {
            const auto& accent = *atom.as<AccentAtom>();
            const auto* entry = latex::accentForAtom(accent.nucleus(), accent.isStretchy());
            command(entry ? entry->name : u"hat");
            group(accent.innerList(), context);
            return;
        }
        case MathAtomType::Color: {
            const auto& color = *atom.as<ColorAtom>();
            command(u"color");
            text(u"{");
            text(color.color());
            text(u"}");
            group(color.innerList(), context);
            return;
        }
        case MathAtomType::Space: {
            // A named space where one has the amount, else the amount itself, which reads back
            // exactly.
            const double amount = atom.as<SpaceAtom>()->amount();
            const QStringView name = latex::spaceName(amount);
            if (latex::spaceForName(name) == amount || !std::isfinite(amount)) {
                command(name);
            } else {
                command(u"mkern");
                text(QString::number(amount, 'f', QLocale::FloatingPointShortest));
                text(u"mu");
                m_afterControlWord = true;
            }
            return;
        }
        case MathAtomType::Style: {
            static constexpr QStringView names[] = {u"displaystyle", u"textstyle", u"scriptstyle",
                                                    u"scriptscriptstyle"};
            command(names[int(atom.as<StyleAtom>()->style())]);
            return;
        }
        case MathAtomType::Table:
            writeTable(*atom.as<TableAtom>(), context, atom.as<TableAtom>()->environment());
            return;
        case MathAtomType::Boundary:
            command(u"middle");
            writeDelimiter(atom.nucleus());
            return;
        case MathAtomType::Placeholder:
            command(u"square");
            return;
        case MathAtomType::Enclosure:
            writeEnclosure(*atom.as<EnclosureAtom>(), context);
            return;
        case MathAtomType::Stack:
            writeStack(*atom.as<StackAtom>(), context);
            return;
        default:
            writePlain(atom, context, inBracket);
            return;
        }
    }

    void writeEnclosure(const EnclosureAtom& atom, FontStyle context) {
        using K = EnclosureKind;
        static constexpr std::pair<K, QStringView> names[] = {
            {K::Box, u"boxed"},
            {K::Cancel, u"cancel"},
            {K::BackCancel, u"bcancel"},
            {K::CrossCancel, u"xcancel"},
            {K::ColorBox, u"colorbox"},
            {K::FrameColorBox, u"fcolorbox"},
            {K::Phantom, u"phantom"},
            {K::HorizontalPhantom, u"hphantom"},
            {K::VerticalPhantom, u"vphantom"},
            {K::Smash, u"smash"},
            {K::SmashTop, u"smash"},
            {K::SmashBottom, u"smash"},
        };
        for (const auto& [kind, name] : names) {
            if (kind == atom.kind())
                command(name);
        }
        auto colour = [this](const QString& name) {
            text(u"{");
            text(name);
            text(u"}");
        };
        if (atom.kind() == K::FrameColorBox)
            colour(atom.frame());
        if (atom.kind() == K::ColorBox || atom.kind() == K::FrameColorBox)
            colour(atom.background());
        if (atom.kind() == K::SmashTop)
            text(u"[t]");
        else if (atom.kind() == K::SmashBottom)
            text(u"[b]");
        group(atom.innerList(), context);
    }

    void writeStack(const StackAtom& atom, FontStyle context) {
        using K = StackKind;
        static constexpr std::pair<K, QStringView> names[] = {
            {K::Over, u"overset"},
            {K::Under, u"underset"},
            {K::Relation, u"stackrel"},
            {K::RightArrow, u"xrightarrow"},
            {K::LeftArrow, u"xleftarrow"},
            {K::UnderRightArrow, u"underrightarrow"},
            {K::UnderLeftArrow, u"underleftarrow"},
            {K::UnderLeftRightArrow, u"underleftrightarrow"},
            {K::OverBrace, u"overbrace"},
            {K::UnderBrace, u"underbrace"},
        };
        for (const auto& [kind, name] : names) {
            if (kind == atom.kind())
                command(name);
        }
        const MathList empty;
        switch (atom.kind()) {
        case K::Over:
        case K::Relation:
            group(atom.over() ? *atom.over() : empty, context);
            group(atom.innerList(), context);
            return;
        case K::Under:
            group(atom.under() ? *atom.under() : empty, context);
            group(atom.innerList(), context);
            return;
        case K::RightArrow:
        case K::LeftArrow:
            if (atom.under()) {
                text(u"[");
                writeList(*atom.under(), context, true);
                text(u"]");
            }
            group(atom.over() ? *atom.over() : empty, context);
            return;
        case K::OverBrace:
        case K::UnderBrace: {
            // The label is read back as the brace's first script of its side.
            group(atom.innerList(), context);
            const MathList* label = atom.kind() == K::OverBrace ? atom.over() : atom.under();
            if (label) {
                text(atom.kind() == K::OverBrace ? u"^" : u"_");
                group(*label, context);
            }
            return;
        }
        default:
            group(atom.innerList(), context);
            return;
        }
    }

    void writeFraction(const FractionAtom& fraction, FontStyle context) {
        const auto style = fraction.forcedStyle();
        const QStringView prefix = !style ? u"" : *style == LineStyle::Display ? u"d" : u"t";
        if (!fraction.hasRule() && fraction.leftDelimiter() != u"(") {
            text(u"{");
            writeList(fraction.numerator(), context);
            command(fraction.leftDelimiter() == u"[" ? u"brack" : u"atop");
            text(u" ");
            writeList(fraction.denominator(), context);
            text(u"}");
            return;
        }
        command(prefix, fraction.hasRule() ? u"frac" : u"binom");
        group(fraction.numerator(), context);
        group(fraction.denominator(), context);
    }

    void writeOperator(const LargeOperatorAtom& op) {
        const auto* symbol = latex::symbolForAtom(MathAtomType::LargeOperator, op.nucleus());
        OperatorLimits natural;
        if (symbol) {
            command(symbol->name);
            natural = symbol->limits;
        } else if (op.nucleus().isEmpty()) {
            // An operator left without its name (its symbol deleted, its scripts kept).
            command(u"mathop");
            text(u"{}");
            natural = OperatorLimits::DisplayOnly;
        } else {
            natural = op.limits() == OperatorLimits::DisplayOnly ? OperatorLimits::DisplayOnly
                                                                 : OperatorLimits::Never;
            command(u"operatorname");
            text(natural == OperatorLimits::DisplayOnly ? u"*{" : u"{");
            writeTextCharacters(op.nucleus());
            text(u"}");
        }
        if (op.limits() != natural) {
            command(op.limits() == OperatorLimits::Always  ? u"limits"
                    : op.limits() == OperatorLimits::Never ? u"nolimits"
                                                           : u"displaylimits");
        }
    }

    void writeInner(const InnerAtom& inner, FontStyle context) {
        const MathList& list = inner.innerList();
        if (!inner.hasBoundaries()) {
            group(list, context);
            return;
        }
        const QString left = inner.leftBoundary() ? inner.leftBoundary()->nucleus() : QString();
        const QString right = inner.rightBoundary() ? inner.rightBoundary()->nucleus() : QString();
        if (list.size() == 1 && list.at(0)->type() == MathAtomType::Table &&
            !list.at(0)->hasScripts() && list.at(0)->fontStyle() == inner.fontStyle()) {
            const QString& name = list.at(0)->as<TableAtom>()->environment();
            const TableEnvironment* e = tableEnvironment(name);
            if (e && !e->left.isNull() && e->left == left && e->right == right) {
                writeTable(*list.at(0)->as<TableAtom>(), context, name);
                return;
            }
        }
        command(u"left");
        writeDelimiter(left);
        writeList(list, context);
        command(u"right");
        writeDelimiter(right);
    }

    void writeDelimiter(QStringView delimiter) {
        QStringView spelling = latex::delimiterSpelling(delimiter);
        if (spelling.isEmpty())
            spelling = u".";
        if (spelling.startsWith(u'\\'))
            command(spelling.mid(1));
        else
            text(spelling);
    }

    void writeTable(const TableAtom& table, FontStyle context, QStringView environment) {
        const QStringView name = environment.isEmpty() ? QStringView(u"matrix") : environment;
        command(u"begin");
        text(u"{");
        text(name);
        text(u"}");
        const TableEnvironment* kind = tableEnvironment(name);
        auto letter = [](ColumnAlignment alignment) {
            return alignment == ColumnAlignment::Left    ? u"l"
                   : alignment == ColumnAlignment::Right ? u"r"
                                                         : u"c";
        };
        auto columnRule = [&](qsizetype boundary) {
            const TableRule rule = table.columnRule(boundary);
            if (rule != TableRule::None)
                text(rule == TableRule::Solid ? u"|" : u":");
        };
        if (kind && kind->columnTemplate) {
            text(u"{");
            const qsizetype columns = qsizetype(table.alignments().size());
            for (qsizetype column = 0; column < columns; ++column) {
                columnRule(column);
                text(letter(table.alignment(column)));
            }
            columnRule(columns);
            text(u"}");
        }
        auto rowRule = [&](qsizetype boundary) {
            const TableRule rule = table.rowRule(boundary);
            if (rule != TableRule::None)
                command(rule == TableRule::Solid ? u"hline" : u"hdashline");
        };
        if (kind && kind->columnCount)
            text(QStringLiteral("{%1}").arg(std::max<qsizetype>(1, (table.columnCount() + 1) / 2)));
        if (kind && kind->alignmentOption && table.alignment(0) != ColumnAlignment::Center) {
            text(u"[");
            text(letter(table.alignment(0)));
            text(u"]");
        }
        for (qsizetype row = 0; row < table.rowCount(); ++row) {
            const auto& cells = table.row(row);
            if (row > 0) {
                command(u"\\");
                // "\\[" would read as a line break with a height.
                const MathAtom* first =
                    cells.empty() || cells[0].isEmpty() ? nullptr : cells[0].at(0);
                if (first && first->type() == MathAtomType::Open && first->nucleus() == u"[" &&
                    first->delimiterSize() == 0 && first->fontStyle() == context)
                    text(u"{}");
            }
            rowRule(row);
            for (size_t column = 0; column < cells.size(); ++column) {
                if (column > 0)
                    text(u"&");
                writeList(cells[column], context);
            }
            if (const MathList* tag = table.rowTag(row))
                writeTag(*tag);
        }
        // A last row of one empty cell needs a line break of its own to be kept, as does a rule
        // below the last row.
        const qsizetype rows = table.rowCount();
        const bool ruleBelow = table.rowRule(rows) != TableRule::None;
        if (rows > 0) {
            const auto& last = table.row(rows - 1);
            if (ruleBelow || (last.size() == 1 && last[0].isEmpty()))
                command(u"\\");
        }
        rowRule(rows);
        command(u"end");
        text(u"{");
        text(name);
        text(u"}");
    }

    // A row's tag as \tag{1} when it is parenthesised, else as \tag*{...}: text as it stands,
    // maths between dollars.
    void writeTag(const MathList& tag) {
        auto isText = [](const MathAtom& atom) {
            return styleOf(atom) == FontStyle::Text && !atom.hasScripts();
        };
        auto isTextOf = [&](const MathAtom* atom, QStringView c) {
            return atom && isText(*atom) && atom->nucleus() == c;
        };
        qsizetype begin = 0, end = tag.size();
        const bool parenthesised =
            end >= 2 && isTextOf(tag.at(0), u"(") && isTextOf(tag.at(end - 1), u")");
        command(u"tag");
        if (parenthesised) {
            ++begin;
            --end;
        } else {
            text(u"*");
        }
        text(u"{");
        bool afterSpace = false;
        MathList maths;
        auto flushMaths = [&] {
            if (maths.isEmpty())
                return;
            text(u"$");
            writeList(maths, FontStyle::Default);
            text(u"$");
            maths = MathList();
            afterSpace = false;
        };
        for (qsizetype i = begin; i < end; ++i) {
            const MathAtom& atom = *tag.at(i);
            if (!isText(atom)) {
                maths.append(atom.clone());
                continue;
            }
            flushMaths();
            writeTextInRun(atom, afterSpace);
        }
        flushMaths();
        text(u"}");
    }

    void writePlain(const MathAtom& atom, FontStyle context, bool inBracket) {
        const QString& nucleus = atom.nucleus();
        const MathAtomType type = atom.type();
        if (atom.delimiterSize() > 0) {
            static constexpr QStringView sizes[] = {u"big", u"Big", u"bigg", u"Bigg"};
            const QStringView suffix = type == MathAtomType::Open       ? u"l"
                                       : type == MathAtomType::Close    ? u"r"
                                       : type == MathAtomType::Relation ? u"m"
                                                                        : u"";
            // A sized delimiter of another class keeps it in a class command: \mathbin{\big|}.
            const bool ownClass = type == MathAtomType::Open || type == MathAtomType::Close ||
                                  type == MathAtomType::Relation || type == MathAtomType::Ordinary;
            const QStringView classed = ownClass ? QStringView() : classCommand(type);
            if (!classed.isEmpty()) {
                command(classed);
                text(u"{");
            }
            command(sizes[atom.delimiterSize() - 1], suffix);
            writeDelimiter(nucleus);
            if (!classed.isEmpty())
                text(u"}");
            return;
        }
        if (isClassedScripts(atom)) {
            command(classCommand(type));
            text(u"{{}");
            writeScripts(atom, context);
            text(u"}");
            return;
        }
        if (nucleus.isEmpty()) {
            text(u"{}");
            return;
        }
        // \not before a symbol other than a relation it has a negation for: the symbol and a
        // combining long solidus. Given another class (\mathclose\not\leqq), the class command
        // holds it.
        if (nucleus.size() > 1 && nucleus.endsWith(QChar(0x0338)) &&
            !latex::symbolForAtom(type, nucleus)) {
            const QStringView base = QStringView(nucleus).chopped(1);
            const QStringView classed =
                type == MathAtomType::Relation ? QStringView() : classCommand(type);
            if (!base.endsWith(QChar(0x0338)) && !latex::negated(base) &&
                (type == MathAtomType::Relation || !classed.isEmpty())) {
                if (!classed.isEmpty()) {
                    command(classed);
                    text(u"{");
                }
                command(u"not");
                writeSpelled(base);
                if (!classed.isEmpty())
                    text(u"}");
                return;
            }
        }
        if (inBracket && type == MathAtomType::Close && nucleus == u"]") {
            command(u"rbrack");
            return;
        }
        if (const auto* symbol = latex::symbolForAtom(type, nucleus)) {
            writeSymbol(*symbol);
            return;
        }
        const auto character = singleCharacter(nucleus);
        const auto naturalAtom =
            character ? MathAtomFactory::atomForCharacter(*character) : nullptr;
        // The type the reader gives the nucleus when it stands by itself.
        std::optional<MathAtomType> natural;
        if (naturalAtom)
            natural.emplace(naturalAtom->type());
        else if (!character)
            natural = spelledType(nucleus);
        if (!character && !natural) {
            // Several characters in one atom that no symbol spells: written one by one.
            for (qsizetype i = 0; i < nucleus.size(); ++i) {
                const qsizetype length = nucleus[i].isHighSurrogate() ? 2 : 1;
                writeSpelled(QStringView(nucleus).mid(i, length));
                i += length - 1;
            }
            return;
        }
        if (natural ? *natural == type : type == MathAtomType::Ordinary && !isSpecial(*character)) {
            if (naturalAtom)
                writeSymbolOrCharacter(*naturalAtom, nucleus);
            else if (character)
                text(nucleus);
            else
                writeSpelled(nucleus);
            return;
        }
        if (type == MathAtomType::Relation) {
            if (const auto base = latex::negationBase(nucleus)) {
                command(u"not");
                writeSpelled(*base);
                return;
            }
        }
        if (const QStringView name = classCommand(type); !name.isEmpty()) {
            // A lone bin, rel, punct, open or close in braces reads as ordinary.
            if (type == MathAtomType::Ordinary && !atom.hasScripts() && natural &&
                (*natural == MathAtomType::BinaryOperator || *natural == MathAtomType::Relation ||
                 *natural == MathAtomType::Punctuation || *natural == MathAtomType::Open ||
                 *natural == MathAtomType::Close)) {
                text(u"{");
            } else {
                command(name);
                text(u"{");
            }
            writeSpelled(nucleus);
            text(u"}");
            return;
        }
        writeSpelled(nucleus);
    }

    // The type of the first symbol, in this order, whose nucleus is `nucleus`.
    static std::optional<MathAtomType> spelledType(QStringView nucleus) {
        for (MathAtomType type :
             {MathAtomType::Ordinary, MathAtomType::Open, MathAtomType::Close,
              MathAtomType::Relation, MathAtomType::BinaryOperator, MathAtomType::Variable}) {
            if (latex::symbolForAtom(type, nucleus))
                return type;
        }
        return std::nullopt;
    }

    // The nucleus of an atom as the atom the reader would make of it by itself.
    void writeSpelled(QStringView nucleus) {
        const auto character = singleCharacter(nucleus);
        if (character) {
            if (auto natural = MathAtomFactory::atomForCharacter(*character)) {
                writeSymbolOrCharacter(*natural, nucleus);
                return;
            }
        }
        if (const auto type = spelledType(nucleus)) {
            writeSymbol(*latex::symbolForAtom(*type, nucleus));
            return;
        }
        if (character && isSpecial(*character))
            return; // nothing can spell it; leaving it out keeps the LaTeX readable
        text(nucleus);
    }

    void writeSymbolOrCharacter(const MathAtom& natural, QStringView nucleus) {
        if (const auto* symbol = latex::symbolForAtom(natural.type(), natural.nucleus())) {
            writeSymbol(*symbol);
            return;
        }
        text(nucleus);
    }

    void writeSymbol(const latex::Symbol& symbol) {
        if (symbol.literal)
            text(symbol.name);
        else
            command(symbol.name);
    }
};

} // namespace

QString LatexWriter::write(const MathList& list) {
    Writer writer;
    writer.writeList(list, FontStyle::Default);
    return writer.out;
}

} // namespace pellwick
