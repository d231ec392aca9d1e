/*
 * Picks, from a font's ready-made variants of a glyph and its assembly recipe, a glyph display of
 * a wanted height or width. vertical, sized, horizontal and fill try the variants first and fall
 * back to assemble. assemble repeats the recipe's extender parts until the run reaches the size,
 * then spreads the surplus over the overlaps at the joints. Lengths read from the face are
 * multiplied by the font's scale before they are compared with the wanted size. The stretcher
 * holds its MathFont by reference, so the font must outlive it.
 */
#include "typeset/GlyphStretcher.h"

#include <algorithm>
#include <cmath>

namespace pellwick {

namespace {

double inkHeight(const MathFont& font, GlyphId g) {
    return font.ascent(g) + font.descent(g);
}

// Assemblies of absurd size are capped: beyond this many extender repeats the delimiter is
// already far taller than any page.
constexpr int maxRepeats = 200;

// How far, in em, a delimiter's variant may miss a set size and still be taken as it is.
constexpr double sizeTolerance = 0.02;

} // namespace

std::unique_ptr<GlyphDisplay> GlyphStretcher::vertical(GlyphId glyph, double height) const {
    const auto& face = *m_font.face();
    const auto variants = face.variants(glyph, false);
    GlyphId best = glyph;
    // Variants are tried in the face's order. best keeps the last one tried, so when none is tall
    // enough and there is no assembly, the last variant is used.
    for (const GlyphVariant& v : variants) {
        best = v.glyph;
        if (inkHeight(m_font, v.glyph) >= height)
            return std::make_unique<GlyphDisplay>(m_font, v.glyph);
    }
    if (inkHeight(m_font, glyph) >= height)
        return std::make_unique<GlyphDisplay>(m_font, glyph);
    const GlyphAssembly assembly = face.assembly(glyph, false);
    if (!assembly.parts.empty())
        return assemble(assembly, height, false);
    // Reached only when nothing was tall enough and the glyph has no assembly. This is the last
    // variant, or the glyph itself when it has none.
    return std::make_unique<GlyphDisplay>(m_font, best);
}

GlyphId GlyphStretcher::nearestVariant(GlyphId glyph, double height, double shortest) const {
    // A glyph id of 0 stands for "none found", both in the loop and for the caller.
    GlyphId best = 0;
    double bestMiss = 0;
    for (const GlyphVariant& v : m_font.face()->variants(glyph, false)) {
        const double h = inkHeight(m_font, v.glyph);
        if (h < shortest)
            continue;
        // The loop stops at the first variant no nearer than the best so far. For example, with
        // height 20, shortest 15 and variants 12, 18 and 24 tall, 12 is skipped, 18 misses by 2,
        // and 24 misses by 4, which is at least 2, so the loop stops and 18's glyph is returned.
        if (best != 0 && std::abs(h - height) >= bestMiss)
            break; // variants grow: the rest are further off
        best = v.glyph;
        bestMiss = std::abs(h - height);
    }
    return best;
}

std::unique_ptr<GlyphDisplay> GlyphStretcher::sized(GlyphId glyph, double height,
                                                    double shortest) const {
    const GlyphId variant = nearestVariant(glyph, height, shortest);
    if (variant == 0)
        return vertical(glyph, height);
    const double variantHeight = inkHeight(m_font, variant);
    // Fonts draw some delimiters' sizes at heights of their own (a slash, a bar): those are
    // brought to the height asked for, so that every delimiter of a size stands as tall.
    if (std::abs(variantHeight - height) <= sizeTolerance * m_font.size())
        return std::make_unique<GlyphDisplay>(m_font, variant);
    const GlyphAssembly assembly = m_font.face()->assembly(glyph, false);
    if (!assembly.parts.empty())
        return assemble(assembly, height, false);
    // The variant is drawn in a font scaled to fill the height. For a variant 18 tall asked to be
    // 20 at size 10, the font size becomes 10 × 20 / 18 ≈ 11.1.
    return std::make_unique<GlyphDisplay>(m_font.withSize(m_font.size() * height / variantHeight),
                                          variant);
}

std::unique_ptr<GlyphDisplay> GlyphStretcher::horizontal(GlyphId glyph, double width,
                                                         bool allowAssembly) const {
    const auto& face = *m_font.face();
    const auto variants = face.variants(glyph, true);
    GlyphId best = glyph;
    for (const GlyphVariant& v : variants) {
        const double w = m_font.advance(v.glyph);
        // With assembly allowed, the first variant at least as wide as asked is taken.
        if (allowAssembly && w >= width)
            return std::make_unique<GlyphDisplay>(m_font, v.glyph);
        // Without assembly, the loop stops before the first variant wider than asked, so best ends
        // as the last variant that is not wider.
        if (!allowAssembly && w > width)
            break;
        best = v.glyph;
    }
    // An assembly is built only when even the chosen variant falls short of the width.
    if (allowAssembly && m_font.advance(best) < width) {
        const GlyphAssembly assembly = face.assembly(glyph, true);
        if (!assembly.parts.empty())
            return assemble(assembly, width, true);
    }
    return std::make_unique<GlyphDisplay>(m_font, best);
}

std::unique_ptr<GlyphDisplay> GlyphStretcher::fill(GlyphId glyph, double width) const {
    auto variant = horizontal(glyph, width, true);
    // An assembly from horizontal is already built to the width.
    if (variant->isAssembly())
        return variant;
    const GlyphAssembly assembly = m_font.face()->assembly(glyph, true);
    if (assembly.parts.empty())
        return variant;
    auto assembled = assemble(assembly, width, true);
    // Here the variant reaches the width. An assembly of the same recipe is built as well, and the
    // narrower of the two is returned.
    return assembled->width() < variant->width() ? std::move(assembled) : std::move(variant);
}

std::unique_ptr<GlyphDisplay> GlyphStretcher::assemble(const GlyphAssembly& assembly, double size,
                                                       bool horizontal) const {
    const double scale = m_font.scale();
    // The face's minimum connector overlap, in font units.
    const double minOverlap = m_font.face()->minConnectorOverlap(horizontal) * scale;
    // Find the fewest extender repeats whose assembly, overlapping connectors as little as
    // allowed, reaches the size.
    auto partsWith = [&](int repeats) {
        std::vector<const GlyphPart*> parts;
        for (const GlyphPart& p : assembly.parts) {
            // Extenders appear `repeats` times and every other part once, so repeats 0 leaves the
            // extenders out.
            const int n = p.extender ? repeats : 1;
            for (int i = 0; i < n; ++i)
                parts.push_back(&p);
        }
        return parts;
    };
    auto longest = [&](const std::vector<const GlyphPart*>& parts) {
        double total = 0;
        for (const GlyphPart* p : parts)
            total += p->fullAdvance * scale;
        // Each part's full advance is summed, and the minimum overlap is taken off at each of the
        // n − 1 joints: three parts of 10 with a minimum overlap of 1 give 28.
        return total - minOverlap * std::max<double>(0, static_cast<double>(parts.size()) - 1);
    };
    int repeats = 0;
    std::vector<const GlyphPart*> parts = partsWith(repeats);
    // The loop stops once the size is reached, at maxRepeats, or at once when no part is an
    // extender, since repeating would not lengthen the run.
    while (longest(parts) < size && repeats < maxRepeats &&
           std::any_of(assembly.parts.begin(), assembly.parts.end(),
                       [](const GlyphPart& p) { return p.extender; }))
        parts = partsWith(++repeats);

    // Spread the remaining slack over the joints, each overlapping between the minimum and what
    // its connectors allow.
    const std::size_t joints = parts.empty() ? 0 : parts.size() - 1;
    double maxShrink = 0;
    for (std::size_t i = 0; i < joints; ++i) {
        const double allowed =
            std::min(parts[i]->endConnector, parts[i + 1]->startConnector) * scale;
        // Each joint can overlap up to the shorter of its two connectors. maxShrink sums what the
        // joints could overlap beyond the minimum.
        maxShrink += std::max(0.0, allowed - minOverlap);
    }
    const double excess = std::max(0.0, longest(parts) - size);
    // Every joint uses the same fraction of its spare overlap. An excess of 3 against a maxShrink
    // of 6 uses half of each joint's spare. The fraction is capped at 1, so a run that cannot
    // shrink enough stays longer than the size.
    const double ratio = maxShrink > 0 ? std::min(1.0, excess / maxShrink) : 0;

    std::vector<GlyphDisplay::Piece> pieces;
    pieces.reserve(parts.size());
    double at = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // `at` is the piece's start along the axis, measured from the first piece.
        pieces.push_back({parts[i]->glyph, horizontal ? QPointF(at, 0) : QPointF(0, at)});
        if (i < joints) {
            const double allowed =
                std::min(parts[i]->endConnector, parts[i + 1]->startConnector) * scale;
            const double overlap = minOverlap + ratio * std::max(0.0, allowed - minOverlap);
            at += parts[i]->fullAdvance * scale - overlap;
        }
    }
    // The run ends at the last piece's start plus that piece's full advance.
    const double total = parts.empty() ? 0 : at + parts.back()->fullAdvance * scale;

    double width = 0, ascent = 0, descent = 0;
    if (horizontal) {
        width = total;
        for (const auto& p : pieces) {
            // Across the axis, the extents are the largest of the pieces'.
            ascent = std::max(ascent, m_font.ascent(p.glyph));
            descent = std::max(descent, m_font.descent(p.glyph));
        }
    } else {
        // Each piece's bottom sits where the stack has reached; the stack rests on the baseline.
        for (auto& p : pieces) {
            // Offsets are y up, so adding a piece's descent lifts its ink bottom onto the stack
            // position. The ascent is then the whole length, and the descent stays 0.
            p.offset.ry() += m_font.descent(p.glyph);
            width = std::max(width, m_font.advance(p.glyph));
        }
        ascent = total;
    }
    auto display = std::make_unique<GlyphDisplay>(m_font, std::move(pieces));
    display->setWidth(width);
    display->setAscent(ascent);
    display->setDescent(descent);
    return display;
}

} // namespace pellwick
