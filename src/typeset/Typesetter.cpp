#include "typeset/Typesetter.h"

#include "typeset/BorrowedShapes.h"
#include "typeset/CompositeDisplay.h"
#include "typeset/DotSymbols.h"
#include "typeset/FallbackFont.h"
#include "typeset/GlyphStretcher.h"
#include "typeset/LineDisplay.h"
#include "typeset/ListBuilder.h"
#include "typeset/MathAlphabet.h"
#include "typeset/NameSpaces.h"
#include "typeset/TableEnvironment.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

namespace pellwick::typesetting {

namespace {

using MC = MathConstant;

// TeX's table of spaces between classes (The TeXbook, chapter 18): 1 thin, 2 medium, 3 thick;
// negative entries apply in display and text styles only.
constexpr std::array<std::array<qint8, 8>, 8> spaceTable{{
    // ord op bin rel open close punct inner
    {0, 1, -2, -3, 0, 0, 0, -1},     // ord
    {1, 1, 0, -3, 0, 0, 0, -1},      // op
    {-2, -2, 0, 0, -2, 0, 0, -2},    // bin
    {-3, -3, 0, 0, -3, 0, 0, -3},    // rel
    {0, 0, 0, 0, 0, 0, 0, 0},        // open
    {0, 1, -2, -3, 0, 0, 0, -1},     // close
    {-1, -1, 0, -1, -1, -1, -1, -1}, // punct
    {-1, 1, -2, -3, -1, 0, -1, -1},  // inner
}};
constexpr std::array<double, 4> spaceInMu{0, 3, 4, 5};

bool isScriptStyle(LineStyle s) {
    return s == LineStyle::Script || s == LineStyle::ScriptScript;
}

double spaceBetween(SpaceClass left, SpaceClass right, LineStyle style) {
    if (left == SpaceClass::None || right == SpaceClass::None)
        return 0;
    const int entry = spaceTable[static_cast<int>(left)][static_cast<int>(right)];
    if (entry < 0 && isScriptStyle(style))
        return 0;
    return spaceInMu[static_cast<std::size_t>(std::abs(entry))];
}

// A nucleus that is a word, such as \bmod's "mod": a name, set upright.
bool isWord(QStringView nucleus) {
    return nucleus.size() > 1 &&
           std::all_of(nucleus.begin(), nucleus.end(), [](QChar c) { return c.isLetter(); });
}

bool isBinaryWord(const MathAtom& atom) {
    return atom.type() == MathAtomType::BinaryOperator && isWord(atom.nucleus());
}

// Which of the font's script forms a style draws primes in: none, script or script-script.
int scriptLevelOf(LineStyle s) {
    return s == LineStyle::Script ? 1 : s == LineStyle::ScriptScript ? 2 : 0;
}

// The shape of a nucleus that is one of the symbols TeX builds from dots.
const DotSymbol* dotSymbolOf(QStringView nucleus) {
    return nucleus.size() == 1 ? dotSymbol(nucleus[0].unicode()) : nullptr;
}

// Primes, which the font draws raised at full size and in script forms to set as superscripts.
bool isPrime(char32_t c) {
    return (c >= 0x2032 && c <= 0x2037) || c == 0x2057;
}

bool isSinglePrime(const MathAtom& atom) {
    const QString& n = atom.nucleus();
    return n.size() == 1 && isPrime(n[0].unicode()) && !isTextStyle(atom.fontStyle());
}

SpaceClass naturalClass(const MathAtom& atom) {
    if (atom.type() == MathAtomType::Ordinary) {
        if (const DotSymbol* dots = dotSymbolOf(atom.nucleus()); dots && dots->inner)
            return SpaceClass::Inner;
    }
    switch (atom.type()) {
    case MathAtomType::LargeOperator:
        return SpaceClass::Op;
    case MathAtomType::BinaryOperator:
        return SpaceClass::Bin;
    case MathAtomType::Relation:
        return SpaceClass::Rel;
    case MathAtomType::Open:
        return SpaceClass::Open;
    case MathAtomType::Close:
        return SpaceClass::Close;
    case MathAtomType::Punctuation:
        return SpaceClass::Punct;
    case MathAtomType::Fraction:
        return SpaceClass::Inner;
    case MathAtomType::Inner:
        return atom.as<InnerAtom>()->hasBoundaries() ? SpaceClass::Inner : SpaceClass::Ord;
    case MathAtomType::Stack: {
        const StackKind kind = atom.as<StackAtom>()->kind();
        if (kind == StackKind::Relation || isArrowKind(kind))
            return SpaceClass::Rel;
        if (isBraceKind(kind))
            return SpaceClass::Op; // as TeX's braces, operators with limits
        if (kind == StackKind::Over || kind == StackKind::Under) {
            // As amsmath does, a symbol with something set over it keeps its class: =, +.
            const MathList& base = atom.as<StackAtom>()->innerList();
            return base.size() == 1 ? naturalClass(*base.at(0)) : SpaceClass::Ord;
        }
        return SpaceClass::Ord;
    }
    case MathAtomType::Enclosure:
        return atom.as<EnclosureAtom>()->kind() == EnclosureKind::InnerClass ? SpaceClass::Inner
                                                                             : SpaceClass::Ord;
    case MathAtomType::Space:
    case MathAtomType::Style:
        return SpaceClass::None;
    default:
        return SpaceClass::Ord;
    }
}

// The classes of a list's atoms, with TeX's demotion of binary operators that have nothing to
// operate on (at the start, after an operator, relation, opening or punctuation, or before a
// relation, closing or punctuation) to ordinary symbols.
void classify(const MathList& list, SpaceClass leading, std::vector<SpaceClass>& out) {
    out.resize(static_cast<std::size_t>(list.size()));
    SpaceClass previous = leading;
    std::size_t previousAt = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const MathAtom* atom = list.atoms()[i].get();
        SpaceClass c = atom ? naturalClass(*atom) : SpaceClass::None;
        if (c == SpaceClass::None) {
            out[i] = c;
            continue;
        }
        if (c == SpaceClass::Bin && (previous == SpaceClass::None || previous == SpaceClass::Bin ||
                                     previous == SpaceClass::Op || previous == SpaceClass::Rel ||
                                     previous == SpaceClass::Open || previous == SpaceClass::Punct))
            c = SpaceClass::Ord;
        if ((c == SpaceClass::Rel || c == SpaceClass::Close || c == SpaceClass::Punct) &&
            previous == SpaceClass::Bin)
            out[previousAt] = SpaceClass::Ord;
        out[i] = c;
        previous = c;
        previousAt = i;
    }
    if (previous == SpaceClass::Bin && !out.empty())
        out[previousAt] = SpaceClass::Ord;
}

// Atoms set as text in a line display: the plain kinds, except the boundaries of a \left..\right
// pair, which are drawn as delimiters.
bool isCharacterType(MathAtomType t) {
    return MathAtom::isPlainType(t) && t != MathAtomType::Boundary;
}

// Decodes the code point at `i` of `s` and moves `i` past it.
char32_t nextCodePoint(QStringView s, qsizetype& i) {
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

// Delimiter names that the reader may leave in a nucleus, and the characters they draw.
char32_t delimiterCodePoint(QStringView nucleus) {
    if (nucleus.isEmpty() || nucleus == u".")
        return 0;
    qsizetype i = 0;
    const char32_t c = nextCodePoint(nucleus, i);
    switch (c) {
    case '<':
        return 0x27E8;
    case '>':
        return 0x27E9;
    default:
        return c;
    }
}

// The shortest a delimiter meant to be `height` tall may be: TeX's \delimiterfactor (901) and
// \delimitershortfall (5pt at 10pt) let it fall a little short.
double delimiterShortest(double height, const MathFont& f) {
    return std::max(height * 0.901, height - 0.5 * f.size());
}

std::unique_ptr<GlyphDisplay> centredOnAxis(std::unique_ptr<GlyphDisplay> glyph,
                                            const MathFont& f) {
    glyph->shiftDown((glyph->ascent() - glyph->descent()) / 2 - f.axisHeight());
    return glyph;
}

// What setting a text on a line gave.
struct SetText {
    double endX = 0;
    double ascent = 0, descent = 0; // of the text alone
    GlyphId lastGlyph = 0;
    bool lastSlanted = false;
    int glyphs = 0;
};

// Sets the three dots of `shape` on `line` from `x` on, standing for `text`.
void setDots(LineDisplay& line, const MathFont& f, const DotSymbol& shape, QStringView text,
             LineStyle lineStyle, double& x, SetText& out) {
    const GlyphId g = f.glyphFor(shape.dot);
    const double advance = f.advance(g);
    const double gap = shape.gapInScripts || !isScriptStyle(lineStyle) ? shape.gapMu * f.mu() : 0.0;
    const double side = shape.sideMu * f.mu();
    const double width = shape.stacked ? advance : 3 * advance + 2 * gap;
    const double end = x + 2 * side + width;
    double at = x + side;
    for (std::size_t i = 0; i < 3; ++i) {
        // The first dot stands for the character; the others show no text.
        const double raise = shape.raise[i] * f.size();
        line.addGlyph(g, at, i == 0 ? text : QStringView(), i == 0 ? end : at + advance, raise);
        out.ascent = std::max(out.ascent, raise + f.ascent(g));
        out.descent = std::max(out.descent, f.descent(g) - raise);
        if (!shape.stacked)
            at += advance + gap;
    }
    out.ascent = std::max(out.ascent, shape.room * f.size() + f.ascent(g));
    out.lastGlyph = g;
    out.lastSlanted = false;
    out.glyphs += 3;
    x = end;
}

// The glyph of a delimiter, or of the one whose shape it borrows when the font lacks it.
GlyphId delimiterGlyph(const MathFont& f, char32_t c) {
    const GlyphId g = f.glyphFor(c);
    const QStringView shape = g == 0 ? borrowedShape(c) : QStringView();
    return shape.size() == 1 ? f.glyphFor(shape[0].unicode()) : g;
}

// Sets `text` on `line` from `x` on, one glyph per code point in the font style; the symbols
// made of dots as TeX makes them, primes in scripts in the font's script forms.
SetText setText(LineDisplay& line, const MathFont& f, QStringView text, FontStyle style,
                LineStyle lineStyle, double x, LayoutDiagnostics* diagnostics) {
    SetText out;
    const int level = scriptLevelOf(lineStyle);
    // A glyph standing for `stands` (of `c`), taking its room.
    auto place = [&](GlyphId g, QStringView stands, char32_t c) {
        double advance = f.advance(g);
        if (c == ' ' && isTextStyle(style)) // an interword space of text, or a typewriter's
            advance = f.size() * (style == FontStyle::TextTypewriter ? 0.525 : 1.0 / 3);
        line.addGlyph(g, x, stands, x + advance);
        x += advance;
        out.ascent = std::max(out.ascent, f.ascent(g));
        out.descent = std::max(out.descent, f.descent(g));
        out.lastGlyph = g;
        out.lastSlanted = isSlanted(c, style);
        ++out.glyphs;
    };
    // A combining mark (\not's slash, a text accent) centred on the glyph before it, taking no
    // room.
    auto overlay = [&](GlyphId g, QStringView stands) {
        const double baseCentre =
            line.glyphX().back() + f.inkRect(line.glyphs().back()).center().x();
        const double markX = baseCentre - f.inkRect(g).center().x();
        line.addGlyph(g, markX, {}, markX);
        if (!stands.isEmpty())
            line.addText(stands, x);
        out.ascent = std::max(out.ascent, f.ascent(g));
        out.descent = std::max(out.descent, f.descent(g));
    };
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype start = at;
        const char32_t c = nextCodePoint(text, at);
        if (const DotSymbol* dots = dotSymbol(c); dots && !isTextStyle(style)) {
            setDots(line, f, *dots, text.mid(start, at - start), lineStyle, x, out);
            continue;
        }
        if (c >= 0xFE00 && c <= 0xFE0F) {
            // A variation selector: the font has no variant of the character before, which is
            // drawn as it is.
            line.addText(text.mid(start, at - start), x);
            continue;
        }
        if (const double mu = nameSpaceWidth(c); mu > 0 && !isTextStyle(style)) {
            // A space kept in a name (arg\,max) is as wide as TeX's, and shows nothing.
            line.addText(text.mid(start, at - start), x);
            x += mu * f.mu();
            continue;
        }
        if (QChar::category(c) == QChar::Mark_NonSpacing && out.glyphs > 0) {
            overlay(f.glyphFor(c), text.mid(start, at - start));
            continue;
        }
        if (QChar::category(c) == QChar::Mark_NonSpacing && text.size() == at - start) {
            // A mark alone (\not\!\!D), as TeX's \not: taking no room, over a relation's
            // width after it.
            const GlyphId g = f.glyphFor(c);
            const double markX = x + f.advance(f.glyphFor('=')) / 2 - f.inkRect(g).center().x();
            line.addGlyph(g, markX, text, x);
            out.ascent = std::max(out.ascent, f.ascent(g));
            out.descent = std::max(out.descent, f.descent(g));
            continue;
        }
        // A variation sequence that the font draws with a glyph of its own.
        GlyphId g = 0;
        if (qsizetype next = at; next < text.size()) {
            const char32_t selector = nextCodePoint(text, next);
            if (selector >= 0xFE00 && selector <= 0xFE0F) {
                g = f.variantGlyph(c, selector);
                if (g != 0)
                    at = next;
            }
        }
        if (g == 0)
            g = f.glyphFor(styledCodePoint(c, style));
        if (g == 0)
            g = f.glyphFor(c);
        if (level > 0 && isPrime(c) && !isTextStyle(style))
            g = f.scriptForm(g, level);
        if (const QStringView shape = g == 0 ? borrowedShape(c) : QStringView(); !shape.isEmpty()) {
            // The nearest shapes the font has: the first stands for the character.
            QStringView stands = text.mid(start, at - start);
            if (shape.size() == 2 && QChar::category(shape[1].unicode()) == QChar::Mark_Enclosing) {
                // A character in a circle: the circle's room, a thin space each side, the
                // character in its middle.
                const GlyphId base = f.glyphFor(shape[0].unicode());
                const GlyphId ring = f.glyphFor(shape[1].unicode());
                const QRectF ringInk = f.inkRect(ring);
                const double centre = x + f.mu() + ringInk.width() / 2;
                const double end = centre + ringInk.width() / 2 + f.mu();
                line.addGlyph(base, centre - f.inkRect(base).center().x(), stands, end);
                line.addGlyph(ring, centre - ringInk.center().x(), {}, end);
                x = end;
                out.ascent = std::max({out.ascent, f.ascent(base), f.ascent(ring)});
                out.descent = std::max({out.descent, f.descent(base), f.descent(ring)});
                out.lastGlyph = ring;
                out.lastSlanted = false;
                out.glyphs += 2;
                continue;
            }
            for (qsizetype i = 0; i < shape.size();) {
                const char32_t piece = nextCodePoint(shape, i);
                if (QChar::category(piece) == QChar::Mark_NonSpacing)
                    overlay(f.glyphFor(piece), stands);
                else
                    place(f.glyphFor(piece), stands, c);
                stands = {};
            }
            continue;
        }
        if (g == 0) {
            // Drawn from a fallback font, or shown as missing and reported.
            bool found = false;
            const auto fallback = FallbackFont::forCharacter(c, f.size(), &found);
            if (diagnostics) {
                const QString character = QString::fromUcs4(&c, 1);
                QString& listed =
                    found ? diagnostics->fallbackCharacters : diagnostics->missingCharacters;
                if (!listed.contains(character))
                    listed += character;
            }
            if (fallback) {
                const QList<quint32> ids =
                    found ? fallback->glyphIndexesForString(QString::fromUcs4(&c, 1))
                          : QList<quint32>{0};
                const GlyphId fg = ids.value(0);
                const double advance =
                    fallback->advancesForGlyphIndexes(QList<quint32>{fg}).value(0).x();
                line.addFallbackGlyph(*fallback, fg, x, text.mid(start, at - start), x + advance);
                const QRectF box = fallback->boundingRect(fg);
                out.ascent = std::max(out.ascent, -box.top());
                out.descent = std::max(out.descent, box.bottom());
                x += advance;
                out.lastGlyph = 0;
                out.lastSlanted = false;
                ++out.glyphs;
                continue;
            }
        }
        place(g, text.mid(start, at - start), c);
    }
    if (text.isEmpty())
        line.addText({}, x);
    out.endX = x;
    line.setAscent(std::max(line.ascent(), out.ascent));
    line.setDescent(std::max(line.descent(), out.descent));
    return out;
}

} // namespace

std::unique_ptr<MathListDisplay> ListBuilder::sublist(const MathList& list, Style style,
                                                      double middleHeight,
                                                      SpaceClass leading) const {
    if (m_depth >= Typesetter::maxNestingDepth)
        return std::make_unique<MathListDisplay>();
    return ListBuilder(m_fonts, style, m_depth + 1, middleHeight, leading).build(list);
}

std::unique_ptr<MathListDisplay> ListBuilder::build(const MathList& list) {
    classify(list, m_leading, m_classes);
    SpaceClass previous = m_leading;
    bool previousWord = false;
    const qsizetype n = list.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (!list.at(i))
            continue; // a hole in a list made by hand: nothing to set
        const MathAtom& atom = *list.at(i);
        const SpaceClass cls = m_classes[static_cast<std::size_t>(i)];
        if (cls != SpaceClass::None) {
            // A binary operator that is a word (\bmod) stands 5mu from its neighbours in every
            // style, as amsmath sets it.
            const bool word = isBinaryWord(atom);
            const bool besideWord = (word || previousWord) && previous != SpaceClass::None;
            m_x += (besideWord ? 5.0 : spaceBetween(previous, cls, m_style.style)) * font().mu();
            previous = cls;
            previousWord = word;
        }
        const MathAtomType type = atom.type();
        if (isCharacterType(type) && atom.delimiterSize() == 0) {
            addCharacterAtom(list, i);
            continue;
        }
        flushLine();
        Nucleus nucleus;
        DisplayPtr display;
        switch (type) {
        case MathAtomType::Space:
            m_x += atom.as<SpaceAtom>()->amount() * font().mu();
            continue;
        case MathAtomType::Style:
            m_style = {atom.as<StyleAtom>()->style(), m_style.cramped};
            m_font = &m_fonts.forStyle(m_style.style);
            continue;
        case MathAtomType::Fraction:
            display = makeFraction(*atom.as<FractionAtom>());
            break;
        case MathAtomType::Radical:
            display = makeRadical(*atom.as<RadicalAtom>());
            break;
        case MathAtomType::LargeOperator:
            display = makeLargeOperator(*atom.as<LargeOperatorAtom>(), nucleus);
            break;
        case MathAtomType::Inner:
            display = makeInner(*atom.as<InnerAtom>());
            break;
        case MathAtomType::Color:
            display = makeColor(*atom.as<ColorAtom>());
            break;
        case MathAtomType::Size:
            display = makeSize(*atom.as<SizeAtom>());
            break;
        case MathAtomType::Accent:
            display = makeAccent(*atom.as<AccentAtom>(), nucleus);
            break;
        case MathAtomType::Overline:
        case MathAtomType::Underline:
            display = makeBar(*atom.as<LineAtom>());
            break;
        case MathAtomType::Table:
            display = makeTable(*atom.as<TableAtom>());
            break;
        case MathAtomType::Enclosure:
            display = makeEnclosure(*atom.as<EnclosureAtom>());
            break;
        case MathAtomType::Stack:
            display = makeStack(*atom.as<StackAtom>());
            break;
        case MathAtomType::Rule:
            display = makeRule(*atom.as<RuleAtom>());
            break;
        case MathAtomType::Boundary:
            display = makeDelimiter(delimiterCodePoint(atom.nucleus()), m_middleHeight);
            break;
        default: // a character atom drawn at a \big size
            display = makeSizedDelimiter(atom);
            break;
        }
        if (!display)
            continue;
        if (nucleus.ascent == 0 && nucleus.descent == 0) {
            nucleus.ascent = display->ascent();
            nucleus.descent = display->descent();
        }
        Display* placed = display.get();
        place(std::move(display), i);
        // Limits set above and below have used the scripts already.
        if (atom.hasScripts() && !(type == MathAtomType::LargeOperator &&
                                   placed->kind() == Display::Kind::LargeOperator)) {
            addScripts(atom, i, nucleus);
            // The display itself carries the scripts.
            placed->setHasScript(true);
        }
    }
    flushLine();
    m_out->fitToSubDisplays();
    m_out->setWidth(std::max(m_out->width(), m_x));
    m_out->setRange({0, n});
    return std::move(m_out);
}

void ListBuilder::place(DisplayPtr display, qsizetype i) {
    display->setRange({i, 1});
    display->setPosition({m_x, 0});
    m_x += display->width();
    m_out->addSubDisplay(std::move(display));
}

void ListBuilder::flushLine() {
    if (!m_line)
        return;
    m_line->setRange({m_lineStart, m_line->atomCount()});
    m_out->addSubDisplay(std::move(m_line));
}

void ListBuilder::addCharacterAtom(const MathList& list, qsizetype i) {
    const MathAtom& atom = *list.at(i);
    const MathFont& f = font();
    if (!m_line) {
        m_line = std::make_unique<LineDisplay>(f);
        m_line->setPosition({m_x, 0});
        m_lineStart = i;
    }
    LineDisplay& line = *m_line;
    double x = m_x - line.position().x();
    line.beginAtom();

    const QStringView text(atom.nucleus());
    // Numbers and words (the "mod" of \bmod) are upright, as TeX sets names.
    const FontStyle style = atom.fontStyle() == FontStyle::Default &&
                                    (atom.type() == MathAtomType::Number || isWord(text))
                                ? FontStyle::Roman
                                : atom.fontStyle();
    // Primes one after another stand as close as the font's double prime draws them.
    if (i > 0 && isSinglePrime(atom) && list.at(i - 1) && isSinglePrime(*list.at(i - 1)) &&
        !list.at(i - 1)->hasScripts() && line.atomCount() > 1) {
        const int level = scriptLevelOf(m_style.style);
        const auto advance = [&](char32_t c) {
            const GlyphId g = f.glyphFor(c);
            return f.advance(level > 0 ? f.scriptForm(g, level) : g);
        };
        x += advance(0x2033) - 2 * advance(0x2032);
    }
    const SetText set = setText(line, f, text, style, m_style.style, x, m_fonts.diagnostics);
    x = set.endX;
    Nucleus nucleus;
    nucleus.isCharacter = true;
    nucleus.ascent = set.ascent;
    nucleus.descent = set.descent;
    nucleus.glyph = set.glyphs == 1 ? set.lastGlyph : 0;
    nucleus.italicCorrection = f.italicCorrection(set.lastGlyph);

    // A slanted letter followed by an upright one gets its italic correction, so the two do not
    // collide; scripts use it to place the superscript instead.
    if (set.lastSlanted && !atom.hasScripts()) {
        bool nextSlanted = false;
        if (i + 1 < list.size()) {
            const MathAtom* next = list.at(i + 1);
            if (next && isCharacterType(next->type()) && !next->nucleus().isEmpty()) {
                qsizetype j = 0;
                nextSlanted = isSlanted(nextCodePoint(next->nucleus(), j), next->fontStyle());
            }
        }
        if (!nextSlanted)
            x += nucleus.italicCorrection;
    }
    line.setWidth(x);
    m_x = line.position().x() + x;

    if (atom.hasScripts()) {
        line.setHasScript(true);
        flushLine();
        addScripts(atom, i, nucleus);
    }
}

void ListBuilder::addScripts(const MathAtom& atom, qsizetype i, const Nucleus& nucleus) {
    const MathFont& f = font();
    const MathList* sup = atom.superscript();
    const MathList* sub = atom.subscript();
    std::unique_ptr<MathListDisplay> supDisplay, subDisplay;
    if (sup)
        supDisplay = sublist(*sup, m_style.script());
    if (sub)
        subDisplay = sublist(*sub, m_style.subscript());

    // Shifts from the nucleus: TeX starts a character's scripts at its baseline, a box's at its
    // top and bottom less the font's drops.
    double up = 0, down = 0;
    if (!nucleus.isCharacter) {
        up = nucleus.ascent - f.constant(MC::SuperscriptBaselineDropMax);
        down = nucleus.descent + f.constant(MC::SubscriptBaselineDropMin);
    }
    if (supDisplay) {
        up = std::max(up, f.constant(m_style.cramped ? MC::SuperscriptShiftUpCramped
                                                     : MC::SuperscriptShiftUp));
        up = std::max(up, f.constant(MC::SuperscriptBottomMin) + supDisplay->descent());
    }
    if (subDisplay && !supDisplay) {
        down = std::max(down, f.constant(MC::SubscriptShiftDown));
        down = std::max(down, subDisplay->ascent() - f.constant(MC::SubscriptTopMax));
    } else if (subDisplay) {
        down = std::max(down, f.constant(MC::SubscriptShiftDown));
        const double gap = (up - supDisplay->descent()) - (subDisplay->ascent() - down);
        const double minGap = f.constant(MC::SubSuperscriptGapMin);
        if (gap < minGap) {
            down += minGap - gap;
            const double lift =
                f.constant(MC::SuperscriptBottomMaxWithSubscript) - (up - supDisplay->descent());
            if (lift > 0) {
                up += lift;
                down -= lift;
            }
        }
    }

    // Horizontal: the superscript clears the nucleus's slant; math kerning tucks both scripts
    // into the nucleus's corners.
    const double end = m_x;
    double supX = end, subX = end;
    if (nucleus.isLargeOperator) {
        subX -= nucleus.italicCorrection;
    } else {
        supX += nucleus.italicCorrection;
    }
    if (nucleus.glyph != 0) {
        // The kern at the nucleus's corner, read at the script's near edge and at the nucleus's
        // far edge; the larger (less tucked) of the two is safe.
        if (supDisplay) {
            const double k =
                std::max(f.kern(nucleus.glyph, KernCorner::TopRight, nucleus.ascent),
                         f.kern(nucleus.glyph, KernCorner::TopRight, up - supDisplay->descent()));
            supX += k;
        }
        if (subDisplay) {
            const double k = std::max(
                f.kern(nucleus.glyph, KernCorner::BottomRight, -nucleus.descent),
                f.kern(nucleus.glyph, KernCorner::BottomRight, subDisplay->ascent() - down));
            subX += k;
        }
    }
    const double space = f.constant(MC::SpaceAfterScript);
    double right = end;
    if (supDisplay) {
        supDisplay->setLineType(MathListDisplay::LineType::Superscript);
        supDisplay->setIndex(i);
        supDisplay->setPosition({supX, up});
        right = std::max(right, supX + supDisplay->width());
        m_out->addSubDisplay(std::move(supDisplay));
    }
    if (subDisplay) {
        subDisplay->setLineType(MathListDisplay::LineType::Subscript);
        subDisplay->setIndex(i);
        subDisplay->setPosition({subX, -down});
        right = std::max(right, subX + subDisplay->width());
        m_out->addSubDisplay(std::move(subDisplay));
    }
    m_x = right + space;
}

DisplayPtr ListBuilder::makeFraction(const FractionAtom& atom) {
    Style style = m_style;
    if (atom.forcedStyle())
        style.style = *atom.forcedStyle();
    const MathFont& f = m_fonts.forStyle(style.style);
    const bool display = style.style == LineStyle::Display;
    auto num = sublist(atom.numerator(), style.numerator());
    auto den = sublist(atom.denominator(), style.denominator());

    const double axis = f.axisHeight();
    double numShift = 0, denShift = 0, thickness = 0;
    if (atom.hasRule()) {
        thickness = atom.ruleThickness() ? *atom.ruleThickness() * f.size()
                                         : f.constant(MC::FractionRuleThickness);
        numShift = f.constant(display ? MC::FractionNumeratorDisplayStyleShiftUp
                                      : MC::FractionNumeratorShiftUp);
        denShift = f.constant(display ? MC::FractionDenominatorDisplayStyleShiftDown
                                      : MC::FractionDenominatorShiftDown);
        const double numGap =
            f.constant(display ? MC::FractionNumDisplayStyleGapMin : MC::FractionNumeratorGapMin);
        const double denGap = f.constant(display ? MC::FractionDenomDisplayStyleGapMin
                                                 : MC::FractionDenominatorGapMin);
        numShift = std::max(numShift, axis + thickness / 2 + numGap + num->descent());
        denShift = std::max(denShift, den->ascent() + denGap - (axis - thickness / 2));
    } else {
        numShift = f.constant(display ? MC::StackTopDisplayStyleShiftUp : MC::StackTopShiftUp);
        denShift =
            f.constant(display ? MC::StackBottomDisplayStyleShiftDown : MC::StackBottomShiftDown);
        const double gap = f.constant(display ? MC::StackDisplayStyleGapMin : MC::StackGapMin);
        const double clearance = (numShift - num->descent()) - (den->ascent() - denShift);
        if (clearance < gap) {
            numShift += (gap - clearance) / 2;
            denShift += (gap - clearance) / 2;
        }
    }

    auto fraction = std::make_unique<FractionDisplay>();
    const bool delimited = !atom.leftDelimiter().isEmpty() || !atom.rightDelimiter().isEmpty();
    // TeX pads a fraction with the null delimiter space on each side.
    const double pad = f.size() * 0.12;
    const double inner = std::max(num->width(), den->width());
    double left = pad;
    std::unique_ptr<Display> open, close;
    if (delimited) {
        const double height =
            std::max(numShift + num->ascent() - axis, denShift + den->descent() + axis) * 2;
        const double minimum = f.size() * (display ? 2.39 : 1.01);
        open = makeDelimiter(delimiterCodePoint(atom.leftDelimiter()), std::max(height, minimum));
        close = makeDelimiter(delimiterCodePoint(atom.rightDelimiter()), std::max(height, minimum));
        left = open ? open->width() : pad;
    }
    const double numX = left + (inner - num->width()) / 2;
    const double denX = left + (inner - den->width()) / 2;
    fraction->setParts(std::move(num), {numX, numShift}, std::move(den), {denX, -denShift}, axis,
                       thickness, left, inner);
    const bool closed = close != nullptr;
    if (open)
        fraction->addDelimiter(std::move(open), {0, 0});
    if (closed)
        fraction->addDelimiter(std::move(close), {left + inner, 0});
    fraction->finish();
    if (!closed)
        fraction->setWidth(left + inner + pad);
    return fraction;
}

DisplayPtr ListBuilder::makeRadical(const RadicalAtom& atom) {
    const MathFont& f = font();
    const bool display = m_style.style == LineStyle::Display;
    auto radicand = sublist(atom.radicand(), m_style.crampedStyle());
    double gap = f.constant(display ? MC::RadicalDisplayStyleVerticalGap : MC::RadicalVerticalGap);
    const double rule = f.constant(MC::RadicalRuleThickness);
    const double needed = radicand->ascent() + radicand->descent() + gap + rule;
    auto sign = GlyphStretcher(f).vertical(f.glyphFor(0x221A), needed);
    const double signHeight = sign->ascent() + sign->descent();
    if (signHeight > needed)
        gap += (signHeight - needed) / 2;
    // The sign's top meets the top of the rule.
    const double ruleTop = radicand->ascent() + gap + rule;
    sign->shiftDown(sign->ascent() - ruleTop);

    auto radical = std::make_unique<RadicalDisplay>();
    double signX = 0;
    if (atom.degree()) {
        auto degree = sublist(*atom.degree(), {LineStyle::ScriptScript, true});
        const double before = f.constant(MC::RadicalKernBeforeDegree);
        const double after = f.constant(MC::RadicalKernAfterDegree);
        const double raise = signHeight * f.constant(MC::RadicalDegreeBottomRaisePercent) / 100.0;
        signX = std::max(0.0, before + degree->width() + after);
        const double degreeY = -sign->descent() + raise + degree->descent();
        radical->setDegree(std::move(degree), {before, degreeY});
    }
    const double radicandX = signX + sign->width();
    const double radicandWidth = radicand->width();
    radical->setSign(std::move(sign), {signX, 0});
    radical->setRadicand(std::move(radicand), {radicandX, 0});
    radical->addBar(QRectF(radicandX, ruleTop - rule, radicandWidth, rule));
    radical->finish();
    radical->setAscent(std::max(radical->ascent(), ruleTop + f.constant(MC::RadicalExtraAscender)));
    return radical;
}

std::unique_ptr<LineDisplay> ListBuilder::makeText(QStringView text, FontStyle style) const {
    auto line = std::make_unique<LineDisplay>(font());
    line->beginAtom();
    line->setWidth(setText(*line, font(), text, style, m_style.style, 0, m_fonts.diagnostics).endX);
    return line;
}

DisplayPtr ListBuilder::makeLargeOperator(const LargeOperatorAtom& atom, Nucleus& nucleus) {
    const MathFont& f = font();
    const bool display = m_style.style == LineStyle::Display;
    QStringView text(atom.nucleus());
    qsizetype at = 0;
    const char32_t first = text.isEmpty() ? 0 : nextCodePoint(text, at);
    const bool symbol = at == text.size() && first != 0 && !QChar::isLetter(first);

    DisplayPtr op;
    if (atom.body()) {
        // Held in a box of its own, which the editor takes as one piece.
        auto body = std::make_unique<InnerDisplay>();
        body->setInner(sublist(*atom.body(), m_style), {0, 0});
        body->finish();
        op = std::move(body);
    } else if (symbol) {
        const GlyphId g = f.glyphFor(first);
        std::unique_ptr<GlyphDisplay> glyph;
        if (display) {
            glyph = GlyphStretcher(f).vertical(g, f.constant(MC::DisplayOperatorMinHeight));
        } else {
            glyph = std::make_unique<GlyphDisplay>(f, g);
        }
        // Large operators are centred on the axis.
        glyph->shiftDown((glyph->ascent() - glyph->descent()) / 2 - f.axisHeight());
        const GlyphId shown = glyph->pieces().size() == 1 ? glyph->pieces().front().glyph : g;
        nucleus.italicCorrection = f.italicCorrection(shown);
        nucleus.glyph = 0;
        nucleus.isLargeOperator = true;
        op = std::move(glyph);
    } else {
        op = makeOperatorName(text);
    }
    nucleus.ascent = op->ascent();
    nucleus.descent = op->descent();

    const bool limits = atom.limits() == OperatorLimits::Always ||
                        (atom.limits() == OperatorLimits::DisplayOnly && display);
    if (!limits || !atom.hasScripts())
        return op;

    // Limits above and below: the scripts are taken here and not set beside the operator.
    auto result = std::make_unique<LargeOperatorDisplay>();
    std::unique_ptr<MathListDisplay> upper, lower;
    if (atom.superscript())
        upper = sublist(*atom.superscript(), m_style.script());
    if (atom.subscript())
        lower = sublist(*atom.subscript(), m_style.subscript());
    const double width =
        std::max({op->width(), upper ? upper->width() : 0.0, lower ? lower->width() : 0.0});
    const double italic = symbol ? nucleus.italicCorrection : 0;
    const double opAscent = op->ascent(), opDescent = op->descent(), opWidth = op->width();
    result->setNucleus(std::move(op), {(width - opWidth) / 2, 0});
    if (upper) {
        const double gap = std::max(f.constant(MC::UpperLimitGapMin),
                                    f.constant(MC::UpperLimitBaselineRiseMin) - upper->descent());
        const double y = opAscent + gap + upper->descent();
        const double x = (width - upper->width()) / 2 + italic / 2;
        result->setUpperLimit(std::move(upper), {x, y});
    }
    if (lower) {
        const double gap = std::max(f.constant(MC::LowerLimitGapMin),
                                    f.constant(MC::LowerLimitBaselineDropMin) - lower->ascent());
        const double y = -(opDescent + gap + lower->ascent());
        const double x = (width - lower->width()) / 2 - italic / 2;
        result->setLowerLimit(std::move(lower), {x, y});
    }
    result->finish();
    result->setWidth(std::max(result->width(), width));
    nucleus = {};
    return result;
}

DisplayPtr ListBuilder::makeDelimiter(char32_t c, double height) const {
    const MathFont& f = font();
    if (c == 0) {
        // An empty delimiter (".") keeps TeX's null delimiter space.
        auto empty = std::make_unique<GlyphDisplay>(f, std::vector<GlyphDisplay::Piece>{});
        empty->setWidth(f.size() * 0.12);
        return empty;
    }
    return centredOnAxis(GlyphStretcher(f).vertical(delimiterGlyph(f, c), height), f);
}

DisplayPtr ListBuilder::makeSizedDelimiter(const MathAtom& atom) const {
    const char32_t c = delimiterCodePoint(atom.nucleus());
    if (c == 0)
        return makeDelimiter(c, 0);
    // \big, \Big, \bigg, \Bigg: TeX's sizes of 1.2, 1.8, 2.4 and 3 em, as tall as the font draws
    // its parentheses at them, whatever the delimiter.
    static constexpr std::array<double, 5> sizes{0, 1.2, 1.8, 2.4, 3.0};
    const MathFont& f = font();
    const GlyphStretcher stretcher(f);
    const double size = f.size() * sizes[static_cast<std::size_t>(atom.delimiterSize())];
    const double shortest = delimiterShortest(size, f);
    const GlyphId paren = stretcher.nearestVariant(f.glyphFor('('), size, shortest);
    const double height = paren != 0 ? f.ascent(paren) + f.descent(paren) : size;
    return centredOnAxis(
        stretcher.sized(delimiterGlyph(f, c), height, delimiterShortest(height, f)), f);
}

DisplayPtr ListBuilder::makeInner(const InnerAtom& atom) {
    const MathFont& f = font();
    auto result = std::make_unique<InnerDisplay>();
    if (!atom.hasBoundaries()) {
        result->setInner(sublist(atom.innerList(), m_style), {0, 0});
        result->finish();
        return result;
    }
    const bool hasMiddle =
        std::any_of(atom.innerList().begin(), atom.innerList().end(),
                    [](const auto& a) { return a->type() == MathAtomType::Boundary; });
    const auto key = std::make_tuple(&atom, m_style.style, m_style.cramped, m_fonts.text.size());
    std::unique_ptr<MathListDisplay> inner;
    double height = 0;
    if (const auto known = m_fonts.middleHeights->find(key);
        hasMiddle && known != m_fonts.middleHeights->end()) {
        height = known->second;
        inner = sublist(atom.innerList(), m_style, height);
    } else {
        inner = sublist(atom.innerList(), m_style);
        // \left and \right cover the list around the axis, as far as TeX asks.
        const double axis = f.axisHeight();
        const double delta = std::max(inner->ascent() - axis, inner->descent() + axis);
        height = delimiterShortest(2 * delta, f);
        if (hasMiddle) {
            m_fonts.middleHeights->emplace(key, height);
            inner = sublist(atom.innerList(), m_style, height);
        }
    }

    auto delimiter = [&](const MathAtom* boundary) {
        return makeDelimiter(boundary ? delimiterCodePoint(boundary->nucleus()) : 0, height);
    };
    DisplayPtr left = delimiter(atom.leftBoundary());
    DisplayPtr right = delimiter(atom.rightBoundary());
    const double leftWidth = left->width();
    const double innerWidth = inner->width();
    result->setLeft(std::move(left), {0, 0});
    result->setInner(std::move(inner), {leftWidth, 0});
    result->setRight(std::move(right), {leftWidth + innerWidth, 0});
    result->finish();
    return result;
}

DisplayPtr ListBuilder::makeColor(const ColorAtom& atom) {
    auto inner = sublist(atom.innerList(), m_style);
    auto result = std::make_unique<InnerDisplay>();
    result->setInner(std::move(inner), {0, 0});
    result->finish();
    const QColor color = QColor::fromString(atom.color());
    if (color.isValid())
        result->setLocalTextColor(color);
    return result;
}

DisplayPtr ListBuilder::makeSize(const SizeAtom& atom) {
    // LaTeX's sizes in a 10pt document, from \tiny at 5pt to \Huge at 24.88pt, relative to the
    // label's size whatever size the group around is at.
    static constexpr std::array<double, 10> ratios{0.5, 0.7,  0.8,   0.9,   1.0,
                                                   1.2, 1.44, 1.728, 2.074, 2.488};
    const double size = std::min(m_fonts.labelSize * ratios[static_cast<std::size_t>(atom.size())],
                                 Typesetter::maxFontSize);
    FontSet fonts(m_fonts.text.withSize(size));
    fonts.labelSize = m_fonts.labelSize;
    fonts.diagnostics = m_fonts.diagnostics;
    fonts.middleHeights = m_fonts.middleHeights;
    auto result = std::make_unique<InnerDisplay>();
    result->setInner(m_depth >= Typesetter::maxNestingDepth
                         ? std::make_unique<MathListDisplay>()
                         : ListBuilder(fonts, m_style, m_depth + 1).build(atom.innerList()),
                     {0, 0});
    result->finish();
    return result;
}

DisplayPtr ListBuilder::makeAccent(const AccentAtom& atom, Nucleus& nucleus) {
    const MathFont& f = font();
    auto base = sublist(atom.innerList(), m_style.crampedStyle());
    QStringView text(atom.nucleus());
    qsizetype at = 0;
    const char32_t c = text.isEmpty() ? 0x0302 : nextCodePoint(text, at);
    const GlyphId accentGlyph = f.glyphFor(c);

    // A single-glyph base gives its own attachment point; anything else is accented in the
    // middle.
    double attach = base->width() / 2;
    if (atom.innerList().size() == 1 && base->subDisplays().size() == 1 &&
        base->subDisplays().front()->kind() == Display::Kind::Line) {
        const auto* line = static_cast<const LineDisplay*>(base->subDisplays().front().get());
        if (line->glyphs().size() == 1)
            attach =
                line->position().x() + line->glyphX().front() + f.topAccent(line->glyphs().front());
        nucleus.isCharacter = true;
        nucleus.italicCorrection =
            line->glyphs().size() == 1 ? f.italicCorrection(line->glyphs().front()) : 0;
    }
    // Narrow accents (\hat, \tilde) keep the font's own glyph; only wide ones (\widehat,
    // \overrightarrow) take the MATH table's wider variants and assemblies.
    DisplayPtr accent;
    double accentX = 0, accentY = 0;
    const unsigned char combining = QChar::combiningClass(c);
    const bool below = combining == 202 || combining == 220; // \c, \d, \b, \k in maths
    if (accentGlyph == 0) {
        // A mark the font lacks, from a fallback font: its ink centred on the base, clear of it.
        auto mark = makeText(text.left(at), FontStyle::Roman);
        const QRectF ink = mark->inkBounds();
        const double gap = 0.05 * f.size();
        accentX = base->width() / 2 - ink.center().x();
        accentY = below ? -(base->descent() + gap) - (ink.y() + ink.height())
                        : base->ascent() + gap - ink.y();
        accent = std::move(mark);
    } else if (below) {
        // Designed to hang below a letter without depth: lowered by the base's depth.
        accent = std::make_unique<GlyphDisplay>(f, accentGlyph);
        accentX = base->width() / 2 - f.inkRect(accentGlyph).center().x();
        accentY = -base->descent();
    } else {
        auto glyph = atom.isStretchy()
                         ? GlyphStretcher(f).horizontal(accentGlyph, base->width(), true)
                         : std::make_unique<GlyphDisplay>(f, accentGlyph);
        const GlyphId shown =
            glyph->pieces().size() == 1 ? glyph->pieces().front().glyph : accentGlyph;
        const double accentAttach = glyph->isAssembly() ? glyph->width() / 2 : f.topAccent(shown);
        // The font draws accents to sit over a letter of x-height; taller bases lift them.
        accentY = std::max(0.0, base->ascent() - f.constant(MC::AccentBaseHeight));
        accentX = attach - accentAttach;
        accent = std::move(glyph);
    }
    double baseX = 0;
    if (accentX < 0) {
        baseX = -accentX;
        accentX = 0;
    }
    const double baseWidth = base->width();
    auto result = std::make_unique<AccentDisplay>();
    result->setAccentee(std::move(base), {baseX, 0});
    result->setAccent(std::move(accent), {accentX, accentY});
    result->finish();
    // The accent does not widen its base: neighbours keep their distance.
    result->setWidth(baseX + baseWidth);
    return result;
}

DisplayPtr ListBuilder::makeBar(const LineAtom& atom) {
    const MathFont& f = font();
    auto result = std::make_unique<BarDisplay>();
    if (atom.type() == MathAtomType::Overline) {
        auto inner = sublist(atom.innerList(), m_style.crampedStyle());
        const double t = f.constant(MC::OverbarRuleThickness);
        const double y = inner->ascent() + f.constant(MC::OverbarVerticalGap);
        const double w = inner->width();
        result->setInner(std::move(inner), {0, 0});
        result->addBar(QRectF(0, y, w, t));
        result->finish();
        result->setAscent(y + t + f.constant(MC::OverbarExtraAscender));
    } else {
        auto inner = sublist(atom.innerList(), m_style);
        const double t = f.constant(MC::UnderbarRuleThickness);
        const double y = -(inner->descent() + f.constant(MC::UnderbarVerticalGap) + t);
        const double w = inner->width();
        result->setInner(std::move(inner), {0, 0});
        result->addBar(QRectF(0, y, w, t));
        result->finish();
        result->setDescent(-y + f.constant(MC::UnderbarExtraDescender));
    }
    return result;
}

DisplayPtr ListBuilder::makeTable(const TableAtom& atom) {
    const MathFont& f = font();
    const TableEnvironment& environment = layoutEnvironment(atom.environment());
    const Style cellStyle{atom.cellStyle(), m_style.cramped};
    const qsizetype rows = atom.rowCount();
    const qsizetype columns = atom.columnCount();
    std::vector<std::vector<std::unique_ptr<MathListDisplay>>> cells(
        static_cast<std::size_t>(rows));
    std::vector<double> widths(static_cast<std::size_t>(columns), 0.0);
    // Each row's ink (ascent, descent) and its box: the ink grown to the strut.
    std::vector<std::pair<double, double>> ink(static_cast<std::size_t>(rows)),
        box(static_cast<std::size_t>(rows));
    // Array rows are at least as tall as TeX's array strut: 0.7 and 0.3 of a 1.2 em baseline
    // skip, times the environment's stretch. amsmath's displays have no strut.
    const MathFont& cf = m_fonts.forStyle(cellStyle.style);
    const bool strut = environment.rows == RowSpacing::Strut;
    const double strutAscent = strut ? 0.84 * environment.stretch * cf.size() : 0;
    const double strutDescent = strut ? 0.36 * environment.stretch * cf.size() : 0;
    // Tags go right-aligned in a column of their own, a qquad after the widest row, as at the
    // right margin of a display.
    std::vector<std::unique_ptr<MathListDisplay>> tags(static_cast<std::size_t>(rows));
    double tagsWidth = 0;
    for (qsizetype r = 0; r < rows; ++r) {
        const std::size_t ri = static_cast<std::size_t>(r);
        auto& out = cells[ri];
        for (const MathList& cell : atom.row(r)) {
            // In aligned equations the right-hand cell goes on from the left-hand one, so a
            // relation after "&" keeps its space (TeX puts an empty group there).
            const bool continues = environment.pairs && out.size() % 2 == 1;
            out.push_back(
                sublist(cell, cellStyle, 0, continues ? SpaceClass::Ord : SpaceClass::None));
            const auto& d = out.back();
            const std::size_t c = out.size() - 1;
            widths[c] = std::max(widths[c], d->width());
            ink[ri].first = std::max(ink[ri].first, d->ascent());
            ink[ri].second = std::max(ink[ri].second, d->descent());
        }
        if (const MathList* tag = atom.rowTag(r)) {
            tags[ri] = sublist(*tag, m_style);
            tagsWidth = std::max(tagsWidth, tags[ri]->width());
            ink[ri].first = std::max(ink[ri].first, tags[ri]->ascent());
            ink[ri].second = std::max(ink[ri].second, tags[ri]->descent());
        }
        box[ri] = {std::max(ink[ri].first, strutAscent), std::max(ink[ri].second, strutDescent)};
    }
    // Columns: the environment's outer padding, its gap between columns, and between the pairs
    // of an alignment its gap between pairs. A rule between columns sits in the middle of the
    // gap and adds its width, as in LaTeX's array package.
    const double rule = 0.04 * f.size(); // \arrayrulewidth
    const double padding = environment.outerPadding * f.mu();
    std::vector<double> columnX(static_cast<std::size_t>(columns), 0.0);
    std::vector<std::pair<double, TableRule>> verticalRules; // x and kind
    double x = 0;
    auto columnRule = [&](qsizetype boundary) {
        const TableRule kind = atom.columnRule(boundary);
        if (kind == TableRule::None)
            return;
        verticalRules.emplace_back(x, kind);
        x += rule;
    };
    columnRule(0);
    x += padding;
    for (std::size_t c = 0; c < columnX.size(); ++c) {
        if (c > 0) {
            const bool nextPair = environment.pairs && c % 2 == 0;
            const double gap = (nextPair ? environment.pairGap : atom.columnSpacing()) * f.mu();
            x += gap / 2;
            columnRule(static_cast<qsizetype>(c));
            x += gap / 2;
        }
        columnX[c] = x;
        x += widths[c];
    }
    x += padding;
    columnRule(columns);
    const double totalWidth = x;
    const double tagGap = tagsWidth > 0 ? 2 * f.size() : 0;

    // Rows: baselines a baseline skip plus a jot apart in amsmath's displays, boxes stacked in
    // arrays; never closer than a small gap between one row's ink and the next's.
    const double minGap = 0.1 * f.size();
    const double jot = 0.3 * f.size();
    const double extra = atom.rowSpacing() * f.size() * 0.2;
    auto ruleAbove = [&](qsizetype row) {
        return atom.rowRule(row) == TableRule::None ? 0.0 : rule;
    };
    std::vector<double> baselines(static_cast<std::size_t>(rows), 0.0); // down from the top
    // A rule adds its thickness between the rows' boxes, as \hline does, and keeps the small
    // gap from ink that reaches past them.
    auto ruled = [&](qsizetype boundary, double boxes, double inks) {
        const double thickness = ruleAbove(boundary);
        return thickness == 0 ? boxes : std::max(boxes + thickness, inks + thickness + 2 * minGap);
    };
    if (rows > 0)
        baselines[0] = ruled(0, box[0].first, ink[0].first - minGap);
    for (std::size_t r = 1; r < baselines.size(); ++r) {
        const double inks = ink[r - 1].second + ink[r].first;
        double distance = strut ? box[r - 1].second + box[r].first
                                : std::max(1.2 * f.size(), inks + minGap) + jot;
        distance = std::max(distance, inks + minGap);
        baselines[r] = baselines[r - 1] + ruled(static_cast<qsizetype>(r), distance, inks) + extra;
    }
    const double totalHeight =
        rows == 0 ? ruleAbove(0)
                  : baselines.back() + ruled(rows, box.back().second, ink.back().second - minGap);

    // The table is centred on the axis.
    auto table = std::make_unique<TableDisplay>();
    const double top = totalHeight / 2 + f.axisHeight();
    for (qsizetype r = 0; r < rows; ++r) {
        const std::size_t ri = static_cast<std::size_t>(r);
        const double baseline = top - baselines[ri];
        for (std::size_t c = 0; c < cells[ri].size(); ++c) {
            auto& cell = cells[ri][c];
            const double slack = widths[c] - cell->width();
            double cx = columnX[c];
            switch (atom.alignment(static_cast<qsizetype>(c))) {
            case ColumnAlignment::Left:
                break;
            case ColumnAlignment::Center:
                cx += slack / 2;
                break;
            case ColumnAlignment::Right:
                cx += slack;
                break;
            }
            table->addCell(static_cast<int>(r), static_cast<int>(c), std::move(cell),
                           {cx, baseline});
        }
        if (auto& tag = tags[ri]) {
            const double tagX = totalWidth + tagGap + tagsWidth - tag->width();
            table->addTag(static_cast<int>(r), std::move(tag), {tagX, baseline});
        }
    }
    // Rules between rows lie in the middle of the room between the rows' boxes; dashed rules
    // are dashes of 0.4em with gaps of about as long (the dash package's defaults), the gaps
    // evened out so that a dashed rule starts and ends with a dash and meets the frame.
    const double dash = 0.4 * f.size();
    auto addRule = [&](TableRule kind, QRectF line) {
        const bool across = line.width() > line.height();
        const double length = across ? line.width() : line.height();
        const long dashes = std::lround((length + dash) / (2 * dash));
        if (kind == TableRule::Solid || dashes < 2) {
            table->addBar(line);
            return;
        }
        const double step = (length - dash) / double(dashes - 1);
        for (long i = 0; i < dashes; ++i) {
            const double at = double(i) * step;
            table->addBar(across ? QRectF(line.x() + at, line.y(), dash, line.height())
                                 : QRectF(line.x(), line.y() + line.height() - at - dash,
                                          line.width(), dash));
        }
    };
    auto ruleY = [&](qsizetype r) {
        if (r == 0)
            return top - rule;
        if (r == rows)
            return top - totalHeight;
        // In the middle of the room between the boxes, clear of the ink.
        const std::size_t ri = static_cast<std::size_t>(r);
        const double above = top - baselines[ri - 1] - box[ri - 1].second;
        const double below = top - baselines[ri] + box[ri].first;
        const double upperInk = top - baselines[ri - 1] - ink[ri - 1].second;
        const double lowerInk = top - baselines[ri] + ink[ri].first;
        return std::min(std::max((above + below - rule) / 2, lowerInk + minGap),
                        upperInk - minGap - rule);
    };
    for (qsizetype r = 0; r <= rows; ++r) {
        const TableRule kind = atom.rowRule(r);
        if (kind != TableRule::None)
            addRule(kind, QRectF(0, ruleY(r), totalWidth, rule));
    }
    // \cline's rules span their columns' cells, which meet halfway between the columns.
    auto cellEdge = [&](std::size_t c, bool right) {
        if (right ? c + 1 >= columnX.size() : c == 0)
            return right ? totalWidth : 0.0;
        const std::size_t before = right ? c : c - 1;
        return (columnX[before] + widths[before] + columnX[before + 1]) / 2;
    };
    for (const ColumnSpanRule& span : atom.spanRules()) {
        if (span.boundary > rows || span.first >= columns)
            continue;
        const double left = cellEdge(std::size_t(span.first), false);
        const double right = cellEdge(std::size_t(std::min(span.last, columns - 1)), true);
        table->addBar(QRectF(left, ruleY(span.boundary), right - left, rule));
    }
    for (const auto& [ruleX, kind] : verticalRules)
        addRule(kind, QRectF(ruleX, top - totalHeight, rule, totalHeight));
    table->finish();
    table->setWidth(totalWidth + tagGap + tagsWidth);
    table->setAscent(std::max(table->ascent(), totalHeight / 2 + f.axisHeight()));
    table->setDescent(std::max(table->descent(), totalHeight / 2 - f.axisHeight()));
    return table;
}

} // namespace pellwick::typesetting

namespace pellwick {

std::unique_ptr<MathListDisplay> Typesetter::layout(const MathList& list, const MathFont& font,
                                                    LineStyle style,
                                                    LayoutDiagnostics* diagnostics) {
    if (!font.isValid())
        return std::make_unique<MathListDisplay>();
    double size = font.size();
    if (!std::isfinite(size))
        size = minFontSize;
    size = std::clamp(size, minFontSize, maxFontSize);
    typesetting::FontSet fonts(size == font.size() ? font : font.withSize(size));
    fonts.diagnostics = diagnostics;
    return typesetting::ListBuilder(fonts, {style, false}, 0).build(list);
}

} // namespace pellwick
