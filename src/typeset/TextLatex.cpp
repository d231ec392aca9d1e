// Text: \text and the text commands of the other faces and their switches, the sizes inside
// text, text accents, escapes, boxes and $...$ inside.
#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"
#include "typeset/MathAtomFactory.h"

#include <algorithm>
#include <vector>

namespace pellwick::latex {

namespace {

enum class Family : quint8 { Roman, SansSerif, Typewriter };

// A text face as its parts; typewriter text has one face.
struct Face {
    Family family = Family::Roman;
    bool bold = false;
    bool italic = false;
};

constexpr std::pair<FontStyle, Face> faces[] = {
    {FontStyle::Text, {}},
    {FontStyle::TextBold, {Family::Roman, true, false}},
    {FontStyle::TextItalic, {Family::Roman, false, true}},
    {FontStyle::TextBoldItalic, {Family::Roman, true, true}},
    {FontStyle::TextSansSerif, {Family::SansSerif, false, false}},
    {FontStyle::TextSansSerifBold, {Family::SansSerif, true, false}},
    {FontStyle::TextSansSerifItalic, {Family::SansSerif, false, true}},
    {FontStyle::TextSansSerifBoldItalic, {Family::SansSerif, true, true}},
    {FontStyle::TextTypewriter, {Family::Typewriter, false, false}},
};

Face faceOf(FontStyle style) {
    for (const auto& [faceStyle, face] : faces) {
        if (faceStyle == style)
            return face;
    }
    return {};
}

FontStyle styleOf(Face face) {
    if (face.family == Family::Typewriter)
        return FontStyle::TextTypewriter;
    for (const auto& [faceStyle, known] : faces) {
        if (known.family == face.family && known.bold == face.bold && known.italic == face.italic)
            return faceStyle;
    }
    return FontStyle::Text;
}

// What a text command or switch does to the face. The switches of old (\bf, \it ...) start
// from upright roman, as LaTeX defines them; slanted text is set italic and small capitals
// upright, which the maths font has no faces for.
struct FaceChange {
    QStringView name;
    bool isSwitch = false;
    bool reset = false;
    std::optional<Family> family;
    std::optional<bool> bold;
    std::optional<bool> italic;
    bool toggleItalic = false; // emphasis: italic in upright text, upright in italic
};

constexpr FaceChange faceChanges[] = {
    {u"text"},
    {u"mbox"},
    {u"hbox"},
    {u"textsc"},
    {u"textnormal", false, true},
    {u"textrm", false, false, Family::Roman},
    {u"textsf", false, false, Family::SansSerif},
    {u"texttt", false, false, Family::Typewriter},
    {u"textbf", false, false, {}, true},
    {u"textmd", false, false, {}, false},
    {u"textit", false, false, {}, {}, true},
    {u"textsl", false, false, {}, {}, true},
    {u"textup", false, false, {}, {}, false},
    {u"emph", false, false, {}, {}, {}, true},
    {u"rm", true, true},
    {u"bf", true, true, {}, true},
    {u"it", true, true, {}, {}, true},
    {u"sl", true, true, {}, {}, true},
    {u"sf", true, true, Family::SansSerif},
    {u"tt", true, true, Family::Typewriter},
    {u"em", true, false, {}, {}, {}, true},
    {u"sc", true},
    {u"mit", true},
};

const FaceChange* faceChange(QStringView name) {
    for (const FaceChange& change : faceChanges) {
        if (change.name == name)
            return &change;
    }
    return nullptr;
}

FontStyle changed(FontStyle style, const FaceChange& change) {
    Face face = change.reset ? Face() : faceOf(style);
    face.family = change.family.value_or(face.family);
    face.bold = change.bold.value_or(face.bold);
    face.italic = change.toggleItalic ? !face.italic : change.italic.value_or(face.italic);
    return styleOf(face);
}

// Letters of other languages: \ss, \o, \i ...
constexpr std::pair<QStringView, char16_t> textLetters[] = {
    {u"i", u'\u0131'},
    {u"j", u'\u0237'},
    {u"aa", u'\u00E5'},
    {u"AA", u'\u00C5'},
    {u"ae", u'\u00E6'},
    {u"AE", u'\u00C6'},
    {u"oe", u'\u0153'},
    {u"OE", u'\u0152'},
    {u"o", u'\u00F8'},
    {u"O", u'\u00D8'},
    {u"ss", u'\u00DF'},
    {u"L", u'\u0141'},
    {u"l", u'\u0142'},
    {u"textellipsis", u'\u2026'},
    // Signs of text
    {u"S", u'\u00A7'},
    {u"textsection", u'\u00A7'},
    {u"P", u'\u00B6'},
    {u"textparagraph", u'\u00B6'},
    {u"copyright", u'\u00A9'},
    {u"textcopyright", u'\u00A9'},
    {u"textregistered", u'\u00AE'},
    {u"textdegree", u'\u00B0'},
    {u"dag", u'\u2020'},
    {u"textdagger", u'\u2020'},
    {u"ddag", u'\u2021'},
    {u"textdaggerdbl", u'\u2021'},
    {u"textbullet", u'\u2022'},
    {u"textendash", u'\u2013'},
    {u"textemdash", u'\u2014'},
    {u"textquoteleft", u'\u2018'},
    {u"textquoteright", u'\u2019'},
    {u"textquotedblleft", u'\u201C'},
    {u"textquotedblright", u'\u201D'},
    {u"textunderscore", u'_'},
    {u"textdollar", u'$'},
    {u"textbraceleft", u'{'},
    {u"textbraceright", u'}'},
    {u"textless", u'<'},
    {u"textgreater", u'>'},
    {u"textbar", u'|'},
    {u"textbardbl", u'\u2016'},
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
    readText(reader, list, command.at, changed(reader.textFace(), *faceChange(command.name)));
    return false;
}

// The \) that ends maths opened by \( in text; anywhere else it is no command.
bool readCloseParen(Reader& reader, MathList&, const Command& command) {
    if (command.stop != Stop::Paren)
        reader.fail(QStringLiteral("Unknown command \\%1").arg(command.name), command.at);
    return true;
}

bool isPlainText(const MathAtom& atom) {
    return isTextStyle(Writer::styleOf(atom)) && !atom.hasScripts();
}

// A size switch in text and the rest of its group, all of it text.
const SizeAtom* textSizeGroup(const MathAtom& atom) {
    const auto* size = atom.as<SizeAtom>();
    return size && !atom.hasScripts() && isAllText(size->innerList()) ? size : nullptr;
}

// Reads the groups of a text argument. A run of blanks in the source is one space, as in TeX; a
// control space or a tie is always a space of its own, so that "\ " can write the second of two
// spaces.
class TextReader {
public:
    explicit TextReader(Reader& reader)
        : m_reader(reader) {}

    void append(MathList& list, char32_t c, FontStyle face) {
        auto atom =
            std::make_unique<MathAtom>(MathAtomType::Ordinary, MathAtomFactory::characterText(c));
        atom->setFontStyle(face);
        list.append(std::move(atom));
        m_afterBlank = false;
    }

    // Reads text in `face` up to the "}" that closes its group. A switch changes the face, or
    // the size, of the rest of the group.
    void readGroup(MathList& list, FontStyle face) {
        Reader& reader = m_reader;
        auto add = [&](char32_t c) { append(list, c, face); };
        while (true) {
            if (reader.atEnd())
                reader.fail(QStringLiteral("Missing }"), reader.pos());
            const qsizetype at = reader.pos();
            const QChar c = reader.take();
            if (c == u'{') {
                const Reader::Nesting nesting(reader);
                readGroup(list, face);
            } else if (c == u'}') {
                return;
            } else if (isSpace(c)) {
                if (!m_afterBlank)
                    add(U' ');
                m_afterBlank = true;
            } else if (c == u'~') {
                add(U' ');
            } else if (c == u'\\') {
                reader.seek(at);
                if (readCommand(list, face, at))
                    return;
            } else if (c == u'$') {
                readMaths(list, Stop::Dollar);
            } else if (c == u'&' || c == u'^' || c == u'_' || c == u'#' || c == u'%') {
                reader.fail(QStringLiteral("Unexpected %1 in \\text").arg(c), at);
            } else if (c.isSurrogate()) {
                if (!c.isHighSurrogate() || reader.atEnd() || !reader.peek().isLowSurrogate())
                    reader.fail(QStringLiteral("Invalid character"), at);
                add(QChar::surrogateToUcs4(c, reader.take()));
            } else if (isControl(c)) {
                reader.fail(QStringLiteral("Unexpected control character"), at);
            } else {
                add(c.unicode());
            }
        }
    }

private:
    Reader& m_reader;
    bool m_afterBlank = false;

    // Maths inside text, $...$ or \(...\): its atoms join the list, set as maths.
    void readMaths(MathList& list, Stop stop) {
        const FontStyle font = m_reader.font(), face = m_reader.textFace();
        m_reader.setFont(FontStyle::Default);
        m_reader.setTextFace(FontStyle::Text);
        list.append(m_reader.readList(stop));
        m_reader.setFont(font);
        m_reader.setTextFace(face);
        m_afterBlank = false;
    }

    // The command at `at`, in text of `face` (which a switch changes); true when it has read the
    // rest of the group.
    bool readCommand(MathList& list, FontStyle& face, qsizetype at) {
        Reader& reader = m_reader;
        const QStringView name = reader.readCommandName();
        // Spaces after a control word are not text.
        if (isLetter(name.front()))
            reader.skipSpaces();
        auto add = [&](char32_t c) { append(list, c, face); };
        if (const auto escaped = latex::textEscapeCharacter(name)) {
            add(*escaped);
        } else if (const auto letter = textLetter(name)) {
            add(*letter);
        } else if (const auto mark = textAccent(name)) {
            readTextAccent(reader, *mark, add, at);
        } else if (latex::spaceForName(name) || name == u"space") {
            add(U' ');
        } else if (const FaceChange* change = faceChange(name)) {
            if (change->isSwitch) {
                face = changed(face, *change);
                return false;
            }
            if (!reader.skip(u'{'))
                reader.fail(QStringLiteral("Unsupported command \\%1 in \\text").arg(name), at);
            const Reader::Nesting nesting(reader);
            readGroup(list, changed(face, *change));
        } else if (const auto size = sizeForName(name)) {
            auto atom = std::make_unique<SizeAtom>(*size);
            MathList rest;
            {
                const Reader::Nesting nesting(reader);
                readGroup(rest, face);
            }
            atom->setInnerList(std::move(rest));
            list.append(reader.styled(std::move(atom)));
            return true;
        } else if (name == u"(") {
            readMaths(list, Stop::Paren);
        } else if (isTextBox(name)) {
            // A box in text holds text of the same face.
            const FontStyle outer = reader.textFace();
            reader.setTextFace(face);
            commandReader(name)(reader, list, Command{name, at, Stop::Brace, false});
            reader.setTextFace(outer);
            m_afterBlank = false;
        } else {
            reader.fail(QStringLiteral("Unsupported command \\%1 in \\text").arg(name), at);
        }
        return false;
    }
};

// Writes the text of a list that is all text, in its faces and sizes: a face as its commands'
// groups, a size as a group that starts with its switch. Blanks in a row read as one space across
// the groups of faces too.
void writeTextRun(Writer& writer, const MathList& list, bool& afterSpace) {
    FontStyle open = FontStyle::Text;
    auto close = [&] {
        if (open != FontStyle::Text) {
            for (std::size_t i = 0; i < textFaceCommands(open).size(); ++i)
                writer.text(u"}");
        }
        open = FontStyle::Text;
    };
    for (const auto& atom : list) {
        if (const SizeAtom* size = textSizeGroup(*atom)) {
            close();
            writer.text(u"{");
            writer.command(sizeName(size->size()));
            // A space after the switch is not text: one the group starts with is a control
            // space.
            writer.text(u" ");
            bool innerAfterSpace = true;
            writeTextRun(writer, size->innerList(), innerAfterSpace);
            writer.text(u"}");
            afterSpace = false;
            continue;
        }
        const FontStyle face = Writer::styleOf(*atom);
        if (face != open) {
            close();
            if (face != FontStyle::Text) {
                for (QStringView command : textFaceCommands(face)) {
                    writer.command(command);
                    writer.text(u"{");
                }
            }
            open = face;
        }
        writer.writeTextInRun(*atom, afterSpace);
    }
    close();
}

} // namespace

std::span<const CommandEntry> textCommands() {
    static const std::vector<CommandEntry> entries = [] {
        std::vector<CommandEntry> out{{u")", readCloseParen}};
        for (const FaceChange& change : faceChanges) {
            if (!change.isSwitch)
                out.push_back({change.name, readTextCommand});
        }
        return out;
    }();
    return entries;
}

std::vector<QStringView> textFaceCommands(FontStyle style) {
    const Face face = faceOf(style);
    std::vector<QStringView> commands;
    if (face.family != Family::Roman)
        commands.push_back(face.family == Family::SansSerif ? u"textsf" : u"texttt");
    if (face.bold)
        commands.push_back(u"textbf");
    if (face.italic)
        commands.push_back(u"textit");
    if (commands.empty())
        commands.push_back(u"text");
    return commands;
}

void readText(Reader& reader, MathList& list, qsizetype commandAt, FontStyle face) {
    reader.skipSpaces();
    if (reader.atEnd())
        reader.fail(QStringLiteral("Missing argument for \\text"), commandAt);
    TextReader text(reader);
    if (reader.peek() != u'{') {
        const QChar c = reader.peek();
        if (c == u'\\' || c == u'}' || c.isSurrogate())
            reader.fail(QStringLiteral("Missing argument for \\text"), commandAt);
        if (isControl(c))
            reader.fail(QStringLiteral("Unexpected control character"), reader.pos());
        // A tie is a space, as it is between braces.
        text.append(list, c == u'~' ? U' ' : char32_t(c.unicode()), face);
        reader.take();
        return;
    }
    reader.take();
    text.readGroup(list, face);
}

MathList readTextArgument(Reader& reader, qsizetype commandAt) {
    MathList text;
    const FontStyle font = reader.font();
    readText(reader, text, commandAt, reader.textFace());
    reader.setFont(font);
    return text;
}

bool isAllText(const MathList& list) {
    return std::all_of(list.begin(), list.end(),
                       [](const auto& atom) { return isPlainText(*atom) || textSizeGroup(*atom); });
}

void writeTextArgument(Writer& writer, const MathList& list) {
    writer.text(u"{");
    bool afterSpace = false;
    MathList text, maths;
    auto flushText = [&] {
        writeTextRun(writer, text, afterSpace);
        text = MathList();
    };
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
        if (isPlainText(*atom) || textSizeGroup(*atom)) {
            flushMaths();
            text.append(atom->clone());
        } else {
            flushText();
            maths.append(atom->clone());
        }
    }
    flushText();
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
