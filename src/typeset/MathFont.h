#pragma once

#include "typeset/MathFontFace.h"

#include <QRectF>

#include <memory>

namespace pellwick {

/// A maths font face at a size, in points (one em = `size()`). A small value: copying it shares
/// the face. Every length it answers is already scaled to the size.
class MathFont {
public:
    MathFont() = default;
    MathFont(std::shared_ptr<const MathFontFace> face, double size);

    bool isValid() const { return m_face != nullptr; }
    const std::shared_ptr<const MathFontFace>& face() const { return m_face; }
    double size() const { return m_size; }

    /// The same face at another size.
    MathFont withSize(double size) const { return MathFont(m_face, size); }

    /// Design units to points at this size.
    double scale() const { return m_scale; }
    double toPoints(double designUnits) const { return designUnits * m_scale; }

    /// A MATH constant in points; the three percent constants as plain percentages.
    double constant(MathConstant c) const;
    double axisHeight() const { return constant(MathConstant::AxisHeight); }
    /// One em divided by 18: TeX's math unit.
    double mu() const { return m_size / 18.0; }

    GlyphId glyphFor(char32_t codePoint) const { return m_face->glyphFor(codePoint); }
    GlyphId variantGlyph(char32_t codePoint, char32_t selector) const {
        return m_face->variantGlyph(codePoint, selector);
    }
    double advance(GlyphId g) const { return m_face->metrics(g).advance * m_scale; }
    double ascent(GlyphId g) const { return m_face->metrics(g).yMax * m_scale; }
    double descent(GlyphId g) const { return -m_face->metrics(g).yMin * m_scale; }
    double italicCorrection(GlyphId g) const {
        return m_face->metrics(g).italicCorrection * m_scale;
    }
    /// The glyph's ink from its origin, y up; `y()` of the rectangle is its lowest y.
    QRectF inkRect(GlyphId g) const {
        const GlyphMetrics& m = m_face->metrics(g);
        return {m.xMin * m_scale, m.yMin * m_scale, (m.xMax - m.xMin) * m_scale,
                (m.yMax - m.yMin) * m_scale};
    }
    GlyphId scriptForm(GlyphId g, int level) const { return m_face->scriptForm(g, level); }
    double topAccent(GlyphId g) const { return m_face->metrics(g).topAccent * m_scale; }
    double kern(GlyphId g, KernCorner corner, double height) const;

    QRawFont rawFont() const { return m_face->rawFont(m_size); }

private:
    std::shared_ptr<const MathFontFace> m_face;
    double m_size = 0;
    double m_scale = 0;
};

} // namespace pellwick
