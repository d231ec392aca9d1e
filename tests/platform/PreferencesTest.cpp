/*
 * Tests Preferences, a key-value store kept in a property-list file. The cases cover typed reads
 * and writes, reopening, damaged, oversized, non-regular and linked files, failed writes, leftover
 * temporaries, a full disk, several stores of one file and concurrent threads. The fixture gives
 * each test a temporary folder and a path inside it. Its helpers read or overwrite the raw file
 * and list the files set aside with the damaged- suffix. Writes are checked with synchronize and
 * then by opening a fresh Preferences on the same path, so the tests see what reached the disk.
 * LogCapture is used where the store's log message is part of the expected behaviour.
 */
#include "platform/storage/Preferences.h"
#include "platform/Log.h"
#include "platform/storage/KeyedArchiver.h"
#include "platform/storage/KeyedUnarchiver.h"
#include "platform/storage/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pellwick {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // This gives an empty array when the file is missing or unreadable, so a comparison with
    // earlier bytes also fails if the file vanished.
    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Only names with the damaged- suffix, which marks a file set aside, are listed.
    QStringList setAside() const {
        return QDir(dir.path()).entryList({"preferences.plist.damaged-*"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
    QString path = dir.filePath("preferences.plist");
};

TEST_F(PreferencesTest, TypedValuesSurviveAReopen) {
    {
        // The nested folders do not exist yet, so the store must create them in order to save.
        Preferences prefs(dir.filePath("new/folder/preferences.plist"));
        EXPECT_TRUE(prefs.setString("ns_rateme", "1"));
        EXPECT_TRUE(prefs.setBoolean("user_rated", true));
        // The second element holds a NUL byte, which checks that binary data survives whole.
        EXPECT_TRUE(prefs.setDataArray("LIST", {QByteArray("a"), QByteArray("\0b", 2)}));
        EXPECT_TRUE(prefs.setData("blob", QByteArray("xyz")));
        EXPECT_TRUE(prefs.remove("blob"));
    }
    Preferences prefs(dir.filePath("new/folder/preferences.plist"));
    EXPECT_EQ(prefs.string("ns_rateme"), QString("1"));
    EXPECT_TRUE(prefs.boolean("user_rated"));
    EXPECT_FALSE(prefs.boolean("absent"));
    EXPECT_EQ(prefs.dataArray("LIST"), QList<QByteArray>({QByteArray("a"), QByteArray("\0b", 2)}));
    EXPECT_FALSE(prefs.data("blob"));
    // string and dataArray do not convert: a value of another kind reads as an empty optional.
    EXPECT_FALSE(prefs.string("user_rated")) << "a Boolean is not a string";
    EXPECT_FALSE(prefs.dataArray("ns_rateme"));
    EXPECT_TRUE(prefs.setDataArray("MIXED", {}));
    EXPECT_TRUE(prefs.setObject(
        "MIXED", PlistValue(PlistValue::Array{PlistValue(QByteArray("d")), PlistValue("s")})));
    // setObject has replaced the empty data array with one holding a data and a string value, so
    // dataArray refuses it.
    EXPECT_FALSE(prefs.dataArray("MIXED")) << "an array that is not all data";
}

TEST_F(PreferencesTest, BooleansReadFromOtherKinds) {
    // Numbers read as true when non-zero, strings when they read as yes, true or 1, and data is
    // never true, even when it holds "1".
    const struct {
        PlistValue value;
        bool expected;
    } cases[] = {
        {PlistValue(false), false},
        {PlistValue(2), true},
        {PlistValue(0), false},
        {PlistValue(0.5), true},
        {PlistValue("YES"), true},
        {PlistValue("true"), true},
        {PlistValue("1"), true},
        {PlistValue("no"), false},
        {PlistValue("0"), false},
        {PlistValue(""), false},
        {PlistValue(QByteArray("1")), false},
    };
    Preferences prefs(path);
    for (const auto& c : cases) {
        // Every case overwrites the same key; on failure the value is printed as XML to show which
        // case it was.
        prefs.setObject("flag", c.value);
        EXPECT_EQ(prefs.boolean("flag"), c.expected)
            << writePropertyList(c.value, PlistFormat::Xml).value().toStdString();
    }
}

TEST_F(PreferencesTest, AnUnreadableFileIsSetAsideAndNeverOverwritten) {
    const QByteArray xmlArray =
        writePropertyList(PlistValue(PlistValue::Array{}), PlistFormat::Xml).value();
    // Four unreadable files: plain text, an empty file, a binary header followed by damaged bytes,
    // and valid XML whose top object is an array rather than a dictionary.
    const QByteArray damaged[] = {"garbage", QByteArray(), QByteArray("bplist00\x01\x02", 10),
                                  xmlArray};
    int round = 0;
    for (const QByteArray& bytes : damaged) {
        writeFile(bytes);
        Preferences prefs(path);
        EXPECT_FALSE(prefs.string("ns_rateme")) << round;
        const QStringList aside = setAside();
        // Each round must add a new set-aside name, or a later damaged file would replace an
        // earlier one.
        ASSERT_EQ(aside.size(), round + 1) << "every damaged file is kept";
        // The damaged file is moved away and not copied, so the path is free for the new file.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(prefs.setString("ns_rateme", "1"));
        EXPECT_TRUE(prefs.synchronize());
        // A fresh store proves the new file reads back, and the next round then overwrites it with
        // damaged bytes.
        EXPECT_EQ(Preferences(path).string("ns_rateme"), QString("1"));
        ++round;
    }
    // Each kept file still holds what it held.
    QStringList contents;
    // No order of creation is relied on, so both lists are sorted and compared as hex strings.
    for (const QString& name : setAside()) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        contents.append(QString::fromLatin1(file.readAll().toHex()));
    }
    QStringList expected;
    for (const QByteArray& bytes : damaged)
        expected.append(QString::fromLatin1(bytes.toHex()));
    std::sort(contents.begin(), contents.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(PreferencesTest, AWriteThatFailsLeavesTheOldFile) {
    Preferences prefs(path);
    ASSERT_TRUE(prefs.setString("kept", "old"));
    ASSERT_TRUE(prefs.synchronize());
    const QByteArray before = fileBytes();

    // A value the format cannot hold is refused and does not block later writes.
    EXPECT_FALSE(prefs.setObject("bad", PlistValue(QDateTime(QDate(9999, 1, 1), QTime(0, 0)))));
    EXPECT_FALSE(prefs.object("bad"));
    // The refused value does not stay pending: synchronize succeeds and the file bytes are
    // unchanged.
    EXPECT_TRUE(prefs.synchronize());
    EXPECT_EQ(fileBytes(), before);

    // A file-size limit makes the next write fail after its first bytes reached the disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The limit lets only 64 bytes more than the old file be written, so the 65536-byte value
    // fails part way through.
    small.rlim_cur = rlim_t(before.size() + 64);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_TRUE(prefs.setData("big", QByteArray(64 << 10, 'x')));
    const bool written = prefs.synchronize();
    // The limit is restored at once, before any check, so the rest of the run writes without it.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(), before);
    // No temporary left by the failed write may remain beside the store.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"preferences.plist"}))
        << "no partial file is left behind";
    EXPECT_EQ(Preferences(path).string("kept"), QString("old"));
}

TEST_F(PreferencesTest, WhatIsNotARegularFileIsNeitherReadNorMovedNorReplaced) {
    // Opening a FIFO for reading blocks until a writer appears, so the store must look at what
    // kind of file it is before opening it.
    const QByteArray fifo = QFile::encodeName(dir.filePath("fifo"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // loop links to the preferences path; when that path in turn links to loop, the two form a
    // cycle.
    ASSERT_TRUE(QFile::link(path, dir.filePath("loop")));
    struct Case {
        const char* name;
        QString target; // what the preferences path links to; empty: the FIFO itself
    };
    // Each case puts a different non-regular thing at the preferences path: /dev/zero yields bytes
    // without end, and the folder and the loop cannot be read as a file.
    const Case cases[] = {
        {"a FIFO", {}},
        {"a link to a FIFO", dir.filePath("fifo")},
        {"a link to an endless device", "/dev/zero"},
        {"a link to a folder", dir.path()},
        {"a loop of links", dir.filePath("loop")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This clears whatever the previous case left at the path.
        QFile::remove(path);
        if (c.target.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(c.target, path));
        struct stat before;
        // lstat describes the path itself and not what it links to, so inode and mode show whether
        // the link or FIFO was replaced.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);

        LogCapture log;
        Preferences prefs(path);
        EXPECT_FALSE(prefs.string("ns_rateme"));
        // Writes are refused too, since replacing the path would destroy the FIFO or the link.
        EXPECT_FALSE(prefs.setString("ns_rateme", "1")) << "nothing replaces it";
        EXPECT_TRUE(log.contains("not a regular file")) << log.lines().join('\n').toStdString();

        struct stat after;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // Unlike a damaged regular file, nothing here is set aside.
        EXPECT_TRUE(setAside().isEmpty());
    }
}

TEST_F(PreferencesTest, ALinkedFileIsWrittenThroughToTheFileItLeadsTo) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("real"));
    struct Case {
        const char* name;
        QString link;   // what the preferences path holds
        QString target; // the file that must take the changes
    };
    const Case cases[] = {
        {"relative", "real/prefs.plist", dir.filePath("real/prefs.plist")},
        {"absolute", dir.filePath("real/prefs.plist"), dir.filePath("real/prefs.plist")},
        {"to a link", "hop", dir.filePath("real/prefs.plist")},
        {"to nothing yet", "real/new.plist", dir.filePath("real/new.plist")},
    };
    // hop sits in the test folder and links on to real/prefs.plist, which makes the two-link chain
    // for the "to a link" case.
    ASSERT_TRUE(QFile::link("real/prefs.plist", dir.filePath("hop")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(c.target);
        // A relative link target resolves against the link's own folder, here the test folder.
        ASSERT_TRUE(QFile::link(c.link, path));
        {
            Preferences prefs(path);
            ASSERT_TRUE(prefs.setString("ns_rateme", "1"));
            ASSERT_TRUE(prefs.synchronize());
            // The second save checks that the link still leads to the target after the first save
            // has written there.
            ASSERT_TRUE(prefs.setString("ns_rateme", "2"));
            ASSERT_TRUE(prefs.synchronize());
        }
        EXPECT_EQ(QFileInfo(path).symLinkTarget(), QFileInfo(QDir(dir.path()), c.link).filePath())
            << "the link stays";
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(Preferences(c.target).string("ns_rateme"), QString("2"));
        // Temporaries are written next to the target, and none may be left in either folder.
        for (const QString& folder : {dir.path(), dir.filePath("real")})
            EXPECT_EQ(QDir(folder).entryList({"*.tmp-*"}, QDir::Files), QStringList());
    }

    // A damaged file behind the link is set aside beside itself; the link leads to its successor.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link("real/prefs.plist", path));
    {
        QFile damaged(dir.filePath("real/prefs.plist"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("garbage");
    }
    Preferences prefs(path);
    EXPECT_FALSE(prefs.string("ns_rateme"));
    EXPECT_EQ(QDir(dir.filePath("real")).entryList({"prefs.plist.damaged-*"}).size(), 1);
    ASSERT_TRUE(prefs.setString("ns_rateme", "3"));
    ASSERT_TRUE(prefs.synchronize());
    // After the write the path is still a link, and the new file sits where it leads.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Preferences(dir.filePath("real/prefs.plist")).string("ns_rateme"), QString("3"));
}

// Only the store's own marked temporaries go; the user's files beside it stay whatever their
// names or contents, also beside the file a linked store leads to.
TEST_F(PreferencesTest, OnlyTheStoresOwnTemporariesGoWhenItOpens) {
    Preferences(path).setString("kept", "yes");
    // whole holds the bytes of a valid store, used below for temporaries and for partial copies.
    const QByteArray whole = fileBytes();
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_TRUE(QDir(dir.path()).mkpath("real"));
    // These names come close to the store's temporaries but belong to the user, so every one must
    // survive.
    const QStringList users = {"preferences.plist.backup",
                               "preferences.plist.keep01",
                               "preferences.plist.saved1",
                               "preferences.plist.Q7wErT",
                               "preferences.plist.damaged-20240101-000000-000",
                               "preferences.plist.tmp-short",
                               "other.plist.tmp-Q7wErT"};
    // The test runs once in the test folder and once in real/ behind a link, so cleanup must look
    // beside the file the link leads to.
    for (const QString& folder : {QString("."), QString("real")}) {
        SCOPED_TRACE(folder.toStdString());
        const auto make = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(folder + '/' + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        const QString store = dir.filePath(folder + "/preferences.plist");
        // On the second pass the preferences path becomes a link to a copy in real/.
        if (folder == "real") {
            make("preferences.plist", whole);
            QFile::remove(path);
            ASSERT_TRUE(QFile::link("real/preferences.plist", path));
        }
        // What writes cut short leave.
        make("preferences.plist.tmp-a1B2c3", whole.left(whole.size() / 2));
        make("preferences.plist.tmp-Zz9Yy8", whole);
        // A write still going on stays.
        make("preferences.plist.tmp-Live00", whole.left(5));
        // An exclusive flock held through this handle marks the temporary as in use, so the store
        // must leave it while the lock lasts.
        QFile live(dir.filePath(folder + "/preferences.plist.tmp-Live00"));
        ASSERT_TRUE(live.open(QIODevice::ReadOnly));
        ASSERT_EQ(::flock(live.handle(), LOCK_EX), 0);
        // The user's: notes, an empty file, a copy cut short, and other names alike.
        make("preferences.plist.backup", "my notes");
        make("preferences.plist.keep01", QByteArray());
        make("preferences.plist.saved1", whole.left(whole.size() / 2));
        make("preferences.plist.Q7wErT", whole.left(10));
        make("preferences.plist.damaged-20240101-000000-000", "garbage");
        make("preferences.plist.tmp-short", QByteArray());
        make("other.plist.tmp-Q7wErT", QByteArray());

        LogCapture log;
        Preferences prefs(path);
        EXPECT_EQ(prefs.string("kept"), QString("yes"));
        // Expected are every user file, the store itself and the locked temporary; only the two
        // unlocked temporaries are gone.
        QStringList expected = users;
        expected << "preferences.plist"
                 << "preferences.plist.tmp-Live00";
        expected.sort();
        EXPECT_EQ(QDir(QFileInfo(store).path()).entryList(QDir::Files, QDir::Name), expected);
        // The log reports exactly two removals, so the locked temporary was not counted.
        EXPECT_TRUE(log.contains("Removed 2 temporary")) << log.lines().join('\n').toStdString();
        QFile notes(dir.filePath(folder + "/preferences.plist.backup"));
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), QByteArray("my notes"));
    }
}

TEST_F(PreferencesTest, AStoreOpeningWhileAnotherWritesLeavesItsWriteWhole) {
    Preferences writer(path);
    std::atomic<bool> failed = false;
    // A background writer saves 60 values of 256 KiB each, so that its saves overlap the openings
    // below.
    std::thread writes([&] {
        for (int i = 0; i < 60; ++i) {
            writer.setData("big", QByteArray(256 << 10, char('a' + i % 26)));
            failed = failed || !writer.synchronize();
        }
    });
    // Each short-lived store opens the file, and with it its cleanup of temporaries, while the
    // writer may be mid-save.
    for (int i = 0; i < 200; ++i)
        Preferences(path).data("big");
    writes.join();
    EXPECT_FALSE(failed) << "an opening store removed a temporary still being written";
    // Afterwards only the store file is left: no temporary outlives the writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"preferences.plist"}));
}

TEST_F(PreferencesTest, AFileOverTheSizeBoundIsSetAsideUnread) {
    writeFile("bplist00");
    ASSERT_TRUE(QFile::resize(path, PlistLimits().maxInputBytes + 1)); // sparse: costs no disk
    LogCapture log;
    // Too large to read, the file is set aside as if damaged, and the store starts empty and can
    // still save.
    Preferences prefs(path);
    EXPECT_FALSE(prefs.string("ns_rateme"));
    EXPECT_EQ(setAside().size(), 1);
    EXPECT_TRUE(log.contains("larger than"));
    EXPECT_TRUE(prefs.setString("ns_rateme", "1"));
    EXPECT_TRUE(prefs.synchronize());
}

// A disk that fills up: a small file system of its own, mounted in a private mount namespace of
// a child process, so nothing outside the child sees it.
TEST_F(PreferencesTest, AFullDiskIsReportedAsSuch) {
    // The threadsafe style re-runs the test binary for the child instead of forking a process that
    // may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child unshares its mount namespace, makes all mounts private and mounts a 64 KiB tmpfs
    // over the test folder, then saves 1 MiB. synchronize must fail and the log must hold the "No
    // space left on device" text. _Exit ends the child without running destructors.
    EXPECT_EXIT(
        {
            const QByteArray mountPoint = QFile::encodeName(dir.path());
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
                // Where namespaces or mounts are not allowed, the child exits 0 with a message the
                // matcher accepts, so nothing is checked.
                std::fprintf(stderr, "no private mount namespace here; nothing checked\n");
                std::_Exit(0);
            }
            LogCapture log;
            Preferences prefs(path);
            prefs.setData("big", QByteArray(1 << 20, 'x'));
            const bool written = prefs.synchronize();
            const bool reported = log.contains("No space left on device");
            std::fprintf(stderr, "%s\n", qPrintable(log.lines().join('\n')));
            std::_Exit(!written && reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "No space left on device|no private mount namespace");
}

TEST_F(PreferencesTest, SeesChangesMadeByAnotherStoreOfTheSameFile) {
    Preferences mine(path);
    Preferences theirs(path);
    ASSERT_TRUE(mine.setString("a", "1"));
    ASSERT_TRUE(mine.synchronize());
    // A separate store of the same file sees the first store's saved change without being
    // reopened.
    EXPECT_EQ(theirs.string("a"), QString("1"));
    ASSERT_TRUE(theirs.setString("b", "2"));
    ASSERT_TRUE(theirs.synchronize());
    ASSERT_TRUE(mine.setString("c", "3")); // must not lose "b"
    ASSERT_TRUE(mine.synchronize());
    Preferences fresh(path);
    EXPECT_EQ(fresh.string("b"), QString("2"));
    EXPECT_EQ(fresh.string("c"), QString("3"));
}

TEST_F(PreferencesTest, WritersOnManyThreadsLoseNothing) {
    Preferences prefs(path);
    constexpr int kThreads = 8;
    constexpr int kWrites = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&prefs, t] {
            const QString key = QStringLiteral("key%1").arg(t);
            for (int i = 0; i < kWrites; ++i) {
                // Each thread writes lists of growing length to its own key and reads a
                // neighbour's key, so reads mix with writes. The last write for each key is 40
                // copies of "39".
                prefs.setDataArray(key, QList<QByteArray>(i + 1, QByteArray::number(i)));
                prefs.dataArray(QStringLiteral("key%1").arg((t + 1) % kThreads));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(prefs.synchronize());
    Preferences fresh(path);
    for (int t = 0; t < kThreads; ++t) {
        auto list = fresh.dataArray(QStringLiteral("key%1").arg(t));
        ASSERT_TRUE(list) << t;
        EXPECT_EQ(*list, QList<QByteArray>(kWrites, QByteArray::number(kWrites - 1)));
    }
}

TEST_F(PreferencesTest, ALongListOfArchivesLoadsQuickly) {
    const ArchiveClass model{"Vorlane.SolutionModel", {"Vorlane.SolutionModel", "NSObject"}};
    QList<QByteArray> list;
    // There are 10,000 keyed archives, each with three strings, all stored as one data array.
    for (int i = 0; i < 10000; ++i) {
        list.append(archiveRootObject(model, [i](KeyedEncoder& e) {
                        e.encodeString("input", QStringLiteral("x^{%1}=\\frac{1}{2}").arg(i));
                        e.encodeString("output", QStringLiteral("x=%1").arg(i));
                        e.encodeString("stepbystep", QStringLiteral("step\n").repeated(5));
                    }).value());
    }
    ASSERT_TRUE(Preferences(path).setDataArray("HISTORY", list));

    // Quadratic work here would run into the test's time-out; speed is measured in bench/.
    Preferences prefs(path);
    int decoded = 0;
    const QList<QByteArray> stored = prefs.dataArray("HISTORY").value_or(QList<QByteArray>());
    // Every archive is decoded, and the count of those holding an input string must reach 10,000.
    for (const QByteArray& bytes : stored)
        decoded += unarchiveTopLevelObject(bytes).value().decodeString("input").present();
    // Reads of an unchanged file cost no parsing.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(prefs.dataArray("HISTORY")->size(), 10000);
    EXPECT_EQ(decoded, 10000);
}

} // namespace
} // namespace pellwick
