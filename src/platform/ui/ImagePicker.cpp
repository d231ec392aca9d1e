#include "platform/ui/ImagePicker.h"

#include "platform/Dispatch.h"
#include "platform/Localization.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/PicturesFolder.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QStringList>

namespace pellwick {

namespace {

ImagePicker::Chooser& chooserOverride() {
    static ImagePicker::Chooser chooser;
    return chooser;
}

std::optional<QString> chooseWithDialog() {
    const QString path =
        QFileDialog::getOpenFileName(nullptr, localized(QStringLiteral("Choose a picture")),
                                     picturesFolder(), ImagePicker::nameFilter());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

QString ImagePicker::nameFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return localized(QStringLiteral("Pictures")) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool ImagePicker::isAvailable() {
    if (chooserOverride())
        return true;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

void ImagePicker::pick(const Callbacks& callbacks) {
    const std::optional<QString> path =
        chooserOverride() ? chooserOverride()() : chooseWithDialog();
    if (!path) {
        if (callbacks.cancelled)
            callbacks.cancelled();
        return;
    }
    if (callbacks.reading)
        callbacks.reading();
    dispatchBackground([path = *path, callbacks]() mutable {
        Expected<Image> image = readPicture(path, maximumPicturePixels, keptPicturePixels);
        Image shown = image ? pictureFittedWithin(*image, callbacks.shownPixels) : Image();
        dispatchMain([path = std::move(path), callbacks = std::move(callbacks),
                      image = std::move(image), shown = std::move(shown)] {
            if (!image) {
                if (callbacks.unreadable)
                    callbacks.unreadable(path, image.error());
            } else if (callbacks.picked) {
                callbacks.picked(*image, shown);
            }
        });
    });
}

ImagePicker::ScopedChooser::ScopedChooser(Chooser chooser)
    : previous_(std::exchange(chooserOverride(), std::move(chooser))) {}

ImagePicker::ScopedChooser::~ScopedChooser() {
    chooserOverride() = std::move(previous_);
}

} // namespace pellwick
