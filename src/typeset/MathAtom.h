#pragma once

#include "typeset/IndexRange.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pellwick {

class MathList;

/// The kind of an atom. The values of the first eleven are relied on by the editor and must not
/// change.
enum class MathAtomType : int {
    Ordinary = 1,
    Number = 2,
    Variable = 3,
    LargeOperator = 4, ///< \sum, \int, \lim, and named functions such as \sin
    BinaryOperator = 5,
    UnaryOperator = 6,
    Relation = 7,
    Open = 8,
    Close = 9,
    Fraction = 10,
    Radical = 11,
    Punctuation = 12,
    Placeholder = 13, ///< an empty slot to fill; nucleus □ (or ■ while the caret is on it)
    Inner = 14,       ///< \left ... \right, or a braced group that carries scripts
    Underline = 15,
    Overline = 16,
    Accent = 17,
    Boundary = 18, ///< the delimiter of \left, \right or \middle
    Space = 19,
    Style = 20, ///< \displaystyle and its kin: changes the style of the rest of the list
    Color = 21,
    Table = 22,
    Enclosure = 23, ///< \boxed, \cancel, \colorbox, \phantom and their kin around an inner list
    Stack = 24,     ///< \overset, \underset, \stackrel, \xrightarrow: a base with lists over it
    Rule = 25,      ///< \rule: a box of ink
    Size = 26,      ///< \tiny ... \Huge: the rest of a group at another size
};

/// The alphabet an atom is drawn in. `Default` is TeX's math italic for letters and upright for
/// everything else; `Text` is the upright text of \text{...}, where spaces count, and the styles
/// after it are text in the other faces (\textbf, \textit, \textsf, \texttt and their mixtures).
enum class FontStyle : quint8 {
    Default,
    Roman,
    Bold,
    Calligraphic,
    Typewriter,
    Italic,
    SansSerif,
    Fraktur,
    Blackboard,
    BoldItalic,
    Text,
    TextBold,
    TextItalic,
    TextBoldItalic,
    TextSansSerif,
    TextSansSerifBold,
    TextSansSerifItalic,
    TextSansSerifBoldItalic,
    TextTypewriter,
};

/// Whether a style is text, in any face.
constexpr bool isTextStyle(FontStyle style) {
    return style >= FontStyle::Text;
}

/// TeX's four styles.
enum class LineStyle : quint8 { Display, Text, Script, ScriptScript };

/// Where the limits of a large operator go. `DisplayOnly` (TeX's \displaylimits, the default for
/// \sum and \lim) puts them above and below in display style only.
enum class OperatorLimits : quint8 { DisplayOnly, Always, Never };

enum class ColumnAlignment : quint8 { Left, Center, Right };

/// A rule between the rows or columns of a table: | and \hline draw solid ones, : and
/// \hdashline dashed ones.
enum class TableRule : quint8 { None, Solid, Dashed };

/// One atom of a math list: a type, a nucleus and optional superscript and subscript lists.
/// Atoms with more structure are the subclasses below; `as<T>()` reaches them. Atoms are deep
/// copied with `clone()` and compared by value with ==, which ignores `indexRange()`.
class MathAtom {
public:
    /// An atom without structure of its own (every type but those of the subclasses below).
    MathAtom(MathAtomType type, QString nucleus);
    virtual ~MathAtom();

    /// A new atom of any type: the right subclass for structured types, empty parts.
    static std::unique_ptr<MathAtom> make(MathAtomType type, QString nucleus = {});

    MathAtom& operator=(const MathAtom&) = delete;

    std::unique_ptr<MathAtom> clone() const { return cloneAtom(); }
    bool operator==(const MathAtom& other) const;

    MathAtomType type() const { return m_type; }
    /// Changes the type among the types without structure; structured atoms keep theirs.
    void setType(MathAtomType type);

    const QString& nucleus() const { return m_nucleus; }
    void setNucleus(QString nucleus) { m_nucleus = std::move(nucleus); }

    /// Whether this kind of atom can carry scripts (boundaries, spaces, styles and colours
    /// cannot).
    bool scriptsAllowed() const;

    /// The scripts; null when absent (an empty list is a present, empty script).
    MathList* superscript() { return m_superscript.get(); }
    const MathList* superscript() const { return m_superscript.get(); }
    MathList* subscript() { return m_subscript.get(); }
    const MathList* subscript() const { return m_subscript.get(); }
    void setSuperscript(std::unique_ptr<MathList> list);
    void setSubscript(std::unique_ptr<MathList> list);
    void setSuperscript(MathList list);
    void setSubscript(MathList list);
    std::unique_ptr<MathList> takeSuperscript() { return std::move(m_superscript); }
    std::unique_ptr<MathList> takeSubscript() { return std::move(m_subscript); }
    bool hasScripts() const { return m_superscript || m_subscript; }

    FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyle style) { m_fontStyle = style; }

    /// For a delimiter written with \big, \Big, \bigg or \Bigg: 1 to 4; 0 for its natural size.
    int delimiterSize() const { return m_delimiterSize; }
    void setDelimiterSize(int size) { m_delimiterSize = quint8(qBound(0, size, 4)); }

    /// The positions of the original list that this atom stands for; layout fills it (an atom
    /// fused from a run of atoms covers the whole run).
    IndexRange indexRange() const { return m_indexRange; }
    void setIndexRange(IndexRange range) { m_indexRange = range; }

    /// An editing mark that ties an atom to the atom right after it that took its scripts: the
    /// same nonzero loan on both, so that deleting the borrower can give them back. 0 for none;
    /// neither copied nor compared.
    quint32 lentScripts() const { return m_lentScripts; }
    void setLentScripts(quint32 loan) { m_lentScripts = loan; }
    quint32 borrowedScripts() const { return m_borrowedScripts; }
    void setBorrowedScripts(quint32 loan) { m_borrowedScripts = loan; }
    /// An editing mark on the empty slot left where a function's name was deleted: a name typed
    /// there takes up that function's argument. Neither copied nor compared.
    bool emptiedFunction() const { return m_emptiedFunction; }
    void setEmptiedFunction(bool emptied) { m_emptiedFunction = emptied; }

    /// This atom as a `T` (FractionAtom, RadicalAtom, ...), or null when it is not one.
    template <class T>
    T* as() {
        return T::holdsType(m_type) ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* as() const {
        return T::holdsType(m_type) ? static_cast<const T*>(this) : nullptr;
    }

    /// Whether `type` has no structure of its own (no subclass).
    static bool isPlainType(MathAtomType type);

protected:
    MathAtom(const MathAtom& other);
    virtual std::unique_ptr<MathAtom> cloneAtom() const;
    /// Compares the fields of the subclass; `other` has the same type.
    virtual bool equalParts(const MathAtom& other) const;

private:
    QString m_nucleus;
    std::unique_ptr<MathList> m_superscript;
    std::unique_ptr<MathList> m_subscript;
    IndexRange m_indexRange;
    quint32 m_lentScripts = 0;
    quint32 m_borrowedScripts = 0;
    bool m_emptiedFunction = false;
    MathAtomType m_type;
    FontStyle m_fontStyle = FontStyle::Default;
    quint8 m_delimiterSize = 0;
};

/// \frac, \over, \binom, \atop: a numerator and a denominator, with or without a rule, with
/// optional delimiters around (\binom has "(" and ")").
class FractionAtom : public MathAtom {
public:
    FractionAtom();
    FractionAtom(MathList numerator, MathList denominator, bool hasRule = true);
    ~FractionAtom() override;
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Fraction; }

    MathList& numerator() { return *m_numerator; }
    const MathList& numerator() const { return *m_numerator; }
    MathList& denominator() { return *m_denominator; }
    const MathList& denominator() const { return *m_denominator; }
    void setNumerator(MathList list);
    void setDenominator(MathList list);

    bool hasRule() const { return m_hasRule; }
    void setHasRule(bool hasRule) { m_hasRule = hasRule; }
    /// Delimiter characters; empty for none.
    const QString& leftDelimiter() const { return m_leftDelimiter; }
    const QString& rightDelimiter() const { return m_rightDelimiter; }
    void setDelimiters(QString left, QString right);
    /// The style \dfrac (Display) or \tfrac (Text) forces on the fraction; none for \frac.
    std::optional<LineStyle> forcedStyle() const { return m_forcedStyle; }
    void setForcedStyle(std::optional<LineStyle> style) { m_forcedStyle = style; }
    /// The thickness of the rule in ems, as \genfrac gives it; none for the font's own.
    std::optional<double> ruleThickness() const { return m_ruleThickness; }
    void setRuleThickness(std::optional<double> ems) { m_ruleThickness = ems; }

protected:
    FractionAtom(const FractionAtom& other);
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    std::unique_ptr<MathList> m_numerator;
    std::unique_ptr<MathList> m_denominator;
    QString m_leftDelimiter;
    QString m_rightDelimiter;
    std::optional<LineStyle> m_forcedStyle;
    std::optional<double> m_ruleThickness;
    bool m_hasRule = true;
};

/// \sqrt: a radicand and an optional degree.
class RadicalAtom : public MathAtom {
public:
    RadicalAtom();
    ~RadicalAtom() override;
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Radical; }

    MathList& radicand() { return *m_radicand; }
    const MathList& radicand() const { return *m_radicand; }
    void setRadicand(MathList list);
    /// Null for a square root.
    MathList* degree() { return m_degree.get(); }
    const MathList* degree() const { return m_degree.get(); }
    void setDegree(std::unique_ptr<MathList> list);
    void setDegree(MathList list);

protected:
    RadicalAtom(const RadicalAtom& other);
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    std::unique_ptr<MathList> m_radicand;
    std::unique_ptr<MathList> m_degree;
};

/// A large operator (∑, ∫) or a named function (sin, lim); the nucleus is the symbol or the name.
/// An operator made of a formula (\mathop{\overline{x}}) has that formula as its body and an
/// empty nucleus.
class LargeOperatorAtom : public MathAtom {
public:
    explicit LargeOperatorAtom(QString nucleus = {},
                               OperatorLimits limits = OperatorLimits::DisplayOnly);
    ~LargeOperatorAtom() override;
    static bool holdsType(MathAtomType type) { return type == MathAtomType::LargeOperator; }

    OperatorLimits limits() const { return m_limits; }
    void setLimits(OperatorLimits limits) { m_limits = limits; }

    /// Null for an operator drawn from its nucleus.
    const MathList* body() const { return m_body.get(); }
    void setBody(MathList list);

protected:
    LargeOperatorAtom(const LargeOperatorAtom& other);
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    std::unique_ptr<MathList> m_body;
    OperatorLimits m_limits;
};

/// An atom around an inner list: Inner (with \left and \right boundaries, or none for a braced
/// group), Overline, Underline, Accent (nucleus: the combining accent character), Color, Size,
/// Enclosure and Stack.
class InnerListAtom : public MathAtom {
public:
    explicit InnerListAtom(MathAtomType type, QString nucleus = {});
    ~InnerListAtom() override;
    static bool holdsType(MathAtomType type);

    MathList& innerList() { return *m_inner; }
    const MathList& innerList() const { return *m_inner; }
    void setInnerList(MathList list);

protected:
    InnerListAtom(const InnerListAtom& other);
    bool equalParts(const MathAtom& other) const override;

private:
    std::unique_ptr<MathList> m_inner;
};

/// \left ... \right (boundaries are atoms of type Boundary whose nucleus is the delimiter
/// character, empty for "."), or a braced group that carries scripts (no boundaries).
/// \middle delimiters are Boundary atoms inside the inner list.
class InnerAtom : public InnerListAtom {
public:
    InnerAtom();
    ~InnerAtom() override;
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Inner; }

    const MathAtom* leftBoundary() const { return m_left.get(); }
    const MathAtom* rightBoundary() const { return m_right.get(); }
    /// Makes Boundary atoms for the delimiters; nullopt for none.
    void setBoundaries(std::optional<QString> left, std::optional<QString> right);
    bool hasBoundaries() const { return m_left || m_right; }

protected:
    InnerAtom(const InnerAtom& other);
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    std::unique_ptr<MathAtom> m_left;
    std::unique_ptr<MathAtom> m_right;
};

/// \overline or \underline.
class LineAtom : public InnerListAtom {
public:
    explicit LineAtom(MathAtomType type);
    static bool holdsType(MathAtomType type) {
        return type == MathAtomType::Overline || type == MathAtomType::Underline;
    }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
};

/// An accent over its inner list; the nucleus is the accent's combining character (U+0302 for
/// \hat). A stretchy accent (\widehat, \widetilde, \overrightarrow) grows with its list.
class AccentAtom : public InnerListAtom {
public:
    explicit AccentAtom(QString accent = {}, bool stretchy = false);
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Accent; }

    bool isStretchy() const { return m_stretchy; }
    void setStretchy(bool stretchy) { m_stretchy = stretchy; }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    bool m_stretchy;
};

/// \color{name}{...}: the colour is kept as written ("red", "#ff0000").
class ColorAtom : public InnerListAtom {
public:
    explicit ColorAtom(QString color = {});
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Color; }

    const QString& color() const { return m_color; }
    void setColor(QString color) { m_color = std::move(color); }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    QString m_color;
};

/// LaTeX's ten sizes, \tiny to \Huge; `Normal` is the label's own size.
enum class TextSize : quint8 {
    Tiny,
    Script,
    Footnote,
    Small,
    Normal,
    Large,   ///< \large
    Larger,  ///< \Large
    Largest, ///< \LARGE
    Huge,    ///< \huge
    Huger,   ///< \Huge
};

/// A size switch and the rest of its group, which it sets at that size.
class SizeAtom : public InnerListAtom {
public:
    explicit SizeAtom(TextSize size = TextSize::Normal);
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Size; }

    TextSize size() const { return m_size; }
    void setSize(TextSize size) { m_size = size; }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    TextSize m_size;
};

/// What an enclosure does to its inner list.
enum class EnclosureKind : quint8 {
    Box,               ///< \boxed: a frame
    Cancel,            ///< \cancel: struck up to the right
    BackCancel,        ///< \bcancel: struck down to the right
    CrossCancel,       ///< \xcancel: both
    ColorBox,          ///< \colorbox: on a background colour
    FrameColorBox,     ///< \fcolorbox: on a background colour, in a frame of another
    Phantom,           ///< \phantom: its room, not drawn
    HorizontalPhantom, ///< \hphantom: its width only
    VerticalPhantom,   ///< \vphantom: its height and depth only
    Smash,             ///< \smash: drawn, with neither height nor depth
    SmashTop,          ///< \smash[t]: no height
    SmashBottom,       ///< \smash[b]: no depth
    RightLap,          ///< \rlap, \mathrlap: no width, drawn to the right
    LeftLap,           ///< \llap, \mathllap: no width, drawn to the left
    CenterLap,         ///< \clap, \mathclap: no width, drawn centred
    Raise,             ///< \raisebox: raised by `amount()`
    VerticalCenter,    ///< \vcenter: centred on the axis
    InnerClass,        ///< \mathinner: spaced as an inner formula
    StrikeOut,         ///< \sout: struck through
    UnderBar,          ///< \underbar: a bar at a fixed depth, through descenders
    ActuarialAngle,    ///< \angl: a bar above and a rule at the right
    Phase,             ///< \phase: an angle's sides below and at the left, as a phasor's
    Pod,               ///< \pod{n}: (n), set off from what precedes it
    ParenthesizedMod,  ///< \pmod{n}: (mod n), set off
    Mod,               ///< \mod{n}: mod n, set off
};

/// An enclosure around its inner list; colours are kept as written.
class EnclosureAtom : public InnerListAtom {
public:
    explicit EnclosureAtom(EnclosureKind kind = EnclosureKind::Box);
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Enclosure; }

    EnclosureKind kind() const { return m_kind; }
    void setKind(EnclosureKind kind) { m_kind = kind; }
    /// The background of \colorbox and \fcolorbox, and the frame of \fcolorbox.
    const QString& background() const { return m_background; }
    void setBackground(QString color) { m_background = std::move(color); }
    const QString& frame() const { return m_frame; }
    void setFrame(QString color) { m_frame = std::move(color); }
    /// How far \raisebox raises, in ems (down when negative).
    double amount() const { return m_amount; }
    void setAmount(double ems) { m_amount = ems; }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    EnclosureKind m_kind;
    QString m_background;
    QString m_frame;
    double m_amount = 0;
};

/// What a stack is written as.
enum class StackKind : quint8 {
    Over,                 ///< \overset{over}{base}
    Under,                ///< \underset{under}{base}
    Relation,             ///< \stackrel{over}{base}: a relation
    RightArrow,           ///< \xrightarrow[under]{over}: an arrow as long as its labels
    LeftArrow,            ///< \xleftarrow[under]{over}
    UnderRightArrow,      ///< \underrightarrow{base}: an arrow under its base
    UnderLeftArrow,       ///< \underleftarrow{base}
    UnderLeftRightArrow,  ///< \underleftrightarrow{base}
    OverBrace,            ///< \overbrace{base}^{over}: a brace over its base, the label above it
    UnderBrace,           ///< \underbrace{base}_{under}
    DoubleRightArrow,     ///< \xRightarrow[under]{over}
    DoubleLeftArrow,      ///< \xLeftarrow[under]{over}
    LeftRightArrow,       ///< \xleftrightarrow[under]{over}
    RightLeftArrows,      ///< \xrightleftarrows[under]{over}
    OverDoubleArrow,      ///< \Overrightarrow{base}: a double arrow over its base
    OverBracket,          ///< \overbracket{base}^{over}: a square bracket over its base
    UnderBracket,         ///< \underbracket{base}_{under}
    UnderGroup,           ///< \undergroup{base}_{under}: a round bracket under its base
    OverGroup,            ///< \overgroup{base}^{over}: a round bracket over its base
    RightLeftHarpoons,    ///< \xrightleftharpoons[under]{over}
    MapsToArrow,          ///< \xmapsto[under]{over}
    HookRightArrow,       ///< \xhookrightarrow[under]{over}
    HookLeftArrow,        ///< \xhookleftarrow[under]{over}
    TwoHeadRightArrow,    ///< \xtwoheadrightarrow[under]{over}
    TwoHeadLeftArrow,     ///< \xtwoheadleftarrow[under]{over}
    LongEqual,            ///< \xlongequal[under]{over}: an equals sign as long as its labels
    DoubleLeftRightArrow, ///< \xLeftrightarrow[under]{over}
    RightHarpoonUp,       ///< \xrightharpoonup[under]{over}
    RightHarpoonDown,     ///< \xrightharpoondown[under]{over}
    LeftHarpoonUp,        ///< \xleftharpoonup[under]{over}
    LeftHarpoonDown,      ///< \xleftharpoondown[under]{over}
    LeftRightHarpoons,    ///< \xleftrightharpoons[under]{over}
    UnderTilde,           ///< \utilde{base}: a wide tilde under its base
};

/// Whether a stack is a brace or bracket over or under its base, whose label is its first script
/// of that side.
bool isBraceKind(StackKind kind);
/// Whether a stack is a brace or bracket over its base.
bool isOverBrace(StackKind kind);
/// Whether a stack is an extensible arrow as long as its labels.
bool isArrowKind(StackKind kind);

/// A base (the inner list; empty for an extensible arrow) with a list over it and one under it.
/// A brace's label is the first script of its side, as in TeX.
class StackAtom : public InnerListAtom {
public:
    explicit StackAtom(StackKind kind = StackKind::Over);
    ~StackAtom() override;
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Stack; }

    StackKind kind() const { return m_kind; }
    void setKind(StackKind kind) { m_kind = kind; }
    /// Null when absent.
    const MathList* over() const { return m_over.get(); }
    MathList* over() { return m_over.get(); }
    void setOver(std::unique_ptr<MathList> list) { m_over = std::move(list); }
    const MathList* under() const { return m_under.get(); }
    MathList* under() { return m_under.get(); }
    void setUnder(std::unique_ptr<MathList> list) { m_under = std::move(list); }

protected:
    StackAtom(const StackAtom& other);
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    StackKind m_kind;
    std::unique_ptr<MathList> m_over;
    std::unique_ptr<MathList> m_under;
};

/// Horizontal space in mu (18 mu make an em of the current size); negative for \!.
class SpaceAtom : public MathAtom {
public:
    explicit SpaceAtom(double amount = 0);
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Space; }

    double amount() const { return m_amount; }
    void setAmount(double amount) { m_amount = amount; }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    double m_amount;
};

/// \rule[raise]{width}{height}: a box of ink, lengths in ems.
class RuleAtom : public MathAtom {
public:
    RuleAtom(double width = 0, double height = 0, double raise = 0);
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Rule; }

    double width() const { return m_width; }
    double height() const { return m_height; }
    double raise() const { return m_raise; }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    double m_width;
    double m_height;
    double m_raise;
};

/// \displaystyle, \textstyle, \scriptstyle, \scriptscriptstyle.
class StyleAtom : public MathAtom {
public:
    explicit StyleAtom(LineStyle style = LineStyle::Display);
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Style; }

    LineStyle style() const { return m_style; }
    void setStyle(LineStyle style) { m_style = style; }

protected:
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    LineStyle m_style;
};

/// A rule between two rows under the columns `first` to `last` (from 0), as \cline draws.
struct ColumnSpanRule {
    qsizetype boundary; ///< 0 above the first row, `rowCount()` below the last
    qsizetype first;
    qsizetype last;
    bool operator==(const ColumnSpanRule&) const = default;
};

/// A matrix, cases, array or aligned environment: rows of cells. Environments with delimiters
/// (pmatrix, bmatrix, vmatrix, Vmatrix, Bmatrix, cases) are read as an Inner atom whose
/// boundaries are the delimiters and whose inner list is this table alone.
class TableAtom : public MathAtom {
public:
    explicit TableAtom(QString environment = {});
    ~TableAtom() override;
    static bool holdsType(MathAtomType type) { return type == MathAtomType::Table; }

    const QString& environment() const { return m_environment; }
    void setEnvironment(QString environment) { m_environment = std::move(environment); }

    qsizetype rowCount() const { return qsizetype(m_cells.size()); }
    /// The widest row's number of cells.
    qsizetype columnCount() const;
    /// The cells of a row (rows may be shorter than `columnCount()`).
    const std::vector<MathList>& row(qsizetype row) const { return m_cells[size_t(row)]; }
    /// The cell, made (with any missing rows and cells before it) when absent.
    MathList& cell(qsizetype row, qsizetype column);
    void appendRow(std::vector<MathList> cells);

    /// Alignment of each column; columns without an entry are centred.
    ColumnAlignment alignment(qsizetype column) const;
    const std::vector<ColumnAlignment>& alignments() const { return m_alignments; }
    void setAlignments(std::vector<ColumnAlignment> alignments);

    /// The rule at each boundary between columns: index 0 before the first column, index
    /// `columnCount()` after the last; boundaries without an entry have none.
    TableRule columnRule(qsizetype boundary) const;
    const std::vector<TableRule>& columnRules() const { return m_columnRules; }
    void setColumnRules(std::vector<TableRule> rules);
    /// The rule at each boundary between rows: index 0 above the first row, index `rowCount()`
    /// below the last.
    TableRule rowRule(qsizetype boundary) const;
    const std::vector<TableRule>& rowRules() const { return m_rowRules; }
    void setRowRules(std::vector<TableRule> rules);
    /// Rules under some columns only (\cline), in order; drawn at their boundary between rows as
    /// the full rules are, without adding room.
    const std::vector<ColumnSpanRule>& spanRules() const { return m_spanRules; }
    void setSpanRules(std::vector<ColumnSpanRule> rules) { m_spanRules = std::move(rules); }
    /// The tag set at the right of a row, as shown ("(1)" for \tag{1}); null when it has none.
    const MathList* rowTag(qsizetype row) const;
    const std::vector<MathList>& rowTags() const { return m_rowTags; }
    /// An empty list is no tag.
    void setRowTags(std::vector<MathList> tags);

    /// Space between columns, in mu, and extra space between rows, in multiples of the
    /// font's line gap.
    double columnSpacing() const { return m_columnSpacing; }
    void setColumnSpacing(double mu) { m_columnSpacing = mu; }
    double rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(double spacing) { m_rowSpacing = spacing; }
    /// The style the cells are set in (Text for matrices and cases, Display for aligned).
    LineStyle cellStyle() const { return m_cellStyle; }
    void setCellStyle(LineStyle style) { m_cellStyle = style; }

protected:
    TableAtom(const TableAtom& other);
    std::unique_ptr<MathAtom> cloneAtom() const override;
    bool equalParts(const MathAtom& other) const override;

private:
    QString m_environment;
    std::vector<std::vector<MathList>> m_cells;
    std::vector<ColumnAlignment> m_alignments;
    std::vector<TableRule> m_columnRules; // without trailing None, so that equal tables compare so
    std::vector<TableRule> m_rowRules;
    std::vector<ColumnSpanRule> m_spanRules;
    std::vector<MathList> m_rowTags; // without trailing empty ones
    double m_columnSpacing = 18;
    double m_rowSpacing = 0;
    LineStyle m_cellStyle = LineStyle::Text;
};

} // namespace pellwick

// Atoms are used with their lists; one include gives both.
#include "typeset/MathList.h"
