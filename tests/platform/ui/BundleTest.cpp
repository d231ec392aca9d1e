/*
 * Tests Bundle lookups against a temporary main bundle; SetUp sets its path and TearDown clears
 * it. Images come from an Images.bundle folder and are sized in points. A bitmap's pixels are
 * divided by the scale from an @2x suffix, while an SVG keeps its declared size at scale 1.
 * Unreadable, absent or path-escaping names give an empty image. Resource paths are returned only
 * for existing files with the asked extension.
 */
#include "platform/ui/Bundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pellwick {
namespace {

void writePng(const QString& path, QSize size) {
    QImage bitmap(size, QImage::Format_ARGB32);
    bitmap.fill(Qt::green);
    ASSERT_TRUE(bitmap.save(path));
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Images.bundle folder exists before setMainPath, so bundle("Images") can find it.
        ASSERT_TRUE(QDir(root.path()).mkpath("Images.bundle"));
        images = QDir(root.path()).filePath("Images.bundle");
        Bundle::setMainPath(root.path());
    }
    void TearDown() override { Bundle::setMainPath({}); }

    QTemporaryDir root;
    QString images;
};

TEST_F(BundleTest, FindsImagesByNameAtTheScreensScale) {
    ASSERT_EQ(Bundle::screenScale(), 1); // the headless screen
    writePng(images + "/both.png", {10, 10});
    writePng(images + "/both@2x.png", {20, 20});
    writePng(images + "/sharp@2x.png", {30, 30});
    writeFile(images + "/drawn.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="12"
        height="8"><rect width="12" height="8" fill="red"/></svg>)");
    writeFile(images + "/broken.png", "no picture here");

    const auto bundle = Bundle::main().bundle("Images");
    ASSERT_TRUE(bundle);
    struct Case {
        const char* name;
        QSizeF points;
        qreal scale;
    };
    // sharp exists only as @2x, so its 30 pixels at scale 2 give 15 points. both has a 1x file,
    // which the 1x screen takes at 10 points. A name that climbs out with .. finds nothing, even
    // though it leads back to the same file.
    const Case cases[] = {
        {"both", {10, 10}, 1}, {"sharp", {15, 15}, 2}, {"drawn", {12, 8}, 1},
        {"broken", {0, 0}, 1}, {"absent", {0, 0}, 1},  {"../Images.bundle/both", {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = bundle->image(c.name);
        EXPECT_EQ(image.size(), c.points);
        EXPECT_EQ(image.scale(), c.scale);
    }
    // Pixel (6, 4) at the centre of the 12x8 SVG is red, so the picture is rendered and not merely
    // sized.
    EXPECT_EQ(bundle->image("drawn").bitmap().pixel(6, 4), qRgb(255, 0, 0));
}

TEST_F(BundleTest, AbsentBundlesAndResourcesGiveNothing) {
    EXPECT_FALSE(Bundle::main().bundle("Missing"));
    EXPECT_TRUE(imageNamed("both").isNull()); // not in the main bundle itself
    writeFile(root.filePath("font.otf"), "x");
    EXPECT_EQ(Bundle::main().pathForResource("font", "otf"), root.filePath("font.otf"));
    EXPECT_EQ(Bundle::main().pathForResource("font", "ttf"), QString());
    // A folder with the asked name and extension is not a resource.
    EXPECT_EQ(Bundle::main().pathForResource("Images", "bundle"), QString()); // a folder
}

} // namespace
} // namespace pellwick
