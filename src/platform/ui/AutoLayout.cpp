/*
 * Short forms that build and install layout constraints. Every helper goes through make, which
 * builds one equality constraint with multiplier 1. make then either adds the constraint to an
 * owning view or activates it directly. A missing partner view becomes the first view's superview.
 * Edge helpers take the attribute and the inset's sign from info, so insets on the bottom, right
 * and trailing edges are negated. The receiver helpers add their constraints to the receiver
 * itself.
 */
#include "platform/ui/AutoLayout.h"

#include "platform/ui/View.h"

namespace pellwick::autolayout {

namespace {

// Builds "a.aa = b.ba * 1 + constant"; with an owner it goes through addConstraint on that view,
// otherwise setActive(true) installs it.
LayoutConstraint* make(View* a, LayoutAttribute aa, View* b, LayoutAttribute ba, qreal constant,
                       View* owner = nullptr) {
    auto* c = new LayoutConstraint(a, aa, LayoutRelation::Equal, b, ba, 1, constant);
    if (owner)
        addConstraint(owner, c);
    else
        c->setActive(true);
    return c;
}

struct EdgeInfo {
    LayoutAttribute attribute;
    // +1 for top, left and leading, -1 for bottom, right and trailing.
    qreal inward; // the sign that moves this edge into the other view
};

EdgeInfo info(Edge edge) {
    switch (edge) {
    case Edge::Top:
        return {LayoutAttribute::Top, 1};
    case Edge::Left:
        return {LayoutAttribute::Left, 1};
    case Edge::Leading:
        return {LayoutAttribute::Leading, 1};
    case Edge::Bottom:
        return {LayoutAttribute::Bottom, -1};
    case Edge::Right:
        return {LayoutAttribute::Right, -1};
    case Edge::Trailing:
        return {LayoutAttribute::Trailing, -1};
    }
    // Reached only for a value outside the enumeration; it falls back to the top edge.
    return {LayoutAttribute::Top, 1};
}

View* orSuperview(View* view, View* other) {
    return other ? other : view->superview();
}

} // namespace

LayoutConstraint* pin(View* view, Edge edge, qreal inset, View* other) {
    const EdgeInfo e = info(edge);
    // Example: pin(v, Edge::Bottom, 8) gives v.bottom = superview.bottom - 8, so the edge sits 8
    // inside; an inset of -8 puts it 8 outside.
    return make(view, e.attribute, orSuperview(view, other), e.attribute, e.inward * inset);
}

std::vector<LayoutConstraint*> pinEdges(View* view, qreal inset, View* other) {
    std::vector<LayoutConstraint*> out;
    for (Edge edge : {Edge::Top, Edge::Leading, Edge::Bottom, Edge::Trailing})
        out.push_back(pin(view, edge, inset, other));
    return out;
}

LayoutConstraint* centerX(View* view, View* other, qreal offset) {
    return make(view, LayoutAttribute::CenterX, orSuperview(view, other), LayoutAttribute::CenterX,
                offset);
}

LayoutConstraint* centerY(View* view, View* other, qreal offset) {
    return make(view, LayoutAttribute::CenterY, orSuperview(view, other), LayoutAttribute::CenterY,
                offset);
}

std::vector<LayoutConstraint*> center(View* view, View* other) {
    return {centerX(view, other), centerY(view, other)};
}

LayoutConstraint* setWidth(View* view, qreal width) {
    // There is no partner view, so the constraint is added to the view itself, with the fixed size
    // as its constant.
    return make(view, LayoutAttribute::Width, nullptr, LayoutAttribute::NotAnAttribute, width,
                view);
}

LayoutConstraint* setHeight(View* view, qreal height) {
    return make(view, LayoutAttribute::Height, nullptr, LayoutAttribute::NotAnAttribute, height,
                view);
}

std::vector<LayoutConstraint*> setSize(View* view, const QSizeF& size) {
    return {setWidth(view, size.width()), setHeight(view, size.height())};
}

std::vector<LayoutConstraint*> addEdgeConstraints(View* receiver, View* subview, qreal constant) {
    std::vector<LayoutConstraint*> out;
    // The receiver is the first item and every edge gets the same constant: with 4,
    // receiver.leading = subview.leading + 4 and receiver.trailing = subview.trailing + 4.
    for (LayoutAttribute a : {LayoutAttribute::Leading, LayoutAttribute::Trailing,
                              LayoutAttribute::Top, LayoutAttribute::Bottom})
        out.push_back(make(receiver, a, subview, a, constant, receiver));
    return out;
}

std::vector<LayoutConstraint*> addSizeConstraints(View* receiver, View* subview, qreal constant) {
    std::vector<LayoutConstraint*> out;
    // With constant 10 the receiver is 10 wider and 10 taller than the subview.
    for (LayoutAttribute a : {LayoutAttribute::Width, LayoutAttribute::Height})
        out.push_back(make(receiver, a, subview, a, constant, receiver));
    return out;
}

} // namespace pellwick::autolayout
