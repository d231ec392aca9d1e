#pragma once

#include "platform/ui/LayoutConstraint.h"

#include <QSizeF>

#include <vector>

namespace pellwick {

class View;

/// Short forms for the constraints views are usually laid out with. Each makes the
/// constraints, installs them (active) and returns them, so that their constants can change
/// later. A missing `other` means the view's superview.
namespace autolayout {

enum class Edge { Top, Left, Bottom, Right, Leading, Trailing };

/// Pins an edge of `view` to the same edge of `other` with `inset`: a positive inset pins the
/// edge inwards, a negative one outwards.
LayoutConstraint* pin(View* view, Edge edge, qreal inset = 0, View* other = nullptr);
/// Pins the top, leading, bottom and trailing edges, in that order.
std::vector<LayoutConstraint*> pinEdges(View* view, qreal inset = 0, View* other = nullptr);
/// Centres `view` in `other` along one axis or both.
LayoutConstraint* centerX(View* view, View* other = nullptr, qreal offset = 0);
LayoutConstraint* centerY(View* view, View* other = nullptr, qreal offset = 0);
std::vector<LayoutConstraint*> center(View* view, View* other = nullptr);
/// Fixes the width, the height, or both (width first).
LayoutConstraint* setWidth(View* view, qreal width);
LayoutConstraint* setHeight(View* view, qreal height);
std::vector<LayoutConstraint*> setSize(View* view, const QSizeF& size);

/// On `receiver`: its leading, trailing, top and bottom each equal to `subview`'s same edge
/// plus `constant`.
std::vector<LayoutConstraint*> addEdgeConstraints(View* receiver, View* subview, qreal constant);
/// On `receiver`: its width and height each equal to `subview`'s plus `constant`.
std::vector<LayoutConstraint*> addSizeConstraints(View* receiver, View* subview, qreal constant);

} // namespace autolayout
} // namespace pellwick
