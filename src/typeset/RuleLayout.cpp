// The layout of rules: a box of ink as wide and as high as asked, raised as asked.
#include "typeset/ListBuilder.h"

#include <algorithm>

namespace pellwick::typesetting {

DisplayPtr ListBuilder::makeRule(const RuleAtom& atom) const {
    const double em = font().size();
    const double width = std::max(0.0, atom.width() * em);
    const double height = std::max(0.0, atom.height() * em);
    const double raise = atom.raise() * em;
    auto room = std::make_unique<MathListDisplay>();
    room->setWidth(width);
    auto result = std::make_unique<InnerDisplay>();
    result->setInner(std::move(room), {0, 0});
    if (width > 0 && height > 0)
        result->addBar(QRectF(0, raise, width, height));
    result->finish();
    result->setWidth(width);
    result->setAscent(std::max(0.0, raise + height));
    result->setDescent(std::max(0.0, -raise));
    return result;
}

} // namespace pellwick::typesetting
