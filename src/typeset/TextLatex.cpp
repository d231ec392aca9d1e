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

// The combining mark of a text accent: \'e, \"u, \d{o}.
std::optional<char16_t> textAccent(QStringView name) {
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

// The accented letter: one character where Unicode composes one, else the letter and the mark
// (which layout sets over it).
template <class Append>
void readTextAccent(Reader& reader, char16_t mark, Append& append, qsizetype commandAt) {
    reader.skipSpaces();
    const bool braced = reader.skip(u'{');
    reader.skipSpaces();
    if (reader.atEnd() || !reader.peek().isLetterOrNumber())
        reader.fail(QStringLiteral("Missing letter after a text accent"), commandAt);
    QString base =
        reader.text().mid(reader.pos(), reader.peek().isHighSurrogate() ? 2 : 1).toString();
    reader.seek(reader.pos() + base.size());
    reader.skipSpaces();
    if (braced && !reader.skip(u'}'))
        reader.fail(QStringLiteral("Missing }"), reader.pos());
    const QString composed = (base + QChar(mark)).normalized(QString::NormalizationForm_C);
    append(QChar::isHighSurrogate(composed[0].unicode()) && composed.size() > 1
               ? QChar::surrogateToUcs4(composed[0], composed[1])
               : char32_t(composed[0].unicode()));
    const qsizetype i = composed[0].isHighSurrogate() ? 2 : 1;
    if (i < composed.size())
        append(composed[i].unicode());
}

bool readTextCommand(Reader& reader, MathList& list, const Command& command) {
    readText(reader, list, command.at);
    return false;
}

} // namespace

std::span<const CommandEntry> textCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out;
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
            } else if (const auto mark = textAccent(name)) {
                readTextAccent(reader, *mark, append, at);
                continue;
            } else if (latex::spaceForName(name)) {
                append(U' ');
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
            // Maths inside text: its atoms join the list, set as maths.
            const FontStyle font = reader.font();
            reader.setFont(FontStyle::Default);
            list.append(reader.readList(Stop::Dollar));
            reader.setFont(font);
            afterBlank = false;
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
