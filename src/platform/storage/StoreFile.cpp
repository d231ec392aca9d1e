#include "platform/storage/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pellwick {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const char* fileKindName(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFDIR:
        return "a folder";
    case S_IFSOCK:
        return "a socket";
    default:
        return "not a file";
    }
}

// Closes a descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

namespace {

// Reads an open file whole, within the bound.
Expected<QByteArray, StoreFileProblem> readOpenFile(int fd, qint64 maxBytes, struct stat* status) {
    using Kind = StoreFileProblem::Kind;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Unexpected{StoreFileProblem{Kind::Unreadable, QStringLiteral("it cannot be read: ") +
                                                                 systemReason(errno)}};
    if (!S_ISREG(st.st_mode))
        return Unexpected{
            StoreFileProblem{Kind::NotRegular, QStringLiteral("it is %1, not a regular file")
                                                   .arg(QLatin1String(fileKindName(st.st_mode)))}};
    const auto tooLarge = [maxBytes] {
        return Unexpected{StoreFileProblem{
            Kind::TooLarge, QStringLiteral("it is larger than %1 bytes").arg(maxBytes)}};
    };
    if (st.st_size > maxBytes)
        return tooLarge();
    // The file may grow while it is read: read one byte past the bound to notice.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return tooLarge();
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, filled * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Unexpected{StoreFileProblem{
                Kind::Unreadable, QStringLiteral("it cannot be read: ") + systemReason(errno)}};
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > maxBytes)
        return tooLarge();
    bytes.truncate(qsizetype(filled));
    if (status)
        *status = st;
    return bytes;
}

// A write names its temporary "<file>.tmp-XXXXXX", the random part being six letters or digits:
// the mark tells the store's own temporaries from whatever else the user keeps beside the file.
constexpr char kTemporaryMark[] = ".tmp-";
constexpr qsizetype kRandomPartLength = 6;

bool isRandomPart(QStringView text) {
    return text.size() == kRandomPartLength && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                      (c >= u'0' && c <= u'9');
           });
}

QString parentOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace

Expected<QByteArray, StoreFileProblem> readStoreFile(const QString& path, qint64 maxBytes,
                                                     struct stat* status) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    Descriptor file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        // A loop of links leads to no file: it is left alone like anything else that is none.
        if (error == ELOOP)
            return Unexpected{StoreFileProblem{
                StoreFileProblem::Kind::NotRegular,
                QStringLiteral("it is a loop of symbolic links, not a regular file")}};
        return Unexpected{StoreFileProblem{
            error == ENOENT ? StoreFileProblem::Kind::Missing : StoreFileProblem::Kind::Unreadable,
            QStringLiteral("it cannot be read: ") + systemReason(error)}};
    }
    return readOpenFile(file.fd, maxBytes, status);
}

QString storeFileTarget(const QString& path) {
    // As many links as the system follows in one path.
    constexpr int kMaxLinks = 40;
    QString current = path;
    for (int followed = 0; followed < kMaxLinks; ++followed) {
        const QByteArray name = QFile::encodeName(current);
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return current; // changed under us: write to what the system finds there
        target.truncate(qsizetype(n));
        const QString next = QFile::decodeName(target);
        current = QDir::cleanPath(
            QDir::isAbsolutePath(next) ? next : parentOf(current) + QLatin1Char('/') + next);
    }
    return path; // a loop of links: the write fails on it as the system sees it
}

QString writeStoreFile(const QString& path, const QByteArray& bytes) {
    const QString target = storeFileTarget(path);
    // Still a link after following them all: a loop, which the rename would replace.
    if (struct stat st;
        ::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return systemReason(ELOOP);
    if (!QDir().mkpath(parentOf(target)))
        return QStringLiteral("its folder cannot be made");
    const QByteArray targetName = QFile::encodeName(target);
    QByteArray temporary;
    Descriptor file{-1};
    // The lock tells a store that opens meanwhile that this temporary is still being written;
    // one that found it unlocked just before has removed it, and another is made.
    for (;;) {
        temporary = targetName + kTemporaryMark + "XXXXXX";
        file.fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (file.fd < 0)
            return systemReason(errno);
        struct stat st;
        if (::flock(file.fd, LOCK_EX) != 0 || ::fstat(file.fd, &st) != 0) {
            const int error = errno;
            ::unlink(temporary.constData());
            return systemReason(error);
        }
        if (st.st_nlink > 0)
            break;
        ::close(file.fd);
        file.fd = -1;
    }
    // Keep the permissions of the file it replaces; a new file is private to the user.
    struct stat old;
    const mode_t mode = ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    if (::fchmod(file.fd, mode) != 0 || !writeAll(file.fd, bytes.constData(), bytes.size()) ||
        ::fsync(file.fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    // A second descriptor keeps the lock until the rename, so that no store removes the
    // temporary in between.
    const Descriptor lock{::dup(file.fd)};
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (lock.fd < 0 || closed != 0 ||
        ::rename(temporary.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return {};
}

int removeStaleTemporaries(const QString& path) {
    const QString target = storeFileTarget(path);
    const QString folder = parentOf(target);
    const QString marked = QFileInfo(target).fileName() + QLatin1String(kTemporaryMark);
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(marked) || !isRandomPart(QStringView(name).mid(marked.size())))
            continue;
        const QByteArray candidate = QFile::encodeName(folder + QLatin1Char('/') + name);
        Descriptor file{::open(candidate.constData(),
                               O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
        // Its writer holds the lock while it writes, and the lock goes with the writer's process.
        if (file.fd < 0 || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat st;
        if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        removed += ::unlink(candidate.constData()) == 0;
    }
    ::closedir(dir);
    return removed;
}

} // namespace pellwick
