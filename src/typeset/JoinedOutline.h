#pragma once

#include <QPainterPath>

#include <span>

namespace pellwick {

/// Shapes set one after another along an axis that overlap where they join, alike across the
/// axis where they do (the pieces of a glyph assembly, their connectors), as one outline to fill
/// once. Each shape is cut where the
/// next one's ink begins, so that no point lies inside two of them and the cut faces meet
/// exactly: filled, a join is neither darker where the shapes overlap nor lighter where they
/// meet, whatever the size, scale and offset on the pixel grid.
QPainterPath joinedOutline(std::span<const QPainterPath> shapes, Qt::Orientation axis);

/// Two shapes that overlap but differ where they do (a radical sign's rounded tip under its
/// bar) as one outline to fill once: their union, its curves true to a small fraction of a unit.
QPainterPath unitedOutline(const QPainterPath& a, const QPainterPath& b);

} // namespace pellwick
