/*
 * Tests layer and view rendering by building layers or views, rendering them to an image with
 * renderToImage and checking alpha or colour at chosen pixels. The cases cover fill rules and
 * trimmed strokes on shape layers, masks given as a layer or a view, sublayer order by zPosition,
 * group opacity, axial gradients, contents placement by gravity, and rounded-corner clipping
 * through nested containers. Layers are held in shared_ptr; views are built on the stack or with
 * new and attached with addSubview.
 */
#include "platform/ui/GradientLayer.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <memory>

using namespace pellwick;

namespace {

// Only the alpha channel is read, so checks tell covered pixels (255) from clear ones (0) whatever
// their colour.
int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

QPainterPath ringPath() {
    // A square with a square hole: the hole shows only under the even-odd rule.
    QPainterPath path;
    // The outer contour fills the whole 40×40 frame; pixel (5,5) lies inside it but outside the
    // inner square.
    path.addRect(0, 0, 40, 40);
    // The inner square spans 10 to 30 on both axes, so (20,20) is its centre: alpha 255 under
    // NonZero, 0 under EvenOdd.
    path.addRect(10, 10, 20, 20);
    return path;
}

} // namespace

TEST(ShapeLayer, FillRuleDecidesWhetherTheInnerContourIsAHole) {
    // Each pair is a rule and the alpha expected at the hole's centre; the outer band must stay
    // opaque under both.
    for (const auto& [rule, holeAlpha] :
         {std::pair{FillRule::NonZero, 255}, {FillRule::EvenOdd, 0}}) {
        auto layer = std::make_shared<ShapeLayer>();
        layer->setFrame(QRectF(0, 0, 40, 40));
        layer->setPath(ringPath());
        layer->setFillRule(rule);
        const QImage image = layer->renderToImage();
        EXPECT_EQ(alphaAt(image, 20, 20), holeAlpha);
        EXPECT_EQ(alphaAt(image, 5, 5), 255);
    }
}

TEST(ShapeLayer, StrokeStartAndEndStrokePartOfThePathByLength) {
    // An L of two legs, 60 and 40 long: the stroke from 0.3 to 0.8 runs from x = 30 on the
    // first leg to y = 20 on the second.
    QPainterPath path;
    path.moveTo(0, 5);
    path.lineTo(60, 5);
    path.lineTo(60, 45);
    auto layer = std::make_shared<ShapeLayer>();
    layer->setFrame(QRectF(0, 0, 70, 50));
    layer->setPath(path);
    // A transparent fill leaves only the stroke, so alpha measures the trimmed stroke alone.
    layer->setFillColor(Qt::transparent);
    layer->setStrokeColor(Qt::black);
    layer->setLineWidth(4);
    // The legs total 100, so 0.3 starts at length 30 (x = 30) and 0.8 ends at length 80, which is
    // 20 down the second leg, at y = 25.
    layer->setStrokeStart(0.3);
    layer->setStrokeEnd(0.8);
    const QImage image = layer->renderToImage();
    // x = 20 lies before the start at 30, so it is clear; x = 40 lies inside the kept part of the
    // first leg.
    EXPECT_EQ(alphaAt(image, 20, 5), 0);
    EXPECT_EQ(alphaAt(image, 40, 5), 255);
    // y = 15 is 10 down the second leg and kept; y = 30 is 25 down, past the end, and clear.
    EXPECT_EQ(alphaAt(image, 60, 15), 255);
    EXPECT_EQ(alphaAt(image, 60, 30), 0);

    // Curves are cut at the right length too.
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 50, 50);
    // From a quarter to three quarters keeps half the circumference, checked within 0.5 units.
    EXPECT_NEAR(ShapeLayer::trimmed(circle, 0.25, 0.75).length(), circle.length() / 2, 0.5);
    // Equal start and end leave a path with no elements at all.
    EXPECT_TRUE(ShapeLayer::trimmed(circle, 0.5, 0.5).isEmpty());
}

TEST(Layer, MaskCutsTheLayerAndItsSublayersByAlpha) {
    View view(QRectF(0, 0, 40, 40));
    view.setBackgroundColor(Qt::red);
    auto* child = new View(QRectF(20, 0, 20, 40));
    child->setBackgroundColor(Qt::blue);
    view.addSubview(child);

    // The mask covers only the top half (y below 20), so pixels below must be clear whatever the
    // layer or its sublayers paint.
    auto mask = std::make_shared<ShapeLayer>();
    mask->setFrame(QRectF(0, 0, 40, 40));
    QPainterPath top;
    top.addRect(0, 0, 40, 20);
    mask->setPath(top);
    view.layer().setMask(mask);

    const QImage image = view.renderToImage();
    // Top-left shows the parent's red; top-right, at x of 20 or more, shows the child's blue.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(Qt::blue));
    EXPECT_EQ(alphaAt(image, 5, 30), 0);
    EXPECT_EQ(alphaAt(image, 30, 30), 0) << "the subview is cut too";

    // A half-transparent mask lets half through; a view can be the mask.
    auto* maskView = new View(QRectF(0, 0, 40, 40));
    maskView->setBackgroundColor(QColor(0, 0, 0, 128));
    // The bottom-half pixel that the shape mask cleared now gets about half alpha, so the mask
    // view takes the place of the shape mask.
    view.setMaskView(maskView);
    EXPECT_NEAR(alphaAt(view.renderToImage(), 5, 30), 128, 2);
}

TEST(Layer, GroupOpacityAndSublayerOrderWithZPosition) {
    auto root = std::make_shared<Layer>();
    root->setFrame(QRectF(0, 0, 20, 20));
    auto a = std::make_shared<Layer>();
    a->setFrame(QRectF(0, 0, 20, 20));
    a->setBackgroundColor(Qt::red);
    auto b = std::make_shared<Layer>();
    b->setFrame(QRectF(0, 0, 20, 20));
    b->setBackgroundColor(Qt::blue);
    root->addSublayer(a);
    root->addSublayer(b);
    // b was added last, so at equal zPosition it draws over a.
    EXPECT_EQ(root->renderToImage().pixelColor(5, 5), QColor(Qt::blue));
    // A lower zPosition moves b beneath a although it was added later.
    b->setZPosition(-1);
    EXPECT_EQ(root->renderToImage().pixelColor(5, 5), QColor(Qt::red));

    // Half opacity on the parent fades the picture as a whole: the blue below does not show.
    root->setOpacity(0.5);
    const QColor c = root->renderToImage().pixelColor(5, 5);
    EXPECT_NEAR(c.alpha(), 128, 2);
    // Were each sublayer faded on its own, b's blue would blend through the half-transparent red
    // and be above zero.
    EXPECT_EQ(c.blue(), 0);
}

TEST(GradientLayer, AxialColoursRunFromStartToEndPoint) {
    auto layer = std::make_shared<GradientLayer>();
    layer->setFrame(QRectF(0, 0, 100, 10));
    // The points are in unit coordinates of the frame, so (0, 0.5) to (1, 0.5) runs left to right
    // across the 100 px width.
    layer->setStartPoint(QPointF(0, 0.5));
    layer->setEndPoint(QPointF(1, 0.5));
    layer->setColors({Qt::red, Qt::green, Qt::blue});
    const QImage image = layer->renderToImage();
    // With evenly spaced colours, x = 50 sits at green's stop, and the two ends sit near red and
    // blue.
    EXPECT_GT(image.pixelColor(1, 5).red(), 240);
    EXPECT_GT(image.pixelColor(50, 5).green(), 240);
    EXPECT_GT(image.pixelColor(98, 5).blue(), 240);
    // Moving green's stop to 0.9 places x = 50 between red and green, so green there drops below
    // its value in the first render, which image still holds.
    layer->setLocations({0, 0.9, 1});
    EXPECT_GT(image.pixelColor(50, 5).green(), layer->renderToImage().pixelColor(50, 5).green());
}

TEST(Layer, ContentsGravityPlacesTheImage) {
    const QRectF bounds(0, 0, 100, 50);
    const QSizeF size(20, 20);
    struct Case {
        ContentsGravity gravity;
        QRectF expected;
    };
    // With bounds of 100×50 and a 20×20 image, Center gives ((100-20)/2, (50-20)/2) = (40, 15).
    // ResizeAspect fits the 50 height as 50×50 centred at x = 25. ResizeAspectFill fits the 100
    // width as 100×100 centred at y = (50-100)/2 = -25.
    const Case cases[] = {
        {ContentsGravity::Center, {40, 15, 20, 20}},
        {ContentsGravity::BottomRight, {80, 30, 20, 20}},
        {ContentsGravity::Resize, bounds},
        {ContentsGravity::ResizeAspect, {25, 0, 50, 50}},
        {ContentsGravity::ResizeAspectFill, {0, -25, 100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerRenderer::placeContents(bounds, size, c.gravity), c.expected)
            << int(c.gravity);
}

namespace {

// A view that paints all its bounds itself.
class PaintedView : public View {
public:
    using View::View;
    // It fills its whole bounds with no background colour set, so a corner clip must act on custom
    // drawing and not only on backgrounds.
    void draw(QPainter& painter, const QRectF&) override { painter.fillRect(bounds(), Qt::blue); }
};

} // namespace

TEST(Layer, RoundedCornersCutWhatReachesThemEvenThroughContainers) {
    // Whatever is drawn into a rounded corner is cut there, however deep in containers that draw
    // nothing themselves it lies; what stays clear of the corners is drawn as it is.
    struct Case {
        const char* name;
        std::function<View*()> content; // placed in a full-size container
    };
    const Case cases[] = {
        {"a filled view over all of it",
         [] {
             auto* v = new View(QRectF(0, 0, 40, 40));
             v->setBackgroundColor(Qt::blue);
             return v;
         }},
        {"a view that paints all of itself", [] { return new PaintedView(QRectF(0, 0, 40, 40)); }},
        {"a small view in the corner",
         [] {
             auto* v = new View(QRectF(30, 0, 10, 10));
             v->setBackgroundColor(Qt::blue);
             return v;
         }},
        {"a small view in the middle",
         [] {
             auto* v = new View(QRectF(15, 15, 10, 10));
             v->setBackgroundColor(Qt::blue);
             return v;
         }},
    };
    for (const Case& c : cases) {
        View card(QRectF(0, 0, 40, 40));
        // The container draws nothing, so the radius-12 clip has to reach content two levels down.
        card.setClipsToBounds(true);
        card.layer().setCornerRadius(12);
        auto* container = new View(QRectF(0, 0, 40, 40));
        card.addSubview(container);
        View* content = c.content();
        container->addSubview(content);
        for (double scale : {1.0, 2.0}) {
            const QImage image = card.renderToImage(scale);
            // 39 * scale is the last pixel index: 39 at 1x, and 78 in the 80 px image at 2x.
            const int far = int(39 * scale);
            // Each of these three corners lies inside the 12-radius rounding and must be clear.
            for (const QPoint corner : {QPoint(0, 0), QPoint(far, 0), QPoint(0, far)})
                EXPECT_EQ(alphaAt(image, corner.x(), corner.y()), 0) << c.name << " at " << scale;
            // The content frame is relative to the container, which sits at the card's origin, so
            // once scaled it maps directly to image pixels clear of every corner.
            const QPointF middle = content->frame().center() * scale;
            EXPECT_EQ(image.pixelColor(middle.toPoint()), QColor(Qt::blue)) << c.name;
        }
    }
}
