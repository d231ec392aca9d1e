#include "../platform/ui/TouchTestSupport.h"

#include "capture/CropControlOverlay.h"
#include "capture/ImageResize.h"
#include "platform/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"

#include <gtest/gtest.h>

#include <QDir>

namespace pellwick {
namespace {

using State = GestureRecognizer::State;

// An overlay of 375 x 600 points over a view that records the touches passing through.
class CropBoxTest : public ::testing::Test {
protected:
    CropBoxTest() {
        scene.root->addSubview(below);
        below->addAction([this](Control&, const TouchEvent*) { ++belowTouched; },
                         ControlEvent::TouchDown);
        scene.root->addSubview(overlay);
        overlay->setFrame(QRectF(0, 0, 375, 600));
        overlay->draggingCallback = [this](QPointF p) { calls.push_back(p); };
        overlay->draggingBeganCallback = [this] { calls.push_back(QStringLiteral("began")); };
        overlay->regionSelectedCallback = [this] { calls.push_back(QStringLiteral("selected")); };
        scene.window.layoutIfNeeded();
        calls.clear();
    }

    CropControl* box() const { return overlay->cropControl(); }
    QSizeF boxSize() {
        scene.window.layoutIfNeeded();
        return box()->frame().size();
    }
    // Presses on the centre of a corner, moves far enough for the drag to begin (which keeps
    // the size) and then drags by `by`, in the control's coordinates.
    void drag(int corner, QPointF by) {
        const QPointF start = box()->corners()[corner]->center() + QPointF(11, 11);
        scene.touch.press(box(), box()->corners()[corner]->center());
        scene.touch.move(box(), start);
        scene.touch.move(box(), start + by);
    }

    ScopedManualClock clock;
    test::TouchScene scene;
    Control* below = new Control(QRectF(0, 0, 375, 600));
    CropControlOverlay* overlay = new CropControlOverlay(Qt::white);
    std::vector<std::variant<QPointF, QString>> calls;
    int belowTouched = 0;
};

TEST_F(CropBoxTest, DragOfACornerSizesTheBoxAboutItsCentreAndReportsInOrder) {
    EXPECT_EQ(box()->frame(), QRectF(47.5, 230, 280, 140));
    EXPECT_EQ(box()->maxEdges(), QSizeF(375, 600));

    // Down on the bottom-right corner at (270, 150); the drag begins 12 points further on.
    scene.touch.press(box(), {262, 141});
    scene.touch.move(box(), {270, 150});
    EXPECT_EQ(box()->initialTouchOffset(), QPointF(10, -10));
    using Call = std::variant<QPointF, QString>;
    EXPECT_EQ(calls, (std::vector<Call>{QPointF(187.5, 370), QPointF(187.5, 370), "began"}));
    calls.clear();

    scene.touch.move(box(), {320, 200});
    EXPECT_EQ(calls, (std::vector<Call>{QPointF(187.5, 420)}));
    EXPECT_EQ(boxSize(), QSizeF(375, 240)) << "width stops at the overlay's";
    calls.clear();
    scene.touch.release();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], Call(QString("selected")));
    EXPECT_EQ(box()->frame().center(), QPointF(187.5, 300)) << "still centred";

    // A new drag starts from the default box.
    calls.clear();
    drag(0, {-15, -15});
    EXPECT_EQ(std::get<QPointF>(calls[0]), QPointF(187.5, 370));
    scene.touch.cancel();
    EXPECT_EQ(calls.size(), 5u) << "a cancelled drag reports its frame point only";
    EXPECT_TRUE(std::holds_alternative<QPointF>(calls.back()));
}

TEST_F(CropBoxTest, EachCornerResizesSymmetricallyWithinItsLimits) {
    // From the default 280 x 140 box (centre (140, 70) in its own coordinates). The box is laid
    // out between drags: a drag sizes it from its current frame.
    const struct {
        int corner; // top-left, top-right, bottom-left, bottom-right
        QPointF by;
        QSizeF size;
    } cases[] = {
        {0, {-20, -30}, {320, 200}}, // outwards from the top-left
        {1, {20, -30}, {320, 200}},  // top-right
        {2, {-20, 30}, {320, 200}},  // bottom-left
        {3, {20, 30}, {320, 200}},   // bottom-right
        {3, {-50, -20}, {180, 100}}, // inwards
        {3, {-240, -80}, {200, 60}}, // across the centre: grows again, at least 60 high
        {0, {130, 60}, {60, 60}},    // to the centre: the smallest box
        {1, {400, 0}, {375, 140}},   // wider than the overlay
        {2, {0, 400}, {280, 440}},   // taller than the overlay less 160
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corner << " by " << c.by.x() << ", " << c.by.y());
        box()->reset();
        scene.window.layoutIfNeeded();
        drag(c.corner, c.by);
        EXPECT_EQ(boxSize(), c.size);
        EXPECT_EQ(box()->frame().center(), QPointF(187.5, 300));
        scene.touch.release();
    }
}

TEST_F(CropBoxTest, OnlyCornerSquaresTakeTouches) {
    const QRectF frame = box()->frame(); // (47.5, 230, 280, 140) in the overlay
    const struct {
        QPointF at; // in the overlay
        bool corner;
    } cases[] = {
        {frame.center(), false}, // inside the box, away from the corners
        {{10, 10}, false},       // outside the box
        {frame.topLeft() + QPointF(30, 30), true},
        {frame.topLeft() - QPointF(35, 35), true}, // up to 40 points outside the box
        {frame.bottomRight() + QPointF(35, 35), true},
        {frame.topLeft() - QPointF(45, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << ", " << c.at.y());
        const int before = belowTouched;
        View* hit = scene.window.hitTest(overlay->convertPointTo(c.at, nullptr));
        EXPECT_EQ(qobject_cast<CropControlCorner*>(hit) != nullptr, c.corner);
        scene.touch.tap(overlay, c.at);
        EXPECT_EQ(belowTouched - before, c.corner ? 0 : 1);
    }

    // With the control switched off a corner drag does not begin.
    box()->setUserInteractionEnabled(false);
    drag(3, {40, 40});
    scene.touch.release();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boxSize(), QSizeF(280, 140));
}

TEST_F(CropBoxTest, MessageLineFollowsTheBoxAndErrorsShowInTurn) {
    drag(3, {40, 60});
    scene.touch.release();
    scene.window.layoutIfNeeded();
    EXPECT_EQ(overlay->statusLabel()->frame().top(), box()->frame().bottom() + 5);
    EXPECT_EQ(overlay->statusLabel()->frame().left(), 20);
    EXPECT_EQ(overlay->statusLabel()->frame().right(), 355);

    const auto error = [](const char* text) { return Error{"test", -1, text}; };
    overlay->displayError(error("first"));
    overlay->displayError(error("second"));
    Label* label = overlay->statusLabel();
    EXPECT_EQ(label->text(), "first") << "shown at once";
    clock->advanceTo(2.29);
    EXPECT_EQ(label->text(), "first");
    clock->advanceTo(2.3);
    EXPECT_EQ(label->text(), "second") << "straight after the fade";
    EXPECT_EQ(label->alpha(), 0) << "the model value fades again";
    overlay->displayError(error("third"));
    clock->advanceTo(4.6);
    EXPECT_EQ(label->text(), "third");
    clock->advanceTo(6.9);
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(overlay->errorAnimationInProgress());
}

TEST_F(CropBoxTest, FlashBlinksAndHides) {
    View* flash = overlay->flashView();
    EXPECT_TRUE(flash->isHidden());
    flash->setHidden(false);
    overlay->animateFlash();
    clock->advanceTo(0.49);
    EXPECT_FALSE(flash->isHidden());
    clock->advanceTo(0.5);
    EXPECT_TRUE(flash->isHidden());
    EXPECT_EQ(flash->alpha(), 0);
}

TEST_F(CropBoxTest, CropImageCutsThePhotographToTheBox) {
    // A camera view of 375 x 500 with the box at (47.5, 180) in it, and a photograph of
    // 1080 x 1440 points stored turned a quarter: 2.88 photograph points a view point.
    auto* camera = new View(QRectF(0, 50, 375, 500));
    scene.root->insertSubviewBelow(camera, overlay);
    QImage stored(1440, 1080, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            stored.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    const Image photo(stored, 1, ImageOrientation::Right);
    const Image cut = overlay->cropImage(photo, camera);
    // (136.8, 518.4, 806.4, 403.2) rounded outward: every pixel the box reaches into.
    EXPECT_EQ(cut.bitmap().size(), QSize(808, 404));
    const QImage upright = fixOrientation(photo).bitmap();
    EXPECT_EQ(cut.bitmap().pixel(0, 0), upright.pixel(136, 518));
    EXPECT_EQ(cut.bitmap().pixel(807, 403), upright.pixel(136 + 807, 518 + 403));

    // A reference view that the box does not lie in: nothing, never a crash.
    auto* far = new View(QRectF(0, 0, 375, 40));
    scene.root->addSubview(far);
    EXPECT_TRUE(overlay->cropImage(photo, far).isNull());
    EXPECT_TRUE(overlay->cropImage(Image(), camera).isNull());
}

TEST_F(CropBoxTest, OnlyTheTopLeftCornerTakesTheColour) {
    auto* red = new CropControlOverlay(QColor(255, 0, 0));
    scene.root->addSubview(red);
    red->setFrame(QRectF(0, 0, 375, 600));
    const auto& corners = red->cropControl()->corners();
    EXPECT_EQ(corners[0]->color(), QColor(255, 0, 0));
    for (int i : {1, 2, 3})
        EXPECT_EQ(corners[i]->color(), QColor(Qt::white)) << i;
    EXPECT_EQ(red->flashView()->backgroundColor(), QColor(255, 0, 0));
    const QImage shot = red->renderToImage(1);
    const QRectF f = red->cropControl()->frame();
    EXPECT_EQ(shot.pixelColor((f.topLeft() + QPointF(14, 4)).toPoint()), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor((f.topRight() + QPointF(-14, 4)).toPoint()), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor((f.topLeft() - QPointF(4, 4)).toPoint()).alpha(), 0)
        << "clipped outside the box";
}

// The overlay over a sample picture, mid-drag and with a message, for a look by eye.
TEST_F(CropBoxTest, RendersForReview) {
    const QString folder = QStringLiteral(PELLWICK_BINARY_DIR "/renders");
    QDir().mkpath(folder);
    auto* picture = new ImageView(QRectF(0, 0, 375, 600));
    QImage sample(375, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 375; ++x)
            sample.setPixel(x, y, qRgb(60 + x / 4, 90 + y / 8, 140));
    picture->setImage(Image(sample));
    scene.root->insertSubviewBelow(picture, overlay);
    drag(3, {30, 50});
    overlay->displayError(Error{"test", -1, "We could not detect any math problem."});
    EXPECT_TRUE(scene.window.renderToImage(2)
                    .copy(0, 0, 750, 1200)
                    .save(folder + QStringLiteral("/crop-overlay.png")));
    scene.touch.release();
}

} // namespace
} // namespace pellwick
