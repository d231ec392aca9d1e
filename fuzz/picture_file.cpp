// Feeds arbitrary bytes to the picture reader, then turns what it reads upright and crops it:
// a picture or a clear error, never a crash.
#include "capture/ImageResize.h"
#include "platform/ui/PictureFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    // A smaller bound than the program's keeps each run fast; the checks are the same.
    const auto picture = pellwick::readPictureData(bytes, 4'000'000);
    if (!picture) {
        if (picture.error().localizedDescription.isEmpty())
            std::abort();
        return 0;
    }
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
