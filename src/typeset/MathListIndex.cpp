/*
 * A path into nested math lists, held as a chain of levels. Each level is a position and the kind
 * of sub-list entered there, and the innermost level's type is None. The builders, levelIn and
 * levelOut add or drop inner levels and keep that rule. previous and next move only the innermost
 * position.
 */
#include "typeset/MathListIndex.h"

#include <algorithm>

namespace pellwick {

MathListIndex MathListIndex::at(qsizetype position) {
    MathListIndex index;
    index.m_levels.append(Level{position, SubIndexType::None});
    return index;
}

MathListIndex MathListIndex::at(qsizetype position, SubIndexType type, const MathListIndex& inner) {
    if (type == SubIndexType::None)
        return at(position);
    MathListIndex index;
    index.m_levels.reserve(inner.m_levels.size() + 1);
    index.m_levels.append(Level{position, type});
    // Example: at(2, sup, at(0)) gives {2, sup} then {0, None}.
    index.m_levels.append(inner.m_levels.constData(), inner.m_levels.size());
    return index;
}

std::optional<MathListIndex> MathListIndex::subIndex() const {
    if (m_levels.size() < 2)
        return std::nullopt;
    MathListIndex inner;
    inner.m_levels.append(m_levels.constData() + 1, m_levels.size() - 1);
    return inner;
}

SubIndexType MathListIndex::finalSubIndexType() const {
    // The kind of the innermost list is stored on the level above it.
    return m_levels.size() < 2 ? SubIndexType::None : m_levels[m_levels.size() - 2].type;
}

std::optional<MathListIndex> MathListIndex::levelOut() const {
    if (m_levels.size() < 2)
        return std::nullopt;
    MathListIndex outer = *this;
    outer.m_levels.removeLast();
    // The new innermost level enters no sub-list, so its type resets to None.
    outer.m_levels.last().type = SubIndexType::None;
    return outer;
}

MathListIndex MathListIndex::levelIn(SubIndexType type, const MathListIndex& inner) const {
    if (type == SubIndexType::None)
        return *this;
    MathListIndex deeper = *this;
    deeper.m_levels.last().type = type;
    deeper.m_levels.append(inner.m_levels.constData(), inner.m_levels.size());
    return deeper;
}

std::optional<MathListIndex> MathListIndex::previous() const {
    // There is no earlier position at 0; next has no upper bound and may step past the end of the
    // list.
    if (finalPosition() == 0)
        return std::nullopt;
    MathListIndex index = *this;
    --index.m_levels.last().position;
    return index;
}

MathListIndex MathListIndex::next() const {
    MathListIndex index = *this;
    ++index.m_levels.last().position;
    return index;
}

bool MathListIndex::hasSubIndexOfType(SubIndexType type) const {
    return std::any_of(m_levels.begin(), m_levels.end(),
                       [type](const Level& level) { return level.type == type; });
}

bool MathListIndex::operator==(const MathListIndex& other) const {
    return m_levels == other.m_levels;
}

QString MathListIndex::toString() const {
    static constexpr const char* names[] = {"", "nuc", "sup", "sub", "num", "den", "rad", "deg"};
    QString text;
    for (const Level& level : m_levels) {
        text += QString::number(level.position);
        if (level.type != SubIndexType::None)
            text += u':' + QLatin1String(names[int(level.type)]) + u'[';
    }
    // Each typed level opened a bracket, and this closes one per level but the last, so {2, sup},
    // {0, None} prints 2:sup[0].
    text += QString(m_levels.size() - 1, u']');
    return text;
}

std::optional<MathListRange> MathListRange::subIndexRange() const {
    auto inner = m_start.subIndex();
    if (!inner)
        return std::nullopt;
    return MathListRange(std::move(*inner), m_length);
}

} // namespace pellwick
