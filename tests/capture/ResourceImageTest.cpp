/*
 * Checks that resourceImage finds a picture only inside Images.bundle under the main bundle path,
 * never beside that folder, and returns none for a name with no file.
 */
#include "capture/ResourceImage.h"

#include "platform/ui/Bundle.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pellwick;

TEST(ResourceImage, ComesFromTheImagesBundleOnly) {
    QTemporaryDir root;
    Bundle::setMainPath(root.path());
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    ASSERT_TRUE(dot.save(root.filePath("dot_blue.png"))); // beside, not inside, the bundle
    EXPECT_FALSE(resourceImage("dot_blue"));

    ASSERT_TRUE(QDir(root.path()).mkpath("Images.bundle"));
    ASSERT_TRUE(dot.save(root.filePath("Images.bundle/dot_blue.png")));
    const auto image = resourceImage("dot_blue");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSizeF(4, 4));
    EXPECT_FALSE(resourceImage("shutter_icon"));
    // Resets the main path so later tests do not look in this temporary folder.
    Bundle::setMainPath({});
}
