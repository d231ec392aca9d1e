// Feeds arbitrary bytes to the picture reader, then turns what it reads upright and crops it:
// a picture within the pixels kept or a clear error, never a crash.
#include "capture/ImageResize.h"
#include "platform/ui/PictureFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    // Smaller bounds than the program's keep each run fast; the checks are the same. Pictures
    // above a quarter megapixel are read at a reduced size, as large photographs are.
    constexpr qint64 kept = 1 << 18;
    const auto picture = pellwick::readPictureData(bytes, 4'000'000, kept);
    if (!picture) {
        if (picture.error().localizedDescription.isEmpty())
            std::abort();
        return 0;
    }
    if (qint64(picture->bitmap().width()) * picture->bitmap().height() > kept)
        std::abort();
    const pellwick::Image upright = pellwick::fixOrientation(*picture);
    if (upright.bitmap().size() != picture->size().toSize())
        std::abort();
    const QSizeF shown = upright.size();
    const pellwick::Image cut =
        pellwick::croppedImage(upright, QRectF(shown.width() / 4, shown.height() / 4,
                                               shown.width() / 2, shown.height() / 2));
    (void)cut;
    return 0;
}
