#pragma once

#include "platform/Expected.h"
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QString>

namespace pellwick {

/// The most pixels a picture from disk may have: a 50-megapixel photograph and its upright copy
/// stay within a few hundred megabytes.
inline constexpr qint64 maximumPicturePixels = 50'000'000;

/// The most pixels a picture from disk is kept at once read: a phone's 12- or 16-megapixel
/// photograph whole, a larger one at a reduced size. The cut that becomes the OCR body then
/// still has more pixels than the crop screen can show of it at its closest zoom.
inline constexpr qint64 keptPicturePixels = 16'000'000;

/// The error domain of pictures that cannot be opened.
inline constexpr char kPictureFileErrorDomain[] = "PictureFileError";

enum class PictureFileError {
    NotReadable = 1, ///< missing, unreadable, or not a picture format we know
    Truncated = 2,   ///< the data ends before the picture does
    TooLarge = 3,    ///< more than the allowed number of pixels
};

/// Reads a picture file with the orientation its tag gives, without turning its pixels.
/// Pictures above `maxPixels` are refused before anything is decoded. One above `keptPixels`
/// is read at half, a quarter or an eighth of its width and height, the first that keeps it
/// within them, which a JPEG decodes at that size directly rather than whole.
Expected<Image> readPicture(const QString& path, qint64 maxPixels = maximumPicturePixels,
                            qint64 keptPixels = maximumPicturePixels);
/// The same for the picture's encoded data.
Expected<Image> readPictureData(const QByteArray& data, qint64 maxPixels = maximumPicturePixels,
                                qint64 keptPixels = maximumPicturePixels);

/// The size a picture of `size` stored pixels is read at to keep within `keptPixels`: `size`
/// itself when it does.
QSize keptPictureSize(QSize size, qint64 keptPixels);

/// `picture` scaled down to fit within `pixels` as displayed, keeping its size in points and its
/// orientation: drawn in its place it looks the same at that size, and costs a fraction of its
/// pixels to draw. The picture itself when it already fits.
Image pictureFittedWithin(const Image& picture, QSize pixels);

/// True when JPEG `data` holds the end-of-image marker after its first scan, which a file cut
/// short lacks. The markers before the scan are walked by their lengths, so the end marker of
/// an embedded thumbnail does not count.
bool jpegHasEnd(const QByteArray& data);

} // namespace pellwick
