#include "platform/ui/PictureFile.h"

#include "platform/Localization.h"
#include "platform/ui/LargeImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>

namespace pellwick {

namespace {

// From a megapixel on, fresh memory costs more than the decoding of its pixels.
constexpr qint64 largePicturePixels = 1'000'000;

// `text` is already localised: each English text is its own key.
Error pictureError(PictureFileError code, const QString& text) {
    return Error{QString::fromLatin1(kPictureFileErrorDomain), int(code), text};
}

ImageOrientation orientationOf(QImageIOHandler::Transformations t) {
    // The reader reports the file's tag as the turn that makes the picture upright.
    struct Row {
        QImageIOHandler::Transformations transformation;
        ImageOrientation orientation;
    };
    static constexpr Row rows[] = {
        {QImageIOHandler::TransformationMirror, ImageOrientation::UpMirrored},
        {QImageIOHandler::TransformationRotate180, ImageOrientation::Down},
        {QImageIOHandler::TransformationFlip, ImageOrientation::DownMirrored},
        {QImageIOHandler::TransformationFlipAndRotate90, ImageOrientation::LeftMirrored},
        {QImageIOHandler::TransformationRotate90, ImageOrientation::Right},
        {QImageIOHandler::TransformationMirrorAndRotate90, ImageOrientation::RightMirrored},
        {QImageIOHandler::TransformationRotate270, ImageOrientation::Left},
    };
    for (const Row& row : rows)
        if (row.transformation == t)
            return row.orientation;
    return ImageOrientation::Up;
}

Expected<Image> read(QIODevice& device, const QByteArray& data, qint64 maxPixels,
                     qint64 keptPixels) {
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return Unexpected(pictureError(PictureFileError::NotReadable,
                                       localized(QStringLiteral("The file is not a picture."))));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return Unexpected(pictureError(
            PictureFileError::TooLarge,
            localized(QStringLiteral("The picture is too large (%1 × %2 pixels); at most %3 "
                                     "megapixels can be opened."))
                .arg(size.width())
                .arg(size.height())
                .arg(maxPixels / 1'000'000.0)));
    // Known by its signature: the reader may give up on a header cut short before naming it.
    if (data.startsWith("\xFF\xD8\xFF") && !jpegHasEnd(data))
        return Unexpected(
            pictureError(PictureFileError::Truncated,
                         localized(QStringLiteral("The picture file is cut short."))));
    // Four bytes a pixel, with room for the decoder's own buffers; a picture whose header
    // gave no size is still bounded here.
    reader.setAllocationLimit(int(maxPixels * 4 / (1024 * 1024) + 16));
    const QImageIOHandler::Transformations transformation = reader.transformation();
    // The size is that of the stored pixels, before the tag's turn, as is the scaled size.
    QImage bitmap;
    if (size.isValid()) {
        const QSize kept = keptPictureSize(size, keptPixels);
        if (kept != size)
            reader.setScaledSize(kept);
        // The reader decodes into memory it is given when its size and format are right.
        if (qint64(kept.width()) * kept.height() >= largePicturePixels)
            bitmap = largeImage(kept, reader.imageFormat());
    }
    if (!reader.read(&bitmap))
        bitmap = QImage();
    if (bitmap.isNull())
        return Unexpected(pictureError(
            PictureFileError::NotReadable,
            localized(QStringLiteral("The picture cannot be read: %1")).arg(reader.errorString())));
    if (qint64(bitmap.width()) * bitmap.height() > maxPixels)
        return Unexpected(pictureError(PictureFileError::TooLarge,
                                       localized(QStringLiteral("The picture is too large."))));
    // A format whose header gave no size was read whole.
    if (qint64(bitmap.width()) * bitmap.height() > keptPixels)
        bitmap = bitmap.scaled(keptPictureSize(bitmap.size(), keptPixels), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
    return Image(std::move(bitmap), 1.0, orientationOf(transformation));
}

} // namespace

QSize keptPictureSize(QSize size, qint64 keptPixels) {
    // Halves, as a JPEG's blocks of 8 × 8 pixels decode straight to 4 × 4, 2 × 2 or 1 × 1; the
    // reader takes an exact half, quarter or eighth for that without scaling after.
    for (const int part : {1, 2, 4, 8}) {
        const QSize kept(std::max(1, size.width() / part), std::max(1, size.height() / part));
        if (qint64(kept.width()) * kept.height() <= keptPixels || part == 8)
            return kept;
    }
    return size;
}

Image pictureFittedWithin(const Image& picture, QSize pixels) {
    const QSize stored = picture.bitmap().size();
    const QSize shown = isSideways(picture.orientation()) ? stored.transposed() : stored;
    if (picture.isNull() || pixels.isEmpty() ||
        (shown.width() <= pixels.width() && shown.height() <= pixels.height()))
        return picture;
    const QSize fitted = shown.scaled(pixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const QSize fittedStored = isSideways(picture.orientation()) ? fitted.transposed() : fitted;
    const qreal scale = picture.scale() * fittedStored.width() / stored.width();
    return Image(
        picture.bitmap().scaled(fittedStored, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        scale, picture.orientation());
}

bool jpegHasEnd(const QByteArray& data) {
    const auto byte = [&](qsizetype i) { return quint8(data[i]); };
    const qsizetype n = data.size();
    if (n < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false;
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (byte(i) != 0xFF)
            return false;
        const quint8 marker = byte(i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        const qsizetype length = (qsizetype(byte(i + 2)) << 8) | byte(i + 3);
        if (marker == 0xDA) { // start of scan: the entropy-coded data follows
            const qsizetype scan = i + 2 + length;
            for (qsizetype j = scan; j + 1 < n; ++j)
                if (byte(j) == 0xFF && byte(j + 1) == 0xD9)
                    return true;
            return false;
        }
        if (length < 2)
            return false;
        i += 2 + length;
    }
    return false;
}

Expected<Image> readPicture(const QString& path, qint64 maxPixels, qint64 keptPixels) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Unexpected(pictureError(
            PictureFileError::NotReadable,
            localized(QStringLiteral("The picture cannot be opened: %1")).arg(file.errorString())));
    // Eight bytes a pixel is as much as any picture format stores uncompressed, so a larger
    // file cannot hold a picture that may be opened.
    if (file.size() > maxPixels * 8)
        return Unexpected(
            pictureError(PictureFileError::TooLarge,
                         localized(QStringLiteral("The picture file is too large."))));
    const QByteArray data = file.readAll();
    return readPictureData(data, maxPixels, keptPixels);
}

Expected<Image> readPictureData(const QByteArray& data, qint64 maxPixels, qint64 keptPixels) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer, data, maxPixels, keptPixels);
}

} // namespace pellwick
