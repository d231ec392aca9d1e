// The layout of stacks: labels over and under a base, extensible arrows, braces with labels.
#include "typeset/ListBuilder.h"

#include "typeset/GlyphStretcher.h"

#include <algorithm>

namespace pellwick::typesetting {

using MC = MathConstant;

DisplayPtr ListBuilder::makeStack(const StackAtom& atom) {
    using K = StackKind;
    const MathFont& f = font();
    // An inner display whose inner list is the base: the labels are not the atom's scripts, so
    // the editor must not take them for limits.
    auto result = std::make_unique<InnerDisplay>();
    std::unique_ptr<MathListDisplay> upper, lower;
    if (atom.over())
        upper = sublist(*atom.over(), m_style.script());
    if (atom.under())
        lower = sublist(*atom.under(), m_style.subscript());
    auto arrowOf = [&](char32_t c, double width) {
        auto arrow = GlyphStretcher(f).horizontal(f.glyphFor(c), width, true);
        auto holder = std::make_unique<MathListDisplay>();
        holder->addSubDisplay(std::move(arrow));
        holder->fitToSubDisplays();
        return holder;
    };
    std::unique_ptr<MathListDisplay> nucleus;
    switch (atom.kind()) {
    case K::RightArrow:
    case K::LeftArrow: {
        // As long as its labels with a little room each side, and never shorter than itself.
        const double labels = std::max(upper ? upper->width() : 0.0, lower ? lower->width() : 0.0);
        nucleus = arrowOf(atom.kind() == K::RightArrow ? 0x2192 : 0x2190, labels + 0.6 * f.size());
        break;
    }
    case K::UnderRightArrow:
    case K::UnderLeftArrow:
    case K::UnderLeftRightArrow: {
        nucleus = sublist(atom.innerList(), m_style);
        const char32_t c = atom.kind() == K::UnderRightArrow  ? 0x2192
                           : atom.kind() == K::UnderLeftArrow ? 0x2190
                                                              : 0x2194;
        lower = arrowOf(c, nucleus->width());
        break;
    }
    case K::OverBrace:
    case K::UnderBrace: {
        nucleus = sublist(atom.innerList(), m_style);
        const bool over = atom.kind() == K::OverBrace;
        auto& label = over ? upper : lower;
        label = braceWithLabel(over, nucleus->width(), std::move(label));
        break;
    }
    default:
        nucleus = sublist(atom.innerList(), m_style);
        break;
    }
    // Set as limits are: centred, the font's limit gaps apart.
    const double width =
        std::max({nucleus->width(), upper ? upper->width() : 0.0, lower ? lower->width() : 0.0});
    const double nucleusAscent = nucleus->ascent(), nucleusDescent = nucleus->descent();
    const double nucleusWidth = nucleus->width();
    result->setInner(std::move(nucleus), {(width - nucleusWidth) / 2, 0});
    if (upper) {
        const double y = nucleusAscent + f.constant(MC::UpperLimitGapMin) + upper->descent();
        const double x = (width - upper->width()) / 2;
        result->addMiddle(std::move(upper), {x, y});
    }
    if (lower) {
        const double y = -(nucleusDescent + f.constant(MC::LowerLimitGapMin) + lower->ascent());
        const double x = (width - lower->width()) / 2;
        result->addMiddle(std::move(lower), {x, y});
    }
    result->finish();
    result->setWidth(std::max(result->width(), width));
    return result;
}

std::unique_ptr<MathListDisplay>
ListBuilder::braceWithLabel(bool over, double width, std::unique_ptr<MathListDisplay> label) const {
    const MathFont& f = font();
    auto brace = GlyphStretcher(f).fill(f.glyphFor(over ? 0x23DE : 0x23DF), width);
    const QRectF ink = brace->inkBounds();
    const double braceWidth = brace->width();
    const double full = std::max(braceWidth, label ? label->width() : 0.0);
    // The ink's edge next to the base lies on the holder's baseline, so that the limit gap is
    // the gap between base and brace.
    brace->setPosition({(full - braceWidth) / 2, over ? -ink.y() : -(ink.y() + ink.height())});
    auto holder = std::make_unique<MathListDisplay>();
    holder->addSubDisplay(std::move(brace));
    if (label) {
        const double labelWidth = label->width();
        const double y = over
                             ? ink.height() + f.constant(MC::UpperLimitGapMin) + label->descent()
                             : -(ink.height() + f.constant(MC::LowerLimitGapMin) + label->ascent());
        label->setPosition({(full - labelWidth) / 2, y});
        holder->addSubDisplay(std::move(label));
    }
    holder->fitToSubDisplays();
    holder->setWidth(full);
    if (over)
        holder->setDescent(0);
    else
        holder->setAscent(0);
    return holder;
}

} // namespace pellwick::typesetting
