/*
 * Checks the image helpers against hand-computed pixels: fixOrientation must move each stored
 * pixel to where its orientation displays it, and resizedImage at the displayed size without
 * smoothing must match. Cropping is tested both in stored pixels and in displayed points, covering
 * outward rounding, clipping, scale and shared memory. The last tests cover content-mode sizes and
 * the orientation transform.
 */
#include "capture/ImageResize.h"

#include <gtest/gtest.h>

#include <functional>

namespace pellwick {
namespace {

using O = ImageOrientation;

// 5 x 3 stored pixels, every one a different colour, so any misplaced pixel shows.
QImage asymmetricBitmap() {
    // Red follows x and green follows y, so every pixel differs; stored (4, 2) is qRgb(170, 165,
    // 60), and all channels stay within 0..255.
    QImage bitmap(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            bitmap.setPixel(x, y, qRgb(40 * x + 10, 80 * y + 5, 200 - 30 * x - 10 * y));
    return bitmap;
}

// Where the stored pixel (x, y) of a w x h bitmap shows, for each orientation.
struct Turn {
    O orientation;
    // Maps stored coordinates, given the stored width and height, to displayed ones; for Left on 5
    // x 3, stored (0, 0) shows at (0, 4), the bottom-left of the 3 x 5 picture.
    std::function<QPoint(int x, int y, int w, int h)> shown;
};

const Turn turns[] = {
    {O::Up, [](int x, int y, int, int) { return QPoint(x, y); }},
    {O::Down, [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
    {O::Left, [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }},
    {O::Right, [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
    {O::UpMirrored, [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},
    {O::DownMirrored, [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},
    {O::LeftMirrored, [](int x, int y, int, int) { return QPoint(y, x); }},
    {O::RightMirrored, [](int x, int y, int w, int h) { return QPoint(h - 1 - y, w - 1 - x); }},
};

TEST(ImageResize, FixOrientationPutsEveryPixelWhereItIsShown) {
    const QImage stored = asymmetricBitmap();
    for (const Turn& turn : turns) {
        SCOPED_TRACE(int(turn.orientation));
        const Image image(stored, 1, turn.orientation);
        const Image upright = fixOrientation(image);
        EXPECT_EQ(upright.orientation(), O::Up);
        EXPECT_EQ(upright.scale(), 1);
        // At scale 1 the bitmap's pixel size must equal the displayed size in points, which is
        // already transposed for sideways turns.
        ASSERT_EQ(QSizeF(upright.bitmap().size()), image.size());
        for (int y = 0; y < stored.height(); ++y)
            for (int x = 0; x < stored.width(); ++x) {
                const QPoint at = turn.shown(x, y, stored.width(), stored.height());
                ASSERT_EQ(upright.bitmap().pixel(at), stored.pixel(x, y))
                    << "stored (" << x << ", " << y << ")";
            }
        // The resizing family draws through the orientation tables; at the displayed size and
        // without smoothing it must land on the same pixels.
        const Image drawn = resizedImage(image, image.size(), InterpolationQuality::None);
        EXPECT_EQ(drawn.bitmap().convertToFormat(QImage::Format_ARGB32),
                  upright.bitmap().convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(ImageResize, UprightImageComesBackAsItIsAndScaleIsKept) {
    // An Up image needs no work, so the very same image must come back, not an equal copy.
    const Image up(asymmetricBitmap(), 2);
    EXPECT_TRUE(fixOrientation(up).isIdenticalTo(up));

    // A sideways picture of scale 2 keeps its resolution: 40 x 30 stored pixels become
    // 30 x 40 pixels, still 15 x 20 points.
    const Image right(QImage(40, 30, QImage::Format_RGB32), 2, O::Right);
    const Image upright = fixOrientation(right);
    EXPECT_EQ(upright.bitmap().size(), QSize(30, 40));
    EXPECT_EQ(upright.size(), QSizeF(15, 20));
}

TEST(ImageResize, CroppedImageTakesPixelsAtTheImagesScale) {
    // The colour qRgb(x, y, 0) fits both coordinates into a channel on 100 x 140 pixels, so a
    // corner's colour names the stored pixel it came from.
    QImage bitmap(100, 140, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qRgb(x, y, 0));
    // rect is in points and pixels in stored pixels: at scale 2, (10, 20, 30, 40) becomes (20, 40,
    // 60, 80), and a rect reaching (120, 170) on the 100 x 140 bitmap is clipped to 10 x 10.
    struct Case {
        qreal scale;
        QRectF rect;
        QRect pixels; // empty: no image
    } cases[] = {
        {2, QRectF(10, 20, 30, 40), QRect(20, 40, 60, 80)},
        {1, QRectF(10, 20, 30, 40), QRect(10, 20, 30, 40)},
        {0.5, QRectF(10, 20, 30, 40), QRect(10, 20, 30, 40)}, // a scale below 1 counts as 1
        {1, QRectF(90, 130, 30, 40), QRect(90, 130, 10, 10)}, // clipped to the pixels
        {1, QRectF(200, 0, 10, 10), {}},                      // outside: no image
        {1, QRectF(-50, -50, 20, 20), {}},
        {1, QRectF(10, 10, 0, 0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.x());
        // The image is tagged Left, yet the expected corners come straight from the stored bitmap
        // and the result is Up: croppedImage cuts stored pixels and ignores the turn.
        const Image cut = croppedImage(Image(bitmap, c.scale, O::Left), c.rect);
        if (c.pixels.isEmpty()) {
            EXPECT_TRUE(cut.isNull());
            continue;
        }
        ASSERT_FALSE(cut.isNull());
        EXPECT_EQ(cut.orientation(), O::Up);
        EXPECT_EQ(cut.scale(), c.scale);
        EXPECT_EQ(cut.bitmap().size(), c.pixels.size());
        EXPECT_EQ(cut.bitmap().pixel(0, 0), bitmap.pixel(c.pixels.topLeft()));
        EXPECT_EQ(cut.bitmap().pixel(c.pixels.width() - 1, c.pixels.height() - 1),
                  bitmap.pixel(c.pixels.bottomRight()));
    }
    EXPECT_EQ(croppedImage(Image(bitmap, 2), QRectF(10, 20, 30, 40)).size(), QSizeF(30, 40));
    EXPECT_TRUE(croppedImage(Image(), QRectF(0, 0, 10, 10)).isNull());
}

// A crop box on a photograph rarely lies on whole pixels: the cut takes every pixel the box
// reaches into, its rectangle rounded outward, whichever way the photograph is turned.
TEST(ImageResize, ACutTakesEveryPixelItsRectangleTouches) {
    // The low bytes of x and y go to red and green and their high bits to blue, so all 1080 x 1440
    // pixels differ; (136, 518) is qRgb(136, 6, 2).
    QImage bitmap(1080, 1440, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x >> 8) << 4 | y >> 8));
    // Outward rounding turns 136.8..943.2 into 136..944, 808 wide, and 518.4..921.6 into 518..922,
    // 404 high. In the last case 0.1 * 3 * 100 lands slightly above 30 in doubles, yet 70 columns
    // are expected, not 71.
    const struct {
        QRectF rect;
        QRect pixels;
    } cases[] = {
        {QRectF(136.8, 518.4, 806.4, 403.2), QRect(136, 518, 808, 404)},
        {QRectF(10.5, 20.25, 1.0, 1.0), QRect(10, 20, 2, 2)},
        // Whole numbers carried through floating-point arithmetic stay whole.
        {QRectF(0.1 * 3 * 100, 40, 0.7 * 100, 60), QRect(30, 40, 70, 60)},
    };
    const Image upright(bitmap);
    const Image turned = Image(bitmap.transformed(QTransform().rotate(-90)), 1, O::Right);
    ASSERT_EQ(turned.size(), upright.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.x());
        // Both crops must give the same pixels, so croppedUpright reads its rectangle in the
        // displayed coordinates of the Right-tagged, pre-turned bitmap.
        for (const Image& cut : {croppedImage(upright, c.rect), croppedUpright(turned, c.rect)}) {
            ASSERT_EQ(cut.bitmap().size(), c.pixels.size());
            EXPECT_EQ(cut.bitmap().pixel(0, 0), bitmap.pixel(c.pixels.topLeft()));
            EXPECT_EQ(cut.bitmap().pixel(c.pixels.width() - 1, c.pixels.height() - 1),
                      bitmap.pixel(c.pixels.bottomRight()));
        }
    }
}

// A photograph's cut is not copied: it reads the picture's own pixels, outlives the picture and
// never lets a change reach them.
TEST(ImageResize, ACutSharesThePicturesPixelsWithoutChangingThem) {
    const QRect part(3, 5, 40, 30);
    QImage original(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            original.setPixel(x, y, qRgb(4 * x, 5 * y, 3 * (x + y)));
    const QImage expected = original.copy(part);
    Image cut;
    {
        // This private copy dies at the end of the block, so the last checks run after the
        // picture's pixels are released.
        QImage bitmap = original.copy();
        cut = croppedImage(Image(bitmap), part);
        const uchar* first = bitmap.constBits() + part.y() * bitmap.bytesPerLine() + part.x() * 4;
        EXPECT_EQ(cut.bitmap().constBits(), first) << "no copy";
        // Filling a copy of the cut's bitmap must detach it rather than write red into the
        // picture's buffer.
        QImage changed = cut.bitmap();
        changed.fill(Qt::red);
        EXPECT_EQ(bitmap, original);
    }
    EXPECT_EQ(cut.bitmap(), expected) << "the picture is gone, its part stays";
    EXPECT_EQ(cut.jpegData(0.5), Image(expected).jpegData(0.5));
}

// Fit scales the shown 100 x 200 by min(50/100, 50/200) = 0.25 to 25 x 50; Fill scales by the max,
// 0.5, to 50 x 100. The other two modes are refused with their integer value in the text.
TEST(ImageResize, ContentModesFitOrFillAndOthersAreRefused) {
    const Image image(QImage(200, 100, QImage::Format_RGB32), 1, O::Right); // shown 100 x 200
    const QSizeF bounds(50, 50);
    const auto fit = resizedImageWithContentMode(image, ContentMode::ScaleAspectFit, bounds,
                                                 InterpolationQuality::High);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->bitmap().size(), QSize(25, 50));
    const auto fill = resizedImageWithContentMode(image, ContentMode::ScaleAspectFill, bounds,
                                                  InterpolationQuality::Default);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->bitmap().size(), QSize(50, 100));
    for (ContentMode mode : {ContentMode::ScaleToFill, ContentMode::Center}) {
        const auto refused =
            resizedImageWithContentMode(image, mode, bounds, InterpolationQuality::High);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().localizedDescription,
                  QStringLiteral("Unsupported content mode: %1").arg(int(mode)));
    }
}

TEST(ImageResize, TransformForOrientationFollowsTheRotationAndMirrorTables) {
    const Image right(QImage(40, 30, QImage::Format_RGB32), 1, O::Right);
    // Translate by (0, 40), rotate by -pi/2: (x, y) -> (y, 40 - x).
    const QTransform t = transformForOrientation(right, QSizeF(30, 40));
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(0, 40));
    EXPECT_EQ(t.map(QPointF(40, 30)), QPointF(30, 0));
    // The given size, not the null bitmap, sets the mirror: within 30 points x maps to 30 - x, so
    // (5, 7) goes to (25, 7).
    const QTransform mirrored =
        transformForOrientation(Image(QImage(), 1, O::UpMirrored), QSizeF(30, 40));
    EXPECT_EQ(mirrored.map(QPointF(5, 7)), QPointF(25, 7));
}

} // namespace
} // namespace pellwick
