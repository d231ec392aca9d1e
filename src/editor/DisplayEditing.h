#pragma once

#include "typeset/Display.h"
#include "typeset/MathListIndex.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QStringView>

#include <optional>

namespace pellwick {

class LineDisplay;
class MathListDisplay;

// The way back from a laid-out formula to its math list: the index nearest to a point, the point
// where the caret stands for an index, and tinting. Points are in the display's parent space
// (y up), as the display tree places them.

/// The answer for an index that has no caret position.
inline constexpr QPointF noCaretPosition{-1, -1};

/// The index closest to `point`; none when the display cannot place it.
std::optional<MathListIndex> closestIndexToPoint(const Display& display, QPointF point);
/// Where the caret stands for `index`; `noCaretPosition` when it has no place here.
QPointF caretPositionForIndex(const Display& display, const std::optional<MathListIndex>& index);

/// Tints the character of the atom at `index` (or the whole structure it names).
void highlightCharacterAtIndex(Display& display, const MathListIndex& index, const QColor& color);
/// Tints everything the display shows.
void highlightWithColor(Display& display, const QColor& color);

/// The atom position of a line display for a string position of its text.
qsizetype convertToMathListIndex(const LineDisplay& line, qsizetype stringIndex);
/// The string position where the atom at `atomIndex` of a line display starts.
qsizetype mathListIndexToStringIndex(const LineDisplay& line, qsizetype atomIndex);

/// The part of a fraction or radical display that `type` names; null for anything else.
const MathListDisplay* subAtomForIndexType(const Display& display, SubIndexType type);
/// The sub-display of a math list display that holds `index`; null when none does.
const Display* subAtomForIndex(const MathListDisplay& display, const MathListIndex& index);

/// The horizontal gap plus the vertical gap between a point and a rectangle (0 inside).
double distanceFromPointToRect(QPointF point, const QRectF& rect);
/// The UTF-16 offset of the `characters`-th character of `text`, a surrogate pair counting as
/// one; none when that lies at or past the end.
std::optional<qsizetype> utf16IndexForCharacterIndex(QStringView text, qsizetype characters);

} // namespace pellwick
