#include "platform/ui/PictureMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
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

namespace {

// Waits for the warming thread, which runs on its own; false if it never gets there.
bool warmedAtLeast(qsizetype bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (PictureMemory::warmWaiting() < bytes) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(PictureMemory, LargePicturesTakeMemoryTouchedAheadThatIsNeverTouchedOnceHandedOut) {
    PictureMemory::letGoOfWaiting();
    constexpr QSize size(1024, 512);
    constexpr qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    static_assert(bytes >= PictureMemory::warmFrom);
    // The first large picture sets the warming going; kept, so that the next one finds no
    // waiting block.
    const QImage first = PictureMemory::transparent(size);
    ASSERT_TRUE(warmedAtLeast(4 * bytes));

    // More than is warmed ahead, so that some pictures are cut from memory the thread is
    // touching while they are drawn into.
    std::vector<QImage> pictures;
    for (int i = 0; i * bytes < 2 * PictureMemory::warmAhead; ++i) {
        const qsizetype before = PictureMemory::warmWaiting();
        QImage picture = PictureMemory::transparent(size);
        ASSERT_EQ(picture.size(), size);
        if (i == 0) { // taken from the warm stretch
            EXPECT_LT(PictureMemory::warmWaiting(), before);
        }
        // Checked at every row's start and end only, so that it is filled at once, while the
        // thread may still be near.
        bool clear = true;
        for (int y = 0; y < size.height(); ++y)
            clear = clear && picture.pixel(0, y) == 0 && picture.pixel(size.width() - 1, y) == 0;
        EXPECT_TRUE(clear) << i;
        picture.fill(QColor(i, 255 - i, 7));
        pictures.push_back(std::move(picture));
    }
    ASSERT_TRUE(warmedAtLeast(4 * bytes));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage& picture = pictures[i];
        const QRgb colour = QColor(int(i), 255 - int(i), 7).rgba();
        bool kept = true;
        for (int y = 0; y < size.height() && kept; ++y)
            for (int x = 0; x < size.width() && kept; x += 7)
                kept = picture.pixel(x, y) == colour;
        EXPECT_TRUE(kept) << "picture " << i << " was written over";
    }
}
