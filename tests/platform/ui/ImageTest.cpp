/*
 * Tests Image: how each orientation turns stored pixels into displayed ones, both as an upright
 * bitmap and when drawn; reading the orientation tag from JPEG data; taking scale from "@2x" file
 * names; encoding upright pixels; tinting; and identity of copies. probe() stores each pixel's
 * index 1..6 in its blue channel, and rows() reads those indices back as displayed rows, so each
 * expected table shows where every stored pixel ends up.
 */
#include "platform/ui/Image.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

// A 3 x 2 bitmap whose six pixels are all different, so any wrong turn shows.
QImage probe() {
    QImage image(3, 2, QImage::Format_ARGB32);
    // Each colour is opaque, and its blue value is the pixel's index, so it can be traced through
    // turns, encoding and scaling.
    const QRgb colours[6] = {0xff000001, 0xff000002, 0xff000003,
                             0xff000004, 0xff000005, 0xff000006};
    // i % 3 picks the column and i / 3 the row: i = 4 sets column 1 of row 1.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

// The displayed rows, each pixel given by its index 1..6 in the stored bitmap.
std::vector<std::vector<int>> rows(const QImage& image) {
    std::vector<std::vector<int>> out(image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out[y].push_back(int(qBlue(image.pixel(x, y))));
    return out;
}

using Rows = std::vector<std::vector<int>>;

struct OrientationCase {
    // The orientation paired with the rows it must display.
    ImageOrientation orientation;
    Rows shown;
};

// Stored:  1 2 3
//          4 5 6
const OrientationCase orientationCases[] = {
    {ImageOrientation::Up, {{1, 2, 3}, {4, 5, 6}}},
    {ImageOrientation::Down, {{6, 5, 4}, {3, 2, 1}}},
    {ImageOrientation::Left, {{3, 6}, {2, 5}, {1, 4}}},
    {ImageOrientation::Right, {{4, 1}, {5, 2}, {6, 3}}},
    {ImageOrientation::UpMirrored, {{3, 2, 1}, {6, 5, 4}}},
    {ImageOrientation::DownMirrored, {{4, 5, 6}, {1, 2, 3}}},
    {ImageOrientation::LeftMirrored, {{1, 4}, {2, 5}, {3, 6}}},
    {ImageOrientation::RightMirrored, {{6, 3}, {5, 2}, {4, 1}}},
};

TEST(ImageTest, OrientationsTurnTheStoredPixelsAsDisplayed) {
    for (const auto& c : orientationCases) {
        SCOPED_TRACE(int(c.orientation));
        // At scale 2 the 3 x 2 pixels are 1.5 x 1 points; a sideways orientation swaps that to 1 x
        // 1.5.
        const Image image(probe(), 2.0, c.orientation);
        EXPECT_EQ(rows(image.uprightBitmap()), c.shown);
        const QSizeF expected = isSideways(c.orientation) ? QSizeF(1, 1.5) : QSizeF(1.5, 1);
        EXPECT_EQ(image.size(), expected);

        // Drawing goes through the same turn, stretched to the target.
        QImage canvas(image.uprightBitmap().size() * 10, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Without smoothing, each displayed pixel becomes a uniform 10 x 10 block, so shrinking
        // the canvas by 10 gives back the exact indices.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        image.draw(painter, QRectF(QPointF(0, 0), QSizeF(canvas.size())));
        painter.end();
        EXPECT_EQ(rows(canvas.scaled(canvas.size() / 10)), c.shown);
    }
}

// Inserts an orientation tag into JPEG data, as a camera writes it.
QByteArray withOrientationTag(QByteArray jpeg, quint16 value) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Writes the low byte first, to match the little-endian header above.
    auto put16 = [&](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xffff)), put16(quint16(v >> 16)); };
    put16(1);      // one entry
    put16(0x0112); // orientation
    put16(3);      // short
    put32(1);      // count
    put16(value);  // value, padded
    put16(0);
    put32(0); // no next directory
    // The tag directory goes in an Exif APP1 segment, whose length field counts its own two bytes
    // plus the payload, high byte first.
    QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xff\xe1", 2);
    app1.append(char((segment.size() + 2) >> 8)).append(char((segment.size() + 2) & 0xff));
    // Offset 2 puts the segment right after the JPEG's start-of-image marker.
    jpeg.insert(2, app1 + segment);
    return jpeg;
}

TEST(ImageTest, ReadsTheOrientationTagOfAPhotograph) {
    QImage stored(40, 30, QImage::Format_RGB32);
    stored.fill(Qt::red);
    // The picture is encoded once; each case then adds a different tag to the same bytes.
    const QByteArray plain = Image(stored).jpegData(0.9);
    const std::pair<quint16, ImageOrientation> tags[] = {
        {1, ImageOrientation::Up},
        {2, ImageOrientation::UpMirrored},
        {3, ImageOrientation::Down},
        {4, ImageOrientation::DownMirrored},
        {5, ImageOrientation::LeftMirrored},
        {6, ImageOrientation::Right},
        {7, ImageOrientation::RightMirrored},
        {8, ImageOrientation::Left},
    };
    for (const auto& [tag, orientation] : tags) {
        SCOPED_TRACE(tag);
        const Image image = Image::fromData(withOrientationTag(plain, tag));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.orientation(), orientation);
        // Even for sideways tags the bitmap keeps its stored 40 x 30; only the orientation records
        // the turn.
        EXPECT_EQ(image.bitmap().size(), QSize(40, 30)); // stored pixels stay as stored
    }
}

TEST(ImageTest, FileNamesGiveTheScaleAndUnreadableFilesGiveNoImage) {
    QTemporaryDir dir;
    QImage bitmap(8, 6, QImage::Format_ARGB32);
    bitmap.fill(Qt::blue);
    ASSERT_TRUE(bitmap.save(dir.filePath("icon@2x.png")));
    ASSERT_TRUE(bitmap.save(dir.filePath("plain.png")));
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    // "@2x" halves the 8 x 6 pixels to 4 x 3 points, while the plain name keeps scale 1.
    EXPECT_EQ(Image::fromFile(dir.filePath("icon@2x.png")).size(), QSizeF(4, 3));
    EXPECT_EQ(Image::fromFile(dir.filePath("plain.png")).size(), QSizeF(8, 6));
    // Unreadable bytes, a missing file and empty data all give a null image rather than an error.
    EXPECT_TRUE(Image::fromFile(dir.filePath("junk.png")).isNull());
    EXPECT_TRUE(Image::fromFile(dir.filePath("absent.png")).isNull());
    EXPECT_TRUE(Image::fromData(QByteArray()).isNull());
}

TEST(ImageTest, EncodedDataHoldsTheDisplayedPixels) {
    // Right orientation displays the 3 x 2 probe as 2 x 3.
    const Image image(probe(), 1.0, ImageOrientation::Right);
    const Image back = Image::fromData(image.pngData());
    // Encoding writes the displayed pixels, so the decoded image needs no turn and reads as Up.
    EXPECT_EQ(back.orientation(), ImageOrientation::Up);
    EXPECT_EQ(rows(back.bitmap()), rows(image.uprightBitmap()));

    const Image jpeg = Image::fromData(image.jpegData(1.0));
    EXPECT_EQ(jpeg.bitmap().size(), QSize(2, 3));
}

TEST(ImageTest, TintKeepsOnlyTheShape) {
    QImage bitmap(2, 1, QImage::Format_ARGB32);
    bitmap.setPixel(0, 0, qRgba(10, 200, 30, 255));
    bitmap.setPixel(1, 0, qRgba(0, 0, 0, 0));
    // The opaque pixel turns fully red and the transparent one stays transparent: only alpha
    // survives, and the scale is kept.
    const Image tinted = Image(bitmap, 2.0).tinted(Qt::red);
    EXPECT_EQ(tinted.bitmap().pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(tinted.bitmap().pixel(1, 0)), 0);
    EXPECT_EQ(tinted.scale(), 2.0);
}

TEST(ImageTest, CopiesAreIdenticalUntilChanged) {
    const Image image(probe());
    const Image copy = image; // NOLINT(performance-unnecessary-copy-initialization)
    // Identity is not pixel equality: a new Image of the same pixels, or a copy with another
    // rendering mode, is not identical.
    EXPECT_TRUE(copy.isIdenticalTo(image));
    EXPECT_FALSE(image.withRenderingMode(ImageRenderingMode::AlwaysTemplate).isIdenticalTo(image));
    EXPECT_FALSE(Image(probe()).isIdenticalTo(image));
}

} // namespace
} // namespace pellwick
