#include "platform/storage/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

Expected<QByteArray, StoreFileProblem> readStoreFile(const QString& path, qint64 maxBytes,
                                                     struct stat* status) {
    using Kind = StoreFileProblem::Kind;
    // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
    Descriptor file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int error = errno;
        return Unexpected{
            StoreFileProblem{error == ENOENT ? Kind::Missing : Kind::Unreadable,
                             QStringLiteral("it cannot be read: ") + systemReason(error)}};
    }
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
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
        const ssize_t n = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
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

QString writeStoreFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("its folder cannot be made");
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fd < 0)
        return systemReason(errno);
    // Keep the permissions of the file it replaces; a new file is private to the user.
    struct stat old;
    const mode_t mode =
        ::stat(QFile::encodeName(path).constData(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    if (::fchmod(file.fd, mode) != 0 || !writeAll(file.fd, bytes.constData(), bytes.size()) ||
        ::fsync(file.fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (closed != 0 || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return {};
}

} // namespace pellwick
