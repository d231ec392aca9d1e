#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace pellwick {

/// Why a store's file could not be read.
struct StoreFileProblem {
    enum class Kind {
        Missing,    // no file there: the store starts empty
        NotRegular, // a FIFO, a device, a folder or a socket: left alone, never replaced
        TooLarge,   // a regular file over the size bound
        Unreadable, // any other failure of the system
    };
    Kind kind = Kind::Unreadable;
    QString reason; // for messages: "it is a FIFO, not a regular file"
};

/// Reads a store's whole file without ever blocking or reading without bound: opened without
/// waiting (a FIFO with no writer), refused when it is not a regular file (also behind a
/// symlink, and a loop of symlinks), and refused when it holds more than `maxBytes`. `status`, when
/// given, receives the status of the file that was read.
Expected<QByteArray, StoreFileProblem> readStoreFile(const QString& path, qint64 maxBytes,
                                                     struct stat* status = nullptr);

/// Replaces a store's file with `bytes` atomically: written to a new file beside it, flushed to
/// the disk, then renamed over it, so a failure leaves the old file whole. A symbolic link is
/// written through: the file it leads to is replaced beside itself, and the link stays; a loop
/// of links fails ("Too many levels of symbolic links") and stays as it is. Makes
/// missing folders. Answers empty on success, else the system's reason ("No space left on
/// device").
QString writeStoreFile(const QString& path, const QByteArray& bytes);

/// The file a store's path leads to, symbolic links followed; the path itself when it is no
/// link. A link to nothing leads to the file it names, which a write then makes.
QString storeFileTarget(const QString& path);

/// Removes the temporaries that writes of the store's file left when they were cut short (the
/// process killed, the machine down): only files bearing the mark of its own writer, and none
/// that a write still going on holds. Whatever else lies beside the file is the user's and
/// stays. Answers how many went.
int removeStaleTemporaries(const QString& path);

} // namespace pellwick
