/*
 * Keeps lists of solutions, newest first, as arrays of keyed archives in the preferences store
 * under the history and bookmark keys. Each change reads the whole list, edits it in memory and
 * writes it all back. Decoding and encoding drop and log entries that fail instead of failing the
 * whole list. Bookmarks are told apart by their input LaTeX after a round trip through the
 * typesetting parser, so two spellings of one problem count as one.
 */
#include "solver/SavedSolutions.h"

#include "platform/storage/KeyedArchiver.h"
#include "platform/storage/KeyedUnarchiver.h"
#include "platform/storage/Preferences.h"

#include "platform/Log.h"
#include "typeset/LatexParser.h"
#include "typeset/LatexWriter.h"

#include <algorithm>

namespace pellwick {

QList<SolutionModel> unarchiveSolutions(const QList<QByteArray>& archives) {
    QList<SolutionModel> models;
    models.reserve(archives.size());
    for (qsizetype i = 0; i < archives.size(); ++i) {
        // A bad archive is logged with its index and skipped, so the result can be shorter than
        // the stored array but keeps its order.
        const Expected<KeyedDecoder, QString> root = unarchiveTopLevelObject(archives[i]);
        if (!root) {
            logLine(
                QStringLiteral("Stored solution %1 does not decode: %2").arg(i).arg(root.error()));
            continue;
        }
        // Archives whose root is some other class are dropped without a log line.
        if (root.value().className() != SolutionModel::archiveClass().name)
            continue;
        Expected<SolutionModel, QString> model = SolutionModel::decode(root.value());
        if (!model) {
            logLine(
                QStringLiteral("Stored solution %1 does not decode: %2").arg(i).arg(model.error()));
            continue;
        }
        models.append(std::move(model).value());
    }
    return models;
}

QList<QByteArray> archiveSolutions(const QList<SolutionModel>& models) {
    QList<QByteArray> archives;
    archives.reserve(models.size());
    for (const SolutionModel& model : models) {
        // A model that fails to encode is left out of the written list, so one bad entry does not
        // stop the rest from being saved.
        Expected<QByteArray, QString> archive = archiveRootObject(
            SolutionModel::archiveClass(), [&model](KeyedEncoder& e) { model.encode(e); });
        if (!archive) {
            logLine(QStringLiteral("A solution cannot be stored: ") + archive.error());
            continue;
        }
        archives.append(std::move(archive).value());
    }
    return archives;
}

QList<SolutionModel> loadSolutions(const QString& key, Preferences& store) {
    const std::optional<QList<QByteArray>> archives = store.dataArray(key);
    // A key with nothing stored yields an empty list.
    return archives ? unarchiveSolutions(*archives) : QList<SolutionModel>();
}

QList<SolutionModel> loadSolutions(const QString& key) {
    return loadSolutions(key, Preferences::standard());
}

QList<SolutionModel> loadHistories() {
    return loadSolutions(historyKey);
}

QList<SolutionModel> loadSavedLatexes() {
    return loadSolutions(bookmarksKey);
}

namespace {

bool storeFirst(const SolutionModel& model, QList<SolutionModel> models, const QString& key,
                Preferences& store) {
    // One entry only: a longer list written elsewhere loses nothing but its oldest entry.
    if (models.size() >= maxSavedSolutions)
        models.removeLast();
    // When the list holds maxSavedSolutions entries, the last (oldest) goes and the new one takes
    // the front, so the length stays at the cap.
    models.prepend(model);
    return store.setDataArray(key, archiveSolutions(models));
}

// The problem as the typesetting library reads and writes it back, so that spacing and
// optional braces do not tell two problems apart (a typed "2x + 3=7" and a photographed
// "2 x+3=7"); LaTeX it cannot read is taken as it is.
std::optional<QString> problemOf(const SolutionModel& model) {
    // Models without input all map to nullopt and so count as the same problem.
    if (!model.input)
        return std::nullopt;
    const std::optional<MathList> list = LatexParser::parse(*model.input);
    return list ? LatexWriter::write(*list) : *model.input;
}

} // namespace

bool addSolution(const SolutionModel& model, const QString& key, Preferences& store) {
    return storeFirst(model, loadSolutions(key, store), key, store);
}

bool addSolution(const SolutionModel& model, const QString& key) {
    return addSolution(model, key, Preferences::standard());
}

bool saveBookmark(const SolutionModel& model, Preferences& store) {
    // Repeats stored before bookmarks were kept unique go as well.
    QList<std::optional<QString>> seen{problemOf(model)};
    QList<SolutionModel> unique;
    for (SolutionModel& entry : loadSolutions(bookmarksKey, store)) {
        std::optional<QString> problem = problemOf(entry);
        if (seen.contains(problem))
            continue;
        seen.append(std::move(problem));
        unique.append(std::move(entry));
    }
    return storeFirst(model, std::move(unique), bookmarksKey, store);
}

bool saveBookmark(const SolutionModel& model) {
    return saveBookmark(model, Preferences::standard());
}

bool isBookmarked(const SolutionModel& model, Preferences& store) {
    const std::optional<QString> problem = problemOf(model);
    const QList<SolutionModel> bookmarks = loadSolutions(bookmarksKey, store);
    // Every stored bookmark is decoded and reparsed on each call.
    return std::any_of(bookmarks.begin(), bookmarks.end(),
                       [&problem](const SolutionModel& m) { return problemOf(m) == problem; });
}

bool isBookmarked(const SolutionModel& model) {
    return isBookmarked(model, Preferences::standard());
}

} // namespace pellwick
