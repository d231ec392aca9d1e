#include "platform/ui/ImagePicker.h"

#include "platform/Dispatch.h"
#include "platform/Localization.h"
#include "platform/ui/PictureFile.h"
#include "platform/ui/PicturesFolder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

namespace pellwick {

namespace {

ImagePicker::Chooser& chooserOverride() {
    static ImagePicker::Chooser chooser;
    return chooser;
}

// One dialog for the program's life, hidden between picks. Closing Qt's dialog writes its
// settings and waits for the disk to hold them, which on a busy disk stalls the window for
// tenths of a second just as the picked picture starts loading; kept, it writes them at exit.
QFileDialog& dialog() {
    static QPointer<QFileDialog> kept;
    if (!kept) {
        kept = new QFileDialog(nullptr, localized(QStringLiteral("Choose a picture")),
                               picturesFolder(), ImagePicker::nameFilter());
        kept->setFileMode(QFileDialog::ExistingFile);
        kept->setAcceptMode(QFileDialog::AcceptOpen);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, kept.data(), [] { delete kept; });
    }
    return *kept;
}

std::optional<QString> chooseWithDialog() {
    QFileDialog& chooser = dialog();
    // A name typed or a file marked last time would be taken up with what is chosen now.
    if (auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->clear();
    for (QAbstractItemView* view : chooser.findChildren<QAbstractItemView*>())
        view->clearSelection();
    const bool chosen = chooser.exec() == QDialog::Accepted;
    // The name's completions would stay on screen with the dialog hidden rather than gone.
    for (QCompleter* completer : chooser.findChildren<QCompleter*>())
        if (completer->popup())
            completer->popup()->hide();
    const QStringList files = chooser.selectedFiles();
    if (!chosen || files.isEmpty() || files.constFirst().isEmpty())
        return std::nullopt;
    return files.constFirst();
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
