#pragma once

#include <QMetaType>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <optional>

namespace pellwick {

/// Reads a property value of `type` as interface files write it:
///   bool, numbers, strings;
///   colours "#rrggbb", "#rrggbbaa", a colour name, or [r, g, b, a] from 0 to 1;
///   points [x, y], sizes [w, h], rectangles [x, y, w, h], margins [left, top, right, bottom];
///   fonts {"name": PostScript name, "size": n} or {"system": size, "weight": "bold"};
///   images by name from the main bundle;
///   text alignments "left", "center", "right", "justified";
///   enumerations by number, or by key name (first letter lower case) when declared with
///   Q_ENUM.
/// Nothing when the value does not have that form or the type has no form in files.
std::optional<QVariant> fromInterfaceValue(QMetaType type, const nlohmann::json& value);

} // namespace pellwick
