#include "platform/camera/PictureFileCamera.h"

#include "platform/Dispatch.h"
#include "platform/ui/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace pellwick {

namespace {

QStringList picturesIn(const QString& folder) {
    QStringList out;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& entry : entries)
        out << entry.absoluteFilePath();
    return out;
}

QString positionName(CaptureDevicePosition position) {
    return position == CaptureDevicePosition::Front ? QStringLiteral("front")
                                                    : QStringLiteral("back");
}

// The program's one picture reader, with its limits and its errors: a picture cut short or too
// large is refused, never photographed. A camera's frames run the way they are shown.
Expected<QImage> uprightPicture(const QString& path) {
    const Expected<Image> picture = readPicture(path);
    if (!picture)
        return Unexpected(picture.error());
    return picture->uprightBitmap();
}

// The photograph of the picture at `path`, as a camera gives it: a JPEG.
Expected<QByteArray> stillOf(const QString& path) {
    const Expected<QImage> picture = uprightPicture(path);
    if (!picture)
        return Unexpected(picture.error());
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture->save(&buffer, "JPEG", 92))
        return Unexpected(
            captureError(CaptureFailed, QStringLiteral("The picture could not be encoded")));
    return jpeg;
}

} // namespace

PictureFileDevice::PictureFileDevice(QString folder, CaptureDevicePosition position, int index,
                                     QObject* parent)
    : CaptureDevice(QStringLiteral("pictures:%1:%2").arg(index).arg(folder),
                    QStringLiteral("Pictures in %1 (%2)").arg(folder, positionName(position)),
                    position, CaptureDeviceFeatures{}, parent)
    , folder_(std::move(folder))
    , pictures_(picturesIn(folder_)) {}

void PictureFileDevice::setCurrentIndex(int index) {
    if (pictures_.isEmpty())
        return;
    const int count = static_cast<int>(pictures_.size());
    current_ = ((index % count) + count) % count;
    if (running_)
        sendPreview();
}

void PictureFileDevice::startRunning() {
    if (running_ || !isConnected())
        return;
    running_ = true;
    sendPreview();
}

void PictureFileDevice::stopRunning() {
    running_ = false;
}

Expected<QString> PictureFileDevice::currentPath() const {
    if (!isConnected())
        return Unexpected(captureError(CaptureDeviceGone, QStringLiteral("The camera is gone")));
    if (pictures_.isEmpty())
        return Unexpected(captureError(
            CaptureNoPicture, QStringLiteral("No pictures in the folder %1").arg(folder_)));
    return pictures_.at(current_);
}

Expected<QImage> PictureFileDevice::currentPicture() const {
    const Expected<QString> path = currentPath();
    if (!path)
        return Unexpected(path.error());
    return uprightPicture(*path);
}

void PictureFileDevice::sendPreview() {
    const Expected<QImage> picture = currentPicture();
    // A picture that cannot be read is not shown as the one before it: the preview empties and
    // says why, as the photograph will.
    if (picture)
        emit previewFrame(*picture);
    else
        emit previewUnavailable(picture.error().localizedDescription);
}

void PictureFileDevice::captureStill(StillCompletion done) {
    const Expected<QString> path =
        running_ ? currentPath()
                 : Expected<QString>(Unexpected(
                       captureError(CaptureFailed, QStringLiteral("The camera is not running"))));
    // Photographs arrive later, as a real camera's do, read and encoded off the main thread.
    dispatchBackground([done = std::move(done), path]() mutable {
        Expected<QByteArray> result = path ? stillOf(*path) : Unexpected(path.error());
        dispatchMain([done = std::move(done), result = std::move(result)] { done(result); });
    });
}

PictureFileCamera::PictureFileCamera(const QString& folder,
                                     const QList<CaptureDevicePosition>& positions) {
    int index = 0;
    for (CaptureDevicePosition position : positions)
        devices_.push_back(std::make_unique<PictureFileDevice>(folder, position, index++));
}

PictureFileCamera::~PictureFileCamera() = default;

QList<CaptureDevice*> PictureFileCamera::devices() const {
    QList<CaptureDevice*> out;
    for (const auto& device : devices_)
        out << device.get();
    return out;
}

} // namespace pellwick
