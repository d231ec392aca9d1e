#pragma once

#include "typeset/CompositeDisplay.h"
#include "typeset/LineDisplay.h"
#include "typeset/MathFont.h"
#include "typeset/MathListDisplay.h"
#include "typeset/Typesetter.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace pellwick::typesetting {

// The layout of one list, shared by the files that lay out the families of atoms.

// TeX's atom classes, which decide the space between neighbours.
enum class SpaceClass : quint8 { Ord, Op, Bin, Rel, Open, Close, Punct, Inner, None };

inline LineStyle scriptStyleOf(LineStyle s) {
    return (s == LineStyle::Display || s == LineStyle::Text) ? LineStyle::Script
                                                             : LineStyle::ScriptScript;
}
inline LineStyle fractionStyleOf(LineStyle s) {
    switch (s) {
    case LineStyle::Display:
        return LineStyle::Text;
    case LineStyle::Text:
        return LineStyle::Script;
    default:
        return LineStyle::ScriptScript;
    }
}

// The three fonts of a layout (text size and the two script sizes), and where it reports.
struct FontSet {
    MathFont text, script, scriptScript;
    double labelSize; // the size the layout was asked for, which \large and its kin scale
    LayoutDiagnostics* diagnostics = nullptr;
    // The delimiter height of each \left ... \right group with a \middle, by atom, style and
    // size. Such a group is laid out once to measure it and again with its \middle sized;
    // remembering the height keeps nested groups from being measured again on every level, which
    // grows exponentially with the depth. The font sets of a layout's sizes share it.
    using MiddleHeights = std::map<std::tuple<const InnerAtom*, LineStyle, bool, double>, double>;
    std::shared_ptr<MiddleHeights> middleHeights = std::make_shared<MiddleHeights>();

    explicit FontSet(const MathFont& base)
        : text(base)
        , script(base.withSize(base.size() * base.constant(MathConstant::ScriptPercentScaleDown) /
                               100.0))
        , scriptScript(base.withSize(
              base.size() * base.constant(MathConstant::ScriptScriptPercentScaleDown) / 100.0))
        , labelSize(base.size()) {}

    const MathFont& forStyle(LineStyle s) const {
        switch (s) {
        case LineStyle::Script:
            return script;
        case LineStyle::ScriptScript:
            return scriptScript;
        default:
            return text;
        }
    }
};

struct Style {
    LineStyle style = LineStyle::Display;
    bool cramped = false;

    Style script() const { return {scriptStyleOf(style), cramped}; }
    Style subscript() const { return {scriptStyleOf(style), true}; }
    Style numerator() const { return {fractionStyleOf(style), cramped}; }
    Style denominator() const { return {fractionStyleOf(style), true}; }
    Style crampedStyle() const { return {style, true}; }
};

// What the scripts of an atom attach to.
struct Nucleus {
    double ascent = 0, descent = 0;
    double italicCorrection = 0;
    GlyphId glyph = 0;        // a single glyph nucleus, for math kerning
    bool isCharacter = false; // TeX's character box: scripts start from the baseline
    bool isLargeOperator = false;
};

class ListBuilder {
public:
    ListBuilder(const FontSet& fonts, Style style, int depth, double middleHeight = 0,
                SpaceClass leading = SpaceClass::None)
        : m_fonts(fonts)
        , m_style(style)
        , m_depth(depth)
        , m_middleHeight(middleHeight)
        , m_leading(leading)
        , m_font(&fonts.forStyle(style.style))
        , m_out(std::make_unique<MathListDisplay>()) {}

    std::unique_ptr<MathListDisplay> build(const MathList& list);

private:
    const MathFont& font() const { return *m_font; }
    std::unique_ptr<MathListDisplay> sublist(const MathList& list, Style style,
                                             double middleHeight = 0,
                                             SpaceClass leading = SpaceClass::None) const;

    void addCharacterAtom(const MathList& list, qsizetype i);
    void flushLine();
    void place(DisplayPtr display, qsizetype i);
    void addScripts(const MathAtom& atom, qsizetype i, const Nucleus& nucleus);

    DisplayPtr makeFraction(const FractionAtom& atom);
    DisplayPtr makeRadical(const RadicalAtom& atom);
    DisplayPtr makeLargeOperator(const LargeOperatorAtom& atom, Nucleus& nucleus);
    DisplayPtr makeInner(const InnerAtom& atom);
    DisplayPtr makeColor(const ColorAtom& atom);
    DisplayPtr makeSize(const SizeAtom& atom);
    DisplayPtr makeAccent(const AccentAtom& atom, Nucleus& nucleus);
    DisplayPtr makeBar(const LineAtom& atom);
    DisplayPtr makeTable(const TableAtom& atom);
    DisplayPtr makeEnclosure(const EnclosureAtom& atom);
    DisplayPtr makeStack(const StackAtom& atom);
    /// A brace as wide as its base, with its label (if any) beyond it; the edge of the brace
    /// next to the base on the baseline.
    std::unique_ptr<MathListDisplay> braceWithLabel(bool over, char32_t character, double width,
                                                    std::unique_ptr<MathListDisplay> label) const;
    DisplayPtr makeRule(const RuleAtom& atom) const;
    /// A large operator's name, and the bar or arrow a combining mark after it draws across it
    /// (\varlimsup, \varinjlim).
    DisplayPtr makeOperatorName(QStringView name) const;
    /// A delimiter centred on the axis, at least `height` tall.
    DisplayPtr makeDelimiter(char32_t c, double height) const;
    /// A delimiter of a set size (\big and its kin), centred on the axis.
    DisplayPtr makeSizedDelimiter(const MathAtom& atom) const;
    std::unique_ptr<LineDisplay> makeText(QStringView text, FontStyle style) const;

    const FontSet& m_fonts;
    Style m_style;
    int m_depth;
    double m_middleHeight;
    SpaceClass m_leading; // the class before the list's first atom
    const MathFont* m_font;
    std::unique_ptr<MathListDisplay> m_out;
    std::unique_ptr<LineDisplay> m_line;
    qsizetype m_lineStart = 0;
    double m_x = 0;
    std::vector<SpaceClass> m_classes;
};

} // namespace pellwick::typesetting
