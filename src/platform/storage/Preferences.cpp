/*
 * Keeps a string-keyed dictionary of PlistValue in memory, backed by a property-list file that is
 * read lazily and reloaded whenever its stat stamp changes. Reads and changes take m_mutex, and
 * methods ending in Locked expect it held. A change serializes the whole dictionary under the lock
 * and counts itself in m_changes; a writer thread, started on the first change, writes the newest
 * bytes outside the lock and advances m_written, and synchronize waits for the two to meet. An
 * unreadable file is set aside, or, when that fails or it is not a regular file, left alone with
 * m_keepFile refusing changes.
 */
#include "platform/storage/Preferences.h"

#include "platform/Log.h"
#include "platform/storage/ConfigLocation.h"
#include "platform/storage/PropertyList.h"
#include "platform/storage/StoreFile.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace pellwick {

namespace {

// True for a true Boolean, a non-zero number, or a string that after trimming reads yes or true in
// any case or a non-zero number, e.g. " 2 " is true and "abc" false; data, dates and containers
// read false.
bool readsAsTrue(const PlistValue& value) {
    if (const bool* b = value.boolean())
        return *b;
    if (const qint64* i = value.integer())
        return *i != 0;
    if (const double* r = value.real())
        return *r != 0;
    if (const QString* s = value.string()) {
        const QString t = s->trimmed();
        return t.compare(u"yes", Qt::CaseInsensitive) == 0 ||
               t.compare(u"true", Qt::CaseInsensitive) == 0 || t.toDouble() != 0;
    }
    return false;
}

} // namespace

Preferences& Preferences::standard() {
    // Built once on first use; an empty path makes a store that lives in memory only.
    static Preferences store([] {
        auto path = appConfigFilePath(QStringLiteral("preferences.plist"));
        if (path)
            return path.value();
        logLine(QStringLiteral("Preferences are kept in memory only: ") + path.error());
        return QString();
    }());
    return store;
}

Preferences::Preferences(QString filePath)
    : m_path(std::move(filePath)) {}

Preferences::~Preferences() {
    {
        std::lock_guard lock(m_mutex);
        // The writer loop returns only when nothing is left to write, so the join below waits for
        // pending changes to reach the file.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

// Device, inode, size and modification time in nanoseconds tell whether the file changed since it
// was last read or written.
Preferences::FileStamp Preferences::stampOnDisk() const {
    struct stat st;
    if (m_path.isEmpty())
        return {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return {errno == ELOOP}; // a loop of links is there, and read as what it is
    return {true, st.st_dev, st.st_ino, st.st_size,
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void Preferences::refreshLocked() const {
    // Changes of this store that are not on disk yet are newer than anything there.
    if (hasUnwrittenChangesLocked())
        return;
    // Temporaries of interrupted writes are cleared only before the first load.
    if (!m_loaded)
        removeStaleTemporariesLocked();
    const FileStamp stamp = stampOnDisk();
    // A stamp equal to the remembered one means the values in memory are current.
    if (!m_loaded || *m_loaded != stamp)
        loadLocked(stamp);
}

void Preferences::removeStaleTemporariesLocked() const {
    if (m_path.isEmpty())
        return;
    const int removed = removeStaleTemporaries(m_path);
    if (removed > 0)
        logLine(QStringLiteral("Removed %1 temporary file(s) of interrupted writes of the "
                               "preferences file %2")
                    .arg(removed)
                    .arg(m_path));
}

void Preferences::loadLocked(const FileStamp& stamp) const {
    // The stamp is kept even when reading fails, so an unusable file is not read again until it
    // changes.
    m_values.clear();
    m_loaded = stamp;
    if (!stamp.exists)
        return;
    struct stat st;
    auto bytes = readStoreFile(m_path, PlistLimits().maxInputBytes, &st);
    if (!bytes) {
        const StoreFileProblem& problem = bytes.error();
        if (problem.kind == StoreFileProblem::Kind::Missing)
            return; // gone since it was stamped
        if (problem.kind == StoreFileProblem::Kind::NotRegular) {
            // Moving or replacing what is not a file of ours could break whatever it serves.
            logLine(QStringLiteral("Preferences file %1 is not used because %2; starting with "
                                   "empty preferences, which will not be saved, and leaving it "
                                   "as it is")
                        .arg(m_path, problem.reason));
            m_keepFile = true;
            return;
        }
        moveAsideLocked(problem.reason);
        return;
    }
    // Remember the version actually read, which may be newer than the one stamped above.
    m_loaded = FileStamp{true, st.st_dev, st.st_ino, st.st_size,
                         qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    auto parsed = parsePropertyList(bytes.value());
    if (!parsed) {
        moveAsideLocked(parsed.error());
        return;
    }
    // Only a dictionary at the root is usable; any other valid list is set aside like a damaged
    // file.
    const PlistValue::Dictionary* values = parsed.value().dictionary();
    if (!values) {
        moveAsideLocked(QStringLiteral("it holds a %1, not a dictionary")
                            .arg(plistKindName(parsed.value().kind())));
        return;
    }
    m_values = *values;
    m_keepFile = false;
}

bool Preferences::moveAsideLocked(const QString& reason) const {
    // Behind a link, the file is set aside and the link stays, to lead to the next one written.
    const QString file = storeFileTarget(m_path);
    // The name adds the UTC time down to milliseconds, then -1, -2 and so on up to 99 while that
    // name is taken.
    const QString base = file + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss-zzz");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = attempt == 0 ? base : base + u'-' + QString::number(attempt);
        // Never replaces an existing file.
        if (QFile::rename(file, target)) {
            logLine(QStringLiteral("Preferences file %1 was set aside as %2 because %3; starting "
                                   "with empty preferences")
                        .arg(file, target, reason));
            // Stamping the vacated path stops the next refresh from reloading.
            m_loaded = stampOnDisk();
            return true;
        }
        // A rename that fails while the name is free failed for another reason, so further names
        // are not tried.
        if (!QFile::exists(target))
            break;
    }
    logLine(QStringLiteral("Preferences file %1 is unusable because %2, and could not be set "
                           "aside; it will not be written")
                .arg(m_path, reason));
    m_keepFile = true;
    return false;
}

bool Preferences::storeLocked(const QString& key, const std::optional<PlistValue>& value) {
    // The change lands on the latest file content, unless this store has unwritten changes of its
    // own.
    refreshLocked();
    if (m_keepFile) {
        logLine(
            QStringLiteral("Preference %1 not set: keeping the unusable file %2").arg(key, m_path));
        return false;
    }
    auto it = m_values.find(key);
    std::optional<PlistValue> previous;
    // Removing a key that is absent changes nothing and writes nothing.
    if (it != m_values.end())
        previous = it->second;
    else if (!value)
        return true;
    auto apply = [this, &key](const std::optional<PlistValue>& v) {
        if (v)
            m_values.insert_or_assign(key, *v);
        else
            m_values.erase(key);
    };
    apply(value);
    // A value the file cannot hold never enters the store, or it would block every later write.
    auto bytes = writePropertyList(PlistValue(m_values));
    if (!bytes) {
        apply(previous);
        logLine(QStringLiteral("Preference %1 not set: %2").arg(key, bytes.error()));
        return false;
    }
    // Only the newest bytes are kept: several changes before the writer wakes lead to one write of
    // the final state.
    m_pending = std::move(bytes).value();
    ++m_changes;
    // The thread starts on the first change, so a store that is only read never starts one.
    if (!m_writer.joinable())
        m_writer = std::thread([this] { writerLoop(); });
    m_wake.notify_one();
    return true;
}

void Preferences::writerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_written != m_changes; });
        if (m_written == m_changes)
            return; // stopping, with nothing left to write
        // Count and bytes are taken together under the lock, so m_written below names exactly the
        // changes these bytes hold; later changes keep m_written behind m_changes and cause
        // another round.
        const quint64 changes = m_changes;
        const QByteArray bytes = m_pending;
        m_writing = true;
        // The write runs unlocked so reads and changes are not held up by disk access.
        lock.unlock();
        const bool ok = writeFile(bytes);
        // Stamping this write lets the next refresh take the file as the store's own and skip
        // reloading it.
        const FileStamp stamp = stampOnDisk();
        lock.lock();
        m_writing = false;
        m_written = changes;
        m_lastWriteOk = ok;
        if (ok)
            m_loaded = stamp;
        m_done.notify_all();
    }
}

bool Preferences::writeFile(const QByteArray& bytes) const {
    if (m_path.isEmpty())
        return false; // a store in memory only, already reported
    const QString problem = writeStoreFile(m_path, bytes);
    if (!problem.isEmpty()) {
        logLine(QStringLiteral("Preferences not saved to %1: %2").arg(m_path, problem));
        return false;
    }
    return true;
}

bool Preferences::synchronize() {
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return !hasUnwrittenChangesLocked(); });
    // True only when the last write succeeded and the file is not being left alone.
    return m_lastWriteOk && !m_keepFile;
}

std::optional<PlistValue> Preferences::object(const QString& key) const {
    std::lock_guard lock(m_mutex);
    // Returns a copy; containers in it share their contents with the store.
    refreshLocked();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::optional<QString> Preferences::string(const QString& key) const {
    auto value = object(key);
    // No conversion: a value of another kind reads as absent.
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

bool Preferences::boolean(const QString& key) const {
    auto value = object(key);
    return value && readsAsTrue(*value);
}

std::optional<QByteArray> Preferences::data(const QString& key) const {
    auto value = object(key);
    if (!value || !value->data())
        return std::nullopt;
    return *value->data();
}

std::optional<QList<QByteArray>> Preferences::dataArray(const QString& key) const {
    auto value = object(key);
    if (!value || !value->array())
        return std::nullopt;
    QList<QByteArray> list;
    list.reserve(qsizetype(value->array()->size()));
    // All or nothing: one element that is not data makes the whole result absent; an empty array
    // gives an empty list.
    for (const PlistValue& item : *value->array()) {
        if (!item.data())
            return std::nullopt;
        list.append(*item.data());
    }
    return list;
}

bool Preferences::setObject(const QString& key, const PlistValue& value) {
    std::lock_guard lock(m_mutex);
    return storeLocked(key, value);
}

bool Preferences::setString(const QString& key, const QString& value) {
    return setObject(key, PlistValue(value));
}

bool Preferences::setBoolean(const QString& key, bool value) {
    return setObject(key, PlistValue(value));
}

bool Preferences::setData(const QString& key, const QByteArray& value) {
    return setObject(key, PlistValue(value));
}

bool Preferences::setDataArray(const QString& key, const QList<QByteArray>& value) {
    PlistValue::Array items;
    items.reserve(size_t(value.size()));
    for (const QByteArray& item : value)
        items.emplace_back(item);
    return setObject(key, PlistValue(std::move(items)));
}

bool Preferences::remove(const QString& key) {
    std::lock_guard lock(m_mutex);
    return storeLocked(key, std::nullopt);
}

} // namespace pellwick
