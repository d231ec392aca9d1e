/*
 * Builds, copies and compares the atoms that make up a math formula. `MathAtom::make` picks the
 * subclass that matches a type and fills in its nucleus. `clone()` calls the virtual `cloneAtom`,
 * which runs the copy constructor of the most derived class; each constructor copies its owned
 * lists into new storage, so the clone shares no lists with the source. `operator==` checks the
 * type and the base fields first and only then calls the virtual `equalParts`, so every override
 * can `static_cast` `other` to its own class. Tables trim trailing empty rules and tags when they
 * are set, so equal tables compare equal however they were padded.
 */
#include "typeset/MathAtom.h"

#include <algorithm>

namespace pellwick {

namespace {

// Null stays null; otherwise the result is a new MathList copy-constructed from `*list` and owned
// by the caller.
std::unique_ptr<MathList> copyOf(const std::unique_ptr<MathList>& list) {
    return list ? std::make_unique<MathList>(*list) : nullptr;
}

// Two absent lists are equal, one absent and one present are not, and two present lists compare by
// value. For example, a null superscript and an empty one differ, since an empty list is a
// present, empty script.
bool sameList(const std::unique_ptr<MathList>& a, const std::unique_ptr<MathList>& b) {
    return a ? b && *a == *b : !b;
}

bool sameAtom(const std::unique_ptr<MathAtom>& a, const std::unique_ptr<MathAtom>& b) {
    return a ? b && *a == *b : !b;
}

} // namespace

// ---- MathAtom

MathAtom::MathAtom(MathAtomType type, QString nucleus)
    : m_nucleus(std::move(nucleus))
    , m_type(type) {}

// The editing marks (`m_lentScripts`, `m_borrowedScripts`, `m_emptiedFunction`) are left out, so a
// copy starts with them at 0 and false.
MathAtom::MathAtom(const MathAtom& other)
    : m_nucleus(other.m_nucleus)
    , m_superscript(copyOf(other.m_superscript))
    , m_subscript(copyOf(other.m_subscript))
    , m_indexRange(other.m_indexRange)
    , m_type(other.m_type)
    , m_fontStyle(other.m_fontStyle)
    , m_delimiterSize(other.m_delimiterSize) {}

MathAtom::~MathAtom() = default;

// Each structured type is default-constructed as its subclass and then given the nucleus, so its
// own parts start empty. Overline and Underline share LineAtom, which keeps the type it is given.
std::unique_ptr<MathAtom> MathAtom::make(MathAtomType type, QString nucleus) {
    std::unique_ptr<MathAtom> atom;
    switch (type) {
    case MathAtomType::Fraction:
        atom = std::make_unique<FractionAtom>();
        break;
    case MathAtomType::Radical:
        atom = std::make_unique<RadicalAtom>();
        break;
    case MathAtomType::LargeOperator:
        atom = std::make_unique<LargeOperatorAtom>();
        break;
    case MathAtomType::Inner:
        atom = std::make_unique<InnerAtom>();
        break;
    case MathAtomType::Overline:
    case MathAtomType::Underline:
        atom = std::make_unique<LineAtom>(type);
        break;
    case MathAtomType::Accent:
        atom = std::make_unique<AccentAtom>();
        break;
    case MathAtomType::Color:
        atom = std::make_unique<ColorAtom>();
        break;
    case MathAtomType::Size:
        atom = std::make_unique<SizeAtom>();
        break;
    case MathAtomType::Space:
        atom = std::make_unique<SpaceAtom>();
        break;
    case MathAtomType::Style:
        atom = std::make_unique<StyleAtom>();
        break;
    case MathAtomType::Table:
        atom = std::make_unique<TableAtom>();
        break;
    case MathAtomType::Enclosure:
        atom = std::make_unique<EnclosureAtom>();
        break;
    case MathAtomType::Stack:
        atom = std::make_unique<StackAtom>();
        break;
    case MathAtomType::Rule:
        atom = std::make_unique<RuleAtom>();
        break;
    // The eleven plain types end here, and so does any type without a case above: they get an atom
    // of the base class alone.
    default:
        return std::make_unique<MathAtom>(type, std::move(nucleus));
    }
    atom->setNucleus(std::move(nucleus));
    return atom;
}

// These are exactly the types that `make` sends to its default branch, that is, the types with no
// subclass.
bool MathAtom::isPlainType(MathAtomType type) {
    switch (type) {
    case MathAtomType::Ordinary:
    case MathAtomType::Number:
    case MathAtomType::Variable:
    case MathAtomType::BinaryOperator:
    case MathAtomType::UnaryOperator:
    case MathAtomType::Relation:
    case MathAtomType::Open:
    case MathAtomType::Close:
    case MathAtomType::Punctuation:
    case MathAtomType::Placeholder:
    case MathAtomType::Boundary:
        return true;
    default:
        return false;
    }
}

// The change is silently ignored unless both the old and the new type are plain. `as<T>()` decides
// by `m_type` alone, so retyping a FractionAtom as Ordinary, for example, would let `as<>` cast to
// a class the object is not.
void MathAtom::setType(MathAtomType type) {
    if (isPlainType(m_type) && isPlainType(type))
        m_type = type;
}

// Advisory only: `setSuperscript` and `setSubscript` do not check it, so callers that attach
// scripts must ask first.
bool MathAtom::scriptsAllowed() const {
    switch (m_type) {
    case MathAtomType::Boundary:
    case MathAtomType::Space:
    case MathAtomType::Style:
    case MathAtomType::Color:
    case MathAtomType::Size:
        return false;
    default:
        return true;
    }
}

// Passing null removes the script.
void MathAtom::setSuperscript(std::unique_ptr<MathList> list) {
    m_superscript = std::move(list);
}

void MathAtom::setSubscript(std::unique_ptr<MathList> list) {
    m_subscript = std::move(list);
}

// Always leaves a present script, even when `list` is empty.
void MathAtom::setSuperscript(MathList list) {
    m_superscript = std::make_unique<MathList>(std::move(list));
}

void MathAtom::setSubscript(MathList list) {
    m_subscript = std::make_unique<MathList>(std::move(list));
}

// The type is compared first, and `&&` stops at the first mismatch, so `equalParts` only ever sees
// an `other` of the same class. `indexRange` and the editing marks do not take part.
bool MathAtom::operator==(const MathAtom& other) const {
    return m_type == other.m_type && m_nucleus == other.m_nucleus &&
           m_fontStyle == other.m_fontStyle && m_delimiterSize == other.m_delimiterSize &&
           sameList(m_superscript, other.m_superscript) &&
           sameList(m_subscript, other.m_subscript) && equalParts(other);
}

std::unique_ptr<MathAtom> MathAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new MathAtom(*this));
}

// A plain atom has nothing beyond the base fields, which `operator==` has already compared.
bool MathAtom::equalParts(const MathAtom&) const {
    return true;
}

// ---- FractionAtom

FractionAtom::FractionAtom()
    : FractionAtom(MathList(), MathList()) {}

// The numerator and denominator are always allocated, even when empty. The accessors and
// `setNumerator`/`setDenominator` dereference them without checking.
FractionAtom::FractionAtom(MathList numerator, MathList denominator, bool hasRule)
    : MathAtom(MathAtomType::Fraction, {})
    , m_numerator(std::make_unique<MathList>(std::move(numerator)))
    , m_denominator(std::make_unique<MathList>(std::move(denominator)))
    , m_hasRule(hasRule) {}

// The delimiters, forced style, rule thickness and rule flag are copied as values; the two lists
// are copied into new storage.
FractionAtom::FractionAtom(const FractionAtom& other)
    : MathAtom(other)
    , m_numerator(copyOf(other.m_numerator))
    , m_denominator(copyOf(other.m_denominator))
    , m_leftDelimiter(other.m_leftDelimiter)
    , m_rightDelimiter(other.m_rightDelimiter)
    , m_forcedStyle(other.m_forcedStyle)
    , m_ruleThickness(other.m_ruleThickness)
    , m_hasRule(other.m_hasRule) {}

FractionAtom::~FractionAtom() = default;

void FractionAtom::setNumerator(MathList list) {
    *m_numerator = std::move(list);
}

void FractionAtom::setDenominator(MathList list) {
    *m_denominator = std::move(list);
}

void FractionAtom::setDelimiters(QString left, QString right) {
    m_leftDelimiter = std::move(left);
    m_rightDelimiter = std::move(right);
}

std::unique_ptr<MathAtom> FractionAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new FractionAtom(*this));
}

// Optionals compare with their presence, so a rule thickness of nullopt (the font's own) differs
// from an explicit 0.0.
bool FractionAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const FractionAtom&>(other);
    return m_hasRule == o.m_hasRule && m_forcedStyle == o.m_forcedStyle &&
           m_ruleThickness == o.m_ruleThickness && m_leftDelimiter == o.m_leftDelimiter &&
           m_rightDelimiter == o.m_rightDelimiter && *m_numerator == *o.m_numerator &&
           *m_denominator == *o.m_denominator;
}

// ---- RadicalAtom

RadicalAtom::RadicalAtom()
    : MathAtom(MathAtomType::Radical, {})
    , m_radicand(std::make_unique<MathList>()) {}

// The radicand is always present; the degree may be null and stays null in the copy.
RadicalAtom::RadicalAtom(const RadicalAtom& other)
    : MathAtom(other)
    , m_radicand(copyOf(other.m_radicand))
    , m_degree(copyOf(other.m_degree)) {}

RadicalAtom::~RadicalAtom() = default;

void RadicalAtom::setRadicand(MathList list) {
    *m_radicand = std::move(list);
}

void RadicalAtom::setDegree(std::unique_ptr<MathList> list) {
    m_degree = std::move(list);
}

void RadicalAtom::setDegree(MathList list) {
    m_degree = std::make_unique<MathList>(std::move(list));
}

std::unique_ptr<MathAtom> RadicalAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new RadicalAtom(*this));
}

bool RadicalAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const RadicalAtom&>(other);
    // The radicand is dereferenced directly because it is never null; the optional degree goes
    // through `sameList`.
    return *m_radicand == *o.m_radicand && sameList(m_degree, o.m_degree);
}

// ---- LargeOperatorAtom

LargeOperatorAtom::LargeOperatorAtom(QString nucleus, OperatorLimits limits)
    : MathAtom(MathAtomType::LargeOperator, std::move(nucleus))
    , m_limits(limits) {}

// `m_body` is null for an operator drawn from its nucleus and stays null in the copy.
LargeOperatorAtom::LargeOperatorAtom(const LargeOperatorAtom& other)
    : MathAtom(other)
    , m_body(copyOf(other.m_body))
    , m_limits(other.m_limits) {}

LargeOperatorAtom::~LargeOperatorAtom() = default;

void LargeOperatorAtom::setBody(MathList list) {
    m_body = std::make_unique<MathList>(std::move(list));
}

std::unique_ptr<MathAtom> LargeOperatorAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new LargeOperatorAtom(*this));
}

bool LargeOperatorAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const LargeOperatorAtom&>(other);
    // Two operators with the same nucleus and limits are equal only if both lack a body or both
    // have equal bodies.
    return m_limits == o.m_limits && sameList(m_body, o.m_body);
}

// ---- InnerListAtom and its kinds

InnerListAtom::InnerListAtom(MathAtomType type, QString nucleus)
    : MathAtom(type, std::move(nucleus))
    , m_inner(std::make_unique<MathList>()) {
    // Checked only in debug builds. In release builds a type outside `holdsType` is accepted
    // without complaint.
    Q_ASSERT(holdsType(type));
}

InnerListAtom::InnerListAtom(const InnerListAtom& other)
    : MathAtom(other)
    , m_inner(copyOf(other.m_inner)) {}

InnerListAtom::~InnerListAtom() = default;

// These are the types whose classes derive from InnerListAtom. `as<InnerListAtom>()` uses this
// list, so any of them can be reached through the shared base.
bool InnerListAtom::holdsType(MathAtomType type) {
    switch (type) {
    case MathAtomType::Inner:
    case MathAtomType::Overline:
    case MathAtomType::Underline:
    case MathAtomType::Accent:
    case MathAtomType::Color:
    case MathAtomType::Size:
    case MathAtomType::Enclosure:
    case MathAtomType::Stack:
        return true;
    default:
        return false;
    }
}

void InnerListAtom::setInnerList(MathList list) {
    *m_inner = std::move(list);
}

// `m_inner` is allocated by every InnerListAtom constructor, so both sides can be dereferenced.
bool InnerListAtom::equalParts(const MathAtom& other) const {
    return *m_inner == *static_cast<const InnerListAtom&>(other).m_inner;
}

InnerAtom::InnerAtom()
    : InnerListAtom(MathAtomType::Inner) {}

// The boundary atoms are deep-copied through `clone()`; a missing boundary stays null.
InnerAtom::InnerAtom(const InnerAtom& other)
    : InnerListAtom(other)
    , m_left(other.m_left ? other.m_left->clone() : nullptr)
    , m_right(other.m_right ? other.m_right->clone() : nullptr) {}

InnerAtom::~InnerAtom() = default;

void InnerAtom::setBoundaries(std::optional<QString> left, std::optional<QString> right) {
    // The lambda moves the string out of the optional. nullopt gives no boundary, while an empty
    // string gives a Boundary atom with an empty nucleus. For example, `setBoundaries("(",
    // std::nullopt)` makes a left "(" and no right, and `hasBoundaries()` is then true.
    auto boundary = [](std::optional<QString>& delimiter) -> std::unique_ptr<MathAtom> {
        if (!delimiter)
            return nullptr;
        return std::make_unique<MathAtom>(MathAtomType::Boundary, std::move(*delimiter));
    };
    m_left = boundary(left);
    m_right = boundary(right);
}

std::unique_ptr<MathAtom> InnerAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new InnerAtom(*this));
}

// Boundaries compare by value through `sameAtom`, and only then does the comparison fall through
// to the inner list.
bool InnerAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const InnerAtom&>(other);
    return sameAtom(m_left, o.m_left) && sameAtom(m_right, o.m_right) &&
           InnerListAtom::equalParts(other);
}

LineAtom::LineAtom(MathAtomType type)
    : InnerListAtom(type) {
    // Here `holdsType` is LineAtom's own, which hides the base one, so this check is narrower than
    // the base constructor's: it accepts Overline or Underline only.
    Q_ASSERT(holdsType(type));
}

std::unique_ptr<MathAtom> LineAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new LineAtom(*this));
}

// The accent character is stored as the nucleus, which `operator==` already compares, so
// `equalParts` adds only the stretchy flag.
AccentAtom::AccentAtom(QString accent, bool stretchy)
    : InnerListAtom(MathAtomType::Accent, std::move(accent))
    , m_stretchy(stretchy) {}

std::unique_ptr<MathAtom> AccentAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new AccentAtom(*this));
}

bool AccentAtom::equalParts(const MathAtom& other) const {
    return m_stretchy == static_cast<const AccentAtom&>(other).m_stretchy &&
           InnerListAtom::equalParts(other);
}

ColorAtom::ColorAtom(QString color)
    : InnerListAtom(MathAtomType::Color)
    , m_color(std::move(color)) {}

std::unique_ptr<MathAtom> ColorAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new ColorAtom(*this));
}

// Colours compare as written, so "red" and "#ff0000" count as different.
bool ColorAtom::equalParts(const MathAtom& other) const {
    return m_color == static_cast<const ColorAtom&>(other).m_color &&
           InnerListAtom::equalParts(other);
}

SizeAtom::SizeAtom(TextSize size)
    : InnerListAtom(MathAtomType::Size)
    , m_size(size) {}

std::unique_ptr<MathAtom> SizeAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new SizeAtom(*this));
}

bool SizeAtom::equalParts(const MathAtom& other) const {
    return m_size == static_cast<const SizeAtom&>(other).m_size && InnerListAtom::equalParts(other);
}

// ---- EnclosureAtom, StackAtom

EnclosureAtom::EnclosureAtom(EnclosureKind kind)
    : InnerListAtom(MathAtomType::Enclosure)
    , m_kind(kind) {}

std::unique_ptr<MathAtom> EnclosureAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new EnclosureAtom(*this));
}

// Background, frame and amount are compared for every kind, even kinds that do not use them. A Box
// with leftover background text therefore differs from one without.
bool EnclosureAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const EnclosureAtom&>(other);
    return m_kind == o.m_kind && m_background == o.m_background && m_frame == o.m_frame &&
           m_amount == o.m_amount && InnerListAtom::equalParts(other);
}

// These are the six brace and bracket kinds, whose label is the first script on their side.
// `isOverBrace` picks out the three over kinds, and the rest of this set sit under their base.
bool isBraceKind(StackKind kind) {
    switch (kind) {
    case StackKind::OverBrace:
    case StackKind::UnderBrace:
    case StackKind::OverBracket:
    case StackKind::UnderBracket:
    case StackKind::UnderGroup:
    case StackKind::OverGroup:
        return true;
    default:
        return false;
    }
}

bool isOverBrace(StackKind kind) {
    return kind == StackKind::OverBrace || kind == StackKind::OverBracket ||
           kind == StackKind::OverGroup;
}

// These are the extensible arrows and the long equals sign, sized by their labels.
// UnderRightArrow, OverDoubleArrow and UnderTilde are left out: they are drawn against their base.
bool isArrowKind(StackKind kind) {
    switch (kind) {
    case StackKind::RightArrow:
    case StackKind::LeftArrow:
    case StackKind::DoubleRightArrow:
    case StackKind::DoubleLeftArrow:
    case StackKind::LeftRightArrow:
    case StackKind::RightLeftArrows:
    case StackKind::RightLeftHarpoons:
    case StackKind::MapsToArrow:
    case StackKind::HookRightArrow:
    case StackKind::HookLeftArrow:
    case StackKind::TwoHeadRightArrow:
    case StackKind::TwoHeadLeftArrow:
    case StackKind::LongEqual:
    case StackKind::DoubleLeftRightArrow:
    case StackKind::RightHarpoonUp:
    case StackKind::RightHarpoonDown:
    case StackKind::LeftHarpoonUp:
    case StackKind::LeftHarpoonDown:
    case StackKind::LeftRightHarpoons:
        return true;
    default:
        return false;
    }
}

StackAtom::StackAtom(StackKind kind)
    : InnerListAtom(MathAtomType::Stack)
    , m_kind(kind) {}

// The over and under lists get the same null-preserving deep copy as `copyOf` gives.
StackAtom::StackAtom(const StackAtom& other)
    : InnerListAtom(other)
    , m_kind(other.m_kind)
    , m_over(other.m_over ? std::make_unique<MathList>(*other.m_over) : nullptr)
    , m_under(other.m_under ? std::make_unique<MathList>(*other.m_under) : nullptr) {}

StackAtom::~StackAtom() = default;

std::unique_ptr<MathAtom> StackAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new StackAtom(*this));
}

bool StackAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const StackAtom&>(other);
    // Same rule as `sameList`, but on raw pointers: both absent is equal, one absent is not, both
    // present compare by value.
    auto same = [](const MathList* a, const MathList* b) {
        return (!a && !b) || (a && b && *a == *b);
    };
    return m_kind == o.m_kind && same(m_over.get(), o.m_over.get()) &&
           same(m_under.get(), o.m_under.get()) && InnerListAtom::equalParts(other);
}

// ---- RuleAtom, SpaceAtom, StyleAtom

RuleAtom::RuleAtom(double width, double height, double raise)
    : MathAtom(MathAtomType::Rule, {})
    , m_width(width)
    , m_height(height)
    , m_raise(raise) {}

// `make_unique` can reach the implicitly declared copy constructor here, because RuleAtom,
// SpaceAtom and StyleAtom declare none of their own.
std::unique_ptr<MathAtom> RuleAtom::cloneAtom() const {
    return std::make_unique<RuleAtom>(*this);
}

bool RuleAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const RuleAtom&>(other);
    return m_width == o.m_width && m_height == o.m_height && m_raise == o.m_raise;
}

SpaceAtom::SpaceAtom(double amount)
    : MathAtom(MathAtomType::Space, {})
    , m_amount(amount) {}

std::unique_ptr<MathAtom> SpaceAtom::cloneAtom() const {
    return std::make_unique<SpaceAtom>(*this);
}

bool SpaceAtom::equalParts(const MathAtom& other) const {
    return m_amount == static_cast<const SpaceAtom&>(other).m_amount;
}

StyleAtom::StyleAtom(LineStyle style)
    : MathAtom(MathAtomType::Style, {})
    , m_style(style) {}

std::unique_ptr<MathAtom> StyleAtom::cloneAtom() const {
    return std::make_unique<StyleAtom>(*this);
}

bool StyleAtom::equalParts(const MathAtom& other) const {
    return m_style == static_cast<const StyleAtom&>(other).m_style;
}

// ---- TableAtom

TableAtom::TableAtom(QString environment)
    : MathAtom(MathAtomType::Table, {})
    , m_environment(std::move(environment)) {}

// The defaulted copy copies every member, including each row's vector of cells.
TableAtom::TableAtom(const TableAtom& other) = default;
TableAtom::~TableAtom() = default;

// An empty table has 0 columns. For rows of 2, 3 and 1 cells, the maximum gives 3.
qsizetype TableAtom::columnCount() const {
    size_t columns = 0;
    for (const auto& row : m_cells)
        columns = std::max(columns, row.size());
    return qsizetype(columns);
}

// Grows the table as needed. On an empty table, `cell(1, 2)` adds two rows, gives row 1 three
// cells and leaves row 0 empty. Because the growth resizes vectors, the returned reference is only
// good until the next `cell` or `appendRow` call.
MathList& TableAtom::cell(qsizetype row, qsizetype column) {
    Q_ASSERT(row >= 0 && column >= 0);
    if (size_t(row) >= m_cells.size())
        m_cells.resize(size_t(row) + 1);
    auto& cells = m_cells[size_t(row)];
    if (size_t(column) >= cells.size())
        cells.resize(size_t(column) + 1);
    return cells[size_t(column)];
}

void TableAtom::appendRow(std::vector<MathList> cells) {
    m_cells.push_back(std::move(cells));
}

// A column past the last entry, or a negative one (which wraps to a huge `size_t`), is centred.
ColumnAlignment TableAtom::alignment(qsizetype column) const {
    return size_t(column) < m_alignments.size() ? m_alignments[size_t(column)]
                                                : ColumnAlignment::Center;
}

void TableAtom::setAlignments(std::vector<ColumnAlignment> alignments) {
    m_alignments = std::move(alignments);
}

namespace {

// Negative or out-of-range boundaries have no rule, so a trimmed vector answers just as the full
// one did.
TableRule ruleAt(const std::vector<TableRule>& rules, qsizetype boundary) {
    return boundary >= 0 && size_t(boundary) < rules.size() ? rules[size_t(boundary)]
                                                            : TableRule::None;
}

// Drops trailing None entries. For example, {Solid, None, None} is stored as {Solid}, which
// `ruleAt` reads the same way, while `equalParts` no longer sees the padding.
std::vector<TableRule> trimmed(std::vector<TableRule> rules) {
    while (!rules.empty() && rules.back() == TableRule::None)
        rules.pop_back();
    return rules;
}

} // namespace

TableRule TableAtom::columnRule(qsizetype boundary) const {
    return ruleAt(m_columnRules, boundary);
}

void TableAtom::setColumnRules(std::vector<TableRule> rules) {
    m_columnRules = trimmed(std::move(rules));
}

TableRule TableAtom::rowRule(qsizetype boundary) const {
    return ruleAt(m_rowRules, boundary);
}

void TableAtom::setRowRules(std::vector<TableRule> rules) {
    m_rowRules = trimmed(std::move(rules));
}

// An empty tag list in the middle of the vector, like a row past its end, reads as no tag.
const MathList* TableAtom::rowTag(qsizetype row) const {
    return row >= 0 && size_t(row) < m_rowTags.size() && !m_rowTags[size_t(row)].isEmpty()
               ? &m_rowTags[size_t(row)]
               : nullptr;
}

// Only trailing empty tags are dropped; empty ones between tagged rows stay, to keep the row
// indices in place.
void TableAtom::setRowTags(std::vector<MathList> tags) {
    while (!tags.empty() && tags.back().isEmpty())
        tags.pop_back();
    m_rowTags = std::move(tags);
}

std::unique_ptr<MathAtom> TableAtom::cloneAtom() const {
    return std::unique_ptr<MathAtom>(new TableAtom(*this));
}

bool TableAtom::equalParts(const MathAtom& other) const {
    const auto& o = static_cast<const TableAtom&>(other);
    // The rule and tag vectors are trimmed on set, so they compare by meaning. Span rules compare
    // in order, so the same spans listed in another order differ.
    return m_environment == o.m_environment && m_cells == o.m_cells &&
           m_alignments == o.m_alignments && m_columnRules == o.m_columnRules &&
           m_rowRules == o.m_rowRules && m_spanRules == o.m_spanRules && m_rowTags == o.m_rowTags &&
           m_columnSpacing == o.m_columnSpacing && m_rowSpacing == o.m_rowSpacing &&
           m_cellStyle == o.m_cellStyle;
}

} // namespace pellwick
