#include "platform/ui/PictureMemory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwick;

namespace {

bool allTransparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0)
                return false;
    return true;
}

} // namespace

TEST(PictureMemory, AGonePicturesMemoryServesTheNextOneClearedAndOnlyOnceGone) {
    // Pictures of earlier tests may have filled the pool near its bound.
    PictureMemory::letGoOfWaiting();
    const QSize size(123, 77);
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    QImage first = PictureMemory::transparent(size);
    ASSERT_EQ(first.size(), size);
    EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(allTransparent(first));
    first.fill(Qt::red);

    // A copy keeps the memory taken; it comes back when the last copy goes.
    QImage copy = first;
    const qsizetype before = PictureMemory::waiting();
    first = QImage();
    EXPECT_EQ(PictureMemory::waiting(), before);
    copy = QImage();
    // Its memory may be a gone picture's of a little more.
    EXPECT_GE(PictureMemory::waiting(), before + bytes);
    EXPECT_LE(PictureMemory::waiting(), before + bytes + bytes / 4);

    // The next picture of that size takes it, cleared of the red; one made while that one
    // lives has memory of its own.
    const QImage second = PictureMemory::transparent(size);
    EXPECT_LE(PictureMemory::waiting(), before);
    EXPECT_TRUE(allTransparent(second));
    QImage third = PictureMemory::transparent(size);
    EXPECT_NE(third.constBits(), second.constBits());
    third.fill(Qt::blue);
    EXPECT_TRUE(allTransparent(second));

    // What waits stays within its bound however much goes.
    std::vector<QImage> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(PictureMemory::transparent(QSize(1024, 512)));
    many.clear();
    EXPECT_LE(PictureMemory::waiting(), PictureMemory::kept);
    EXPECT_TRUE(PictureMemory::transparent(QSize()).isNull());
}
