// The layout of named operators, with the bar or arrow that \varlimsup and its kin draw across
// the name.
#include "typeset/ListBuilder.h"

#include "typeset/GlyphStretcher.h"

namespace pellwick::typesetting {

using MC = MathConstant;

DisplayPtr ListBuilder::makeOperatorName(QStringView name) const {
    const QChar mark = name.isEmpty() ? QChar() : name.back();
    const bool over = mark == QChar(0x0305);
    const bool under = mark == QChar(0x0332);
    const char32_t arrow = mark == QChar(0x20EF) ? 0x2192 : mark == QChar(0x20EE) ? 0x2190 : 0;
    if (!over && !under && arrow == 0)
        return makeText(name, FontStyle::Roman);

    const MathFont& f = font();
    auto text = makeText(name.chopped(1), FontStyle::Roman);
    const double width = text->width(), ascent = text->ascent(), descent = text->descent();
    auto holder = std::make_unique<MathListDisplay>();
    holder->addSubDisplay(std::move(text));
    holder->fitToSubDisplays();
    auto result = std::make_unique<InnerDisplay>();
    result->setInner(std::move(holder), {0, 0});
    if (over) {
        const double t = f.constant(MC::OverbarRuleThickness);
        result->addBar(QRectF(0, ascent + f.constant(MC::OverbarVerticalGap), width, t));
    } else if (under) {
        const double t = f.constant(MC::UnderbarRuleThickness);
        result->addBar(QRectF(0, -(descent + f.constant(MC::UnderbarVerticalGap) + t), width, t));
    } else {
        // As \underrightarrow sets it: an arrow as wide as the name, a limit's gap below.
        auto glyph = GlyphStretcher(f).horizontal(f.glyphFor(arrow), width, true);
        const double y = -(descent + f.constant(MC::LowerLimitGapMin) + glyph->ascent());
        result->addMiddle(std::move(glyph), {0, y});
    }
    result->finish();
    return result;
}

} // namespace pellwick::typesetting
