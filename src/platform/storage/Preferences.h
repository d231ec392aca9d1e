#pragma once

#include "platform/storage/PlistValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>
#include <sys/types.h>

namespace pellwick {

/// The key-value preferences store: one property-list file, read into memory and rewritten whole
/// and atomically on every change. Safe to use from any thread.
///
/// The file is read again only when it changed on disk since this store last read or wrote it, so
/// reads cost no parsing. A file that cannot be read or parsed is moved aside (kept beside it
/// under a time-stamped name) and the store starts empty.
class Preferences {
public:
    /// The process-wide store, in "preferences.plist" under the application's config location.
    /// Made on first use, which must come after the application object names the application.
    static Preferences& standard();

    explicit Preferences(QString filePath);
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

    // Each write changes the store at once and then rewrites the file. It answers whether the
    // file was written; a failure is also reported on the console, and the value stays in memory.
    bool setObject(const QString& key, const PlistValue& value);
    bool setString(const QString& key, const QString& value);
    bool setBoolean(const QString& key, bool value);
    bool setData(const QString& key, const QByteArray& value);
    bool setDataArray(const QString& key, const QList<QByteArray>& value);
    bool remove(const QString& key);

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
    void refreshLocked() const;
    void loadLocked(const FileStamp& stamp) const;
    bool moveAsideLocked(const QString& reason) const;
    bool writeLocked();

    const QString m_path;
    mutable std::mutex m_mutex;
    mutable PlistValue::Dictionary m_values;
    mutable std::optional<FileStamp> m_loaded; // none before the first load
    // Set when a damaged file could not be moved aside: it is then never overwritten.
    mutable bool m_keepFile = false;
};

} // namespace pellwick
