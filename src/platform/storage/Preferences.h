#pragma once

#include "platform/storage/PlistValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <thread>

namespace pellwick {

/// The key-value preferences store: one property-list file, read into memory and rewritten whole
/// and atomically on every change. Safe to use from any thread.
///
/// Changes take effect in memory at once; the file is written by a writer thread of the store
/// right after, so that callers do not wait for the disk, and changes that come while it writes
/// go out together in the next write. `synchronize()` waits for the disk.
///
/// The file is read again only when it changed on disk since this store last read or wrote it, so
/// reads cost no parsing. A file that cannot be read or parsed is moved aside (kept beside it
/// under a time-stamped name) and the store starts empty. What is not a regular file (a FIFO, a
/// device, a folder, a link to one, or a loop of links) is never read, moved or replaced: the store
/// starts empty and takes no changes while it is there. A file that is a symbolic link is read and
/// written through: the link stays and the file it leads to changes. The store's own temporaries
/// that interrupted writes left beside the file are removed when it opens; nothing else beside it
/// is.
class Preferences {
public:
    /// The process-wide store, in "preferences.plist" under the application's config location;
    /// in memory only, with a message, when there is no home folder. Made on first use, which
    /// must come after the application object names the application.
    static Preferences& standard();

    explicit Preferences(QString filePath);
    /// Waits for the last write.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    const QString& filePath() const { return m_path; }

    /// The value under a key; absent when missing.
    std::optional<PlistValue> object(const QString& key) const;
    /// A string; absent when missing or of another kind.
    std::optional<QString> string(const QString& key) const;
    /// A Boolean; false when missing. Numbers count as true when not zero, and strings when they
    /// read "yes", "true" or a non-zero number.
    bool boolean(const QString& key) const;
    /// Data; absent when missing or of another kind.
    std::optional<QByteArray> data(const QString& key) const;
    /// An array whose every element is data; absent when missing or of another kind.
    std::optional<QList<QByteArray>> dataArray(const QString& key) const;

    // Each change answers whether it was taken: a value that the file cannot hold (a key with
    // a NUL character, a date out of range) is refused and changes nothing, and nothing is taken
    // while an unusable file could not be set aside or is not a regular file. Failures of the disk
    // are reported on the console and by synchronize(); the changes then stay in memory and go out
    // with the next write.
    bool setObject(const QString& key, const PlistValue& value);
    bool setString(const QString& key, const QString& value);
    bool setBoolean(const QString& key, bool value);
    bool setData(const QString& key, const QByteArray& value);
    bool setDataArray(const QString& key, const QList<QByteArray>& value);
    bool remove(const QString& key);

    /// Waits until every change made so far has been written; answers whether the file holds
    /// them.
    bool synchronize();

private:
    // What identifies one version of the file on disk.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 modifiedNs = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };

    FileStamp stampOnDisk() const;
    bool hasUnwrittenChangesLocked() const { return m_written != m_changes || m_writing; }
    void refreshLocked() const;
    void removeStaleTemporariesLocked() const;
    void loadLocked(const FileStamp& stamp) const;
    bool moveAsideLocked(const QString& reason) const;
    // Sets (or with no value removes) one key and hands the new contents to the writer.
    bool storeLocked(const QString& key, const std::optional<PlistValue>& value);
    void writerLoop();
    bool writeFile(const QByteArray& bytes) const;

    const QString m_path;
    mutable std::mutex m_mutex;
    mutable PlistValue::Dictionary m_values;
    mutable std::optional<FileStamp> m_loaded; // none before the first load
    // Set when a damaged file could not be moved aside: it is then never overwritten.
    mutable bool m_keepFile = false;

    // The writer's side: the contents to write, counted changes, and how the last write went.
    QByteArray m_pending;
    quint64 m_changes = 0;
    quint64 m_written = 0; // the change count of the last write tried
    bool m_writing = false;
    bool m_lastWriteOk = true;
    bool m_stopping = false;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::thread m_writer;
};

} // namespace pellwick
