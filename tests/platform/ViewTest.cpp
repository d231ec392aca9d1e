/*
 * Tests for View and Window covering geometry and point conversion, subview order and layer order,
 * hit testing, rendering with alpha, transforms and clipping, cached drawing, deferred layout, and
 * the first responder's input view. Each test builds a tree under a stack root, adds subviews
 * created with new, and checks results through the public API only. Where a test detaches a view,
 * it first puts the raw pointer in a unique_ptr so the view is deleted when the test ends.
 */
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>

using namespace pellwick;

namespace {

QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// A view that claims points outside its bounds, as a handle with a larger touch target does.
class WideTarget : public View {
public:
    using View::View;
    // Grows the local bounds by 20 points on each side, so a 10 by 10 view accepts local points
    // from -20 to 30.
    bool pointInside(const QPointF& p) const override {
        return bounds().adjusted(-20, -20, 20, 20).contains(p);
    }
};

} // namespace

TEST(View, GeometryFollowsFrameBoundsCentreAndTransformAboutTheCentre) {
    View root(QRectF(0, 0, 300, 300));
    auto* child = new View(QRectF(10, 20, 100, 50));
    root.addSubview(child);
    // The centre is the frame origin plus half the size: (10 + 50, 20 + 25).
    EXPECT_EQ(child->center(), QPointF(60, 45));
    EXPECT_EQ(child->bounds(), QRectF(0, 0, 100, 50));

    child->setAffineTransform(QTransform::fromScale(2, 2));
    // Scaling by 2 about the centre (60,45) doubles the size to 200 by 100, so the origin becomes
    // (60 - 100, 45 - 50).
    EXPECT_EQ(child->frame(), QRectF(-40, 20 - 25, 200, 100));
    EXPECT_EQ(child->bounds(), QRectF(0, 0, 100, 50)); // the transform leaves bounds alone
    // The bounds midpoint maps to the centre whatever the transform is.
    EXPECT_EQ(child->convertPointTo(QPointF(50, 25), &root), QPointF(60, 45));
    // Local (0,0) is (-50,-25) from the midpoint, which doubles to (-100,-50), and adding the
    // centre gives (-40,-5).
    EXPECT_EQ(child->convertPointTo(QPointF(0, 0), &root), QPointF(-40, -5));

    // A shifted bounds origin moves the content, as scrolling does.
    child->setAffineTransform(QTransform());
    auto* grandchild = new View(QRectF(5, 5, 10, 10));
    child->addSubview(grandchild);
    // A bounds origin of 30 subtracts 30 from x for everything inside the child.
    child->setBounds(QRectF(30, 0, 100, 50));
    // Grandchild (0,0) is (5,5) in the child, minus the bounds origin gives (-25,5), and adding
    // the child origin (10,20) gives (-15,25).
    EXPECT_EQ(grandchild->convertPointTo(QPointF(0, 0), &root), QPointF(10 + 5 - 30, 25));
    // The reverse path: root (0,25) minus the child origin is (-10,5), plus the bounds origin is
    // (20,5), and minus the grandchild origin is (15,0).
    EXPECT_EQ(root.convertPointTo(QPointF(0, 25), grandchild), QPointF(-5 + 30 - 10, 0));
    // A null destination gives the same point as converting to the root, because the root has no
    // superview.
    EXPECT_EQ(grandchild->convertRectTo(QRectF(0, 0, 10, 10), nullptr), QRectF(-15, 25, 10, 10));
}

TEST(View, SubviewOrderAndOwnership) {
    View root(QRectF(0, 0, 100, 100));
    auto* a = new View;
    auto* b = new View;
    auto* c = new View;
    root.addSubview(a);
    root.addSubview(b);
    // Index 0 puts c at the back of the order, before a and b.
    root.insertSubview(c, 0);
    EXPECT_EQ(root.subviews(), (std::vector<View*>{c, a, b}));
    root.bringSubviewToFront(c);
    EXPECT_EQ(root.subviews(), (std::vector<View*>{a, b, c}));
    // c moves from the end to just before a.
    root.insertSubviewBelow(c, a);
    EXPECT_EQ(root.subviews(), (std::vector<View*>{c, a, b}));
    // Layers follow the view order.
    ASSERT_EQ(root.layer().sublayers().size(), 3u);
    EXPECT_EQ(root.layer().sublayers()[0].get(), &c->layer());

    // Takes b so it is deleted when the test ends, because it is detached here.
    std::unique_ptr<View> taken(b);
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(root.subviews().size(), 2u);
    EXPECT_EQ(root.layer().sublayers().size(), 2u);

    // Moving a view to another superview takes it out of the first.
    View other;
    other.addSubview(a);
    EXPECT_EQ(a->superview(), &other);
    EXPECT_EQ(root.subviews(), (std::vector<View*>{c}));
    // A view cannot become its own ancestor's subview.
    a->addSubview(&other);
    EXPECT_EQ(other.superview(), nullptr);
}

TEST(View, HitTestingPicksTheTopmostViewThatTakesTouches) {
    View root(QRectF(0, 0, 200, 200));
    auto* under = new View(QRectF(0, 0, 100, 100));
    auto* over = new View(QRectF(50, 50, 100, 100));
    auto* inner = new View(QRectF(10, 10, 20, 20));
    root.addSubview(under);
    root.addSubview(over);
    over->addSubview(inner);

    // (55,55) lies in both under and over, and over wins because it was added later.
    EXPECT_EQ(root.hitTest(QPointF(55, 55)), over);
    // In over's coordinates the point is (15,15), which lies inside inner's frame of 10 to 30.
    EXPECT_EQ(root.hitTest(QPointF(65, 65)), inner);
    EXPECT_EQ(root.hitTest(QPointF(20, 20)), under);
    EXPECT_EQ(root.hitTest(QPointF(190, 10)), &root);
    // Points outside the root's own area return null, not the root.
    EXPECT_EQ(root.hitTest(QPointF(250, 10)), nullptr);

    struct Case {
        const char* what;
        std::function<void(View*)> apply, undo;
    };
    const Case skips[] = {
        {"hidden", [](View* v) { v->setHidden(true); }, [](View* v) { v->setHidden(false); }},
        {"alpha below 0.01", [](View* v) { v->setAlpha(0.005); }, [](View* v) { v->setAlpha(1); }},
        {"interaction off", [](View* v) { v->setUserInteractionEnabled(false); },
         [](View* v) { v->setUserInteractionEnabled(true); }},
        {"squashed flat", [](View* v) { v->setAffineTransform(QTransform::fromScale(0, 0)); },
         [](View* v) { v->setAffineTransform(QTransform()); }},
    };
    for (const Case& c : skips) {
        c.apply(over);
        // Only under and over contain (60,60), so skipping over leaves under.
        EXPECT_EQ(root.hitTest(QPointF(60, 60)), under) << c.what;
        EXPECT_EQ(root.hitTest(QPointF(65, 65)), under) << c.what << ": subviews go with it";
        c.undo(over);
    }
    // 0.01 is not below the threshold, so over takes touches again.
    over->setAlpha(0.01);
    EXPECT_EQ(root.hitTest(QPointF(55, 55)), over);

    // Transformed views are hit where they are drawn.
    over->setAffineTransform(QTransform().rotate(45));
    // Rotated 45 degrees about (100,100), the offset (0,-68) maps to about (-48,-48) locally,
    // inside the 50-point half size, even though (100,32) is outside the unrotated frame.
    EXPECT_EQ(root.hitTest(QPointF(100, 100 - 68)), over);
    // The offset (-48,-48) maps to about (-68,0) locally, beyond the half width, so the hit falls
    // through to under.
    EXPECT_EQ(root.hitTest(QPointF(52, 52)), under);
}

TEST(View, OverriddenPointInsideWidensTheTarget) {
    View root(QRectF(0, 0, 200, 200));
    auto* handle = new WideTarget(QRectF(100, 100, 10, 10));
    root.addSubview(handle);
    // The point is at local x -15, inside the widened range; at 75 it would be -25, outside it.
    EXPECT_EQ(root.hitTest(QPointF(85, 105)), handle);
    EXPECT_EQ(root.hitTest(QPointF(75, 105)), &root);
}

TEST(View, RendersBackgroundsWithInheritedAlphaTransformAndClipping) {
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Qt::white);
    auto* half = new View(QRectF(0, 0, 50, 50));
    half->setAlpha(0.5);
    root.addSubview(half);
    auto* red = new View(QRectF(0, 0, 50, 50));
    red->setBackgroundColor(Qt::red);
    half->addSubview(red);

    auto* box = new View(QRectF(60, 60, 20, 20));
    // The centre (70,70) stays fixed while 20 points grow to 30.
    box->setAffineTransform(QTransform::fromScale(1.5, 1.5)); // covers 55..85
    box->setClipsToBounds(true);
    box->setBackgroundColor(Qt::blue);
    auto* spill = new View(QRectF(10, 10, 40, 40)); // would reach past the clipped bounds
    spill->setBackgroundColor(Qt::green);
    box->addSubview(spill);
    root.addSubview(box);

    // A scale of 2 renders 2 pixels per point, so the 100-point root becomes 200 pixels.
    const QImage image = root.renderToImage(2);
    ASSERT_EQ(image.size(), QSize(200, 200));
    // Pixel (40,40) is point (20,20): half's 0.5 alpha, taken on by red, blends it over white.
    const QColor faded = pixel(image, 40, 40);
    EXPECT_NEAR(faded.red(), 255, 2);
    EXPECT_NEAR(faded.green(), 127, 3) << "red at half alpha over white";
    EXPECT_EQ(pixel(image, 2 * 56, 2 * 56), QColor(Qt::blue));
    // Point (84,84) is local (29/1.5, 29/1.5), about 19.3, which lies inside spill's 10 to 50.
    EXPECT_EQ(pixel(image, 2 * 84, 2 * 84), QColor(Qt::green)) << "the subview scales too";
    // Without clipping, spill would reach local 50, which is point 130.
    EXPECT_EQ(pixel(image, 2 * 88, 2 * 88), QColor(Qt::white)) << "clipped to the bounds";
}

TEST(View, DrawHookRunsOnceUntilMarkedStale) {
    struct Drawing : View {
        using View::View;
        int draws = 0;
        QColor colour = Qt::red;
        void draw(QPainter& p, const QRectF& rect) override {
            ++draws;
            p.fillRect(rect, colour);
        }
    };
    Drawing view(QRectF(0, 0, 10, 10));
    EXPECT_EQ(view.renderToImage().pixelColor(5, 5), QColor(Qt::red));
    // Nothing is marked stale, so the cached content is reused and draw does not run.
    view.renderToImage();
    EXPECT_EQ(view.draws, 1);
    view.colour = Qt::blue;
    view.setNeedsDisplay();
    EXPECT_EQ(view.renderToImage().pixelColor(5, 5), QColor(Qt::blue));
    // A change of size counts as a third draw even without setNeedsDisplay.
    view.setFrame(QRectF(0, 0, 20, 10));
    view.renderToImage();
    EXPECT_EQ(view.draws, 3) << "a new size redraws";
}

TEST(View, LayoutPassRunsLayoutSubviewsOnceWhenNeeded) {
    struct Laying : View {
        using View::View;
        int passes = 0;
        void layoutSubviews() override {
            ++passes;
            if (!subviews().empty())
                subviews().front()->setFrame(QRectF(0, 0, bounds().width() / 2, 10));
        }
    };
    Laying root(QRectF(0, 0, 100, 100));
    auto* child = new View;
    root.addSubview(child);
    // The first pass sets the child to half of 100.
    root.layoutIfNeeded();
    EXPECT_EQ(root.passes, 1);
    EXPECT_EQ(child->frame().width(), 50);
    // Layout has not been asked for again, so the pass count stays at 1.
    root.layoutIfNeeded();
    EXPECT_EQ(root.passes, 1);
    root.setFrame(QRectF(0, 0, 60, 100)); // a new size asks for layout, run on the main queue
    // Layout is deferred, so events are processed until the second pass runs; the child then gets
    // 60/2.
    EXPECT_TRUE(test::processEventsUntil([&] { return root.passes == 2; }));
    EXPECT_EQ(child->frame().width(), 30);
}

TEST(Window, ShowsTheRootViewAndTheFirstRespondersInputViewAtTheBottom) {
    struct Field : View {
        using View::View;
        View* keyboard = nullptr;
        bool canBecomeFirstResponder() const override { return true; }
        View* inputView() const override { return keyboard; }
    };
    Window window;
    EXPECT_EQ(window.pointSize(), Window::defaultSize);
    View root;
    root.setBackgroundColor(Qt::white);
    window.setRootView(&root);
    EXPECT_EQ(root.frame(), QRectF(QPointF(0, 0), Window::defaultSize));

    auto* field = new Field(QRectF(10, 10, 100, 40));
    root.addSubview(field);
    // The field only points at this keyboard; the keyboard stays on the stack.
    View keyboard(QRectF(0, 0, 10, 300));
    keyboard.setBackgroundColor(Qt::gray);
    field->keyboard = &keyboard;

    View detached;
    // A view with no window cannot become first responder.
    EXPECT_FALSE(detached.becomeFirstResponder()) << "not in a window";
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(window.inputView(), &keyboard);
    // The keyboard keeps its 300-point height, is stretched to the full window width of 390, and
    // sits at the bottom of the 844-point window.
    EXPECT_EQ(keyboard.frame(), QRectF(0, 844 - 300, 390, 300));
    // The input view is hit before the root view below it.
    EXPECT_EQ(window.hitTest(QPointF(100, 800)), &keyboard);
    const QImage shot = window.renderToImage();
    EXPECT_EQ(shot.pixelColor(100, 800), QColor(Qt::gray));
    EXPECT_EQ(shot.pixelColor(100, 300), QColor(Qt::white));

    // Leaving the window resigns the responder and takes the input view away.
    std::unique_ptr<View> owned(field);
    // Removing the field from the window resigns it and clears the input view, so (100,800)
    // reaches the root again.
    field->removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
    EXPECT_EQ(window.inputView(), nullptr);
    EXPECT_EQ(window.hitTest(QPointF(100, 800)), &root);
}
