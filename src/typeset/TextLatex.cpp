// Text: \text and the text commands of other faces, with text accents, escapes and $...$
// inside.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

#include <algorithm>
#include <vector>

namespace pellwick::latex {

namespace {

// Text in another face reads as plain text: the label sets all text in one upright face.
constexpr QStringView textCommandNames[] = {
    u"text",   u"textrm", u"textnormal", u"mbox",   u"hbox",   u"textbf", u"textit",
    u"textsf", u"texttt", u"textup",     u"textsc", u"textsl", u"textmd", u"emph",
};

bool isTextCommand(QStringView name) {
    return std::find(std::begin(textCommandNames), std::end(textCommandNames), name) !=
           std::end(textCommandNames);
}

// Letters of other languages: \ss, \o, \i ...
constexpr std::pair<QStringView, char16_t> textLetters[] = {
    {u"i", u'\u0131'},  {u"j", u'\u0237'},
    {u"aa", u'\u00E5'}, {u"AA", u'\u00C5'},
    {u"ae", u'\u00E6'}, {u"AE", u'\u00C6'},
    {u"oe", u'\u0153'}, {u"OE", u'\u0152'},
    {u"o", u'\u00F8'},  {u"O", u'\u00D8'},
    {u"ss", u'\u00DF'}, {u"L", u'\u0141'},
    {u"l", u'\u0142'},  {u"textellipsis", u'\u2026'},
};

std::optional<char16_t> textLetter(QStringView name) {
    for (const auto& [letterName, letter] : textLetters) {
        if (letterName == name)
            return letter;
    }
    return std::nullopt;
}

std::optional<char16_t> textAccent(QStringView name) {
    for (const TextAccent& accent : textAccents()) {
        if (accent.name == name)
            return accent.mark;
    }
    return std::nullopt;
}

// Font switches and sizes in text, read and dropped: the label sets all text in one face and at
// its own size.
bool isTextSwitch(QStringView name) {
    static constexpr QStringView names[] = {
        u"it",    u"rm",    u"sf",    u"bf",         u"tt",           u"sl",    u"sc",
        u"em",    u"mit",   u"tiny",  u"scriptsize", u"footnotesize", u"small", u"normalsize",
        u"large", u"Large", u"LARGE", u"huge",       u"Huge",
    };
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The letter an accent goes on: a character, or \i or \j.
QString readAccentBase(Reader& reader, qsizetype commandAt) {
    if (reader.peek() == u'\\') {
        const qsizetype at = reader.pos();
        const auto letter = textLetter(reader.readCommandName());
        if (!letter) {
            reader.seek(at);
            reader.fail(QStringLiteral("Missing letter after a text accent"), commandAt);
        }
        reader.skipSpaces();
        return QString(QChar(*letter));
    }
    if (reader.atEnd() || !reader.peek().isLetterOrNumber())
        reader.fail(QStringLiteral("Missing letter after a text accent"), commandAt);
    const QString base =
        reader.text().mid(reader.pos(), reader.peek().isHighSurrogate() ? 2 : 1).toString();
    reader.seek(reader.pos() + base.size());
    reader.skipSpaces();
    return base;
}

// The accented letter: one character where Unicode composes one, else the letter and the mark
// (which layout sets over it). An accent replaces the dot of i and j, as in TeX. The tie of \t
// goes over two letters: \t{oo}.
template <class Append>
void readTextAccent(Reader& reader, char16_t mark, Append& append, qsizetype commandAt) {
    reader.skipSpaces();
    const bool braced = reader.skip(u'{');
    reader.skipSpaces();
    QString base = readAccentBase(reader, commandAt);
    QString second;
    if (mark == u'\u0361' && braced && reader.peek() != u'}')
        second = readAccentBase(reader, commandAt);
    if (braced && !reader.skip(u'}'))
        reader.fail(QStringLiteral("Missing }"), reader.pos());
    QString composed = (base + QChar(mark)).normalized(QString::NormalizationForm_C);
    if (composed.size() > 1 && (base == u"\u0131" || base == u"\u0237")) {
        const QString dotted = (QString(base == u"\u0131" ? u'i' : u'j') + QChar(mark))
                                   .normalized(QString::NormalizationForm_C);
        if (dotted.size() == 1)
            composed = dotted;
    }
    append(QChar::isHighSurrogate(composed[0].unicode()) && composed.size() > 1
               ? QChar::surrogateToUcs4(composed[0], composed[1])
               : char32_t(composed[0].unicode()));
    const qsizetype i = composed[0].isHighSurrogate() ? 2 : 1;
    if (i < composed.size())
        append(composed[i].unicode());
    if (!second.isEmpty())
        append(second[0].unicode());
}

bool readTextCommand(Reader& reader, MathList& list, const Command& command) {
    readText(reader, list, command.at);
    return false;
}

// The \) that ends maths opened by \( in text; anywhere else it is no command.
bool readCloseParen(Reader& reader, MathList&, const Command& command) {
    if (command.stop != Stop::Paren)
        reader.fail(QStringLiteral("Unknown command \\%1").arg(command.name), command.at);
    return true;
}

bool isPlainText(const MathAtom& atom) {
    return Writer::styleOf(atom) == FontStyle::Text && !atom.hasScripts();
}

} // namespace

std::span<const CommandEntry> textCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u")", readCloseParen}};
        for (QStringView name : textCommandNames)
            out.push_back({name, readTextCommand});
        return out;
    }();
    return entries;
}

// A run of blanks in the source is one space, as in TeX; a control space or a tie is always a
// space of its own, so that "\ " can write the second of two spaces.
void readText(Reader& reader, MathList& list, qsizetype commandAt) {
    reader.skipSpaces();
    if (reader.atEnd())
        reader.fail(QStringLiteral("Missing argument for \\text"), commandAt);
    bool afterBlank = false;
    auto append = [&](char32_t c) {
        auto atom =
            std::make_unique<MathAtom>(MathAtomType::Ordinary, MathAtomFactory::characterText(c));
        atom->setFontStyle(FontStyle::Text);
        list.append(std::move(atom));
        afterBlank = false;
    };
    // Maths inside text, $...$ or \(...\): its atoms join the list, set as maths.
    auto readMaths = [&](Stop stop) {
        const FontStyle font = reader.font();
        reader.setFont(FontStyle::Default);
        list.append(reader.readList(stop));
        reader.setFont(font);
        afterBlank = false;
    };
    if (reader.peek() != u'{') {
        const QChar c = reader.peek();
        if (c == u'\\' || c == u'}' || c.isSurrogate())
            reader.fail(QStringLiteral("Missing argument for \\text"), commandAt);
        if (isControl(c))
            reader.fail(QStringLiteral("Unexpected control character"), reader.pos());
        // A tie is a space, as it is between braces.
        append(c == u'~' ? U' ' : char32_t(c.unicode()));
        reader.take();
        return;
    }
    reader.take();
    qsizetype depth = 1;
    while (true) {
        if (reader.atEnd())
            reader.fail(QStringLiteral("Missing }"), reader.pos());
        const qsizetype at = reader.pos();
        const QChar c = reader.take();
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
            reader.seek(at);
            const QStringView name = reader.readCommandName();
            if (const auto escaped = latex::textEscapeCharacter(name)) {
                append(*escaped);
            } else if (const auto letter = textLetter(name)) {
                append(*letter);
            } else if (const auto mark = textAccent(name)) {
                readTextAccent(reader, *mark, append, at);
                continue;
            } else if (latex::spaceForName(name) || name == u"space") {
                append(U' ');
            } else if (isTextSwitch(name)) {
                // nothing to set
            } else if (name == u"(") {
                readMaths(Stop::Paren);
                continue;
            } else if (isTextCommand(name) && (reader.skipSpaces(), reader.peek() == u'{')) {
                // Text in text (\text{if \emph{x}}): its group is read as part of this one.
                reader.take();
                ++depth;
                continue;
            } else {
                reader.fail(QStringLiteral("Unsupported command \\%1 in \\text").arg(name), at);
            }
            if (isLetter(name.front())) // spaces after a control word are not text
                reader.skipSpaces();
        } else if (c == u'$') {
            readMaths(Stop::Dollar);
        } else if (c == u'&' || c == u'^' || c == u'_' || c == u'#' || c == u'%') {
            reader.fail(QStringLiteral("Unexpected %1 in \\text").arg(c), at);
        } else if (c.isSurrogate()) {
            if (!c.isHighSurrogate() || reader.atEnd() || !reader.peek().isLowSurrogate())
                reader.fail(QStringLiteral("Invalid character"), at);
            append(QChar::surrogateToUcs4(c, reader.take()));
        } else if (isControl(c)) {
            reader.fail(QStringLiteral("Unexpected control character"), at);
        } else {
            append(c.unicode());
        }
    }
}

MathList readTextArgument(Reader& reader, qsizetype commandAt) {
    MathList text;
    const FontStyle font = reader.font();
    readText(reader, text, commandAt);
    reader.setFont(font);
    return text;
}

bool isAllText(const MathList& list) {
    return std::all_of(list.begin(), list.end(),
                       [](const auto& atom) { return isPlainText(*atom); });
}

void writeTextArgument(Writer& writer, const MathList& list) {
    writer.text(u"{");
    bool afterSpace = false;
    MathList maths;
    auto flushMaths = [&] {
        if (maths.isEmpty())
            return;
        writer.text(u"$");
        writer.writeList(maths, FontStyle::Default);
        writer.text(u"$");
        maths = MathList();
        afterSpace = false;
    };
    for (const auto& atom : list) {
        if (!isPlainText(*atom)) {
            maths.append(atom->clone());
            continue;
        }
        flushMaths();
        writer.writeTextInRun(*atom, afterSpace);
    }
    flushMaths();
    writer.text(u"}");
}

void Writer::writeTextInRun(const MathAtom& atom, bool& runEndsInSpace) {
    const bool space = atom.nucleus() == u" ";
    if (runEndsInSpace && space)
        out += u"\\ ";
    else
        writeTextCharacters(atom.nucleus());
    runEndsInSpace = space && !atom.hasScripts();
}

void Writer::writeTextCharacters(QStringView characters) {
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

} // namespace pellwick::latex
