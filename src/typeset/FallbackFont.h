#pragma once

#include <QRawFont>

#include <optional>

namespace pellwick {

/// Fonts for the characters the maths font lacks (Cyrillic, CJK, other scripts in \text):
/// Latin Modern Roman, then the system's sans serif, as Qt's font database finds them.
class FallbackFont {
public:
    /// A font at `pixelSize` that has `character`. When none has it, the last candidate, whose
    /// glyph 0 shows a missing glyph's box, with `found` false. Nothing without a font database
    /// (no GUI application).
    static std::optional<QRawFont> forCharacter(char32_t character, double pixelSize, bool* found);
};

} // namespace pellwick
