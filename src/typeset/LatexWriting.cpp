/*
 * The Writer appends LaTeX to `out` while walking a math list. writeList keeps track of which
 * alphabet group is open and switches groups as atoms change style. Each atom then goes to
 * writeTextInRun for text styles, or to writeAtom, which hands it to its family's writer. The
 * atom's scripts follow, either inside or outside the open group. text and command share
 * m_afterControlWord, so a space is put in only where a letter would otherwise run into a control
 * word. group and option call writeList again for nested lists.
 */
#include "typeset/LatexWriting.h"

#include "typeset/LatexFamilies.h"
#include "typeset/LatexSymbols.h"

namespace pellwick::latex {

namespace {

// Only ASCII letters continue a control word, so only they need a space after one.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// Empty text, a lone surrogate, an unpaired or reversed pair and anything longer all give nullopt.
std::optional<char32_t> singleCharacter(QStringView text) {
    if (text.size() == 1 && !text[0].isSurrogate())
        return text[0].unicode();
    if (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return std::nullopt;
}

void Writer::writeList(const MathList& list, FontStyle context, bool inBracket) {
    // `open` is the alphabet whose group is open in `out`. It equals `context` when none is,
    // because the context is already in force around the list.
    FontStyle open = context;
    bool textRunEndsInSpace = false;
    for (const auto& atomPointer : list) {
        const MathAtom& atom = *atomPointer;
        // Boundaries carry no alphabet and must stay inside their \left ... \right.
        const FontStyle style = atom.type() == MathAtomType::Boundary ? context : styleOf(atom);
        // After the class group, open is reset to context, so the next atom reopens its own
        // alphabet. Its scripts are written outside the group, in the list's context.
        if (isTextStyle(style) && atom.type() != MathAtomType::Ordinary &&
            !classCommand(atom.type()).isEmpty()) {
            // Text cannot hold a class command: \mathopen{\text{a}}.
            if (open != context)
                closeAlphabet(open);
            open = context;
            command(classCommand(atom.type()));
            text(u"{");
            openAlphabet(style);
            writeTextCharacters(atom.nucleus());
            closeAlphabet(style);
            text(u"}");
            writeScripts(atom, context);
            textRunEndsInSpace = false;
            continue;
        }
        // A new group starts a new run of text, so the space flag of the previous run does not
        // carry over.
        if (style != open) {
            if (open != context)
                closeAlphabet(open);
            if (style != context)
                openAlphabet(style);
            open = style;
            textRunEndsInSpace = false;
        }
        // A text atom passes the flag on to the next one. Any other atom ends the run.
        if (isTextStyle(style)) {
            writeTextInRun(atom, textRunEndsInSpace);
        } else {
            writeAtom(atom, style, inBracket);
            textRunEndsInSpace = false;
        }
        // Classed scripts are skipped here: their class command holds them.
        if (!atom.hasScripts() || isClassedScripts(atom))
            continue;
        // Scripts go inside an alphabet group only when all of them is in its alphabet, or when
        // their base is a bare group ("{}", "{a+b}"), which reads as a base only when the
        // scripts follow it.
        const auto* inner = atom.as<InnerAtom>();
        // A group base is an inner without \left ... \right, or a plain atom with no nucleus and
        // no set delimiter size.
        const bool groupBase = (inner && !inner->hasBoundaries()) ||
                               (MathAtom::isPlainType(atom.type()) && atom.nucleus().isEmpty() &&
                                atom.delimiterSize() == 0);
        // Scripts never go inside a text group. In a math alphabet they stay inside only for a
        // group base, or when every script atom has this style. Once the group is closed, the
        // scripts are written in the context, so each script atom opens its own alphabet.
        if (style != context && (isTextStyle(style) || (!groupBase && !allInStyle(atom, style)))) {
            closeAlphabet(style);
            open = context;
        }
        writeScripts(atom, open);
    }
    // Closes the last group, so the list never leaves a brace open for its caller.
    if (open != context)
        closeAlphabet(open);
}

// Each text face is one command and one brace, nested. closeAlphabet must write one "}" for each
// command opened here, so both take their count from textFaceCommands.
void Writer::openAlphabet(FontStyle style) {
    if (!isTextStyle(style)) {
        command(latex::alphabetName(style));
        text(u"{");
        return;
    }
    for (QStringView name : textFaceCommands(style)) {
        command(name);
        text(u"{");
    }
}

void Writer::closeAlphabet(FontStyle style) {
    const std::size_t groups = isTextStyle(style) ? textFaceCommands(style).size() : 1;
    for (std::size_t i = 0; i < groups; ++i)
        text(u"}");
}

// For example, command("alpha") then text("x") gives "\alpha x", while text("{") gives "\alpha{".
// Empty text returns before touching the flag, so a pending space still applies to the next text.
void Writer::text(QStringView t) {
    if (t.isEmpty())
        return;
    if (m_afterControlWord && isAsciiLetter(t.front()))
        out += u' ';
    m_afterControlWord = false;
    out += t;
}

// The backslash goes out without checking the flag, since it can never merge with a control word
// before it. The flag then comes from the suffix if there is one, else from the name. So
// command("left", "(") clears it, and command("alpha") sets it.
void Writer::command(QStringView name, QStringView suffix) {
    out += u'\\';
    out += name;
    out += suffix;
    const QStringView last = suffix.isEmpty() ? name : suffix;
    m_afterControlWord = !last.isEmpty() && isAsciiLetter(last.back());
}

// inBracket is passed on into the list. option sets it to true for everything between its
// brackets.
void Writer::group(const MathList& list, FontStyle context, bool inBracket) {
    text(u"{");
    writeList(list, context, inBracket);
    text(u"}");
}

void Writer::option(const MathList& list, FontStyle context) {
    text(u"[");
    writeList(list, context, true);
    text(u"]");
}

void Writer::rawGroup(QStringView name) {
    text(u"{");
    text(name);
    text(u"}");
}

// Any other type gives an empty view, and callers take that emptiness to mean the class cannot be
// forced.
QStringView Writer::classCommand(MathAtomType type) {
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

// For example, a binary operator with only a superscript and no nucleus. An ordinary atom needs no
// class command, so it never counts.
bool Writer::isClassedScripts(const MathAtom& atom) {
    return atom.hasScripts() && atom.nucleus().isEmpty() && atom.delimiterSize() == 0 &&
           atom.type() != MathAtomType::Ordinary && !classCommand(atom.type()).isEmpty();
}

// A text style is kept only for a plain atom whose nucleus is one character. A fraction or a
// multi-character nucleus in a text style is written in the default alphabet.
FontStyle Writer::styleOf(const MathAtom& atom) {
    if (isTextStyle(atom.fontStyle()) &&
        (!MathAtom::isPlainType(atom.type()) || !singleCharacter(atom.nucleus())))
        return FontStyle::Default;
    return atom.fontStyle();
}

// Gives false when both scripts are missing or empty, so an atom with empty scripts never counts
// as all in the style.
bool Writer::allInStyle(const MathAtom& atom, FontStyle style) {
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

// The subscript always comes before the superscript, and each is braced: "_{i}^{2}".
void Writer::writeScripts(const MathAtom& atom, FontStyle context) {
    if (const MathList* sub = atom.subscript()) {
        text(u"_");
        group(*sub, context);
    }
    if (const MathList* sup = atom.superscript()) {
        text(u"^");
        group(*sup, context);
    }
}

// Only the plain atoms that fall through to writePlain receive inBracket. Placeholders are written
// as \square, and boundaries reaching here are written by writeMiddle.
void Writer::writeAtom(const MathAtom& atom, FontStyle context, bool inBracket) {
    switch (atom.type()) {
    case MathAtomType::Fraction:
        writeFraction(*this, *atom.as<FractionAtom>(), context);
        return;
    case MathAtomType::Radical:
        writeRadical(*this, *atom.as<RadicalAtom>(), context);
        return;
    case MathAtomType::LargeOperator:
        writeOperator(*this, *atom.as<LargeOperatorAtom>(), context);
        return;
    case MathAtomType::Inner:
        writeInner(*this, *atom.as<InnerAtom>(), context);
        return;
    case MathAtomType::Overline:
    case MathAtomType::Underline:
        writeBar(*this, *atom.as<LineAtom>(), context);
        return;
    case MathAtomType::Accent:
        writeAccent(*this, *atom.as<AccentAtom>(), context);
        return;
    case MathAtomType::Color:
        writeColor(*this, *atom.as<ColorAtom>(), context);
        return;
    case MathAtomType::Size:
        writeSize(*this, *atom.as<SizeAtom>(), context);
        return;
    case MathAtomType::Space:
        writeSpace(*this, *atom.as<SpaceAtom>());
        return;
    case MathAtomType::Style:
        writeStyle(*this, *atom.as<StyleAtom>());
        return;
    case MathAtomType::Table:
        writeTable(*this, *atom.as<TableAtom>(), context, atom.as<TableAtom>()->environment());
        return;
    case MathAtomType::Boundary:
        writeMiddle(*this, atom);
        return;
    case MathAtomType::Placeholder:
        command(u"square");
        return;
    case MathAtomType::Enclosure:
        writeEnclosure(*this, *atom.as<EnclosureAtom>(), context);
        return;
    case MathAtomType::Stack:
        writeStack(*this, *atom.as<StackAtom>(), context);
        return;
    case MathAtomType::Rule:
        writeRule(*this, *atom.as<RuleAtom>());
        return;
    default:
        writePlain(*this, atom, context, inBracket);
        return;
    }
}

} // namespace pellwick::latex
