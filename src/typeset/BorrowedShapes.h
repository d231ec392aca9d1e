#pragma once

#include <QStringView>

namespace pellwick {

/// What a character the maths font lacks is drawn as: the nearest characters the font has, the
/// first in the character's place and any combining mark after it over it (⋔ is ∩ struck by a
/// vertical line), or in an enclosing mark (Ⓢ is S in a circle). Empty when the font's shapes
/// come near none.
QStringView borrowedShape(char32_t character);

} // namespace pellwick
