#include "typeset/LatexParser.h"

#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/TableEnvironment.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace pellwick {

namespace {

struct Failure {
    QString message;
    qsizetype offset;
};

// Where a list being read stops.
enum class Stop {
    End,      // the end of the input
    Brace,    // "}" (consumed)
    Bracket,  // "]" of an optional argument (consumed)
    Right,    // \right (left for the caller)
    Cell,     // "&", "\\" or \end of a table cell (consumed, reported)
    Argument, // a single token: nothing may end it
    Dollar,   // "$" closing maths inside \text (consumed)
};

enum class CellEnd { Column, Row, Environment };

bool isLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Unicode's superscript and subscript characters, which OCR and pasted text hold, read as the
// scripts they stand for: x² is x^{2}.
struct UnicodeScript {
    char16_t character;
    char16_t stands;
    bool superscript;
};

constexpr UnicodeScript unicodeScripts[] = {
    {u'\u2070', u'0', true},  {u'\u00B9', u'1', true},  {u'\u00B2', u'2', true},
    {u'\u00B3', u'3', true},  {u'\u2074', u'4', true},  {u'\u2075', u'5', true},
    {u'\u2076', u'6', true},  {u'\u2077', u'7', true},  {u'\u2078', u'8', true},
    {u'\u2079', u'9', true},  {u'\u207A', u'+', true},  {u'\u207B', u'-', true},
    {u'\u207C', u'=', true},  {u'\u207D', u'(', true},  {u'\u207E', u')', true},
    {u'\u2071', u'i', true},  {u'\u207F', u'n', true},  {u'\u2080', u'0', false},
    {u'\u2081', u'1', false}, {u'\u2082', u'2', false}, {u'\u2083', u'3', false},
    {u'\u2084', u'4', false}, {u'\u2085', u'5', false}, {u'\u2086', u'6', false},
    {u'\u2087', u'7', false}, {u'\u2088', u'8', false}, {u'\u2089', u'9', false},
    {u'\u208A', u'+', false}, {u'\u208B', u'-', false}, {u'\u208C', u'=', false},
    {u'\u208D', u'(', false}, {u'\u208E', u')', false},
};

const UnicodeScript* unicodeScript(QChar c) {
    for (const UnicodeScript& script : unicodeScripts) {
        if (script.character == c.unicode())
            return &script;
    }
    return nullptr;
}

class Reader {
public:
    Reader(QStringView text, qsizetype offsetBase)
        : m_text(text)
        , m_base(offsetBase) {}

    MathList readAll() {
        MathList list = readList(Stop::End);
        if (depthOf(list) > LatexParser::maxDepth)
            fail(QStringLiteral("Formula nested too deeply"), m_deepestAt);
        return list;
    }

    // Written back, a level of the formula takes at most three levels of reading (its group, an
    // alphabet, a table's environment), so what is read can always be read again.
    static constexpr int recursionLimit = 4 * LatexParser::maxDepth + 8;

    // Levels of lists: 1 for a list without sublists.
    static int depthOf(const MathList& list) {
        int deepest = 0;
        for (const auto& atom : list)
            deepest = std::max(deepest, depthOf(*atom));
        return deepest + 1;
    }

    static int depthOf(const MathAtom& atom) {
        int deepest = 0;
        auto visit = [&deepest](const MathList* list) {
            if (list)
                deepest = std::max(deepest, depthOf(*list));
        };
        visit(atom.superscript());
        visit(atom.subscript());
        if (const auto* fraction = atom.as<FractionAtom>()) {
            visit(&fraction->numerator());
            visit(&fraction->denominator());
        } else if (const auto* radical = atom.as<RadicalAtom>()) {
            visit(&radical->radicand());
            visit(radical->degree());
        } else if (const auto* inner = atom.as<InnerListAtom>()) {
            visit(&inner->innerList());
            if (const auto* stack = atom.as<StackAtom>()) {
                visit(stack->over());
                visit(stack->under());
            }
        } else if (const auto* table = atom.as<TableAtom>()) {
            for (qsizetype row = 0; row < table->rowCount(); ++row) {
                for (const MathList& cell : table->row(row))
                    visit(&cell);
            }
        }
        return deepest;
    }

private:
    QStringView m_text;
    qsizetype m_base;
    qsizetype m_pos = 0;
    int m_depth = 0;
    qsizetype m_deepestAt = 0; // where the reading went deepest, for the nesting error
    int m_deepest = 0;
    FontStyle m_font = FontStyle::Default;
    CellEnd m_cellEnd = CellEnd::Column;
    qsizetype m_cellEndAt = 0;             // where the "&", "\\" or \end that ended a cell is
    TableRule m_rowRule = TableRule::None; // \hline or \hdashline read in the current row
    qsizetype m_rowRuleAt = 0;
    bool m_inRow = false;             // reading the cells of a table's row, which takes a \tag
    std::optional<MathList> m_rowTag; // the \tag read in the current row

    struct Nesting {
        Reader& reader;
        explicit Nesting(Reader& r)
            : reader(r) {
            // The formula's own depth is checked once it is read; this bounds the recursion of
            // reading (braces and alphabets add to it without nesting the formula).
            if (++reader.m_depth > recursionLimit)
                reader.fail(QStringLiteral("Formula nested too deeply"), reader.m_pos);
            if (reader.m_depth > reader.m_deepest) {
                reader.m_deepest = reader.m_depth;
                reader.m_deepestAt = reader.m_pos;
            }
        }
        ~Nesting() { --reader.m_depth; }
    };

    [[noreturn]] void fail(QString message, qsizetype offset) const {
        throw Failure{std::move(message), m_base + offset};
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }

    void skipSpaces() {
        while (!atEnd() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // Reads the name after a backslash at m_pos: letters, or one other character.
    QStringView readCommandName() {
        const qsizetype start = ++m_pos;
        if (atEnd())
            fail(QStringLiteral("Missing command name after \\"), start - 1);
        if (isLetter(m_text[m_pos])) {
            while (!atEnd() && isLetter(m_text[m_pos]))
                ++m_pos;
        } else {
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    std::unique_ptr<MathAtom> styled(std::unique_ptr<MathAtom> atom) const {
        atom->setFontStyle(m_font);
        return atom;
    }

    // ---- lists

    MathList readList(Stop stop, bool afterInfix = false) {
        Nesting nesting(*this);
        const FontStyle font = m_font; // switches like \rm end with their group
        MathList list;
        while (!readItem(list, stop, afterInfix)) {
        }
        m_font = font;
        return list;
    }

    // Reads one item into `list`; true when the list has ended.
    bool readItem(MathList& list, Stop stop, bool afterInfix) {
        skipSpaces();
        if (atEnd()) {
            switch (stop) {
            case Stop::End:
                return true;
            case Stop::Brace:
                fail(QStringLiteral("Missing }"), m_pos);
            case Stop::Bracket:
                fail(QStringLiteral("Missing ]"), m_pos);
            case Stop::Right:
                fail(QStringLiteral("Missing \\right"), m_pos);
            case Stop::Cell:
                fail(QStringLiteral("Missing \\end"), m_pos);
            case Stop::Argument:
                fail(QStringLiteral("Missing argument"), m_pos);
            case Stop::Dollar:
                fail(QStringLiteral("Missing $"), m_pos);
            }
        }
        const qsizetype start = m_pos;
        const QChar c = m_text[m_pos];
        switch (c.unicode()) {
        case u'{':
            ++m_pos;
            appendGroup(list, readList(Stop::Brace));
            return false;
        case u'}':
            if (stop == Stop::Brace) {
                ++m_pos;
                return true;
            }
            fail(stop == Stop::Argument ? QStringLiteral("Missing argument")
                 : stop == Stop::Dollar ? QStringLiteral("Missing $")
                                        : QStringLiteral("Unbalanced }"),
                 start);
        case u']':
            if (stop == Stop::Bracket) {
                ++m_pos;
                return true;
            }
            break;
        case u'^':
        case u'_':
            if (stop == Stop::Argument)
                fail(QStringLiteral("Missing argument"), start);
            readScript(list, c == u'^');
            return false;
        case u'\'':
            readPrimes(list);
            return false;
        case u'&':
            if (stop == Stop::Cell) {
                ++m_pos;
                m_cellEnd = CellEnd::Column;
                m_cellEndAt = start;
                return true;
            }
            fail(QStringLiteral("& outside a table"), start);
        case u'~':
            ++m_pos;
            list.append(styled(std::make_unique<SpaceAtom>(*latex::spaceForName(u" "))));
            return false;
        case u'%':
            while (!atEnd() && m_text[m_pos] != u'\n')
                ++m_pos;
            return false;
        case u'$':
            if (stop == Stop::Dollar) {
                ++m_pos;
                return true;
            }
            fail(QStringLiteral("Unexpected %1").arg(c), start);
        case u'#':
            fail(QStringLiteral("Unexpected %1").arg(c), start);
        case u'\\':
            return readCommand(list, stop, afterInfix);
        default:
            break;
        }
        if (const UnicodeScript* script = unicodeScript(c)) {
            if (stop == Stop::Argument)
                fail(QStringLiteral("Missing argument"), start);
            readUnicodeScript(list, script->superscript);
            return false;
        }
        readCharacter(list);
        return false;
    }

    // The label of a brace that has none yet: the first superscript of \overbrace, the first
    // subscript of \underbrace, set above or below the brace as a limit.
    static MathList* emptyBraceLabel(MathAtom* base, bool superscript) {
        auto* stack = base ? base->as<StackAtom>() : nullptr;
        if (!stack ||
            stack->kind() != (superscript ? StackKind::OverBrace : StackKind::UnderBrace) ||
            (superscript ? stack->over() : stack->under()))
            return nullptr;
        auto label = std::make_unique<MathList>();
        MathList* made = label.get();
        if (superscript)
            stack->setOver(std::move(label));
        else
            stack->setUnder(std::move(label));
        return made;
    }

    // Where a script for the atom before goes: its brace label, its own script, or (when that is
    // taken or it takes none) a new empty atom's.
    MathList& scriptSlot(MathList& list, bool superscript) {
        MathAtom* base = list.last();
        if (MathList* label = emptyBraceLabel(base, superscript))
            return *label;
        if (!base || !base->scriptsAllowed() ||
            (superscript ? base->superscript() : base->subscript()))
            base =
                list.append(styled(std::make_unique<MathAtom>(MathAtomType::Ordinary, QString())));
        if (superscript)
            base->setSuperscript(MathList());
        else
            base->setSubscript(MathList());
        return superscript ? *base->superscript() : *base->subscript();
    }

    // A run of superscript (or subscript) characters, as one script of the atom before.
    void readUnicodeScript(MathList& list, bool superscript) {
        MathList script;
        while (!atEnd()) {
            const UnicodeScript* next = unicodeScript(m_text[m_pos]);
            if (!next || next->superscript != superscript)
                break;
            ++m_pos;
            auto atom = MathAtomFactory::atomForCharacter(next->stands);
            script.append(styled(std::move(atom)));
        }
        scriptSlot(list, superscript) = std::move(script);
    }

    // A braced group: its atoms join the list, unless scripts follow, which then belong to
    // the whole group.
    void appendGroup(MathList& list, MathList group) {
        skipSpaces();
        const QChar next = peek();
        if (next == u'^' || next == u'_' || next == u'\'') {
            if (group.isEmpty()) {
                list.append(styled(std::make_unique<MathAtom>(MathAtomType::Ordinary, QString())));
            } else if (group.size() == 1 && !group.at(0)->hasScripts() &&
                       group.at(0)->scriptsAllowed()) {
                list.append(group.takeAt(0));
            } else {
                auto inner = std::make_unique<InnerAtom>();
                inner->setInnerList(std::move(group));
                list.append(styled(std::move(inner)));
            }
            return;
        }
        if (group.size() == 1) {
            // As in TeX, a lone operator in braces is ordinary: 3{,}14, {=}.
            MathAtom* atom = group.at(0);
            switch (atom->type()) {
            case MathAtomType::BinaryOperator:
            case MathAtomType::Relation:
            case MathAtomType::Punctuation:
            case MathAtomType::Open:
            case MathAtomType::Close:
                atom->setType(MathAtomType::Ordinary);
                break;
            default:
                break;
            }
        }
        list.append(std::move(group));
    }

    // The argument of a command or script: a braced group or one token.
    MathList readArgument() {
        skipSpaces();
        if (peek() == u'{') {
            ++m_pos;
            return readList(Stop::Brace);
        }
        Nesting nesting(*this);
        MathList list;
        readItem(list, Stop::Argument, false);
        return list;
    }

    void readScript(MathList& list, bool superscript) {
        ++m_pos;
        attachScript(list, superscript);
    }

    // The script argument at m_pos, for the atom before (or an empty one).
    void attachScript(MathList& list, bool superscript) {
        MathList argument = readArgument();
        scriptSlot(list, superscript) = std::move(argument);
    }

    // x' is x^{\prime}; x'^2 is x^{\prime 2}.
    void readPrimes(MathList& list) {
        MathList script;
        while (peek() == u'\'') {
            ++m_pos;
            script.append(styled(MathAtomFactory::atomForLatexSymbolName(u"prime")));
        }
        skipSpaces();
        if (peek() == u'^') {
            ++m_pos;
            script.append(readArgument());
        }
        scriptSlot(list, true) = std::move(script);
    }

    void readCharacter(MathList& list) {
        const qsizetype start = m_pos;
        const QChar c = m_text[m_pos++];
        char32_t code = c.unicode();
        if (c.isSurrogate()) {
            if (!c.isHighSurrogate() || atEnd() || !m_text[m_pos].isLowSurrogate())
                fail(QStringLiteral("Invalid character"), start);
            code = QChar::surrogateToUcs4(c, m_text[m_pos++]);
        }
        if (code < 0x20 || code == 0x7F)
            fail(QStringLiteral("Unexpected control character"), start);
        auto atom = MathAtomFactory::atomForCharacter(code);
        if (!atom)
            atom = std::make_unique<MathAtom>(MathAtomType::Ordinary,
                                              MathAtomFactory::characterText(code));
        list.append(styled(std::move(atom)));
    }

    // ---- commands

    bool readCommand(MathList& list, Stop stop, bool afterInfix) {
        const qsizetype start = m_pos;
        const QStringView name = readCommandName();

        // Commands that end or split the list being read.
        if (name == u"right") {
            if (stop == Stop::Right)
                return true;
            fail(QStringLiteral("\\right without \\left"), start);
        }
        if (name == u"\\" || name == u"cr") {
            if (stop != Stop::Cell)
                fail(QStringLiteral("Line break outside a table"), start);
            skipOptionalDimension();
            m_cellEnd = CellEnd::Row;
            m_cellEndAt = start;
            return true;
        }
        if (name == u"end") {
            if (stop != Stop::Cell)
                fail(QStringLiteral("\\end without \\begin"), start);
            m_cellEnd = CellEnd::Environment;
            m_cellEndAt = start;
            return true;
        }
        if (name == u"hline" || name == u"hdashline") {
            // A rule above the row being read.
            if (stop != Stop::Cell)
                fail(QStringLiteral("\\%1 outside a table").arg(name), start);
            m_rowRule = name == u"hline" ? TableRule::Solid : TableRule::Dashed;
            m_rowRuleAt = start;
            return false;
        }
        // Symbols, the commonest commands, are found by hash before the other tables are
        // scanned; no symbol has the name of another command.
        if (const auto* symbol = latex::symbolForName(name); symbol && !symbol->literal) {
            list.append(styled(MathAtomFactory::atomForLatexSymbolName(name)));
            return false;
        }
        if (name == u"sp" || name == u"sb") {
            if (stop == Stop::Argument)
                fail(QStringLiteral("Missing argument"), start);
            attachScript(list, name == u"sp");
            return false;
        }
        if (isIgnored(name))
            return false;
        if (name == u"vspace") {
            // Vertical space has no place inside one line of a formula: read and dropped.
            if (peek() == u'*')
                ++m_pos;
            readDimensionArgument(name, start);
            return false;
        }
        if (name == u"middle") {
            if (stop != Stop::Right)
                fail(QStringLiteral("\\middle without \\left"), start);
            // Boundaries take no alphabet, like those of \left and \right.
            list.append(
                std::make_unique<MathAtom>(MathAtomType::Boundary, readDelimiter(name, start)));
            return false;
        }
        if (name == u"over" || name == u"atop" || name == u"choose" || name == u"brack") {
            if (afterInfix || stop == Stop::Argument)
                fail(QStringLiteral("Ambiguous \\%1: use braces").arg(name), start);
            auto fraction = std::make_unique<FractionAtom>();
            fraction->setNumerator(std::move(list));
            fraction->setDenominator(readList(stop, true));
            fraction->setHasRule(name == u"over");
            if (name == u"choose")
                fraction->setDelimiters(QStringLiteral("("), QStringLiteral(")"));
            else if (name == u"brack")
                fraction->setDelimiters(QStringLiteral("["), QStringLiteral("]"));
            list = MathList();
            list.append(styled(std::move(fraction)));
            return true;
        }
        if (name == u"color" && !isBracedNext()) {
            if (stop == Stop::Argument)
                fail(QStringLiteral("Missing argument"), start);
            // The switch form colours the rest of the group.
            auto color = std::make_unique<ColorAtom>(readColorName(start));
            color->setInnerList(readList(stop, afterInfix));
            list.append(styled(std::move(color)));
            return true;
        }
        if (const auto* alphabet = latex::alphabetForName(name); alphabet && alphabet->isSwitch) {
            m_font = alphabet->style;
            return false;
        }
        readStructure(list, name, start);
        return false;
    }

    bool isBracedNext() {
        // \color{name}{...}: look past the name for a second group.
        const qsizetype saved = m_pos;
        skipSpaces();
        bool braced = false;
        if (peek() == u'{') {
            // Stops where the name could not go on, so that no text is scanned twice.
            ++m_pos;
            while (!atEnd() && !QStringView(u"}{\\$%&^_#").contains(m_text[m_pos]))
                ++m_pos;
            if (peek() == u'}') {
                ++m_pos;
                skipSpaces();
                braced = peek() == u'{';
            }
        }
        m_pos = saved;
        return braced;
    }

    void readStructure(MathList& list, QStringView name, qsizetype start) {
        if (const auto* alphabet = latex::alphabetForName(name)) {
            const FontStyle font = m_font;
            m_font = alphabet->style;
            MathList argument = readArgument();
            m_font = font;
            list.append(std::move(argument));
            return;
        }
        if (isTextCommand(name)) {
            readText(list, start);
            return;
        }
        if (name == u"fbox" || name == u"framebox") {
            // A frame around text: \framebox's width and position options change nothing on
            // one line set to fit.
            if (name == u"framebox") {
                skipOptionalDimension();
                skipOptionalDimension();
            }
            auto box = std::make_unique<EnclosureAtom>(EnclosureKind::Box);
            box->setInnerList(readTextArgument(start));
            list.append(styled(std::move(box)));
            return;
        }
        if (name == u"tag") {
            readTag(list, start);
            return;
        }
        if (name == u"label") {
            // Nothing in a lone formula refers to a label: read and dropped.
            skipRawGroup(name, start);
            return;
        }
        if (name == u"operatorname") {
            list.append(styled(readOperatorName(start)));
            return;
        }
        if (auto fraction = readFraction(name)) {
            list.append(styled(std::move(fraction)));
            return;
        }
        if (name == u"sqrt") {
            auto radical = std::make_unique<RadicalAtom>();
            skipSpaces();
            if (peek() == u'[') {
                ++m_pos;
                radical->setDegree(readList(Stop::Bracket));
            }
            radical->setRadicand(readArgument());
            list.append(styled(std::move(radical)));
            return;
        }
        if (name == u"left") {
            auto inner = std::make_unique<InnerAtom>();
            const QString left = readDelimiter(name, start);
            inner->setInnerList(readList(Stop::Right));
            const qsizetype rightAt = m_pos - 6; // at "\right"
            inner->setBoundaries(left, readDelimiter(u"right", rightAt));
            list.append(styled(std::move(inner)));
            return;
        }
        if (readSizedDelimiter(list, name, start))
            return;
        if (const auto* accent = latex::accentForName(name)) {
            auto atom = std::make_unique<AccentAtom>(MathAtomFactory::staticText(accent->character),
                                                     accent->stretchy);
            atom->setInnerList(readArgument());
            list.append(styled(std::move(atom)));
            return;
        }
        if (name == u"overline" || name == u"underline") {
            auto atom = std::make_unique<LineAtom>(name == u"overline" ? MathAtomType::Overline
                                                                       : MathAtomType::Underline);
            atom->setInnerList(readArgument());
            list.append(styled(std::move(atom)));
            return;
        }
        if (name == u"limits" || name == u"nolimits" || name == u"displaylimits") {
            auto* op = list.last() ? list.last()->as<LargeOperatorAtom>() : nullptr;
            if (!op)
                fail(QStringLiteral("\\%1 must follow an operator").arg(name), start);
            op->setLimits(name == u"limits"     ? OperatorLimits::Always
                          : name == u"nolimits" ? OperatorLimits::Never
                                                : OperatorLimits::DisplayOnly);
            return;
        }
        if (const auto style = lineStyleForName(name)) {
            list.append(styled(std::make_unique<StyleAtom>(*style)));
            return;
        }
        if (name == u"color" || name == u"textcolor") {
            auto color = std::make_unique<ColorAtom>(readColorName(start));
            color->setInnerList(readArgument());
            list.append(styled(std::move(color)));
            return;
        }
        if (name == u"begin") {
            readEnvironment(list, start);
            return;
        }
        if (name == u"pmod") {
            // (mod n), set off by a quad as in print.
            list.append(styled(std::make_unique<SpaceAtom>(18)));
            list.append(styled(MathAtomFactory::atomForCharacter(U'(')));
            list.append(styled(MathAtomFactory::operatorWithName(QStringLiteral("mod"))));
            list.append(styled(std::make_unique<SpaceAtom>(6)));
            list.append(readArgument());
            list.append(styled(MathAtomFactory::atomForCharacter(U')')));
            return;
        }
        if (name == u"not") {
            list.append(styled(readNegation(start)));
            return;
        }
        if (const auto type = classForName(name)) {
            MathList argument = readArgument();
            if (argument.size() == 1 && MathAtom::isPlainType(argument.at(0)->type()))
                argument.at(0)->setType(*type);
            list.append(std::move(argument));
            return;
        }
        if (name == u"hspace") {
            if (peek() == u'*')
                ++m_pos;
            list.append(styled(std::make_unique<SpaceAtom>(readDimensionArgument(name, start))));
            return;
        }
        if (name == u"mkern" || name == u"mskip" || name == u"kern" || name == u"hskip") {
            list.append(styled(std::make_unique<SpaceAtom>(readDimension(name, start))));
            return;
        }
        if (const auto kind = enclosureForName(name)) {
            list.append(styled(readEnclosure(*kind, name, start)));
            return;
        }
        if (const auto kind = stackForName(name)) {
            list.append(styled(readStack(*kind)));
            return;
        }
        if (name == u"mathop") {
            list.append(readMathOperator(readArgument()));
            return;
        }
        if (const auto amount = latex::spaceForName(name)) {
            list.append(styled(std::make_unique<SpaceAtom>(*amount)));
            return;
        }
        if (const auto* symbol = latex::symbolForName(name); symbol && !symbol->literal) {
            list.append(styled(MathAtomFactory::atomForLatexSymbolName(name)));
            return;
        }
        fail(QStringLiteral("Unknown command \\%1").arg(name), start);
    }

    // Text in another face reads as plain text: the label sets all text in one upright face.
    static bool isTextCommand(QStringView name) {
        static constexpr QStringView names[] = {
            u"text",   u"textrm", u"textnormal", u"mbox",   u"hbox",   u"textbf", u"textit",
            u"textsf", u"texttt", u"textup",     u"textsc", u"textsl", u"textmd", u"emph",
        };
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    }

    // \tag{1} shows "(1)", \tag*{A} shows "A": at the right of its row in a table, else a wide
    // space after what is before it (a lone formula has no margin for it to go to).
    void readTag(MathList& list, qsizetype commandAt) {
        const bool starred = peek() == u'*';
        if (starred)
            ++m_pos;
        auto textAtom = [](char32_t c) {
            auto atom = std::make_unique<MathAtom>(MathAtomType::Ordinary,
                                                   MathAtomFactory::characterText(c));
            atom->setFontStyle(FontStyle::Text);
            return atom;
        };
        MathList tag;
        if (!starred)
            tag.append(textAtom(U'('));
        tag.append(readTextArgument(commandAt));
        if (!starred)
            tag.append(textAtom(U')'));
        if (m_inRow) {
            if (m_rowTag)
                fail(QStringLiteral("Multiple \\tag in a row"), commandAt);
            m_rowTag = std::move(tag);
            return;
        }
        list.append(styled(std::make_unique<SpaceAtom>(36)));
        list.append(std::move(tag));
    }

    // A braced argument of any text, skipped: \label{eq:first_order}.
    void skipRawGroup(QStringView command, qsizetype commandAt) {
        skipSpaces();
        if (peek() != u'{')
            fail(QStringLiteral("Missing { after \\%1").arg(command), commandAt);
        qsizetype depth = 0;
        do {
            if (atEnd())
                fail(QStringLiteral("Missing }"), m_pos);
            const QChar c = m_text[m_pos++];
            if (c == u'\\' && !atEnd())
                ++m_pos;
            else if (c == u'{')
                ++depth;
            else if (c == u'}')
                --depth;
        } while (depth > 0);
    }

    // Commands read and dropped: equation numbering, which a lone formula has none of, and the
    // text sizes and vertical skips of running text, which change nothing on one line set at
    // the label's size.
    static bool isIgnored(QStringView name) {
        static constexpr QStringView names[] = {
            u"nonumber", u"notag",      u"tiny",      u"scriptsize", u"footnotesize",
            u"small",    u"normalsize", u"large",     u"Large",      u"LARGE",
            u"huge",     u"Huge",       u"smallskip", u"medskip",    u"bigskip",
        };
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    }

    // A length such as "2cm", "-0.5em", "3 m u" (OCR spaces its tokens), in mu: 18 mu make an
    // em, taken as 10pt as in TeX's default size.
    double readDimension(QStringView command, qsizetype commandAt) {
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
        skipSpaces();
        if (peek() == u'-' || peek() == u'+')
            number += m_text[m_pos++];
        while (!atEnd() &&
               (m_text[m_pos].isDigit() || m_text[m_pos] == u'.' || isSpace(m_text[m_pos]))) {
            if (!isSpace(m_text[m_pos]))
                number += m_text[m_pos];
            ++m_pos;
        }
        while (!atEnd() && unit.size() < 2 && (isLetter(m_text[m_pos]) || isSpace(m_text[m_pos]))) {
            if (!isSpace(m_text[m_pos]))
                unit += m_text[m_pos];
            ++m_pos;
        }
        bool ok = false;
        const double value = number.toDouble(&ok);
        const auto found = std::find_if(std::begin(units), std::end(units),
                                        [&](const Unit& u) { return u.name == unit; });
        if (!ok || found == std::end(units) || !std::isfinite(value))
            fail(QStringLiteral("Missing length after \\%1").arg(command), commandAt);
        // Beyond a hundred ems a space is no longer a space in a formula.
        return std::clamp(value * found->mu, -1800.0, 1800.0);
    }

    double readDimensionArgument(QStringView command, qsizetype commandAt) {
        skipSpaces();
        if (peek() != u'{')
            fail(QStringLiteral("Missing { after \\%1").arg(command), commandAt);
        ++m_pos;
        const double amount = readDimension(command, commandAt);
        skipSpaces();
        if (peek() != u'}')
            fail(QStringLiteral("Missing length after \\%1").arg(command), commandAt);
        ++m_pos;
        return amount;
    }

    static std::optional<LineStyle> lineStyleForName(QStringView name) {
        if (name == u"displaystyle")
            return LineStyle::Display;
        if (name == u"textstyle")
            return LineStyle::Text;
        if (name == u"scriptstyle")
            return LineStyle::Script;
        if (name == u"scriptscriptstyle")
            return LineStyle::ScriptScript;
        return std::nullopt;
    }

    static std::optional<MathAtomType> classForName(QStringView name) {
        static constexpr std::pair<QStringView, MathAtomType> classes[] = {
            {u"mathord", MathAtomType::Ordinary}, {u"mathbin", MathAtomType::BinaryOperator},
            {u"mathrel", MathAtomType::Relation}, {u"mathopen", MathAtomType::Open},
            {u"mathclose", MathAtomType::Close},  {u"mathpunct", MathAtomType::Punctuation},
        };
        for (const auto& [className, type] : classes) {
            if (className == name)
                return type;
        }
        return std::nullopt;
    }

    // \mathop{...}: characters of the current alphabet become an operator of that name, with
    // limits in display style (\mathop{} an operator with no name, as in TeX); anything else
    // (text, another alphabet) keeps its atoms.
    MathList readMathOperator(MathList argument) {
        if (argument.size() == 1 && argument.at(0)->type() == MathAtomType::LargeOperator)
            return argument;
        QString name;
        for (const auto& atom : argument) {
            if (!MathAtom::isPlainType(atom->type()) || atom->type() == MathAtomType::Boundary ||
                atom->hasScripts() || atom->delimiterSize() != 0 || atom->nucleus().isEmpty() ||
                atom->nucleus().contains(u' ') || atom->fontStyle() != m_font)
                return argument;
            name += atom->nucleus();
        }
        MathList op;
        op.append(styled(
            MathAtomFactory::operatorWithName(std::move(name), OperatorLimits::DisplayOnly)));
        return op;
    }

    // ---- enclosures and stacks

    static std::optional<EnclosureKind> enclosureForName(QStringView name) {
        using K = EnclosureKind;
        static constexpr std::pair<QStringView, K> kinds[] = {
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
        };
        for (const auto& [kindName, kind] : kinds) {
            if (kindName == name)
                return kind;
        }
        return std::nullopt;
    }

    // \boxed{x}, \colorbox{yellow}{x}, \fcolorbox{red}{yellow}{x}, \smash[b]{x}: the
    // argument is read as maths.
    std::unique_ptr<MathAtom> readEnclosure(EnclosureKind kind, QStringView name,
                                            qsizetype commandAt) {
        auto atom = std::make_unique<EnclosureAtom>(kind);
        if (kind == EnclosureKind::FrameColorBox)
            atom->setFrame(readColorName(commandAt));
        if (kind == EnclosureKind::ColorBox || kind == EnclosureKind::FrameColorBox)
            atom->setBackground(readColorName(commandAt));
        if (kind == EnclosureKind::Smash) {
            skipSpaces();
            if (peek() == u'[') {
                const QStringView option = readRawOption(name, commandAt);
                if (option == u"t")
                    atom->setKind(EnclosureKind::SmashTop);
                else if (option == u"b")
                    atom->setKind(EnclosureKind::SmashBottom);
                else if (option != u"tb")
                    fail(QStringLiteral("Unsupported option of \\smash"), commandAt);
            }
        }
        atom->setInnerList(readArgument());
        return atom;
    }

    // The text of [...] at m_pos, trimmed.
    QStringView readRawOption(QStringView command, qsizetype commandAt) {
        const qsizetype end = m_text.indexOf(u']', m_pos);
        if (end < 0)
            fail(QStringLiteral("Missing ] after \\%1").arg(command), commandAt);
        const QStringView option = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
        m_pos = end + 1;
        return option;
    }

    static std::optional<StackKind> stackForName(QStringView name) {
        using K = StackKind;
        static constexpr std::pair<QStringView, K> kinds[] = {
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
        };
        for (const auto& [kindName, kind] : kinds) {
            if (kindName == name)
                return kind;
        }
        return std::nullopt;
    }

    std::unique_ptr<MathAtom> readStack(StackKind kind) {
        auto atom = std::make_unique<StackAtom>(kind);
        switch (kind) {
        case StackKind::Over:
        case StackKind::Relation:
            atom->setOver(std::make_unique<MathList>(readArgument()));
            atom->setInnerList(readArgument());
            break;
        case StackKind::Under:
            atom->setUnder(std::make_unique<MathList>(readArgument()));
            atom->setInnerList(readArgument());
            break;
        case StackKind::RightArrow:
        case StackKind::LeftArrow:
            skipSpaces();
            if (peek() == u'[') {
                ++m_pos;
                atom->setUnder(std::make_unique<MathList>(readList(Stop::Bracket)));
            }
            atom->setOver(std::make_unique<MathList>(readArgument()));
            break;
        default:
            atom->setInnerList(readArgument());
            break;
        }
        return atom;
    }

    std::unique_ptr<FractionAtom> readFraction(QStringView name) {
        struct Kind {
            QStringView name;
            bool rule;
            std::optional<LineStyle> style;
        };
        static constexpr Kind kinds[] = {
            {u"frac", true, std::nullopt},       {u"dfrac", true, LineStyle::Display},
            {u"tfrac", true, LineStyle::Text},   {u"cfrac", true, LineStyle::Display},
            {u"binom", false, std::nullopt},     {u"dbinom", false, LineStyle::Display},
            {u"tbinom", false, LineStyle::Text},
        };
        for (const Kind& kind : kinds) {
            if (kind.name != name)
                continue;
            MathList numerator = readArgument();
            MathList denominator = readArgument();
            auto fraction = std::make_unique<FractionAtom>(std::move(numerator),
                                                           std::move(denominator), kind.rule);
            fraction->setForcedStyle(kind.style);
            if (!kind.rule)
                fraction->setDelimiters(QStringLiteral("("), QStringLiteral(")"));
            return fraction;
        }
        return nullptr;
    }

    // The delimiter after \left, \right, \middle or \big.
    QString readDelimiter(QStringView command, qsizetype commandAt) {
        skipSpaces();
        if (atEnd())
            fail(QStringLiteral("Missing delimiter after \\%1").arg(command), commandAt);
        const qsizetype start = m_pos;
        std::optional<QStringView> delimiter;
        if (m_text[m_pos] == u'\\')
            delimiter = latex::delimiterForName(readCommandName(), true);
        else
            delimiter = latex::delimiterForName(m_text.mid(m_pos++, 1), false);
        if (!delimiter)
            fail(QStringLiteral("Unknown delimiter after \\%1").arg(command), start);
        return MathAtomFactory::staticText(*delimiter);
    }

    bool readSizedDelimiter(MathList& list, QStringView name, qsizetype start) {
        static constexpr QStringView sizes[] = {u"big", u"Big", u"bigg", u"Bigg"};
        for (int size = 4; size >= 1; --size) {
            const QStringView base = sizes[size - 1];
            if (!name.startsWith(base))
                continue;
            const QStringView suffix = name.mid(base.size());
            MathAtomType type;
            if (suffix.isEmpty())
                type = MathAtomType::Ordinary;
            else if (suffix == u"l")
                type = MathAtomType::Open;
            else if (suffix == u"r")
                type = MathAtomType::Close;
            else if (suffix == u"m")
                type = MathAtomType::Relation;
            else
                continue;
            auto atom = std::make_unique<MathAtom>(type, readDelimiter(name, start));
            atom->setDelimiterSize(size);
            list.append(styled(std::move(atom)));
            return true;
        }
        return false;
    }

    // ---- text-like arguments

    // The raw text of a braced argument, for colour names and environment names.
    QStringView readRawArgument(QStringView what, qsizetype commandAt) {
        skipSpaces();
        if (peek() != u'{')
            fail(QStringLiteral("Missing { after %1").arg(what), commandAt);
        const qsizetype start = ++m_pos;
        while (!atEnd() && m_text[m_pos] != u'}') {
            const QChar c = m_text[m_pos];
            if (c == u'{' || c == u'\\' || c == u'$' || c == u'%' || c == u'&' || c == u'^' ||
                c == u'_' || c == u'#')
                fail(QStringLiteral("Unexpected %1 in %2").arg(c).arg(what), m_pos);
            ++m_pos;
        }
        if (atEnd())
            fail(QStringLiteral("Missing }"), m_pos);
        return m_text.mid(start, m_pos++ - start).trimmed();
    }

    QString readColorName(qsizetype commandAt) {
        const QStringView color = readRawArgument(u"\\color", commandAt);
        if (color.isEmpty())
            fail(QStringLiteral("Missing colour name"), commandAt);
        return color.toString();
    }

    // \text{...}: one atom per character. A run of blanks in the source is one space, as in
    // TeX; a control space or a tie is always a space of its own, so that "\ " can write the
    // second of two spaces.
    void readText(MathList& list, qsizetype commandAt) {
        skipSpaces();
        if (atEnd())
            fail(QStringLiteral("Missing argument for \\text"), commandAt);
        bool afterBlank = false;
        auto append = [&](char32_t c) {
            auto atom = std::make_unique<MathAtom>(MathAtomType::Ordinary,
                                                   MathAtomFactory::characterText(c));
            atom->setFontStyle(FontStyle::Text);
            list.append(std::move(atom));
            afterBlank = false;
        };
        if (peek() != u'{') {
            if (peek() == u'\\' || peek() == u'}' || peek().isSurrogate())
                fail(QStringLiteral("Missing argument for \\text"), commandAt);
            if (isControl(peek()))
                fail(QStringLiteral("Unexpected control character"), m_pos);
            // A tie is a space, as it is between braces.
            append(peek() == u'~' ? U' ' : char32_t(peek().unicode()));
            ++m_pos;
            return;
        }
        ++m_pos;
        qsizetype depth = 1;
        while (true) {
            if (atEnd())
                fail(QStringLiteral("Missing }"), m_pos);
            const qsizetype at = m_pos;
            const QChar c = m_text[m_pos++];
            if (c == u'{') {
                ++depth;
            } else if (c == u'}') {
                if (--depth == 0)
                    return;
            } else if (isSpace(c)) {
                if (!afterBlank)
                    append(U' ');
                afterBlank = true;
            } else if (c == u'~') {
                append(U' ');
            } else if (c == u'\\') {
                m_pos = at;
                const QStringView name = readCommandName();
                if (const auto escaped = latex::textEscapeCharacter(name)) {
                    append(*escaped);
                } else if (const auto mark = textAccent(name)) {
                    readTextAccent(*mark, append, at);
                    continue;
                } else if (latex::spaceForName(name)) {
                    append(U' ');
                } else if (isTextCommand(name) && (skipSpaces(), peek() == u'{')) {
                    // Text in text (\text{if \emph{x}}): its group is read as part of this one.
                    ++m_pos;
                    ++depth;
                    continue;
                } else {
                    fail(QStringLiteral("Unsupported command \\%1 in \\text").arg(name), at);
                }
                if (isLetter(name.front())) // spaces after a control word are not text
                    skipSpaces();
            } else if (c == u'$') {
                // Maths inside text: its atoms join the list, set as maths.
                const FontStyle font = m_font;
                m_font = FontStyle::Default;
                list.append(readList(Stop::Dollar));
                m_font = font;
                afterBlank = false;
            } else if (c == u'&' || c == u'^' || c == u'_' || c == u'#' || c == u'%') {
                fail(QStringLiteral("Unexpected %1 in \\text").arg(c), at);
            } else if (c.isSurrogate()) {
                if (!c.isHighSurrogate() || atEnd() || !m_text[m_pos].isLowSurrogate())
                    fail(QStringLiteral("Invalid character"), at);
                append(QChar::surrogateToUcs4(c, m_text[m_pos++]));
            } else if (isControl(c)) {
                fail(QStringLiteral("Unexpected control character"), at);
            } else {
                append(c.unicode());
            }
        }
    }

    // A text argument as a list of its own; maths in it does not change the alphabet around.
    MathList readTextArgument(qsizetype commandAt) {
        MathList text;
        const FontStyle font = m_font;
        readText(text, commandAt);
        m_font = font;
        return text;
    }

    // The combining mark of a text accent: \'e, \"u, \d{o}.
    static std::optional<char16_t> textAccent(QStringView name) {
        static constexpr std::pair<QStringView, char16_t> accents[] = {
            {u"'", u'\u0301'}, {u"`", u'\u0300'}, {u"^", u'\u0302'}, {u"\"", u'\u0308'},
            {u"~", u'\u0303'}, {u"=", u'\u0304'}, {u".", u'\u0307'}, {u"u", u'\u0306'},
            {u"v", u'\u030C'}, {u"H", u'\u030B'}, {u"c", u'\u0327'}, {u"d", u'\u0323'},
            {u"b", u'\u0331'}, {u"r", u'\u030A'}, {u"k", u'\u0328'},
        };
        for (const auto& [accentName, mark] : accents) {
            if (accentName == name)
                return mark;
        }
        return std::nullopt;
    }

    // The accented letter: one character where Unicode composes one, else the letter and the
    // mark (which layout sets over it).
    template <class Append>
    void readTextAccent(char16_t mark, Append& append, qsizetype commandAt) {
        skipSpaces();
        const bool braced = peek() == u'{';
        if (braced)
            ++m_pos;
        skipSpaces();
        if (atEnd() || !peek().isLetterOrNumber())
            fail(QStringLiteral("Missing letter after a text accent"), commandAt);
        QString base = m_text.mid(m_pos, peek().isHighSurrogate() ? 2 : 1).toString();
        m_pos += base.size();
        skipSpaces();
        if (braced) {
            if (peek() != u'}')
                fail(QStringLiteral("Missing }"), m_pos);
            ++m_pos;
        }
        const QString composed = (base + QChar(mark)).normalized(QString::NormalizationForm_C);
        qsizetype i = 0;
        append(QChar::isHighSurrogate(composed[0].unicode()) && composed.size() > 1
                   ? QChar::surrogateToUcs4(composed[0], composed[1])
                   : char32_t(composed[0].unicode()));
        i = composed[0].isHighSurrogate() ? 2 : 1;
        if (i < composed.size())
            append(composed[i].unicode());
    }

    // \operatorname{sgn} and \operatorname*{arg\,max}.
    std::unique_ptr<MathAtom> readOperatorName(qsizetype commandAt) {
        const bool starred = peek() == u'*';
        if (starred)
            ++m_pos;
        const MathList text = readTextArgument(commandAt);
        QString name;
        for (const auto& atom : text) {
            if (atom->nucleus() != u" ")
                name += atom->nucleus();
        }
        if (name.isEmpty())
            fail(QStringLiteral("Missing operator name"), commandAt);
        const auto limits = starred ? OperatorLimits::DisplayOnly : OperatorLimits::Never;
        if (const auto* symbol = latex::symbolForAtom(MathAtomType::LargeOperator, name);
            symbol && symbol->limits == limits)
            return MathAtomFactory::atomForLatexSymbolName(symbol->name);
        return MathAtomFactory::operatorWithName(std::move(name), limits);
    }

    // ---- \not, environments

    std::unique_ptr<MathAtom> readNegation(qsizetype commandAt) {
        skipSpaces();
        MathList target = readArgument();
        const MathAtom* atom = target.size() == 1 ? target.at(0) : nullptr;
        if (!atom || atom->hasScripts() || !MathAtom::isPlainType(atom->type()) ||
            atom->type() == MathAtomType::Boundary || atom->delimiterSize() != 0 ||
            atom->fontStyle() == FontStyle::Text || atom->nucleus().isEmpty() ||
            atom->nucleus().endsWith(QChar(0x0338)))
            fail(QStringLiteral("\\not must precede a symbol"), commandAt);
        // A relation's character struck through has its own negated character, whatever class
        // the argument was given (\not\mathbin\approx is still \napprox).
        if (const auto negation = latex::negated(atom->nucleus()))
            return std::make_unique<MathAtom>(MathAtomType::Relation,
                                              MathAtomFactory::staticText(*negation));
        // As in TeX, \not is a relation: the symbol struck through by a long solidus.
        return std::make_unique<MathAtom>(MathAtomType::Relation, atom->nucleus() + QChar(0x0338));
    }

    void skipOptionalDimension() {
        skipSpaces();
        if (peek() != u'[')
            return;
        while (!atEnd() && m_text[m_pos] != u']')
            ++m_pos;
        if (atEnd())
            fail(QStringLiteral("Missing ]"), m_pos);
        ++m_pos;
    }

    // The numbered displays of a document, read as what they hold inside a formula: numbering
    // is dropped (\tag sets one by hand), multline's lines are gathered, and eqnarray's three
    // columns are an array's. An empty inner name reads the content as a plain list.
    struct DisplayEnvironment {
        QStringView name;
        QStringView inner;
        bool threeColumns = false;
    };

    static const DisplayEnvironment* displayEnvironment(QStringView name) {
        static constexpr DisplayEnvironment environments[] = {
            {u"equation", u""},
            {u"equation*", u""},
            {u"align", u"aligned"},
            {u"align*", u"aligned"},
            {u"gather", u"gathered"},
            {u"gather*", u"gathered"},
            {u"multline", u"gathered"},
            {u"multline*", u"gathered"},
            {u"eqnarray", u"array", true},
            {u"eqnarray*", u"array", true},
        };
        for (const DisplayEnvironment& environment : environments) {
            if (environment.name == name)
                return &environment;
        }
        return nullptr;
    }

    // The \end{name} that a cell list stopped at.
    void readEnd(QStringView name) {
        const qsizetype endAt = m_pos - 4;
        if (readRawArgument(u"\\end", endAt) != name)
            fail(QStringLiteral("\\begin{%1} ended by another environment").arg(name), endAt);
    }

    // An equation's content up to its \end: one list, without cells or rules.
    void readEquation(MathList& list, QStringView name) {
        const TableRule outerRule = std::exchange(m_rowRule, TableRule::None);
        const bool outerRow = std::exchange(m_inRow, false);
        MathList content = readList(Stop::Cell);
        m_inRow = outerRow;
        if (m_rowRule != TableRule::None)
            fail(QStringLiteral("\\%1 outside a table")
                     .arg(m_rowRule == TableRule::Solid ? u"hline" : u"hdashline"),
                 m_rowRuleAt);
        m_rowRule = outerRule;
        if (m_cellEnd == CellEnd::Column)
            fail(QStringLiteral("& outside a table"), m_cellEndAt);
        if (m_cellEnd == CellEnd::Row)
            fail(QStringLiteral("Line break outside a table"), m_cellEndAt);
        readEnd(name);
        list.append(std::move(content));
    }

    void readEnvironment(MathList& list, qsizetype beginAt) {
        Nesting nesting(*this);
        const QStringView name = readRawArgument(u"\\begin", beginAt);
        const DisplayEnvironment* display = displayEnvironment(name);
        if (display && display->inner.isEmpty()) {
            readEquation(list, name);
            return;
        }
        const QStringView tableName = display ? display->inner : name;
        const TableEnvironment* environment = tableEnvironment(tableName);
        if (!environment)
            fail(QStringLiteral("Unknown environment %1").arg(name), beginAt);

        auto table = std::make_unique<TableAtom>(tableName.toString());
        table->setColumnSpacing(environment->columnSpacing);
        table->setCellStyle(environment->cellStyle);
        std::vector<ColumnAlignment> alignments;
        std::vector<TableRule> columnRules;
        std::optional<ColumnAlignment> allColumns;
        if (display && display->threeColumns)
            alignments = {ColumnAlignment::Right, ColumnAlignment::Center, ColumnAlignment::Left};
        else if (environment->columnTemplate)
            alignments = readColumnSpec(beginAt, columnRules);
        if (environment->columnCount) {
            // The number of pairs follows from the cells; it is checked and not kept.
            const QStringView count = readRawArgument(u"the number of columns", beginAt);
            if (count.isEmpty() ||
                !std::all_of(count.begin(), count.end(), [](QChar c) { return c.isDigit(); }))
                fail(QStringLiteral("Missing number of columns"), beginAt);
        }
        if (environment->alignmentOption) {
            skipSpaces();
            allColumns = ColumnAlignment::Center;
            if (peek() == u'[') {
                const qsizetype optionAt = m_pos;
                const qsizetype end = m_text.indexOf(u']', m_pos);
                const QStringView option =
                    end < 0 ? QStringView() : m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
                if (option == u"l")
                    allColumns = ColumnAlignment::Left;
                else if (option == u"r")
                    allColumns = ColumnAlignment::Right;
                else if (option != u"c")
                    fail(QStringLiteral("Unsupported column alignment"), optionAt);
                m_pos = end + 1;
            }
        }

        std::vector<MathList> row;
        std::vector<TableRule> rowRules;
        std::vector<MathList> rowTags;
        const TableRule outerRule = std::exchange(m_rowRule, TableRule::None);
        const bool outerRow = std::exchange(m_inRow, true);
        std::optional<MathList> outerTag = std::exchange(m_rowTag, std::nullopt);
        bool tagged = false; // whether the row being read has a tag
        while (true) {
            row.push_back(readList(Stop::Cell));
            if (m_rowRule != TableRule::None) {
                rowRules.resize(size_t(table->rowCount()) + 1, TableRule::None);
                rowRules.back() = std::exchange(m_rowRule, TableRule::None);
            }
            if (m_cellEnd == CellEnd::Column)
                continue;
            tagged = m_rowTag && !m_rowTag->isEmpty(); // \tag*{} shows nothing
            if (m_rowTag) {
                rowTags.resize(size_t(table->rowCount()) + 1);
                rowTags.back() = *std::exchange(m_rowTag, std::nullopt);
            }
            if (m_cellEnd == CellEnd::Environment)
                break;
            table->appendRow(std::move(row));
            row.clear();
        }
        m_rowRule = outerRule;
        m_inRow = outerRow;
        m_rowTag = std::move(outerTag);
        readEnd(name);
        // A last "\\" before \end makes no row, unless it is tagged.
        if (row.size() > 1 || !row.front().isEmpty() || tagged)
            table->appendRow(std::move(row));
        table->setRowTags(std::move(rowTags));

        if (environment->pairs) {
            for (qsizetype column = 0; column < table->columnCount(); ++column)
                alignments.push_back(column % 2 ? ColumnAlignment::Left : ColumnAlignment::Right);
        } else if (allColumns) {
            alignments.assign(size_t(table->columnCount()), *allColumns);
        } else if (!environment->columnTemplate &&
                   environment->alignment == ColumnAlignment::Left) {
            alignments.assign(2, ColumnAlignment::Left);
        }
        table->setAlignments(std::move(alignments));
        table->setColumnRules(std::move(columnRules));
        table->setRowRules(std::move(rowRules));

        if (environment->left.isNull()) {
            list.append(styled(std::move(table)));
            return;
        }
        auto inner = std::make_unique<InnerAtom>();
        MathList content;
        content.append(styled(std::move(table)));
        inner->setInnerList(std::move(content));
        inner->setBoundaries(MathAtomFactory::staticText(environment->left),
                             MathAtomFactory::staticText(environment->right));
        list.append(styled(std::move(inner)));
    }

    // A column template such as {|c|l:r}: the alignments, and the rules between columns
    // (a doubled one is drawn single).
    std::vector<ColumnAlignment> readColumnSpec(qsizetype beginAt, std::vector<TableRule>& rules) {
        std::vector<ColumnAlignment> alignments;
        for (QChar c : readRawArgument(u"the column specification", beginAt)) {
            if (c == u'|' || c == u':') {
                rules.resize(alignments.size() + 1, TableRule::None);
                if (rules.back() != TableRule::Solid)
                    rules.back() = c == u'|' ? TableRule::Solid : TableRule::Dashed;
            } else if (c == u'l') {
                alignments.push_back(ColumnAlignment::Left);
            } else if (c == u'c') {
                alignments.push_back(ColumnAlignment::Center);
            } else if (c == u'r') {
                alignments.push_back(ColumnAlignment::Right);
            } else if (!isSpace(c)) {
                fail(QStringLiteral("Unsupported column specification"), beginAt);
            }
        }
        return alignments;
    }
};

// Strips one pair of math delimiters around the whole formula; returns the offset of the
// content.
qsizetype stripMathDelimiters(QStringView& text) {
    const QStringView trimmed = text.trimmed();
    static constexpr QStringView pairs[][2] = {
        {u"$$", u"$$"}, {u"\\[", u"\\]"}, {u"\\(", u"\\)"}, {u"$", u"$"}};
    for (const auto& pair : pairs) {
        if (trimmed.size() >= pair[0].size() + pair[1].size() && trimmed.startsWith(pair[0]) &&
            trimmed.endsWith(pair[1])) {
            const qsizetype offset = (trimmed.data() - text.data()) + pair[0].size();
            text = trimmed.mid(pair[0].size(), trimmed.size() - pair[0].size() - pair[1].size());
            return offset;
        }
    }
    return 0;
}

// The offset of the first byte that is not part of valid UTF-8, or -1.
qsizetype invalidUtf8Offset(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t code;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        const char32_t minimum = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

} // namespace

std::optional<MathList> LatexParser::parse(QStringView latex, LatexError* error) {
    QStringView text = latex;
    const qsizetype base = stripMathDelimiters(text);
    try {
        return Reader(text, base).readAll();
    } catch (const Failure& failure) {
        if (error)
            *error = LatexError{failure.message, failure.offset};
        return std::nullopt;
    }
}

std::optional<MathList> LatexParser::parseUtf8(QByteArrayView latex, LatexError* error) {
    if (const qsizetype offset = invalidUtf8Offset(latex); offset >= 0) {
        if (error)
            *error = LatexError{QStringLiteral("Invalid UTF-8"), offset};
        return std::nullopt;
    }
    return parse(QString::fromUtf8(latex), error);
}

} // namespace pellwick
