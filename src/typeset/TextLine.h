#pragma once

#include <QString>

#include <vector>

namespace pellwick {

/// The text of a line display and where each of its string positions lies along the line, so a
/// point can be turned into a string index and back. String indexes count UTF-16 units; the two
/// units of a surrogate pair share one place.
class TextLine {
public:
    TextLine() = default;

    const QString& text() const { return m_text; }

    /// The string index of the character boundary nearest to `x` (relative to the line's start),
    /// or -1 when the line has no text to place a point in.
    qsizetype stringIndexForPosition(double x) const;

    /// The x of the boundary before the character at `index`; the line's end for an index at or
    /// past the end, 0 for a negative one.
    double offsetForStringIndex(qsizetype index) const;

    /// Appends text that takes the room from `startX` to `endX` along the line.
    void append(QStringView text, double startX, double endX);
    /// Moves every offset by `dx`.
    void shift(double dx);
    void clear();

private:
    QString m_text;
    std::vector<double> m_offsets{0.0}; // one per boundary: m_text.size() + 1 entries
};

} // namespace pellwick
