#pragma once

#include "typeset/GlyphDisplay.h"

namespace pellwick {

/// Builds glyphs of a wanted size from the font's variants and assemblies: growing delimiters and
/// radical signs (vertical), wide accents and arrows (horizontal).
class GlyphStretcher {
public:
    explicit GlyphStretcher(const MathFont& font)
        : m_font(font) {}

    /// A form of `glyph` at least `height` tall (ascent plus descent): the first variant that is
    /// tall enough, else an assembly, else the tallest variant. The result sits on its own
    /// baseline as the font draws it.
    std::unique_ptr<GlyphDisplay> vertical(GlyphId glyph, double height) const;

    /// Of the variants of `glyph` at least `shortest` tall, the one nearest to `height`; 0 if
    /// there is none.
    GlyphId nearestVariant(GlyphId glyph, double height, double shortest) const;

    /// A form of `glyph` `height` tall for a delimiter of a set size (\big and its kin): the
    /// nearest variant at least `shortest` tall where it is within a hair of `height`, else an
    /// assembly of `height`, else that variant scaled to `height`. With no variant tall enough,
    /// as `vertical`.
    std::unique_ptr<GlyphDisplay> sized(GlyphId glyph, double height, double shortest) const;

    /// A form of `glyph` at least `width` wide; with `allowAssembly` false, only ready-made
    /// variants, the widest that is no wider than `width` (accents should not outgrow their base).
    std::unique_ptr<GlyphDisplay> horizontal(GlyphId glyph, double width, bool allowAssembly) const;

    /// A form of `glyph` as close to `width` as the font allows, for braces set over a base:
    /// an assembly of exactly that width where its pieces reach down to it, else the narrowest
    /// form at least that wide.
    std::unique_ptr<GlyphDisplay> fill(GlyphId glyph, double width) const;

private:
    std::unique_ptr<GlyphDisplay> assemble(const GlyphAssembly& assembly, double size,
                                           bool horizontal) const;

    const MathFont& m_font;
};

} // namespace pellwick
