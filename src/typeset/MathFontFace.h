#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace pellwick {

using GlyphId = std::uint32_t;

/// A glyph's metrics in font design units, y pointing up.
struct GlyphMetrics {
    float advance = 0;
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0; // ink bounds
    float italicCorrection = 0;
    float topAccent = 0; // x of the top accent attachment (half the advance when the font has none)
};

/// One larger or wider form of a glyph.
struct GlyphVariant {
    GlyphId glyph = 0;
    float advance = 0; // height for vertical variants, width for horizontal ones
};

/// One piece of a glyph assembly (a growing delimiter built from parts).
struct GlyphPart {
    GlyphId glyph = 0;
    float startConnector = 0, endConnector = 0, fullAdvance = 0;
    bool extender = false;
};

struct GlyphAssembly {
    std::vector<GlyphPart> parts; // bottom to top, or left to right
    float italicCorrection = 0;
};

/// The corners of a glyph that math kerning is measured at.
enum class KernCorner { TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3 };

/// The OpenType MATH constants, in the order of the table (and of HarfBuzz's enumeration).
enum class MathConstant : int {
    ScriptPercentScaleDown,
    ScriptScriptPercentScaleDown,
    DelimitedSubFormulaMinHeight,
    DisplayOperatorMinHeight,
    MathLeading,
    AxisHeight,
    AccentBaseHeight,
    FlattenedAccentBaseHeight,
    SubscriptShiftDown,
    SubscriptTopMax,
    SubscriptBaselineDropMin,
    SuperscriptShiftUp,
    SuperscriptShiftUpCramped,
    SuperscriptBottomMin,
    SuperscriptBaselineDropMax,
    SubSuperscriptGapMin,
    SuperscriptBottomMaxWithSubscript,
    SpaceAfterScript,
    UpperLimitGapMin,
    UpperLimitBaselineRiseMin,
    LowerLimitGapMin,
    LowerLimitBaselineDropMin,
    StackTopShiftUp,
    StackTopDisplayStyleShiftUp,
    StackBottomShiftDown,
    StackBottomDisplayStyleShiftDown,
    StackGapMin,
    StackDisplayStyleGapMin,
    StretchStackTopShiftUp,
    StretchStackBottomShiftDown,
    StretchStackGapAboveMin,
    StretchStackGapBelowMin,
    FractionNumeratorShiftUp,
    FractionNumeratorDisplayStyleShiftUp,
    FractionDenominatorShiftDown,
    FractionDenominatorDisplayStyleShiftDown,
    FractionNumeratorGapMin,
    FractionNumDisplayStyleGapMin,
    FractionRuleThickness,
    FractionDenominatorGapMin,
    FractionDenomDisplayStyleGapMin,
    SkewedFractionHorizontalGap,
    SkewedFractionVerticalGap,
    OverbarVerticalGap,
    OverbarRuleThickness,
    OverbarExtraAscender,
    UnderbarVerticalGap,
    UnderbarRuleThickness,
    UnderbarExtraDescender,
    RadicalVerticalGap,
    RadicalDisplayStyleVerticalGap,
    RadicalRuleThickness,
    RadicalExtraAscender,
    RadicalKernBeforeDegree,
    RadicalKernAfterDegree,
    RadicalDegreeBottomRaisePercent,
    Count
};

/// A maths font file, read once: its MATH table through HarfBuzz and every glyph's metrics in
/// design units. Immutable after loading, so one face serves every size and thread; the few
/// lookups done on demand (variants, assemblies, kerning) go through HarfBuzz, which is
/// thread-safe for reading.
class MathFontFace {
public:
    ~MathFontFace();
    MathFontFace(const MathFontFace&) = delete;
    MathFontFace& operator=(const MathFontFace&) = delete;

    /// Loads a font file. Returns null with `error` set when the file cannot be read or has no
    /// MATH table.
    static std::shared_ptr<const MathFontFace> load(const QString& path, QString* error = nullptr);

    /// The program's maths font (the fonts list's "math" entry), loaded on first use and kept.
    /// Null with `error` set when it is missing.
    static std::shared_ptr<const MathFontFace> standard(QString* error = nullptr);

    const QString& path() const { return m_path; }
    int unitsPerEm() const { return m_unitsPerEm; }
    int glyphCount() const { return static_cast<int>(m_metrics.size()); }

    /// The constant in design units, or as a percentage for the three percent constants.
    int constant(MathConstant c) const { return m_constants[static_cast<int>(c)]; }

    /// The glyph the font maps a code point to, or 0 when it has none.
    GlyphId glyphFor(char32_t codePoint) const;
    /// The font's own glyph for a code point and a variation selector after it: from its
    /// variation sequences, else the unencoded alternate it names for the sequence; 0 when it
    /// has neither.
    GlyphId variantGlyph(char32_t codePoint, char32_t selector) const;

    const GlyphMetrics& metrics(GlyphId glyph) const {
        return glyph < m_metrics.size() ? m_metrics[glyph] : m_metrics[0];
    }
    bool isExtendedShape(GlyphId glyph) const;

    /// Larger forms of a glyph, the glyph itself first when the font lists it.
    std::vector<GlyphVariant> variants(GlyphId glyph, bool horizontal) const;
    GlyphAssembly assembly(GlyphId glyph, bool horizontal) const;
    float minConnectorOverlap(bool horizontal) const;

    /// The math kern at a corner of a glyph for a height (design units).
    float kern(GlyphId glyph, KernCorner corner, float height) const;
    /// The form the font draws `glyph` in at script size (`level` 1) or script-script size
    /// (`level` 2), from its script-style ('ssty') substitutions; the glyph itself when it has
    /// none.
    GlyphId scriptForm(GlyphId glyph, int level) const;

    /// The font for drawing at a pixel size, made once per size.
    QRawFont rawFont(double pixelSize) const;

private:
    MathFontFace() = default;

    QString m_path;
    QByteArray m_data;
    hb_blob_t* m_blob = nullptr;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    int m_unitsPerEm = 1000;
    int m_constants[static_cast<int>(MathConstant::Count)] = {};
    std::vector<GlyphMetrics> m_metrics;
    std::vector<bool> m_extended;
    std::vector<unsigned> m_scriptLookups; // the GSUB lookups of the 'ssty' feature

    mutable std::mutex m_rawFontsMutex;
    mutable std::map<double, QRawFont> m_rawFonts;
};

} // namespace pellwick
