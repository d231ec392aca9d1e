#pragma once

#include "typeset/MathList.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace pellwick::latex {

// The reader's core: where it is in the input, lists, scripts and arguments. The commands are
// read by the files of their families (LatexCommands.h), through what this offers.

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
    Paren,    // \) closing maths inside \text (consumed)
    Substack, // a row of \substack: "\\", or "}" ending the rows (consumed, reported)
};

enum class CellEnd { Column, Row, Environment };

inline bool isLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

inline bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// A command being read.
struct Command {
    QStringView name;
    qsizetype at;    // where its backslash is
    Stop stop;       // where the list it is read in stops
    bool afterInfix; // that list is the denominator of \over or its kin
};

// What the cells of the table being read have found so far.
struct TableState {
    CellEnd cellEnd = CellEnd::Column;
    qsizetype cellEndAt = 0;             // where the "&", "\\" or \end that ended a cell is
    TableRule rowRule = TableRule::None; // \hline or \hdashline read in the current row
    qsizetype rowRuleAt = 0;
    bool inRow = false;             // reading the cells of a table's row, which takes a \tag
    std::optional<MathList> rowTag; // the \tag read in the current row
    std::vector<std::pair<qsizetype, qsizetype>> rowSpanRules; // \cline's columns in the row
    qsizetype rowSpanRuleAt = 0;
    bool lineBroken = false; // the formula's list ended at a line break of the display
};

class Reader {
public:
    Reader(QStringView text, qsizetype offsetBase)
        : m_text(text)
        , m_base(offsetBase) {}

    MathList readAll();

    // ---- the input

    [[noreturn]] void fail(QString message, qsizetype offset) const {
        throw Failure{std::move(message), m_base + offset};
    }

    QStringView text() const { return m_text; }
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    // The character at the position, which is not the end, and moves past it.
    QChar take() { return m_text[m_pos++]; }
    // Moves past `c` when it is next.
    bool skip(QChar c) {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    void skipSpaces() {
        while (!atEnd() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // Reads the name after a backslash at the position: letters, or one other character.
    QStringView readCommandName();

    // ---- lists

    FontStyle font() const { return m_font; }
    void setFont(FontStyle font) { m_font = font; }
    // The face of the text being read, which text read inside it starts from (\textbf{a \sout{b}}).
    FontStyle textFace() const { return m_textFace; }
    void setTextFace(FontStyle face) { m_textFace = face; }
    std::unique_ptr<MathAtom> styled(std::unique_ptr<MathAtom> atom) const {
        atom->setFontStyle(m_font);
        return atom;
    }

    MathList readList(Stop stop, bool afterInfix = false);
    // Reads one item into `list`; true when the list has ended.
    bool readItem(MathList& list, Stop stop, bool afterInfix);
    // The argument of a command or script: a braced group or one token.
    MathList readArgument();
    // A list up to "]", after its "[" when one is next.
    std::optional<MathList> readOptionalList();
    // The script argument at the position, for the atom before (or an empty one).
    void attachScript(MathList& list, bool superscript);

    // ---- raw arguments

    // The raw text of a braced argument, for colour names and environment names; `hash` lets it
    // start with "#", as an HTML colour does.
    QStringView readRawArgument(QStringView what, qsizetype commandAt, bool hash = false);
    // The text of [...] at the position, trimmed.
    QStringView readRawOption(QStringView command, qsizetype commandAt);
    // A braced argument of any text, skipped: \label{eq:first_order}.
    void skipRawGroup(QStringView command, qsizetype commandAt);
    // An optional [...], skipped: the height of a line break, the width of a \framebox.
    void skipOptionalDimension();
    // A colour's name, or #RGB or #RRGGBB.
    QString readColorName(qsizetype commandAt);

    // ---- the table being read

    TableState& table() { return m_table; }

    // Bounds the recursion of reading for as long as it lives.
    class Nesting {
    public:
        explicit Nesting(Reader& reader);
        ~Nesting() { --m_reader.m_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Reader& m_reader;
    };

private:
    QStringView m_text;
    qsizetype m_base;
    qsizetype m_pos = 0;
    int m_depth = 0;
    qsizetype m_deepestAt = 0; // where the reading went deepest, for the nesting error
    int m_deepest = 0;
    FontStyle m_font = FontStyle::Default;
    FontStyle m_textFace = FontStyle::Text;
    TableState m_table;

    bool readCommand(MathList& list, Stop stop, bool afterInfix);
    void readCharacter(MathList& list);
    void appendGroup(MathList& list, MathList group);
    MathList& scriptSlot(MathList& list, bool superscript);
    void readUnicodeScript(MathList& list, bool superscript);
    void readPrimes(MathList& list);
};

} // namespace pellwick::latex
