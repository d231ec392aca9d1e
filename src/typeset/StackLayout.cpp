// The layout of stacks: labels over and under a base, extensible arrows, braces with labels.
#include "typeset/ListBuilder.h"

#include "typeset/GlyphStretcher.h"

#include <algorithm>

namespace pellwick::typesetting {

using MC = MathConstant;

namespace {

// The character a stack stretches: its arrow, brace or bracket.
char32_t stretchedCharacter(StackKind kind) {
    using K = StackKind;
    static constexpr std::pair<K, char32_t> characters[] = {
        {K::RightArrow, 0x2192},
        {K::LeftArrow, 0x2190},
        {K::UnderRightArrow, 0x2192},
        {K::UnderLeftArrow, 0x2190},
        {K::UnderLeftRightArrow, 0x2194},
        {K::OverBrace, 0x23DE},
        {K::UnderBrace, 0x23DF},
        {K::DoubleRightArrow, 0x21D2},
        {K::DoubleLeftArrow, 0x21D0},
        {K::LeftRightArrow, 0x2194},
        {K::RightLeftArrows, 0x21C4},
        {K::OverDoubleArrow, 0x21D2},
        {K::OverBracket, 0x23B4},
        {K::UnderBracket, 0x23B5},
        {K::UnderGroup, 0x23DD},
        {K::OverGroup, 0x23DC},
        {K::RightLeftHarpoons, 0x21CC},
        {K::MapsToArrow, 0x21A6},
        {K::HookRightArrow, 0x21AA},
        {K::HookLeftArrow, 0x21A9},
        {K::TwoHeadRightArrow, 0x21A0},
        {K::TwoHeadLeftArrow, 0x219E},
        {K::LongEqual, U'='},
        {K::DoubleLeftRightArrow, 0x21D4},
        {K::RightHarpoonUp, 0x21C0},
        {K::RightHarpoonDown, 0x21C1},
        {K::LeftHarpoonUp, 0x21BC},
        {K::LeftHarpoonDown, 0x21BD},
        {K::LeftRightHarpoons, 0x21CB},
        {K::UnderTilde, 0x0303},
    };
    for (const auto& [stack, character] : characters) {
        if (stack == kind)
            return character;
    }
    return 0;
}

} // namespace

DisplayPtr ListBuilder::makeStack(const StackAtom& atom) {
    const MathFont& f = font();
    // An inner display whose inner list is the base: the labels are not the atom's scripts, so
    // the editor must not take them for limits.
    auto result = std::make_unique<InnerDisplay>();
    std::unique_ptr<MathListDisplay> upper, lower;
    if (atom.over())
        upper = sublist(*atom.over(), m_style.script());
    if (atom.under())
        lower = sublist(*atom.under(), m_style.subscript());
    // With `inkOnBaseline`, the arrow's ink rests on the holder's baseline.
    auto arrowOf = [&](char32_t c, double width, bool inkOnBaseline = false) {
        auto arrow = GlyphStretcher(f).horizontal(f.glyphFor(c), width, true);
        if (inkOnBaseline)
            arrow->setPosition({0, -arrow->inkBounds().y()});
        auto holder = std::make_unique<MathListDisplay>();
        holder->addSubDisplay(std::move(arrow));
        holder->fitToSubDisplays();
        if (inkOnBaseline)
            holder->setDescent(0);
        return holder;
    };
    std::unique_ptr<MathListDisplay> nucleus;
    const char32_t glyph = stretchedCharacter(atom.kind());
    double upperGap = f.constant(MC::UpperLimitGapMin);
    if (isArrowKind(atom.kind())) {
        // As long as its labels with a little room each side, and never shorter than itself.
        const double labels = std::max(upper ? upper->width() : 0.0, lower ? lower->width() : 0.0);
        nucleus = arrowOf(glyph, labels + 0.6 * f.size());
    } else {
        nucleus = sublist(atom.innerList(), m_style);
    }
    if (isBraceKind(atom.kind())) {
        const bool over = isOverBrace(atom.kind());
        auto& label = over ? upper : lower;
        label = braceWithLabel(over, glyph, nucleus->width(), std::move(label));
    } else if (atom.kind() == StackKind::OverDoubleArrow) {
        // As clear of its base as the font's arrow accent (\overrightarrow) is of a letter.
        upper = arrowOf(glyph, nucleus->width(), true);
        if (const GlyphId accent = f.glyphFor(0x20D7))
            upperGap = f.inkRect(accent).y() - f.constant(MC::AccentBaseHeight);
    } else if (!isArrowKind(atom.kind()) && glyph != 0) {
        lower = arrowOf(glyph, nucleus->width());
    }
    // Set as limits are: centred, the font's limit gaps apart.
    const double width =
        std::max({nucleus->width(), upper ? upper->width() : 0.0, lower ? lower->width() : 0.0});
    const double nucleusAscent = nucleus->ascent(), nucleusDescent = nucleus->descent();
    const double nucleusWidth = nucleus->width();
    result->setInner(std::move(nucleus), {(width - nucleusWidth) / 2, 0});
    if (upper) {
        const double y = nucleusAscent + upperGap + upper->descent();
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
ListBuilder::braceWithLabel(bool over, char32_t character, double width,
                            std::unique_ptr<MathListDisplay> label) const {
    const MathFont& f = font();
    auto brace = GlyphStretcher(f).fill(f.glyphFor(character), width);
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
