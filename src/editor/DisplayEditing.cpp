/*
 * Maps between points and caret indexes on a typeset display tree, and colours parts of that tree.
 * closestIndexToPoint and caretPositionForIndex switch on the display kind. Math lists search
 * their sub-displays and recurse, lines measure their text, fractions and radicals choose between
 * two parts, large operators also weigh their limits, and anything else takes the place before or
 * after it. A math list subtracts its position from a point on the way in and adds it back to a
 * caret point on the way out. noCaretPosition marks an index that has no caret point.
 */
#include "editor/DisplayEditing.h"

#include "platform/Log.h"
#include "typeset/CompositeDisplay.h"
#include "typeset/LineDisplay.h"
#include "typeset/MathListDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellwick {

namespace {

// A tap this close outside a display still counts as on it.
constexpr double margin = 2;
// What the offsets and the flip between view and display coordinates may round away.
constexpr double rounding = 1e-6;

bool isNoPosition(QPointF p) {
    return p == noCaretPosition;
}

// --- line displays -------------------------------------------------------------------------

std::optional<MathListIndex> lineClosestIndex(const LineDisplay& line, QPointF p) {
    // The point is made relative to the line, the text line gives a string offset, and that offset
    // becomes an atom count past the line's first atom.
    const QPointF q = p - line.position();
    const qsizetype s = line.textLine().stringIndexForPosition(q.x());
    if (s < 0)
        return std::nullopt;
    return MathListIndex::at(line.range().location + convertToMathListIndex(line, s));
}

QPointF lineCaretPosition(const LineDisplay& line, const MathListIndex& index) {
    const IndexRange& range = line.range();
    double offset = 0;
    // The place after the line's last atom has no character to measure, so it takes the full
    // width.
    if (index.atomPosition() == range.end()) {
        offset = line.width();
    } else {
        offset = line.textLine().offsetForStringIndex(
            mathListIndexToStringIndex(line, index.atomPosition() - range.location));
    }
    return {line.position().x() + offset, line.position().y()};
}

void lineHighlightCharacter(LineDisplay& line, const MathListIndex& index, const QColor& color) {
    const SubIndexType type = index.subIndexType();
    // Only an index inside this line's range, at top level or naming a nucleus, picks a character.
    if (!line.range().contains(index.atomPosition()) ||
        (type != SubIndexType::None && type != SubIndexType::Nucleus))
        return;
    const QString& text = line.text();
    const auto at = utf16IndexForCharacterIndex(text, index.atomPosition() - line.range().location);
    if (!at)
        return;
    // A surrogate pair is coloured as one character, two UTF-16 units long.
    const bool pair =
        text[*at].isHighSurrogate() && *at + 1 < text.size() && text[*at + 1].isLowSurrogate();
    line.setCharacterColor(*at, pair ? 2 : 1, color);
}

// --- fractions, radicals and limits: a structure with two parts to choose between -----------

struct Parts {
    const MathListDisplay* first = nullptr; // wins a tie
    SubIndexType firstType = SubIndexType::None;
    const MathListDisplay* second = nullptr;
    SubIndexType secondType = SubIndexType::None;
};

Parts partsOf(const Display& d) {
    switch (d.kind()) {
    case Display::Kind::Fraction: {
        const auto& f = static_cast<const FractionDisplay&>(d);
        // The denominator, radicand and lower limit come first, so they win ties.
        return {f.denominator(), SubIndexType::Denominator, f.numerator(), SubIndexType::Numerator};
    }
    case Display::Kind::Radical: {
        const auto& r = static_cast<const RadicalDisplay&>(d);
        return {r.radicand(), SubIndexType::Radicand, r.degree(), SubIndexType::Degree};
    }
    case Display::Kind::LargeOperator: {
        const auto& o = static_cast<const LargeOperatorDisplay&>(d);
        return {o.lowerLimit(), SubIndexType::Subscript, o.upperLimit(), SubIndexType::Superscript};
    }
    default:
        return {};
    }
}

// Before the structure, after it, or into the nearer of its parts. Its left and right edges
// belong to the places before and after it, where the caret for those places stands.
std::optional<MathListIndex> structureClosestIndex(const Display& d, QPointF p) {
    const IndexRange& range = d.range();
    // Within rounding of either edge, the place before or after the structure wins over its parts.
    if (p.x() <= d.position().x() + rounding)
        return MathListIndex::at(range.location);
    if (p.x() >= d.position().x() + d.width() - rounding)
        return MathListIndex::at(range.end());
    const Parts parts = partsOf(d);
    const MathListDisplay* part = parts.first;
    SubIndexType type = parts.firstType;
    // An absent part (the degree of a square root) is never nearer.
    if (parts.second && (!part || distanceFromPointToRect(p, parts.second->bounds()) <
                                      distanceFromPointToRect(p, part->bounds()) - rounding)) {
        part = parts.second;
        type = parts.secondType;
    }
    // The point goes to the part unchanged. A missing part, or a part that finds no index, makes
    // the whole lookup fail.
    const auto inner = part ? closestIndexToPoint(*part, p) : std::nullopt;
    if (!inner)
        return std::nullopt;
    // Example: a point in the numerator of the fraction at atom 3 that lands before the
    // numerator's atom 1 gives at(3, Numerator, at(1)).
    return MathListIndex::at(range.location, type, *inner);
}

// A large operator with limits: its limits reach its edges, so the nearest of the operator
// itself (before or after it) and its limits decides.
std::optional<MathListIndex> limitsClosestIndex(const LargeOperatorDisplay& d, QPointF p) {
    const IndexRange& range = d.range();
    const double middle = d.position().x() + d.width() / 2;
    // The side is chosen by the operator's midpoint: with x 10 and width 20, a point at x 21 falls
    // after it.
    const MathListIndex side = MathListIndex::at(p.x() > middle ? range.end() : range.location);
    if (p.x() < d.position().x() - margin || p.x() > d.position().x() + d.width() + margin ||
        !d.nucleus())
        return side;
    // The operator's own box starts as the nearest. A limit must beat it by more than the
    // tolerance, and the upper limit is tried first, so it keeps a tie with the lower one.
    double least = distanceFromPointToRect(p, d.nucleus()->bounds());
    const MathListDisplay* part = nullptr;
    SubIndexType type = SubIndexType::None;
    for (const auto& [limit, limitType] : {std::pair{d.upperLimit(), SubIndexType::Superscript},
                                           std::pair{d.lowerLimit(), SubIndexType::Subscript}}) {
        if (!limit)
            continue;
        const double distance = distanceFromPointToRect(p, limit->bounds());
        if (distance < least - rounding) {
            least = distance;
            part = limit;
            type = limitType;
        }
    }
    // The operator glyph was nearest, so the result is the place before or after it, by the
    // midpoint.
    if (!part)
        return side;
    const auto inner = closestIndexToPoint(*part, p);
    if (!inner)
        return std::nullopt;
    return MathListIndex::at(range.location, type, *inner);
}

// A display the caret does not enter: before it or after it.
std::optional<MathListIndex> atomicClosestIndex(const Display& d, QPointF p) {
    const bool after = p.x() > d.position().x() + d.width() / 2;
    return MathListIndex::at(after ? d.range().end() : d.range().location);
}

// Structures and atomic displays take the caret before them (or after them, for the place
// after the last atom that a script's nucleus place names).
QPointF boxCaretPosition(const Display& d, const MathListIndex& index) {
    // Parts of a structure are reached through listCaretPosition, which hands each part its own
    // inner index, so an index with a sub-index type has no point here.
    if (index.subIndexType() != SubIndexType::None)
        return noCaretPosition;
    // An empty range keeps the caret at the left edge, even for its end.
    if (index.atomPosition() == d.range().end() && d.range().length > 0)
        return {d.position().x() + d.width(), d.position().y()};
    return d.position();
}

// --- math list displays --------------------------------------------------------------------

std::optional<MathListIndex> listClosestIndex(const MathListDisplay& list, QPointF p) {
    // Sub-display bounds are in the list's coordinates, so the point is moved into them.
    const QPointF q = p - list.position();
    const auto& subs = list.subDisplays();
    const Display* candidate = nullptr;
    int candidates = 0;
    const Display* closest = nullptr;
    double least = std::numeric_limits<double>::max();
    double rightmost = -std::numeric_limits<double>::max();
    for (const auto& sub : subs) {
        const QRectF b = sub->bounds();
        rightmost = std::max(rightmost, b.right());
        // A candidate spans the point horizontally, margin included. When several do, the last one
        // is kept, but the nearest display decides below.
        if (b.left() - margin <= q.x() && q.x() <= b.right() + margin) {
            candidate = sub.get();
            ++candidates;
        }
        // Among equals (a point inside overlapping boxes) the one whose baseline is nearest
        // wins: the caret stands on a baseline. Then the first.
        const double distance = distanceFromPointToRect(q, b);
        if (distance < least - rounding ||
            (distance <= least + rounding && closest &&
             std::abs(q.y() - sub->position().y()) <
                 std::abs(q.y() - closest->position().y()) - rounding)) {
            least = std::min(least, distance);
            closest = sub.get();
        }
    }
    const IndexRange& range = list.range();
    const Display* d = nullptr;
    // No sub-display spans the point: a point clearly left or right of the list takes its start or
    // end, and one in a gap takes the nearest display.
    if (candidates == 0) {
        if (q.x() <= -margin)
            return MathListIndex::at(range.location);
        if (q.x() >= list.width() + margin)
            return MathListIndex::at(range.end());
        d = closest;
    } else if (candidates == 1) {
        // A point near the list's right edge and above the top of its only spanning display takes
        // the end.
        if (q.x() >= list.width() - margin && q.y() <= candidate->bounds().top() - margin)
            return MathListIndex::at(range.end());
        d = candidate;
    } else {
        d = closest;
    }
    // At or past the list's end and right of all its parts: the end.
    if (q.x() >= list.width() - rounding && q.x() > rightmost + rounding)
        return MathListIndex::at(range.end());
    if (!d)
        return std::nullopt;
    const auto s = closestIndexToPoint(*d, q);
    if (!s)
        return std::nullopt;
    // A script line found here is a subscript or superscript of the atom at script.index(), so the
    // inner index nests under that atom.
    if (d->kind() == Display::Kind::MathList) {
        const auto& script = static_cast<const MathListDisplay&>(*d);
        const SubIndexType type = script.lineType() == MathListDisplay::LineType::Subscript
                                      ? SubIndexType::Subscript
                                      : SubIndexType::Superscript;
        return MathListIndex::at(script.index(), type, *s);
    }
    // The end of a display that carries scripts names the place after its last atom's nucleus. A
    // display over range 4..5 that yields 5 gives at(4, Nucleus, at(1)), the spot before the
    // scripts.
    if (d->hasScript() && s->atomPosition() == d->range().end())
        return MathListIndex::at(s->atomPosition() - 1, SubIndexType::Nucleus,
                                 MathListIndex::at(1));
    return s;
}

QPointF listCaretPosition(const MathListDisplay& list, const MathListIndex& index) {
    const IndexRange& range = list.range();
    const qsizetype position = index.atomPosition();
    QPointF relative;
    if (position == range.end()) {
        // The end of the list sits at its right edge, on the baseline.
        relative = {list.width(), 0};
    } else if (!range.contains(position)) {
        return noCaretPosition;
    } else if (const Display* d = subAtomForIndex(list, index)) {
        const SubIndexType type = index.subIndexType();
        if (type == SubIndexType::Nucleus) {
            // Undoes the nucleus form: at(4, Nucleus, at(1)) asks the holder for atom 5, the place
            // after it; without an inner index it asks for atom 4.
            const qsizetype inner = index.subIndex() ? index.subIndex()->atomPosition() : 0;
            relative = caretPositionForIndex(*d, MathListIndex::at(position + inner));
        } else if (type == SubIndexType::None) {
            relative = caretPositionForIndex(*d, index);
        } else {
            // Scripts, limits and structure parts get only the inner index, in the part's own
            // terms. An absent inner index yields no position.
            relative = caretPositionForIndex(*d, index.subIndex());
        }
    }
    if (isNoPosition(relative))
        return noCaretPosition;
    return relative + list.position();
}

const MathListDisplay* limitFor(const Display& d, SubIndexType type) {
    if (d.kind() != Display::Kind::LargeOperator)
        return nullptr;
    const auto& op = static_cast<const LargeOperatorDisplay&>(d);
    // Any type other than Superscript picks the lower limit; the callers here pass only the two
    // script types.
    return type == SubIndexType::Superscript ? op.upperLimit() : op.lowerLimit();
}

} // namespace

// --- dispatch ------------------------------------------------------------------------------

std::optional<MathListIndex> closestIndexToPoint(const Display& display, QPointF point) {
    switch (display.kind()) {
    case Display::Kind::MathList:
        return listClosestIndex(static_cast<const MathListDisplay&>(display), point);
    case Display::Kind::Line:
        return lineClosestIndex(static_cast<const LineDisplay&>(display), point);
    case Display::Kind::Fraction:
    case Display::Kind::Radical:
        return structureClosestIndex(display, point);
    case Display::Kind::LargeOperator:
        return limitsClosestIndex(static_cast<const LargeOperatorDisplay&>(display), point);
    default:
        return atomicClosestIndex(display, point);
    }
}

QPointF caretPositionForIndex(const Display& display, const std::optional<MathListIndex>& index) {
    if (!index)
        return noCaretPosition;
    switch (display.kind()) {
    case Display::Kind::MathList:
        return listCaretPosition(static_cast<const MathListDisplay&>(display), *index);
    case Display::Kind::Line:
        return lineCaretPosition(static_cast<const LineDisplay&>(display), *index);
    default:
        return boxCaretPosition(display, *index);
    }
}

// Colours every character below a display. Math lists and fraction parts recurse, lines colour
// their whole text, a radical colours only its radicand, and any other kind, large operators
// included, is left as it is.
void highlightWithColor(Display& display, const QColor& color) {
    switch (display.kind()) {
    case Display::Kind::MathList:
        for (const auto& sub : static_cast<MathListDisplay&>(display).subDisplays())
            highlightWithColor(*sub, color);
        return;
    case Display::Kind::Line: {
        auto& line = static_cast<LineDisplay&>(display);
        line.setCharacterColor(0, line.text().size(), color);
        return;
    }
    case Display::Kind::Fraction: {
        const auto& f = static_cast<FractionDisplay&>(display);
        if (f.numerator())
            highlightWithColor(*f.numerator(), color);
        if (f.denominator())
            highlightWithColor(*f.denominator(), color);
        return;
    }
    case Display::Kind::Radical:
        if (auto* radicand = static_cast<RadicalDisplay&>(display).radicand())
            highlightWithColor(*radicand, color);
        return;
    default:
        return;
    }
}

void highlightCharacterAtIndex(Display& display, const MathListIndex& index, const QColor& color) {
    switch (display.kind()) {
    case Display::Kind::MathList: {
        auto& list = static_cast<MathListDisplay&>(display);
        if (!list.range().contains(index.atomPosition()))
            return;
        auto* d = const_cast<Display*>(subAtomForIndex(list, index));
        if (!d)
            return;
        const SubIndexType type = index.subIndexType();
        // At top level or nucleus, the whole index goes to the holder, which reads the atom
        // position against its own range. For parts and scripts, only the inner index is passed.
        if (type == SubIndexType::None || type == SubIndexType::Nucleus)
            highlightCharacterAtIndex(*d, index, color);
        else if (const auto inner = index.subIndex())
            highlightCharacterAtIndex(*d, *inner, color);
        return;
    }
    case Display::Kind::Line:
        lineHighlightCharacter(static_cast<LineDisplay&>(display), index, color);
        return;
    case Display::Kind::Fraction:
    case Display::Kind::Radical:
        // A fraction or radical is coloured as a whole only for an index with no sub-index type. A
        // nucleus index does nothing here.
        if (index.subIndexType() == SubIndexType::None)
            highlightWithColor(display, color);
        return;
    default:
        return;
    }
}

// Counts the atoms whose nuclei end before the string index. With nuclei "a", "bc" and "d", string
// indexes 2 and 3 both give 2, so an offset inside an atom rounds up to the next atom. An index
// past the text gives the atom count.
qsizetype convertToMathListIndex(const LineDisplay& line, qsizetype stringIndex) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < line.atomCount(); ++i) {
        if (length >= stringIndex)
            return i;
        length += line.atomNucleus(i).size();
    }
    return line.atomCount();
}

// The reverse sum: with those nuclei, atom index 2 gives 1 + 2 = 3. An atom index past the count
// is capped at the total length.
qsizetype mathListIndexToStringIndex(const LineDisplay& line, qsizetype atomIndex) {
    qsizetype length = 0;
    for (qsizetype i = 0; i < atomIndex && i < line.atomCount(); ++i)
        length += line.atomNucleus(i).size();
    return length;
}

// Large operators give nothing here, even though partsOf lists their limits; those limits are
// reached through limitFor.
const MathListDisplay* subAtomForIndexType(const Display& display, SubIndexType type) {
    const Parts parts = partsOf(display);
    if (display.kind() == Display::Kind::LargeOperator)
        return nullptr;
    if (type == parts.firstType)
        return parts.first;
    if (type == parts.secondType)
        return parts.second;
    return nullptr;
}

const Display* subAtomForIndex(const MathListDisplay& display, const MathListIndex& index) {
    const SubIndexType type = index.subIndexType();
    const qsizetype position = index.atomPosition();
    // Scripts live either as separate script lines tagged with the atom position and line type,
    // or, under a large operator set with limits, as those limits.
    if (type == SubIndexType::Superscript || type == SubIndexType::Subscript) {
        const auto wanted = type == SubIndexType::Subscript
                                ? MathListDisplay::LineType::Subscript
                                : MathListDisplay::LineType::Superscript;
        for (const auto& sub : display.subDisplays()) {
            if (sub->kind() != Display::Kind::MathList)
                continue;
            const auto& script = static_cast<const MathListDisplay&>(*sub);
            if (script.index() == position && script.lineType() == wanted)
                return &script;
        }
        // Limits set above and below a large operator hold its scripts.
        for (const auto& sub : display.subDisplays())
            if (sub->range().contains(position))
                if (const MathListDisplay* limit = limitFor(*sub, type))
                    return limit;
        return nullptr;
    }
    const Display* holder = nullptr;
    for (const auto& sub : display.subDisplays()) {
        if (sub->kind() != Display::Kind::MathList && sub->range().contains(position)) {
            holder = sub.get();
            break;
        }
    }
    if (!holder)
        return nullptr;
    switch (type) {
    case SubIndexType::None:
    case SubIndexType::Nucleus:
        return holder;
    case SubIndexType::Numerator:
    case SubIndexType::Denominator:
        if (holder->kind() == Display::Kind::Fraction)
            return subAtomForIndexType(*holder, type);
        // A part type that does not match the holder is logged and gives nothing.
        logLine(QStringLiteral("No fraction at index: %1").arg(position));
        return nullptr;
    case SubIndexType::Radicand:
    case SubIndexType::Degree:
        if (holder->kind() == Display::Kind::Radical)
            return subAtomForIndexType(*holder, type);
        logLine(QStringLiteral("No radical at index: %1").arg(position));
        return nullptr;
    default:
        return nullptr;
    }
}

// Adds the horizontal and vertical gaps rather than taking the straight line: the rect (0, 0, 10,
// 10) and the point (13, 14) give 3 + 4 = 7, and any point inside the rect gives 0.
double distanceFromPointToRect(QPointF p, const QRectF& r) {
    double distance = 0;
    if (p.x() < r.left())
        distance += r.left() - p.x();
    else if (p.x() > r.right())
        distance += p.x() - r.right();
    if (p.y() < r.top())
        distance += r.top() - p.y();
    else if (p.y() > r.bottom())
        distance += p.y() - r.bottom();
    return distance;
}

std::optional<qsizetype> utf16IndexForCharacterIndex(QStringView text, qsizetype characters) {
    qsizetype offset = 0;
    for (qsizetype n = 0; n < characters && offset < text.size(); ++n) {
        const char16_t unit = text[offset].unicode();
        // Either half of a pair counts as two units, so a walk that starts on a pair steps over
        // the whole pair.
        const bool surrogate = (unit & 0xFC00) == 0xD800 || (unit & 0xFC00) == 0xDC00;
        offset += surrogate ? 2 : 1;
    }
    // An offset that reaches the end gives nothing: in "ab", character 1 gives 1 and character 2
    // gives nullopt.
    if (offset < text.size())
        return offset;
    return std::nullopt;
}

} // namespace pellwick
