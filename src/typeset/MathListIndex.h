#pragma once

#include <QString>
#include <QVarLengthArray>

#include <optional>

namespace pellwick {

/// The part of an atom that the next level of a math list index enters.
enum class SubIndexType : int {
    None = 0,
    Nucleus = 1, ///< the atom's nucleus: inner position 1 is just after it, before its scripts
    Superscript = 2,
    Subscript = 3,
    Numerator = 4,
    Denominator = 5,
    Radicand = 6,
    Degree = 7,
};

/// A place in a nested math list: a path of levels from the outermost list inwards. Each level
/// has a position; every level but the innermost names the part of the atom at that position
/// that the next level enters. A value type; "no index" is std::nullopt.
class MathListIndex {
public:
    /// The top-level index at `position`.
    static MathListIndex at(qsizetype position);
    /// The index at `position` entering part `type` of that atom at `inner`.
    static MathListIndex at(qsizetype position, SubIndexType type, const MathListIndex& inner);

    MathListIndex(const MathListIndex&) = default;
    MathListIndex(MathListIndex&&) noexcept = default;
    MathListIndex& operator=(const MathListIndex&) = default;
    /// Copies: Qt 6.4's QVarLengthArray loses its heap buffer when moved onto one that has its
    /// own (indexes deeper than four levels).
    MathListIndex& operator=(MathListIndex&& other) {
        m_levels = other.m_levels;
        return *this;
    }
    ~MathListIndex() = default;

    /// The outermost level's position.
    qsizetype atomPosition() const { return m_levels.front().position; }
    /// The outermost level's sub-index type (None for a top-level index).
    SubIndexType subIndexType() const { return m_levels.front().type; }
    /// The index one level in, as seen from the part it enters; none for a top-level index.
    std::optional<MathListIndex> subIndex() const;
    /// The sub-index type of the deepest level that has one; None for a top-level index.
    SubIndexType finalSubIndexType() const;
    /// The innermost level's position.
    qsizetype finalPosition() const { return m_levels.back().position; }
    /// Number of levels (1 for a top-level index).
    qsizetype depth() const { return m_levels.size(); }

    /// One level out: the place of the atom that owns the innermost list; none at top level.
    std::optional<MathListIndex> levelOut() const;
    /// One level in: entering part `type` of the atom at the innermost position, at `inner`.
    MathListIndex levelIn(SubIndexType type, const MathListIndex& inner) const;
    MathListIndex levelIn(SubIndexType type, qsizetype innerPosition = 0) const {
        return levelIn(type, at(innerPosition));
    }

    /// The previous place in the innermost list; none at its position 0.
    std::optional<MathListIndex> previous() const;
    /// The next place in the innermost list.
    MathListIndex next() const;

    /// Whether the innermost position is 0.
    bool isAtBeginningOfLine() const { return finalPosition() == 0; }
    /// Whether any level enters a part of type `type`.
    bool hasSubIndexOfType(SubIndexType type) const;

    bool operator==(const MathListIndex& other) const;

    /// For diagnostics: "2", "2:sup[0]", "0:num[1:den[0]]".
    QString toString() const;

private:
    struct Level {
        qsizetype position = 0;
        SubIndexType type = SubIndexType::None;
        bool operator==(const Level&) const = default;
    };
    MathListIndex() = default;

    // Outermost first; only the last level has type None.
    QVarLengthArray<Level, 4> m_levels;
};

/// A run of `length` atoms from `start`, in the list that `start`'s innermost level names.
class MathListRange {
public:
    MathListRange(MathListIndex start, qsizetype length)
        : m_start(std::move(start))
        , m_length(length) {}

    const MathListIndex& start() const { return m_start; }
    qsizetype length() const { return m_length; }
    /// The same run seen one level in (from the part that `start` enters); none when `start` is
    /// a top-level index.
    std::optional<MathListRange> subIndexRange() const;

    bool operator==(const MathListRange& other) const = default;

private:
    MathListIndex m_start;
    qsizetype m_length;
};

} // namespace pellwick
