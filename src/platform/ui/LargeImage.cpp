/*
 * Allocates an image's pixel memory so the kernel may back it with large pages: on Linux it is
 * aligned to 2 MiB and marked with madvise, and the QImage frees it through its cleanup function.
 * Elsewhere an ordinary QImage is returned.
 */
#include "platform/ui/LargeImage.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace pellwick {

QImage largeImage(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
#ifdef __linux__
    constexpr std::size_t page = std::size_t(2) << 20;
    // Rows are padded to a multiple of 4 bytes. For example, 3 pixels of 32 bits take (96 + 31) /
    // 32 * 4 = 12 bytes.
    const qsizetype rowBytes =
        (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const std::size_t bytes =
        (std::size_t(rowBytes) * std::size_t(size.height()) + page - 1) / page * page;
    void* memory = std::aligned_alloc(page, bytes);
    if (!memory)
        return {};
    madvise(memory, bytes, MADV_HUGEPAGE); // a hint: without large pages it is plain memory
    QImage image(
        static_cast<uchar*>(memory), size.width(), size.height(), rowBytes, format,
        [](void* p) { std::free(p); }, memory);
    if (image.isNull()) // refused: the memory was not taken over
        std::free(memory);
    return image;
#else
    return QImage(size, format);
#endif
}

} // namespace pellwick
