/*
 * Reads LaTeX by recursive descent over a string view. readList calls readItem until the item
 * reports the list's Stop. readItem dispatches on the next character, and commands are looked up
 * first among symbols, then in the families' registry. Faults go through fail with an offset;
 * switch cases end at fail with no break, so fail must not return. Nesting bounds the recursion
 * and records where it went deepest, and readAll checks the formula's own depth once the whole
 * formula is read. Scripts, primes and Unicode script characters all land through scriptSlot, and
 * m_table carries how a cell ended to the table readers.
 */
#include "typeset/LatexReading.h"

#include "typeset/LatexFamilies.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

#include <algorithm>

namespace pellwick::latex {

namespace {

// Written back, a level of the formula takes at most three levels of reading (its group, an
// alphabet, a table's environment), so what is read can always be read again.
constexpr int recursionLimit = 4 * LatexParser::maxDepth + 8;

// Declared ahead because atoms and lists count each other's depth.
int depthOf(const MathAtom& atom);

// Levels of lists: 1 for a list without sublists.
int depthOf(const MathList& list) {
    int deepest = 0;
    for (const auto& atom : list)
        deepest = std::max(deepest, depthOf(*atom));
    // For "x^{2}", the superscript list has depth 1, the atom x has depth 1, and the outer list
    // has depth 2.
    return deepest + 1;
}

int depthOf(const MathAtom& atom) {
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
        // A stack's labels over and under count as sublists too.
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
    // An atom without sublists gives 0, so a flat list has depth 1.
    return deepest;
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

// The label of a brace that has none yet: the first superscript of a brace or bracket over its
// base, the first subscript of one under, set above or below it as a limit.
MathList* emptyBraceLabel(MathAtom* base, bool superscript) {
    auto* stack = base ? base->as<StackAtom>() : nullptr;
    if (!stack || !isBraceKind(stack->kind()))
        return nullptr;
    // Null when the brace points the other way or already has that label; the script then goes to
    // the brace's own script.
    if (isOverBrace(stack->kind()) != superscript || (superscript ? stack->over() : stack->under()))
        return nullptr;
    // The new label is owned by the stack; the pointer returned stays valid while the stack holds
    // it.
    auto label = std::make_unique<MathList>();
    MathList* made = label.get();
    if (superscript)
        stack->setOver(std::move(label));
    else
        stack->setUnder(std::move(label));
    return made;
}

// \sp and \sb, the old names of ^ and _.
bool readScriptCommand(Reader& reader, MathList& list, const Command& command) {
    // As with ^, a script command cannot itself be a one-token argument.
    if (command.stop == Stop::Argument)
        reader.fail(QStringLiteral("Missing argument"), command.at);
    reader.attachScript(list, command.name == u"sp");
    return false;
}

constexpr CommandEntry scriptCommandTable[] = {
    {u"sp", readScriptCommand},
    {u"sb", readScriptCommand},
};

} // namespace

std::span<const CommandEntry> scriptCommands() {
    return scriptCommandTable;
}

Reader::Nesting::Nesting(Reader& reader)
    : m_reader(reader) {
    // The formula's own depth is checked once it is read; this bounds the recursion of reading
    // (braces and alphabets add to it without nesting the formula).
    if (++reader.m_depth > recursionLimit)
        reader.fail(QStringLiteral("Formula nested too deeply"), reader.m_pos);
    // m_deepestAt is where readAll reports a formula nested too deeply.
    if (reader.m_depth > reader.m_deepest) {
        reader.m_deepest = reader.m_depth;
        reader.m_deepestAt = reader.m_pos;
    }
}

MathList Reader::readAll() {
    MathList list = readList(Stop::End);
    // A line break met at the top level set lineBroken; what was read so far becomes the first
    // line.
    if (m_table.lineBroken)
        list = readDisplayLines(*this, std::move(list));
    // The depth is checked only after reading, and the error points at the deepest place read.
    if (depthOf(list) > LatexParser::maxDepth)
        fail(QStringLiteral("Formula nested too deeply"), m_deepestAt);
    return list;
}

QStringView Reader::readCommandName() {
    // m_pos starts at the backslash. A letter name runs to the first non-letter ("\alpha2" gives
    // "alpha"); any other name is one character ("\," gives ",").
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

MathList Reader::readList(Stop stop, bool afterInfix) {
    Nesting nesting(*this);
    // Restoring the font at the end of the list makes a switch like \rm last only to the end of
    // its group.
    const FontStyle font = m_font; // switches like \rm end with their group
    MathList list;
    while (!readItem(list, stop, afterInfix)) {
    }
    m_font = font;
    return list;
}

bool Reader::readItem(MathList& list, Stop stop, bool afterInfix) {
    skipSpaces();
    if (atEnd()) {
        // At the end of the input, only Stop::End finishes; every other stop is a missing closer.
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
        case Stop::Paren:
            fail(QStringLiteral("Missing \\)"), m_pos);
        case Stop::Substack:
            fail(QStringLiteral("Missing }"), m_pos);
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
        // A } ends a \substack row and records the end in m_table, the way \end ends a table.
        if (stop == Stop::Substack) {
            ++m_pos;
            m_table.cellEnd = CellEnd::Environment;
            m_table.cellEndAt = start;
            return true;
        }
        // The message depends on what was being read: "x^}" is a missing argument.
        fail(stop == Stop::Argument ? QStringLiteral("Missing argument")
             : stop == Stop::Dollar ? QStringLiteral("Missing $")
                                    : QStringLiteral("Unbalanced }"),
             start);
    case u']':
        if (stop == Stop::Bracket) {
            ++m_pos;
            return true;
        }
        // Outside an optional argument, ] is read as an ordinary character.
        break;
    case u'^':
    case u'_':
        // "x^^2" fails here: a script sign cannot be a script's argument.
        if (stop == Stop::Argument)
            fail(QStringLiteral("Missing argument"), start);
        ++m_pos;
        attachScript(list, c == u'^');
        return false;
    case u'\'':
        readPrimes(list);
        return false;
    case u'&':
        if (stop == Stop::Cell) {
            ++m_pos;
            m_table.cellEnd = CellEnd::Column;
            m_table.cellEndAt = start;
            return true;
        }
        fail(QStringLiteral("& outside a table"), start);
    case u'~':
        ++m_pos;
        // ~ becomes the space whose name is a single blank.
        list.append(styled(std::make_unique<SpaceAtom>(*latex::spaceForName(u" "))));
        return false;
    case u'%':
        // The newline itself is left for skipSpaces.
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

// Where a script for the atom before goes: its brace label, its own script, or (when that is
// taken or it takes none) a new empty atom's.
MathList& Reader::scriptSlot(MathList& list, bool superscript) {
    MathAtom* base = list.last();
    if (MathList* label = emptyBraceLabel(base, superscript))
        return *label;
    // A new empty ordinary base is made when the list is empty, when the last atom takes no
    // scripts, or when its slot is taken: "x^a^b" puts b on a new empty atom.
    if (!base || !base->scriptsAllowed() || (superscript ? base->superscript() : base->subscript()))
        base = list.append(styled(std::make_unique<MathAtom>(MathAtomType::Ordinary, QString())));
    // The slot is empty here; this creates it so that a reference can be returned and assigned.
    if (superscript)
        base->setSuperscript(MathList());
    else
        base->setSubscript(MathList());
    return superscript ? *base->superscript() : *base->subscript();
}

// A run of superscript (or subscript) characters, as one script of the atom before.
void Reader::readUnicodeScript(MathList& list, bool superscript) {
    MathList script;
    while (!atEnd()) {
        const UnicodeScript* next = unicodeScript(m_text[m_pos]);
        // The run stops at any other character and at a switch between super and sub: "x²₃" gives
        // x a superscript 2, then a subscript 3.
        if (!next || next->superscript != superscript)
            break;
        ++m_pos;
        auto atom = MathAtomFactory::atomForCharacter(next->stands);
        script.append(styled(std::move(atom)));
    }
    scriptSlot(list, superscript) = std::move(script);
}

// A braced group: its atoms join the list, unless scripts follow, which then belong to the
// whole group.
void Reader::appendGroup(MathList& list, MathList group) {
    skipSpaces();
    const QChar next = peek();
    // With scripts following, an empty group gets an empty base, a lone atom that can take scripts
    // and has none stands alone, and anything else is wrapped in an InnerAtom so that the scripts
    // apply to all of it.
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

MathList Reader::readArgument() {
    skipSpaces();
    if (peek() == u'{') {
        ++m_pos;
        return readList(Stop::Brace);
    }
    // An unbraced argument is a single item, read at a level of its own. Stop::Argument makes a }
    // or the end of the input a missing argument.
    Nesting nesting(*this);
    MathList list;
    readItem(list, Stop::Argument, false);
    return list;
}

std::optional<MathList> Reader::readOptionalList() {
    skipSpaces();
    if (!skip(u'['))
        return std::nullopt;
    return readList(Stop::Bracket);
}

void Reader::attachScript(MathList& list, bool superscript) {
    MathList argument = readArgument();
    scriptSlot(list, superscript) = std::move(argument);
}

// x' is x^{\prime}; x'^2 is x^{\prime 2}.
void Reader::readPrimes(MathList& list) {
    MathList script;
    // Each quote adds a prime, and a ^ right after joins the same script: "x''^2" is
    // x^{\prime\prime 2}.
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

void Reader::readCharacter(MathList& list) {
    const qsizetype start = m_pos;
    const QChar c = m_text[m_pos++];
    char32_t code = c.unicode();
    // A low surrogate, or a high one without a low one after it, is an invalid character.
    if (c.isSurrogate()) {
        if (!c.isHighSurrogate() || atEnd() || !m_text[m_pos].isLowSurrogate())
            fail(QStringLiteral("Invalid character"), start);
        code = QChar::surrogateToUcs4(c, m_text[m_pos++]);
    }
    // Control characters, and DEL (0x7F), are errors at their position.
    if (code < 0x20 || code == 0x7F)
        fail(QStringLiteral("Unexpected control character"), start);
    // A character and the variation selector after it that a symbol stands for are that symbol.
    if (const qsizetype end = m_pos + 1;
        end <= m_text.size() && m_text[m_pos] >= u'\uFE00' && m_text[m_pos] <= u'\uFE0F') {
        if (const auto* symbol = latex::symbolForNucleus(m_text.mid(start, end - start))) {
            m_pos = end;
            list.append(styled(MathAtomFactory::atomForLatexSymbolName(symbol->name)));
            return;
        }
    }
    // Characters that the factory has no atom for become ordinary atoms showing that character.
    auto atom = MathAtomFactory::atomForCharacter(code);
    if (!atom)
        atom = std::make_unique<MathAtom>(MathAtomType::Ordinary,
                                          MathAtomFactory::characterText(code));
    list.append(styled(std::move(atom)));
}

bool Reader::readCommand(MathList& list, Stop stop, bool afterInfix) {
    const qsizetype start = m_pos;
    const QStringView name = readCommandName();
    // Symbols, the commonest commands, are found first; no symbol has the name of another
    // command.
    if (const auto* symbol = latex::symbolForName(name); symbol && !symbol->literal) {
        list.append(styled(MathAtomFactory::atomForLatexSymbolName(name)));
        return false;
    }
    // The reader's result ends the current list when it is true.
    if (const CommandReader read = commandReader(name))
        return read(*this, list, Command{name, start, stop, afterInfix});
    fail(QStringLiteral("Unknown command \\%1").arg(name), start);
}

QStringView Reader::readRawArgument(QStringView what, qsizetype commandAt, bool hash) {
    skipSpaces();
    if (peek() != u'{')
        fail(QStringLiteral("Missing { after %1").arg(what), commandAt);
    const qsizetype start = ++m_pos;
    skipSpaces();
    // With `hash` set, one leading # is taken, as in colours such as #RRGGBB.
    if (hash && peek() == u'#')
        ++m_pos;
    while (!atEnd() && m_text[m_pos] != u'}') {
        const QChar c = m_text[m_pos];
        // A raw argument holds no markup: "\color{re$d}" fails at the $.
        if (c == u'{' || c == u'\\' || c == u'$' || c == u'%' || c == u'&' || c == u'^' ||
            c == u'_' || c == u'#')
            fail(QStringLiteral("Unexpected %1 in %2").arg(c).arg(what), m_pos);
        ++m_pos;
    }
    if (atEnd())
        fail(QStringLiteral("Missing }"), m_pos);
    // The content is returned trimmed, and the position moves past the }.
    return m_text.mid(start, m_pos++ - start).trimmed();
}

QStringView Reader::readRawOption(QStringView command, qsizetype commandAt) {
    // The position must be on the [; the option runs to the first ] after it.
    const qsizetype end = m_text.indexOf(u']', m_pos);
    if (end < 0)
        fail(QStringLiteral("Missing ] after \\%1").arg(command), commandAt);
    const QStringView option = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
    m_pos = end + 1;
    return option;
}

void Reader::skipRawGroup(QStringView command, qsizetype commandAt) {
    skipSpaces();
    if (peek() != u'{')
        fail(QStringLiteral("Missing { after \\%1").arg(command), commandAt);
    qsizetype depth = 0;
    // Nesting is counted through the group: "{a{b}c}" goes to depth 1, 2, 1, 0 and stops after the
    // last }.
    do {
        if (atEnd())
            fail(QStringLiteral("Missing }"), m_pos);
        const QChar c = m_text[m_pos++];
        // A backslash skips the character after it, so \{ and \} do not change the count.
        if (c == u'\\' && !atEnd())
            ++m_pos;
        else if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
    } while (depth > 0);
}

void Reader::skipOptionalDimension() {
    skipSpaces();
    if (peek() != u'[')
        return;
    // Everything between [ and ] is passed over unread.
    while (!atEnd() && m_text[m_pos] != u']')
        ++m_pos;
    if (atEnd())
        fail(QStringLiteral("Missing ]"), m_pos);
    ++m_pos;
}

QString Reader::readColorName(qsizetype commandAt) {
    const QStringView color = readRawArgument(u"\\color", commandAt, true);
    if (color.isEmpty())
        fail(QStringLiteral("Missing colour name"), commandAt);
    if (color.startsWith(u'#')) {
        const QStringView digits = color.mid(1);
        // After #, only 3 or 6 hex digits are accepted. Names are not checked here.
        const bool hex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
        if (!hex || (digits.size() != 3 && digits.size() != 6))
            fail(QStringLiteral("Invalid colour %1").arg(color), commandAt);
    }
    return color.toString();
}

} // namespace pellwick::latex
