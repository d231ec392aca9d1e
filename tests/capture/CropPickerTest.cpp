#include "../platform/ui/TouchTestSupport.h"

#include "capture/widgets/CropDimView.h"
#include "capture/widgets/CropPickerView.h"
#include "capture/widgets/CropView.h"
#include "platform/Clock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

namespace pellwick {
namespace {

using T = ButtonLineType;

// Every pixel tells where it came from: red = x / 8, green = y / 8.
Image picture(int w, int h) {
    QImage bitmap(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.setPixel(x, y, qRgb(x / 8 % 256, y / 8 % 256, 0));
    return Image(bitmap);
}

struct Results : CropPickerViewDelegate {
    std::vector<QString> calls;
    Image image;
    std::optional<Error> error;
    void cropPickerView(CropPickerView&, const Image& i) override {
        calls.push_back("image");
        image = i;
    }
    void cropPickerView(CropPickerView&, const Error& e) override {
        calls.push_back("error");
        error = e;
    }
};

// A 300 x 400 picker on a window.
class CropPickerTest : public ::testing::Test {
protected:
    CropPickerTest() {
        scene.root->addSubview(picker);
        picker->setDelegate(&results);
        settle();
    }
    // Runs what the picker queued and lets its animations end.
    void settle() {
        QCoreApplication::processEvents();
        clock->advance(1);
        scene.window.layoutIfNeeded();
    }
    // The cut is made in the background and reported on a later turn of the main queue.
    void waitForCut() {
        ASSERT_TRUE(test::processEventsUntil([this] { return !results.calls.empty(); }));
    }
    QRectF cropFrame() {
        scene.window.layoutIfNeeded();
        return picker->cropView()->frame();
    }
    // Moves the touch through `steps` (picker points), laid out after each as a frame would be.
    void moveThrough(const std::vector<QPointF>& steps) {
        for (QPointF step : steps) {
            scene.touch.move(picker, step);
            scene.window.layoutIfNeeded();
        }
    }
    ScopedManualClock clock;
    test::TouchScene scene;
    CropPickerView* picker = new CropPickerView(QRectF(0, 0, 300, 400));
    Results results;
};

TEST_F(CropPickerTest, PictureFitsAndCropsWholeOrInPartAtItsResolution) {
    picker->setImage(picture(1200, 800));
    settle();
    EXPECT_EQ(picker->displayedImageFrame(), QRectF(0, 100, 300, 200));
    EXPECT_EQ(cropFrame(), QRectF(0, 100, 300, 200));
    EXPECT_EQ(picker->cropRectInImage(), QRectF(0, 0, 1200, 800));
    EXPECT_EQ(picker->cropView()->alpha(), 1);
    EXPECT_EQ(picker->handle(T::Top)->alpha(), 1);

    std::vector<QString> order;
    picker->crop([&](const std::optional<Error>& error, const Image& image) {
        EXPECT_FALSE(error);
        EXPECT_EQ(image.bitmap().size(), QSize(1200, 800));
        order.push_back("completion");
    });
    EXPECT_TRUE(order.empty()) << "the cut comes on a later turn";
    waitForCut();
    order.insert(order.end(), results.calls.begin(), results.calls.end());
    EXPECT_EQ(order, (std::vector<QString>{"completion", "image"}));

    // Zoomed to 2 and scrolled to (150, 200): the crop rectangle covers (300, 200, 600, 400).
    picker->scrollView()->setZoomScale(2);
    picker->scrollView()->setContentOffset({150, 200});
    picker->setCropInsets(false, 0, 100, 0.4);
    EXPECT_EQ(cropFrame(), QRectF(0, 100, 300, 200));
    EXPECT_EQ(picker->cropRectInImage(), QRectF(300, 200, 600, 400));
    results = {};
    picker->crop();
    waitForCut();
    EXPECT_EQ(results.image.bitmap().size(), QSize(600, 400));
    EXPECT_EQ(results.image.bitmap().pixel(0, 0), qRgb(300 / 8, 200 / 8, 0));
}

// A photograph's cut takes tenths of a second: it is made on the program's worker pool, so
// while its threads are all held nothing is reported, however long the main queue runs.
TEST_F(CropPickerTest, CutsOffTheMainThread) {
    picker->setImage(picture(1200, 800));
    settle();
    {
        test::HeldPool pool;
        picker->crop();
        EXPECT_TRUE(test::drainMainQueueToEmpty());
        EXPECT_TRUE(results.calls.empty()) << "the picture was cut on the main thread";
    }
    waitForCut();
    EXPECT_EQ(results.calls, std::vector<QString>{"image"});
    EXPECT_EQ(results.image.bitmap().size(), QSize(1200, 800));
}

// A copy fitted to the screen is drawn in the picture's place; the picture's geometry and its
// cut stay those of the picture itself.
TEST_F(CropPickerTest, AShownCopyIsDrawnAndThePictureIsCut) {
    const Image whole = picture(1200, 800);
    picker->setImage(whole);
    const Image shown(whole.bitmap().scaled(300, 200), 0.25);
    picker->setCropAreaShownImage(shown);
    settle();
    EXPECT_TRUE(picker->imageView()->image().isIdenticalTo(shown));
    EXPECT_TRUE(picker->image().isIdenticalTo(whole));
    EXPECT_EQ(picker->displayedImageFrame(), QRectF(0, 100, 300, 200));
    EXPECT_EQ(picker->cropRectInImage(), QRectF(0, 0, 1200, 800));
    picker->crop();
    waitForCut();
    EXPECT_EQ(results.image.bitmap().size(), QSize(1200, 800));
}

TEST_F(CropPickerTest, CropErrorsEmptyPictureAtOnceAndMissedPictureLater) {
    std::vector<QString> order;
    picker->crop([&](const std::optional<Error>& error, const Image& image) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, "Image is empty.");
        EXPECT_EQ(error->code, 404);
        EXPECT_TRUE(image.isNull());
        order.push_back("completion");
    });
    order.insert(order.end(), results.calls.begin(), results.calls.end());
    EXPECT_EQ(order, (std::vector<QString>{"completion", "error"})) << "within the call";

    // 1200 x 400 fills y 150 to 250; a rectangle on the band above it holds nothing of it.
    picker->setImage(picture(1200, 400));
    settle();
    picker->setCropInsets(false, 0, 0, 0.4);
    EXPECT_EQ(cropFrame(), QRectF(0, 0, 300, 400));
    EXPECT_EQ(picker->cropRectInImage().toRect(), QRect(0, -600, 1200, 1600));
    results = {};
    picker->crop();
    waitForCut();
    EXPECT_EQ(results.image.bitmap().size(), QSize(1200, 400)) << "clipped to the picture";

    // The centre handle moves a 120-point band up to (0, 10, 300, 120): wholly on the empty
    // band above the picture.
    results = {};
    picker->setCropInsets(false, 0, 140, 0.4);
    scene.window.layoutIfNeeded();
    scene.touch.press(picker, {150, 200});
    moveThrough({{150, 180}, {150, 160}, {150, 140}, {150, 120}, {150, 100}, {150, 80}, {150, 70}});
    scene.touch.release();
    EXPECT_EQ(cropFrame(), QRectF(0, 10, 300, 120));
    picker->crop();
    waitForCut();
    ASSERT_TRUE(results.error);
    EXPECT_EQ(results.error->domain, "There is no image in the Crop area.");
    EXPECT_EQ(results.error->code, 503);
}

// Picker 300 x 400, rectangle at insets (20, 50): x 20..280, y 50..350.
TEST_F(CropPickerTest, HandlesMoveTheirEdgesWithinTheLimits) {
    picker->setImage(picture(600, 800));
    settle();
    // The right handle from 275 leftwards in steps of 20, ending at `end`.
    const auto leftwards = [](qreal end) {
        std::vector<QPointF> steps;
        for (qreal x = 255; x > end + 10; x -= 20)
            steps.push_back({x, 200});
        steps.push_back({end, 200});
        return steps;
    };
    // Touches in the picker's coordinates, which do not move with the rectangle.
    const struct {
        const char* name;
        T handle;
        QPointF at;
        std::vector<QPointF> moves;
        QRectF crop;
    } cases[] = {
        // The right handle: in 20, out 44 (dropped: it would pass the edge), back 10.
        {"right", T::Right, {275, 200}, {{255, 200}, {299, 200}, {289, 200}}, {20, 50, 230, 300}},
        {"left out to the edge", T::Left, {25, 200}, {{10, 200}, {5, 200}}, {0, 50, 280, 300}},
        {"right not onto the edge", T::Right, {275, 200}, {{295, 200}}, {20, 50, 260, 300}},
        {"top", T::Top, {150, 55}, {{150, 80}}, {20, 75, 260, 275}},
        {"bottom", T::Bottom, {150, 345}, {{150, 290}}, {20, 50, 260, 245}},
        {"width exactly 100 is dropped", T::Right, {275, 200}, leftwards(115), {20, 50, 120, 300}},
        {"width 100.5 is applied", T::Right, {275, 200}, leftwards(115.5), {20, 50, 100.5, 300}},
        {"left-top corner", T::LeftTop, {30, 60}, {{50, 90}}, {40, 80, 240, 270}},
        // Once the left edge is at the picker's, up and to the left moves only the top edge.
        {"corner: one step dropped", T::LeftTop, {30, 60}, {{10, 40}, {5, 35}}, {0, 25, 280, 325}},
        {"right-bottom corner", T::RightBottom, {270, 340}, {{220, 300}}, {20, 50, 210, 260}},
        {"left-bottom corner", T::LeftBottom, {30, 340}, {{40, 350}}, {30, 50, 250, 310}},
        {"right-top corner", T::RightTop, {270, 60}, {{280, 50}}, {20, 40, 270, 310}},
        {"centre moves", T::Center, {150, 200}, {{160, 180}}, {30, 30, 260, 300}},
        {"centre past the left", T::Center, {150, 200}, {{120, 210}}, {20, 60, 260, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker->setCropInsets(false, 20, 50, 0.4);
        ASSERT_EQ(cropFrame(), QRectF(20, 50, 260, 300));
        ASSERT_EQ(scene.window.hitTest(c.at), picker->handle(c.handle));
        scene.touch.press(picker, c.at);
        moveThrough(c.moves);
        EXPECT_EQ(cropFrame(), c.crop);
        scene.touch.release();
        settle();
    }
}

TEST_F(CropPickerTest, HeldHandleShowsTheGridAndKeepsOthersStill) {
    picker->setImage(picture(600, 800));
    settle();
    CropView* crop = picker->cropView();
    scene.touch.press(picker, {275, 200}); // the right handle
    EXPECT_TRUE(picker->lineButtonTouchPoint());
    clock->advance(0.3);
    EXPECT_EQ(crop->horizontalLeftLineView()->alpha(), 1);
    for (View* spacer : crop->spacers())
        EXPECT_EQ(spacer->alpha(), 0);
    EXPECT_FALSE(picker->handle(T::Left)->isUserInteractionEnabled());
    EXPECT_TRUE(picker->handle(T::Right)->isUserInteractionEnabled());

    // The finger strays far away: the handle loses its highlight and the interaction ends.
    scene.touch.move(picker, {275, 200 + 150});
    EXPECT_FALSE(picker->lineButtonTouchPoint());
    const QRectF before = cropFrame();
    scene.touch.move(picker, {220, 200});
    EXPECT_EQ(cropFrame(), before) << "later moves of that touch do nothing";
    scene.touch.release();
    clock->advance(0.3);
    EXPECT_EQ(crop->horizontalLeftLineView()->alpha(), 0);
    EXPECT_TRUE(picker->handle(T::Left)->isUserInteractionEnabled());

    // With the grid switched off it never shows.
    picker->setGridEnabled(false);
    scene.touch.press(picker, {275, 200});
    clock->advance(0.3);
    EXPECT_EQ(crop->horizontalLeftLineView()->alpha(), 0);
    scene.touch.release();
}

TEST_F(CropPickerTest, DoubleTapsSwitchBetweenWholeAndFilledPicture) {
    picker->setImage(picture(1200, 800));
    settle();
    // A double tap on the picture outside the handles: zoom to fill, rectangle on the picker.
    scene.touch.tap(picker, {150, 380});
    clock->advance(0.1);
    scene.touch.tap(picker, {150, 380});
    settle();
    EXPECT_EQ(picker->scrollView()->zoomScale(), 2);
    EXPECT_EQ(cropFrame(), QRectF(0, 0, 300, 400));
    EXPECT_EQ(picker->cropRectInImage(), QRectF(300, 0, 600, 800));

    // A double tap on the centre handle acts 0.1 s later: back to the fitted picture.
    scene.touch.tap(picker, {150, 200});
    clock->advance(0.1);
    scene.touch.tap(picker, {150, 200});
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->scrollView()->zoomScale(), 2);
    clock->advance(0.1);
    settle();
    EXPECT_EQ(picker->scrollView()->zoomScale(), 1);
    EXPECT_EQ(cropFrame(), QRectF(0, 100, 300, 200));
    EXPECT_EQ(picker->cropRectInImage(), QRectF(0, 0, 1200, 800));

    // No picture: the rectangle becomes the whole picker; nothing shows but the dimming.
    picker->setImage(Image());
    settle();
    EXPECT_EQ(cropFrame(), QRectF(0, 0, 300, 400));
    EXPECT_EQ(picker->cropView()->alpha(), 0);
    EXPECT_EQ(picker->handle(T::LeftTop)->alpha(), 0);
    EXPECT_EQ(picker->handle(T::Center)->alpha(), 1);
}

TEST_F(CropPickerTest, PinchZoomsAboutTheFingersWithinTheZoomLimits) {
    // Two fingers 40 points apart, clear of the handles, move apart or together; the picture
    // point between them stays between them unless an edge of the picture stops it.
    const struct {
        QPointF middle;
        qreal endGap;
        qreal zoom;
        bool held;
    } cases[] = {
        {{75, 200}, 80, 2, true},    // on the picture, inside the rectangle
        {{150, 350}, 280, 5, false}, // on the dimmed band below it; at most 5 times
        {{150, 350}, 4, 0.3, false}, // at least 0.3 times
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endGap);
        picker->setImage(picture(1200, 800));
        settle();
        // A new picture comes whole, wherever the last pinch left the view.
        EXPECT_EQ(picker->cropRectInImage(), QRectF(0, 0, 1200, 800));
        const QPointF held = picker->convertPointTo(c.middle, picker->imageView());
        const auto fingersAt = [&](qreal gap) {
            return std::pair(c.middle - QPointF(gap / 2, 0), c.middle + QPointF(gap / 2, 0));
        };
        scene.touch.pressFinger(1, picker, fingersAt(40).first);
        scene.touch.pressFinger(2, picker, fingersAt(40).second);
        for (int step = 1; step <= 10; ++step) {
            const auto [one, two] = fingersAt(40 + (c.endGap - 40) * step / 10);
            scene.touch.moveFinger(1, picker, one);
            scene.touch.moveFinger(2, picker, two);
            clock->advance(1.0 / 60);
        }
        EXPECT_EQ(picker->lineButtonTouchPoint(), std::nullopt) << "no handle took a finger";
        EXPECT_NEAR(picker->scrollView()->zoomScale(), c.zoom, 1e-9);
        if (c.held) {
            const QPointF now = picker->convertPointTo(c.middle, picker->imageView());
            // Within a point and a half: the driver moves one finger at a time.
            EXPECT_NEAR(now.x(), held.x(), 1.5);
            EXPECT_NEAR(now.y(), held.y(), 1.5);
        }
        scene.touch.releaseFinger(1, picker, fingersAt(c.endGap).first);
        scene.touch.releaseFinger(2, picker, fingersAt(c.endGap).second);
        settle();
    }

    // Ctrl and the wheel zoom a notch at a time about the pointer; the cut follows.
    picker->setImage(picture(1200, 800));
    settle();
    EXPECT_EQ(picker->cropRectInImage(), QRectF(0, 0, 1200, 800));
    const QPointF pointer(75, 200);
    const QPointF held = picker->convertPointTo(pointer, picker->imageView());
    scene.touch.wheel(picker, pointer, {0, 120}, Qt::ControlModifier);
    EXPECT_NEAR(picker->scrollView()->zoomScale(), 1.1, 1e-9);
    EXPECT_NEAR(picker->convertPointTo(pointer, picker->imageView()).x(), held.x(), 0.5);
    settle();
    EXPECT_NEAR(picker->cropRectInImage().width(), 1200 / 1.1, 0.5);
}

TEST_F(CropPickerTest, ChangeImageAndCropSwitchLeaveTheRectangle) {
    picker->setImage(picture(1200, 800));
    settle();
    picker->setChangeImage(picture(400, 800));
    settle();
    EXPECT_EQ(cropFrame(), QRectF(0, 100, 300, 200));
    picker->setCrop(false);
    EXPECT_TRUE(picker->dimView()->isHidden());
    EXPECT_TRUE(picker->handle(T::Center)->isHidden());
    EXPECT_FALSE(picker->scrollView()->isHidden());
    picker->crop();
    waitForCut();
    EXPECT_FALSE(results.image.isNull()) << "cropping still works";
    picker->setCrop(true);
    EXPECT_FALSE(picker->cropView()->isHidden());
}

TEST(CropHandles, DrawingsAndPlacesFollowTheirTable) {
    const struct {
        T type;
        QPointF first, third; // two outline points after the transform
    } cases[] = {
        {T::LeftTop, {6, 6}, {8, 20}},      {T::RightTop, {44, 6}, {30, 8}},
        {T::LeftBottom, {6, 45}, {20, 43}}, {T::RightBottom, {44, 45}, {42, 31}},
        {T::Top, {15, 6}, {35, 8}},         {T::Left, {6, 35}, {8, 15}},
        {T::Right, {44, 15}, {42, 35}},     {T::Bottom, {35, 45}, {15, 43}},
        {T::Center, {15, 6}, {35, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        LineButton button(c.type);
        const auto view = button.lineView(Qt::red);
        const bool corner = dynamic_cast<EdgeView*>(view.get()) != nullptr;
        const QPainterPath shape = corner ? LineView::cornerShape() : LineView::sideShape();
        const QPolygonF outline = LineView::transform(c.type).map(shape.toFillPolygon());
        EXPECT_EQ(outline[0], c.first);
        EXPECT_EQ(outline[2], c.third);
        EXPECT_EQ(view->frame(), QRectF(0, 0, 50, 50));
        EXPECT_EQ(button.alpha(), c.type == T::Center ? 1 : 0);
    }

    struct Counter : LineButtonDelegate {
        int calls = 0;
        void lineButtonUnHighlighted() override { ++calls; }
    } counter;
    LineButton button(T::Top);
    button.setDelegate(&counter);
    button.setHighlighted(true);
    button.setHighlighted(false);
    button.setHighlighted(false);
    EXPECT_EQ(counter.calls, 2);

    // An L drawn just outside a crop rectangle at (x, y): the left-top handle is at
    // (x - 10, y - 10) and its drawing spans x - 4 to x + 10.
    CropPickerView picker(QRectF(0, 0, 300, 400));
    picker.setImage(picture(300, 400));
    QCoreApplication::processEvents();
    picker.setCropInsets(false, 30, 60, 0.4);
    picker.layoutIfNeeded();
    EXPECT_EQ(picker.handle(T::LeftTop)->frame(), QRectF(20, 50, 50, 50));
    const QImage shot = picker.renderToImage(1);
    EXPECT_EQ(shot.pixelColor(27, 57), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(39, 57), QColor(Qt::white));
}

TEST(CropGrid, ThirdsAndBorderLines) {
    CropView crop(QRectF(0, 0, 304, 303));
    crop.layoutIfNeeded();
    EXPECT_EQ(crop.horizontalLeftLineView()->frame(), QRectF(101, 1, 1, 302));
    EXPECT_EQ(crop.horizontalRightLineView()->frame().x(), 202);
    EXPECT_EQ(crop.verticalTopLineView()->frame(), QRectF(1, 101, 302, 1));
    EXPECT_EQ(crop.verticalBottomLineView()->frame().y(), 202);
    EXPECT_EQ(crop.bottomLineView()->frame(), QRectF(0, 303, 304, 1));

    crop.setLineColor(QColor());
    EXPECT_EQ(crop.topLineView()->backgroundColor().alpha(), 0);
    crop.setLineColor(Qt::green);
    EXPECT_EQ(crop.verticalTopLineView()->backgroundColor(), QColor(Qt::green)) << "even hidden";
    crop.hideGrid(false);
    EXPECT_EQ(crop.verticalTopLineView()->alpha(), 1);
    for (View* spacer : crop.spacers())
        EXPECT_EQ(spacer->alpha(), 0);
    crop.hideGrid(true);
    EXPECT_EQ(crop.verticalTopLineView()->alpha(), 0);
    EXPECT_EQ(crop.topLineView()->alpha(), 1);
}

TEST(CropDimming, PathAnimatesToTheLastOne) {
    ScopedManualClock clock;
    CropDimView dim;
    dim.setFrame(QRectF(0, 0, 100, 100));
    const auto path = [](qreal inset) {
        QPainterPath p;
        p.addRect(QRectF(inset, inset, 100 - 2 * inset, 100 - 2 * inset));
        p.addRect(QRectF(0, 0, 100, 100));
        return p;
    };
    dim.setPath(path(10), true, 0.4);
    auto mask = std::dynamic_pointer_cast<ShapeLayer>(dim.layer().mask());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->path(), path(10)) << "the first path shows at once";
    EXPECT_EQ(mask->fillRule(), FillRule::EvenOdd);
    EXPECT_FALSE(mask->hasAnimations());

    dim.setPath(path(20), true, 0.4);
    dim.setPath(path(30), true, 0.4);
    EXPECT_TRUE(mask->hasAnimations());
    clock->advance(0.5);
    EXPECT_FALSE(mask->hasAnimations());
    EXPECT_EQ(mask->path(), path(30));
    EXPECT_EQ(dim.path(), path(30));
}

// The picker mid-drag, with its grid and dimming, for a look by eye.
TEST_F(CropPickerTest, RendersForReview) {
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    QImage sample(900, 1200, QImage::Format_RGB32);
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x)
            sample.setPixel(x, y, qRgb(90 + x / 8, 120 + y / 12, 180 - x / 10));
    picker->setImage(Image(sample));
    settle();
    scene.touch.press(picker, {290, 390}); // the right-bottom corner
    scene.touch.move(picker, {250, 330});
    clock->advance(0.3);
    EXPECT_TRUE(picker->renderToImage(2).save(folder + QStringLiteral("/crop-picker.png")));
    scene.touch.release();
}

} // namespace
} // namespace pellwick
