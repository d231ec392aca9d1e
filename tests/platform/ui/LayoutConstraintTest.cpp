/*
 * Checks that constraints, made by the autolayout helpers or built by hand, place subviews where
 * expected once the root is laid out. Each Case gives a setUp that constrains a fresh 300 x 200
 * root's two subviews, and the frames a and b must then have. The second test changes the constant
 * and priority of constraints already in place, and the transform of their view. It checks that
 * the next layout uses the new values and that deactivated constraints leave the view.
 */
#include "platform/ui/AutoLayout.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pellwick {
namespace {

using namespace autolayout;

// name labels failures through SCOPED_TRACE; setUp receives the root and both subviews; a and b
// are the frames expected after layoutIfNeeded.
struct Case {
    const char* name;
    std::function<void(View& root, View& a, View& b)> setUp;
    QRectF a, b;
};

// Root 300 x 200; a and b are its subviews, starting at (1, 2, 3, 4).
const Case cases[] = {
    {"all edges inwards",
     [](View&, View& a, View&) { pinEdges(&a, 10); },
     {10, 10, 280, 180},
     {1, 2, 3, 4}},
    {"corner outwards with a size",
     [](View&, View& a, View&) {
         // Negative insets put a outside the root: top and left at -40, so with the 80 x 80 size
         // the frame is (-40, -40, 80, 80).
         pin(&a, Edge::Top, -40);
         pin(&a, Edge::Left, -40);
         setSize(&a, {80, 80});
     },
     {-40, -40, 80, 80},
     {1, 2, 3, 4}},
    {"bottom right outwards",
     [](View&, View& a, View&) {
         // Bottom and trailing 40 beyond the root's edges with size 80 give x = 300 + 40 - 80 =
         // 260 and y = 200 + 40 - 80 = 160.
         pin(&a, Edge::Bottom, -40);
         pin(&a, Edge::Trailing, -40);
         setSize(&a, {80, 80});
     },
     {260, 160, 80, 80},
     {1, 2, 3, 4}},
    {"centred with a size",
     [](View&, View& a, View&) {
         // The comma operator runs both calls in order; centred in 300 x 200, a 100 x 50 view sits
         // at ((300 - 100) / 2, (200 - 50) / 2) = (100, 75).
         center(&a), setSize(&a, {100, 50});
     },
     {100, 75, 100, 50},
     {1, 2, 3, 4}},
    {"one edge keeps the current size",
     [](View&, View& a, View&) { pin(&a, Edge::Right, 7); },
     {290, 2, 3, 4},
     {1, 2, 3, 4}},
    {"sibling placed from another sibling",
     [](View&, View& a, View& b) {
         // a becomes (50, 50, 200, 100); b's top is a's top minus 10, so 40, and b's centre x
         // matches a's 150, so with width 20 its x is 140.
         pinEdges(&a, 50);
         addConstraint(&b, new LayoutConstraint(&b, LayoutAttribute::Top, LayoutRelation::Equal, &a,
                                                LayoutAttribute::Top, 1, -10));
         addConstraint(&b, new LayoutConstraint(&b, LayoutAttribute::CenterX, LayoutRelation::Equal,
                                                &a, LayoutAttribute::CenterX));
         setSize(&b, {20, 20});
     },
     {50, 50, 200, 100},
     {140, 40, 20, 20}},
    {"receiver first, as the picker's helpers make them",
     [](View& root, View& a, View&) {
         // The root is the receiver of constraints that relate a to it; with inset 0 and equal
         // sizes a fills the root exactly.
         addEdgeConstraints(&root, &a, 0);
         addSizeConstraints(&root, &a, 0);
     },
     {0, 0, 300, 200},
     {1, 2, 3, 4}},
    {"a required size beats a lower one",
     [](View&, View& a, View&) {
         // Both widths hold on a; the 750 one yields to the one with no priority set, so a is 200
         // wide, as the expected frame shows.
         setWidth(&a, 100)->setPriority(750);
         setWidth(&a, 200);
         setHeight(&a, 10);
         pin(&a, Edge::Left);
         pin(&a, Edge::Top);
     },
     {0, 0, 200, 10},
     {1, 2, 3, 4}},
    {"an upper bound clamps",
     [](View& root, View& a, View&) {
         pinEdges(&a);
         // A height of at most 120 with no second item caps a's height below the 200 its edge pins
         // ask for, giving (0, 0, 300, 120); it is added on the root though it constrains a.
         addConstraint(&root, new LayoutConstraint(&a, LayoutAttribute::Height,
                                                   LayoutRelation::LessThanOrEqual, nullptr,
                                                   LayoutAttribute::NotAnAttribute, 1, 120));
     },
     {0, 0, 300, 120},
     {1, 2, 3, 4}},
};

TEST(LayoutConstraintTest, ConstraintsPlaceViews) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root and subviews for each case, so no constraint from one case reaches the next;
        // b keeps (1, 2, 3, 4) whenever setUp leaves it unconstrained.
        View root(QRectF(0, 0, 300, 200));
        auto* a = new View(QRectF(1, 2, 3, 4));
        auto* b = new View(QRectF(1, 2, 3, 4));
        root.addSubview(a);
        root.addSubview(b);
        c.setUp(root, *a, *b);
        root.layoutIfNeeded();
        EXPECT_EQ(a->frame(), c.a);
        EXPECT_EQ(b->frame(), c.b);
    }
}

TEST(LayoutConstraintTest, ChangedConstantsTakeEffectInTheNextLayout) {
    // Box centred in 375 x 600 at 280 x 140 sits at ((375 - 280) / 2, (600 - 140) / 2) = (47.5,
    // 230).
    View root(QRectF(0, 0, 375, 600));
    auto* box = new View;
    root.addSubview(box);
    center(box);
    auto size = setSize(box, {280, 140});
    for (auto* c : size)
        c->setPriority(750);
    root.layoutIfNeeded();
    EXPECT_EQ(box->frame(), QRectF(47.5, 230, 280, 140));

    // The size constraints come back width first, then height: at 375 x 240 the box is at (0, (600
    // - 240) / 2) = (0, 180), and changing a constant alone marks the root for layout.
    size[0]->setConstant(375);
    size[1]->setConstant(240);
    EXPECT_TRUE(root.needsLayout());
    root.layoutIfNeeded();
    EXPECT_EQ(box->frame(), QRectF(0, 180, 375, 240));

    // A transformed view keeps its transform: the layout sets its bounds and centre.
    box->setAffineTransform(QTransform::fromScale(2, 2));
    // Under a 2x scale the layout sets bounds to 100 x 240 and keeps the centre at the root's
    // middle, (187.5, 300), rather than setting the frame.
    size[0]->setConstant(100);
    root.layoutIfNeeded();
    EXPECT_EQ(box->bounds().size(), QSizeF(100, 240));
    EXPECT_EQ(box->center(), QPointF(187.5, 300));

    // Deactivated constraints are the caller's again.
    std::vector<std::unique_ptr<LayoutConstraint>> released;
    // Once inactive each constraint goes to a unique_ptr, so the test deletes it, and the box
    // lists none.
    for (auto* c : size) {
        c->setActive(false);
        released.emplace_back(c);
    }
    EXPECT_EQ(constraints(box).size(), 0u);
}

} // namespace
} // namespace pellwick
