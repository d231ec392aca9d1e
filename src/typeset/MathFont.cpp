/*
 * Scales a shared font face's design-unit answers to a point size.
 */
#include "typeset/MathFont.h"

namespace pellwick {

// The scale is points per design unit: a size of 12 over 1000 units per em gives 0.012. With no
// face it is 0.
MathFont::MathFont(std::shared_ptr<const MathFontFace> face, double size)
    : m_face(std::move(face))
    , m_size(size)
    , m_scale(m_face ? size / m_face->unitsPerEm() : 0) {}

// The face must be set. The three percent constants are ratios, so they stay unscaled.
double MathFont::constant(MathConstant c) const {
    switch (c) {
    case MathConstant::ScriptPercentScaleDown:
    case MathConstant::ScriptScriptPercentScaleDown:
    case MathConstant::RadicalDegreeBottomRaisePercent:
        return m_face->constant(c);
    default:
        return m_face->constant(c) * m_scale;
    }
}

double MathFont::kern(GlyphId g, KernCorner corner, double height) const {
    return m_face->kern(g, corner, static_cast<float>(height / m_scale)) * m_scale;
}

} // namespace pellwick
