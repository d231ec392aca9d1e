/*
 * Tests the image crop helpers. aspectCropRect trims the longer side of an image evenly to match a
 * target's aspect ratio, and croppedToAspect takes its pixels from the middle. croppedUpright must
 * yield the same bitmap as turning the whole image upright and then cropping it, for all eight
 * orientations, both scales and rectangles that run over the edge.
 */
#include "capture/AspectCrop.h"
#include "capture/ImageResize.h"

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

TEST(AspectCrop, TrimsTheLongerSideEquallyOnBothEnds) {
    // For 960 x 1280 to 390 x 844 the height is kept, the width becomes 1280 x 390 / 844, about
    // 591.47, and x becomes (960 - 591.47) / 2, about 184.26. A zero-width target gives an empty
    // rectangle.
    const struct {
        QSizeF image, target;
        QRectF expected;
    } cases[] = {
        {{400, 100}, {100, 100}, {150, 0, 100, 100}}, // wider: strips left and right
        {{100, 400}, {100, 100}, {0, 150, 100, 100}}, // taller: strips top and bottom
        {{300, 600}, {100, 200}, {0, 0, 300, 600}},   // same ratio: whole
        {{960, 1280}, {390, 844}, {(960 - 1280 * 390.0 / 844) / 2, 0, 1280 * 390.0 / 844, 1280}},
        {{100, 100}, {0, 100}, {}}, // a view without width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height());
        const QRectF r = aspectCropRect(c.image, c.target);
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-9);
    }
    // Pixels come from the middle.
    QImage bitmap(30, 10, QImage::Format_RGB32);
    // The middle third of the 30 x 10 bitmap is green. Cropping to a square target keeps exactly
    // those 10 x 10 green pixels.
    bitmap.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            bitmap.setPixelColor(x, y, Qt::green);
    const Image cut = croppedToAspect(Image(bitmap), {50, 50});
    ASSERT_EQ(cut.size(), QSizeF(10, 10));
    EXPECT_EQ(cut.bitmap().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(cut.bitmap().pixelColor(9, 9), QColor(Qt::green));
}

// Cutting before turning gives exactly the pixels of turning the whole picture and then cutting,
// for every orientation, scale and a cut that runs over the edge.
TEST(UprightCrop, MatchesTurningTheWholePictureFirst) {
    // Every pixel has its own colour, so any misplaced or swapped pixel changes the bitmap
    // compared.
    QImage bitmap(7, 4, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qRgb(x * 30, y * 60, 100)); // every pixel its own colour
    using O = ImageOrientation;
    const O orientations[] = {O::Up,         O::Down,         O::Left,         O::Right,
                              O::UpMirrored, O::DownMirrored, O::LeftMirrored, O::RightMirrored};
    // The rectangles include one running past the edge and one with half-point offsets.
    const QRectF rects[] = {{1, 1, 2, 2}, {0, 0, 4, 3}, {2, 1, 10, 10}, {0.5, 0.5, 1, 2}};
    for (qreal scale : {1.0, 2.0})
        for (O o : orientations)
            for (const QRectF& r : rects) {
                SCOPED_TRACE(testing::Message() << "orientation " << int(o) << " scale " << scale
                                                << " rect " << r.x() << "," << r.y());
                const Image image(bitmap, scale, o);
                const Image fast = croppedUpright(image, r);
                const Image slow = croppedImage(fixOrientation(image), r);
                EXPECT_EQ(fast.bitmap(), slow.bitmap());
                if (!fast.isNull()) {
                    EXPECT_EQ(fast.orientation(), O::Up);
                    EXPECT_EQ(fast.scale(), scale);
                }
            }
    // A quarter turn makes the 7 x 4 bitmap 4 x 7, so a rectangle at (10, 10) lies wholly outside
    // it and yields a null image.
    EXPECT_TRUE(croppedUpright(Image(bitmap, 1, O::Right), {10, 10, 2, 2}).isNull());
}

} // namespace
