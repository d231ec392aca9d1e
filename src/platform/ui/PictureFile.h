#pragma once

#include "platform/Expected.h"
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QString>

namespace pellwick {

/// The most pixels a picture from disk may have: a 50-megapixel photograph and its upright copy
/// stay within a few hundred megabytes.
inline constexpr qint64 maximumPicturePixels = 50'000'000;

/// The error domain of pictures that cannot be opened.
inline constexpr char kPictureFileErrorDomain[] = "PictureFileError";

enum class PictureFileError {
    NotReadable = 1, ///< missing, unreadable, or not a picture format we know
    Truncated = 2,   ///< the data ends before the picture does
    TooLarge = 3,    ///< more than the allowed number of pixels
};

/// Reads a picture file with the orientation its tag gives, without turning its pixels.
/// Pictures above `maxPixels` are refused before anything is decoded.
Expected<Image> readPicture(const QString& path, qint64 maxPixels = maximumPicturePixels);
/// The same for the picture's encoded data.
Expected<Image> readPictureData(const QByteArray& data, qint64 maxPixels = maximumPicturePixels);

/// True when JPEG `data` holds the end-of-image marker after its first scan, which a file cut
/// short lacks. The markers before the scan are walked by their lengths, so the end marker of
/// an embedded thumbnail does not count.
bool jpegHasEnd(const QByteArray& data);

} // namespace pellwick
