/*
 * Checks CameraStyleKitClass's drawing helpers. shutterGeometry's disc and check-mark rectangles
 * are compared with fixed frames, and drawCameraShutter and drawCameraFocus are drawn into
 * transparent images through render() and then examined pixel by pixel. The shutter drawing test
 * points Bundle at the build folder and clears that path at its end, so later tests see it empty.
 */
#include "capture/widgets/CameraStyleKitClass.h"

#include "platform/ui/Bundle.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// The image starts fully transparent, so any pixel the drawing does not touch keeps alpha 0. The
// painter's rectangle covers the whole image.
QImage render(QSize size, const std::function<void(QPainter&, const QRectF&)>& draw) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

TEST(CameraStyleKitClassTest, ShutterDiscAndCheckMarkFollowTheFrame) {
    struct Case {
        QRectF frame;
        QRectF disc;
        QRectF checkMark;
    };
    // The disc scales with the frame (93 at 100, 186 at 200, 28 at 30) and moves with its origin:
    // the second case is the first shifted by (10, 20). The check mark is the frame inset by 15 on
    // each side, so 100 gives 70 and 200 gives 170. At 30 the inset leaves nothing, and an empty
    // rectangle is expected.
    const Case cases[] = {
        {{0, 0, 100, 100}, {3.38, 3.07, 93, 93}, {15, 15, 70, 70}},
        {{10, 20, 100, 100}, {13.38, 23.07, 93, 93}, {25, 35, 70, 70}},
        {{0, 0, 200, 200}, {7.38, 7.07, 186, 186}, {15, 15, 170, 170}},
        {{0, 0, 30, 30}, {1.38, 1.07, 28, 28}, {}}, // no room left for the check mark
    };
    for (const auto& c : cases) {
        const auto g = CameraStyleKitClass::shutterGeometry(c.frame);
        EXPECT_NEAR(g.disc.x(), c.disc.x(), 1e-9);
        EXPECT_NEAR(g.disc.y(), c.disc.y(), 1e-9);
        // Position is compared within 1e-9 because of its fractional offsets, while the size is
        // expected exactly.
        EXPECT_EQ(g.disc.size(), c.disc.size());
        EXPECT_EQ(g.checkMark, c.checkMark);
    }
}

TEST(CameraStyleKitClassTest, ShutterLooksTheSameInBothStylesWithItsCheckMark) {
    // The shutter is drawn while Bundle's main path points at the build folder.
    Bundle::setMainPath(PELLWICK_BINARY_DIR);
    auto shutter = [](bool style) {
        return render({100, 100}, [style](QPainter& p, const QRectF& r) {
            CameraStyleKitClass::drawCameraShutter(p, r, style);
        });
    };
    const QImage plain = shutter(false);
    EXPECT_EQ(plain, shutter(true));
    // The translucent disc outside the check mark, and something brighter inside its box.
    const QColor disc = plain.pixelColor(30, 70);
    EXPECT_GT(disc.alpha(), 0);
    EXPECT_LT(disc.alpha(), 255);
    // x 0 lies left of the disc, which starts at x 3.38 in a 100-point frame.
    EXPECT_EQ(qAlpha(plain.pixel(0, 50)), 0); // outside the ring
    // Counts pixels in the check-mark box (15 to 84 on both axes) whose red is more than 40 above
    // the disc's red.
    int brighter = 0;
    for (int y = 15; y < 85; ++y)
        for (int x = 15; x < 85; ++x)
            brighter += qRed(plain.pixel(x, y)) > disc.red() + 40;
    EXPECT_GT(brighter, 100);
    Bundle::setMainPath({});
}

TEST(CameraStyleKitClassTest, FocusOutlineIsThreePixelsWideAtEverySize) {
    for (int side : {40, 77, 100, 250}) {
        SCOPED_TRACE(side);
        const QImage image = render({side, side}, &CameraStyleKitClass::drawCameraFocus);
        // rgb() is opaque, so only fully covered outline pixels match. Partly covered edge pixels
        // do not count.
        const QRgb grey = QColor::fromRgbF(0.521f, 0.521f, 0.521f).rgb();
        int width = 0;
        // Scans the middle row from the left edge to the centre, so only the left side of the
        // outline is counted.
        for (int x = 0; x < side / 2; ++x)
            width += image.pixel(x, side / 2) == grey;
        EXPECT_EQ(width, 3);
    }
}

TEST(CameraStyleKitClassTest, FocusOutlineCornersAreMitredNotBevelled) {
    for (int side : {40, 100, 250}) {
        SCOPED_TRACE(side);
        const QImage image = render({side, side}, &CameraStyleKitClass::drawCameraFocus);
        const QRgb grey = QColor::fromRgbF(0.521f, 0.521f, 0.521f).rgb();
        // The outline's outer edges, found across its middle; each corner pixel is filled.
        int first = -1, last = -1, top = -1, bottom = -1;
        // The ternary sets first (or top) on the first grey hit and last (or bottom) on every
        // later hit, so these end up at the outline's outer edges.
        for (int i = 0; i < side; ++i) {
            if (image.pixel(i, side / 2) == grey)
                (first < 0 ? first : last) = i;
            if (image.pixel(side / 2, i) == grey)
                (top < 0 ? top : bottom) = i;
        }
        // Stops here before any corner built from a -1 coordinate is read.
        ASSERT_GE(first, 0);
        ASSERT_GE(top, 0);
        // A bevelled join would cut off these outermost corner pixels; a mitred one fills them.
        for (QPoint corner :
             {QPoint(first, top), QPoint(last, top), QPoint(first, bottom), QPoint(last, bottom)})
            EXPECT_EQ(image.pixel(corner), grey) << corner.x() << "," << corner.y();
    }
}

} // namespace
} // namespace pellwick
