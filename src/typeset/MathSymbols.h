#pragma once

#include <QStringView>

namespace pellwick::MathSymbols {

// One-character strings that pass between the keyboard, the editor and the atom factory.
inline constexpr QStringView multiplication = u"\u00D7"; // ×
inline constexpr QStringView division = u"\u00F7";       // ÷
inline constexpr QStringView squareRoot = u"\u221A";     // √
inline constexpr QStringView cubeRoot = u"\u221B";       // ∛
inline constexpr QStringView fractionSlash = u"\u2044";  // ⁄
inline constexpr QStringView infinity = u"\u221E";       // ∞
inline constexpr QStringView degree = u"\u00B0";         // °
inline constexpr QStringView angle = u"\u2220";          // ∠
inline constexpr QStringView greaterEqual = u"\u2265";   // ≥
inline constexpr QStringView lessEqual = u"\u2264";      // ≤
/// The nucleus of an empty placeholder.
inline constexpr QStringView whiteSquare = u"\u25A1"; // □
/// The nucleus of the placeholder the caret is on.
inline constexpr QStringView blackSquare = u"\u25A0"; // ■

} // namespace pellwick::MathSymbols
