#include "platform/ui/PictureFile.h"
#include "capture/ImageResize.h"

#include "TestPictures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace pellwick {
namespace {

QString fixture(const QString& name) {
    return test::fixturePath(PELLWICK_TEST_DATA, QStringLiteral("fixtures/") + name);
}

using test::jpegOf;

// The colours of the upright fixture picture's quadrants.
const QColor red(220, 30, 30), green(30, 200, 40), blue(30, 40, 220), yellow(240, 220, 20);

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

TEST(PictureFile, PhotographsTakenTurnedComeOutUprightAndCropToTheRightQuadrant) {
    const struct {
        const char* file;
        ImageOrientation orientation;
        QSize stored;
    } cases[] = {
        {"quadrants-orientation-6.jpg", ImageOrientation::Right, QSize(32, 48)},
        {"quadrants-orientation-3.jpg", ImageOrientation::Down, QSize(48, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto picture = readPicture(fixture(QString::fromLatin1(c.file)));
        ASSERT_TRUE(picture) << picture.error().localizedDescription.toStdString();
        EXPECT_EQ(picture->orientation(), c.orientation);
        EXPECT_EQ(picture->bitmap().size(), c.stored) << "the reader must not turn the pixels";
        EXPECT_EQ(picture->size(), QSizeF(48, 32));

        const Image upright = fixOrientation(*picture);
        ASSERT_EQ(upright.bitmap().size(), QSize(48, 32));
        const QImage& px = upright.bitmap();
        EXPECT_TRUE(near(px.pixelColor(6, 4), red));
        EXPECT_TRUE(near(px.pixelColor(42, 4), green));
        EXPECT_TRUE(near(px.pixelColor(6, 28), blue));
        EXPECT_TRUE(near(px.pixelColor(42, 28), yellow));

        // The top-right quadrant, inset by 2 pixels from the JPEG's blurred borders.
        const Image cut = croppedImage(upright, QRectF(26, 2, 20, 12));
        ASSERT_EQ(cut.bitmap().size(), QSize(20, 12));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_TRUE(near(cut.bitmap().pixelColor(x, y), green)) << x << ", " << y;
    }
}

// Above the pixels kept, a picture is read at a half, quarter or eighth of its sides: the tag's
// turn still applies to the smaller stored pixels, and the quadrants land where they did.
TEST(PictureFile, PicturesAboveTheKeptPixelsAreReadSmallerAndStillUpright) {
    const auto picture =
        readPicture(fixture("quadrants-orientation-6.jpg"), maximumPicturePixels, 24 * 16);
    ASSERT_TRUE(picture) << picture.error().localizedDescription.toStdString();
    EXPECT_EQ(picture->orientation(), ImageOrientation::Right);
    EXPECT_EQ(picture->bitmap().size(), QSize(16, 24));
    const Image upright = fixOrientation(*picture);
    ASSERT_EQ(upright.bitmap().size(), QSize(24, 16));
    const QImage& px = upright.bitmap();
    EXPECT_TRUE(near(px.pixelColor(3, 2), red));
    EXPECT_TRUE(near(px.pixelColor(21, 2), green));
    EXPECT_TRUE(near(px.pixelColor(3, 14), blue));
    EXPECT_TRUE(near(px.pixelColor(21, 14), yellow));

    // A picture of over a megapixel is decoded into memory made for it, at its size.
    QImage quadrants(1200, 900, QImage::Format_RGB32);
    QPainter painter(&quadrants);
    painter.fillRect(0, 0, 600, 450, red);
    painter.fillRect(600, 0, 600, 450, green);
    painter.fillRect(0, 450, 600, 450, blue);
    painter.fillRect(600, 450, 600, 450, yellow);
    painter.end();
    for (const qint64 kept : {maximumPicturePixels, qint64(600 * 450)}) {
        const auto large = readPictureData(jpegOf(quadrants), maximumPicturePixels, kept);
        ASSERT_TRUE(large);
        const QImage& bits = large->bitmap();
        const int w = bits.width(), h = bits.height();
        EXPECT_EQ(w, kept == maximumPicturePixels ? 1200 : 600);
        EXPECT_TRUE(near(bits.pixelColor(w / 4, h / 4), red));
        EXPECT_TRUE(near(bits.pixelColor(w * 3 / 4, h / 4), green));
        EXPECT_TRUE(near(bits.pixelColor(w / 4, h * 3 / 4), blue));
        EXPECT_TRUE(near(bits.pixelColor(w * 3 / 4, h * 3 / 4), yellow));
    }

    const struct {
        QSize size;
        qint64 kept;
        QSize read;
    } sizes[] = {
        {{8000, 6000}, keptPicturePixels, {4000, 3000}},
        {{4032, 3024}, keptPicturePixels, {4032, 3024}}, // a phone's 12 megapixels, whole
        {{7071, 7071}, keptPicturePixels, {3535, 3535}},
        {{20000, 2500}, keptPicturePixels, {10000, 1250}},
        {{30000, 30000}, 1'000'000, {3750, 3750}}, // an eighth at most
        {{5, 3}, 1, {1, 1}},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(keptPictureSize(c.size, c.kept), c.read) << c.size.width();
}

// The copy drawn in a picture's place fits the pixels as displayed, and keeps the picture's
// size in points and its turn.
TEST(PictureFile, FittedCopiesKeepTheSizeInPointsAndTheTurn) {
    const auto picture = readPicture(fixture("quadrants-orientation-6.jpg"));
    ASSERT_TRUE(picture);
    const Image fitted = pictureFittedWithin(*picture, QSize(24, 100));
    EXPECT_EQ(fitted.bitmap().size(), QSize(16, 24)) << "48 × 32 as displayed, fitted to 24 wide";
    EXPECT_EQ(fitted.orientation(), ImageOrientation::Right);
    EXPECT_EQ(fitted.size(), picture->size());
    EXPECT_TRUE(near(fixOrientation(fitted).bitmap().pixelColor(21, 2), green));
    for (const QSize within : {QSize(48, 32), QSize(100, 100), QSize()})
        EXPECT_TRUE(pictureFittedWithin(*picture, within).isIdenticalTo(*picture));
}

TEST(PictureFile, BadFilesGiveAClearErrorAndNoPicture) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& data) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    const QByteArray photo = jpegOf(QImage(64, 48, QImage::Format_RGB32));
    // A JPEG whose frame header claims 20000 x 20000 pixels: refused from the header alone,
    // before anything is decoded.
    const QByteArray huge = test::jpegClaiming(QSize(20000, 20000));

    const struct {
        QString path;
        PictureFileError code;
        QString text;
    } cases[] = {
        {write("notes.jpg", "3x + 4 = 10, not a picture at all"), PictureFileError::NotReadable,
         "The file is not a picture."},
        {write("cut.jpg", photo.left(photo.size() / 2)), PictureFileError::Truncated,
         "The picture file is cut short."},
        {write("huge.jpg", huge), PictureFileError::TooLarge,
         QString::fromUtf8("The picture is too large (20000 × 20000 pixels); at most 50 "
                           "megapixels can be opened.")},
        {dir.filePath("missing.jpg"), PictureFileError::NotReadable, {}},
        {write("empty.png", {}), PictureFileError::NotReadable, "The file is not a picture."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto picture = readPicture(c.path);
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().domain, QString::fromLatin1(kPictureFileErrorDomain));
        EXPECT_EQ(picture.error().code, int(c.code));
        if (!c.text.isEmpty())
            EXPECT_EQ(picture.error().localizedDescription, c.text);
        else
            EXPECT_FALSE(picture.error().localizedDescription.isEmpty());
    }

    // The whole photograph reads, and so does a picture of a single pixel, which crops to itself.
    EXPECT_TRUE(readPicture(write("whole.jpg", photo)));
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    const auto one = readPictureData(jpegOf(dot));
    ASSERT_TRUE(one);
    const Image cut = croppedImage(fixOrientation(*one), QRectF(0, 0, 1, 1));
    EXPECT_EQ(cut.bitmap().size(), QSize(1, 1));
    EXPECT_TRUE(croppedImage(*one, QRectF(1, 0, 1, 1)).isNull());
}

TEST(PictureFile, JpegEndIsFoundAfterTheScanNotInAThumbnail) {
    const QByteArray photo = jpegOf(QImage(16, 16, QImage::Format_RGB32));
    EXPECT_TRUE(jpegHasEnd(photo));
    EXPECT_FALSE(jpegHasEnd(photo.chopped(2)));
    // An application segment holding a whole small JPEG (as a thumbnail would be) ahead of a
    // main picture that is cut short.
    const QByteArray thumb = jpegOf(QImage(4, 4, QImage::Format_RGB32));
    QByteArray app1("\xff\xe1", 2);
    app1 += char((thumb.size() + 2) >> 8);
    app1 += char((thumb.size() + 2) & 0xff);
    app1 += thumb;
    const QByteArray withThumb = photo.left(2) + app1 + photo.mid(2);
    EXPECT_TRUE(jpegHasEnd(withThumb));
    EXPECT_FALSE(jpegHasEnd(withThumb.left(withThumb.size() - 40)));
    EXPECT_FALSE(jpegHasEnd(QByteArray("\xff\xd8\xff", 3)));
    EXPECT_FALSE(jpegHasEnd({}));
}

} // namespace
} // namespace pellwick
