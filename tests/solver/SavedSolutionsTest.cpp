/*
 * Tests saving solutions. Each SolutionModel becomes its own keyed archive in property-list form,
 * and the archives are kept as a data array under a history or a bookmarks key in a Preferences
 * store. Helpers make solutions that differ only in input, archive lists, read inputs back, build
 * archives of any class and fields, and load fixture files. The fixture gives each test a fresh
 * store in a temporary directory. The tests cover the archive format, round trips, skipping
 * entries that do not decode, a newest-first cap of twenty, bookmarks holding each formula once,
 * and damaged entries going at the next write.
 */
#include "solver/SavedSolutions.h"

#include "platform/storage/KeyedArchiver.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PropertyList.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace pellwick;

namespace {

// Solutions made here differ only in input, so lists are compared by their inputs.
SolutionModel solution(const QString& input) {
    return {input, QStringLiteral("x=2"), QStringLiteral("Solve:\nx = 2")};
}

QList<QByteArray> archivesOf(const QList<SolutionModel>& models) {
    return archiveSolutions(models);
}

QStringList inputsOf(const QList<SolutionModel>& models) {
    QStringList inputs;
    for (const SolutionModel& model : models)
        inputs.append(model.input.value_or(QStringLiteral("<absent>")));
    return inputs;
}

// An archive of any class and fields. On failure it records the error and returns empty bytes.
QByteArray archiveOf(const ArchiveClass& cls, const std::function<void(KeyedEncoder&)>& encode) {
    auto bytes = archiveRootObject(cls, encode);
    EXPECT_TRUE(bytes.hasValue()) << bytes.error().toStdString();
    return bytes.hasValue() ? bytes.value() : QByteArray();
}

QByteArray fixture(const char* name) {
    QFile file(test::fixturePath(PELLWICK_TEST_DATA, QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A store of its own per test.
struct SavedSolutionsTest : ::testing::Test {
    QTemporaryDir dir;
    Preferences store{dir.filePath(QStringLiteral("preferences.plist"))};
    // Replaces the list under `key` with `count` solutions whose inputs count down to 1. For
    // example, fill(key, 19) stores "19", then "18", down to "1", so "1" is the oldest and last.
    void fill(const QString& key, int count) {
        QList<SolutionModel> models;
        for (int i = count; i >= 1; --i)
            models.append(solution(QString::number(i)));
        ASSERT_TRUE(store.setDataArray(key, archivesOf(models)));
    }
    QStringList inputs(const QString& key) { return inputsOf(loadSolutions(key, store)); }
};

} // namespace

TEST(SolutionArchive, IsTheKeyedArchiveFormatWithNullForAbsentFields) {
    const QList<QByteArray> archives =
        archiveSolutions({SolutionModel{QStringLiteral("x^2"), std::nullopt, QStringLiteral("s")}});
    ASSERT_EQ(archives.size(), 1);
    auto parsed = parsePropertyList(archives[0]);
    ASSERT_TRUE(parsed.hasValue()) << parsed.error().toStdString();
    const PlistValue& plist = parsed.value();
    EXPECT_EQ(*plist.member("$archiver")->string(), QLatin1String("NSKeyedArchiver"));
    EXPECT_EQ(*plist.member("$version")->integer(), 100000);
    const PlistValue::Array& objects = *plist.member("$objects")->array();
    EXPECT_EQ(*objects.at(0).string(), QLatin1String("$null"));

    // Resolves a UID reference into $objects. A missing or non-UID reference fails the expectation
    // and falls back to entry 0, "$null".
    auto object = [&](const PlistValue* reference) -> const PlistValue& {
        EXPECT_TRUE(reference && reference->uid());
        return objects.at(reference && reference->uid() ? reference->uid()->value : 0);
    };
    const PlistValue& root = object(plist.member("$top")->member("root"));
    EXPECT_EQ(*object(root.member("input")).string(), QLatin1String("x^2"));
    // The absent output is stored as a reference to entry 0, the $null object.
    EXPECT_EQ(root.member("output")->uid()->value, 0u);
    EXPECT_EQ(*object(root.member("stepbystep")).string(), QLatin1String("s"));
    const PlistValue& cls = object(root.member("$class"));
    EXPECT_EQ(*cls.member("$classname")->string(), QLatin1String("Vorlane.SolutionModel"));
    EXPECT_EQ(cls.member("$classes")->array()->size(), 2u);
}

TEST(SolutionArchive, RoundTripsAndReadsArchivesMadeElsewhere) {
    const SolutionModel model{QStringLiteral("\\frac{\u03C0}{2}"), QStringLiteral("x=\\pm2"),
                              QString()};
    EXPECT_EQ(unarchiveSolutions(archiveSolutions({model})), QList<SolutionModel>{model});

    // Made by another writer: its input is a string object, the others plain strings.
    const SolutionModel expected{QStringLiteral("x^{2} Minus 4=0"), QStringLiteral("x=\u00B12"),
                                 QStringLiteral("Solve for x:\nx = 2 or x = -2")};
    EXPECT_EQ(unarchiveSolutions({fixture("fixtures/stored-solution.bplist")}),
              QList<SolutionModel>{expected});
}

TEST(SolutionArchive, UndecodableEntriesAreSkippedAndTheOthersKeptInOrder) {
    const ArchiveClass& cls = SolutionModel::archiveClass();
    // Archives of the solution class with input "bad" and output "o", plus a tail that sets
    // stepbystep or leaves it out.
    auto with = [&](const std::function<void(KeyedEncoder&)>& tail) {
        return archiveOf(cls, [&](KeyedEncoder& e) {
            e.encodeString(QStringLiteral("input"), QStringLiteral("bad"));
            e.encodeString(QStringLiteral("output"), QStringLiteral("o"));
            tail(e);
        });
    };
    // Between two good archives sit: stepbystep missing, null, an integer or data; another class;
    // bytes that are no archive; and empty bytes. Each of these is skipped, and the good ones keep
    // their order.
    const QList<QByteArray> archives = {
        archivesOf({solution(QStringLiteral("first"))})[0],
        with([](KeyedEncoder&) {}), // no stepbystep
        with([](KeyedEncoder& e) { e.encodeString(QStringLiteral("stepbystep"), std::nullopt); }),
        with([](KeyedEncoder& e) { e.encodeInteger(QStringLiteral("stepbystep"), 3); }),
        with([](KeyedEncoder& e) { e.encodeData(QStringLiteral("stepbystep"), QByteArray("s")); }),
        archiveOf({QStringLiteral("Other.Thing"), {QStringLiteral("Other.Thing")}},
                  [](KeyedEncoder& e) {
                      for (const char* key : {"input", "output", "stepbystep"})
                          e.encodeString(QLatin1String(key), QStringLiteral("other"));
                  }),
        QByteArray("not an archive"),
        QByteArray(),
        archivesOf({solution(QStringLiteral("last"))})[0],
    };
    EXPECT_EQ(inputsOf(unarchiveSolutions(archives)), QStringList({"first", "last"}));
}

// Adding to an empty list stores just the new solution.
TEST_F(SavedSolutionsTest, AddingPutsTheNewestFirstAndKeepsAtMostTwenty) {
    ASSERT_TRUE(addSolution(solution(QStringLiteral("new")), historyKey, store));
    EXPECT_EQ(inputs(historyKey), QStringList{"new"});

    // The 19 filled entries plus "new" make 20, running from "new" down to "1". Adding "newer"
    // then drops "1", the oldest, so "2" is last.
    fill(historyKey, 19);
    addSolution(solution(QStringLiteral("new")), historyKey, store);
    EXPECT_EQ(inputs(historyKey).size(), 20);
    EXPECT_EQ(inputs(historyKey).first(), QLatin1String("new"));
    EXPECT_EQ(inputs(historyKey).last(), QLatin1String("1"));

    addSolution(solution(QStringLiteral("newer")), historyKey, store);
    const QStringList after = inputs(historyKey);
    EXPECT_EQ(after.size(), 20);
    EXPECT_EQ(after.mid(0, 3), QStringList({"newer", "new", "19"}));
    EXPECT_EQ(after.last(), QLatin1String("2")); // the oldest went
}

TEST_F(SavedSolutionsTest, HistoryAndBookmarksAreSeparateListsAndTheHistoryKeepsRepeats) {
    addSolution(solution(QStringLiteral("h")), historyKey, store);
    addSolution(solution(QStringLiteral("h")), historyKey, store);
    saveBookmark(solution(QStringLiteral("b")), store);
    EXPECT_EQ(inputs(historyKey), QStringList({"h", "h"}));
    EXPECT_EQ(inputs(bookmarksKey), QStringList{"b"});
}

// Bookmarking "a" again, with another output, removes the older "a" and puts the newer one first.
// isBookmarked matches by problem, and only against the bookmarks list.
TEST_F(SavedSolutionsTest, BookmarksHoldEachProblemOnce) {
    addSolution(solution(QStringLiteral("h")), historyKey, store);
    saveBookmark(solution(QStringLiteral("a")), store);
    saveBookmark(solution(QStringLiteral("b")), store);
    const SolutionModel again{QStringLiteral("a"), QStringLiteral("x=3"), QStringLiteral("s")};
    saveBookmark(again, store);
    EXPECT_EQ(loadSolutions(bookmarksKey, store),
              (QList<SolutionModel>{again, solution(QStringLiteral("b"))}))
        << "the newer solution of a problem takes the first place";
    EXPECT_TRUE(isBookmarked(solution(QStringLiteral("b")), store));
    EXPECT_FALSE(isBookmarked(solution(QStringLiteral("c")), store));
    EXPECT_FALSE(isBookmarked(solution(QStringLiteral("h")), store)) << "only bookmarks count";

    // A full list loses nothing when a problem in it is bookmarked again.
    fill(bookmarksKey, 20);
    saveBookmark(solution(QStringLiteral("5")), store);
    const QStringList full = inputs(bookmarksKey);
    EXPECT_EQ(full.size(), 20);
    EXPECT_EQ(full.mid(0, 3), QStringList({"5", "20", "19"}));
    EXPECT_EQ(full.count(QStringLiteral("5")), 1);
    EXPECT_EQ(full.last(), QLatin1String("1"));

    // Repeats stored by an earlier version go at the next bookmark.
    store.setDataArray(bookmarksKey, archivesOf({solution("x"), solution("y"), solution("x"),
                                                 solution("z"), solution("y")}));
    saveBookmark(solution(QStringLiteral("new")), store);
    EXPECT_EQ(inputs(bookmarksKey), QStringList({"new", "x", "y", "z"}));
}

// A problem is the formula its LaTeX reads as: typed and photographed forms of one problem are
// one bookmark, kept as last given; LaTeX that does not read is compared as it is.
TEST_F(SavedSolutionsTest, BookmarksCompareProblemsAsTheFormulaTheirLatexReadsAs) {
    // Each case bookmarks the stored form, asks about the asked form, then bookmarks that. When
    // the two are the same problem, one entry holding the asked form remains; otherwise both
    // remain, the asked one first. LaTeX that does not read is compared as raw text, so a trailing
    // space makes a different problem.
    const struct {
        const char* stored;
        const char* asked;
        bool same;
    } cases[] = {
        {"2 x+3=7", "2x + 3=7", true},
        {"x^2", "x^{2}", true},
        {R"(\frac12)", R"(\frac{1}{2})", true},
        {"x^2", "x^3", false},
        {"2x+3=7", "2x+3=8", false},
        {R"(\frac{1}{)", R"(\frac{1}{)", true},
        {R"(\frac{1}{)", R"(\frac{1}{ )", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " | " + c.asked);
        store.remove(bookmarksKey);
        saveBookmark(solution(QString::fromUtf8(c.stored)), store);
        EXPECT_EQ(isBookmarked(solution(QString::fromUtf8(c.asked)), store), c.same);
        saveBookmark(solution(QString::fromUtf8(c.asked)), store);
        EXPECT_EQ(inputs(bookmarksKey),
                  c.same ? QStringList{c.asked} : QStringList({c.asked, c.stored}));
    }
}

TEST_F(SavedSolutionsTest, DamagedEntriesAreDroppedAtTheNextAddition) {
    QList<QByteArray> archives = archivesOf({solution("a"), solution("b"), solution("d")});
    // Undecodable bytes placed at index 2 are skipped on loading.
    archives.insert(2, QByteArray("garbage"));
    store.setDataArray(historyKey, archives);
    EXPECT_EQ(inputs(historyKey), QStringList({"a", "b", "d"}));

    addSolution(solution(QStringLiteral("new")), historyKey, store);
    // The addition rewrites the array without the damaged entry, leaving 4 archives.
    EXPECT_EQ(store.dataArray(historyKey)->size(), 4);
    EXPECT_EQ(inputs(historyKey), QStringList({"new", "a", "b", "d"}));

    // A value of another kind reads as empty and is replaced.
    store.setString(bookmarksKey, QStringLiteral("not a list"));
    EXPECT_TRUE(loadSolutions(bookmarksKey, store).isEmpty());
    addSolution(solution(QStringLiteral("b")), bookmarksKey, store);
    EXPECT_EQ(inputs(bookmarksKey), QStringList{"b"});
}

TEST_F(SavedSolutionsTest, AHugeStoredListLoadsAndTakesAnAddition) {
    // With 10000 entries stored, an addition keeps the count at 10000. The new one goes first and
    // the oldest, "1", goes, so the list is not cut down to twenty.
    fill(historyKey, 10000);
    EXPECT_EQ(loadSolutions(historyKey, store).size(), 10000);
    addSolution(solution(QStringLiteral("new")), historyKey, store);
    const QStringList after = inputs(historyKey);
    EXPECT_EQ(after.size(), 10000);
    EXPECT_EQ(after.first(), QLatin1String("new"));
    EXPECT_EQ(after.last(), QLatin1String("2"));
}

// These calls use the standard store. Both keys are removed first, so nothing left from an earlier
// run counts. loadHistories and loadSavedLatexes read the history and bookmark lists that the
// calls without a store wrote.
TEST(SavedSolutions, TheStandardStoreBacksHistoryAndBookmarks) {
    Preferences::standard().remove(historyKey);
    Preferences::standard().remove(bookmarksKey);
    addSolution(solution(QStringLiteral("h")), historyKey);
    saveBookmark(solution(QStringLiteral("b")));
    EXPECT_EQ(inputsOf(loadHistories()), QStringList{"h"});
    EXPECT_EQ(inputsOf(loadSavedLatexes()), QStringList{"b"});
}
