/*
 * Returns the first standard pictures location that exists as a directory, falling back to the
 * user's home directory.
 */
#include "platform/ui/PicturesFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pellwick {

QString picturesFolder() {
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

} // namespace pellwick
