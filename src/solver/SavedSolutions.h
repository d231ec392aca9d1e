#pragma once

#include "solver/SolutionModel.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pellwick {

class Preferences;

// The history and the bookmarks: lists of keyed archives of solutions in the preferences store,
// newest first. Each change reads, edits and rewrites the whole list; nothing is cached.

inline const QString historyKey = QStringLiteral("HISTORY_LATEXES_DEFAULT_KEY");
inline const QString bookmarksKey = QStringLiteral("SAVED_LATEXES_DEFAULT_KEY");
/// The length a list is kept at by `addSolution`.
inline constexpr qsizetype maxSavedSolutions = 20;

/// The solutions in `archives`, in order; an archive that does not decode is reported on the
/// console and skipped, one whose root is not a solution is skipped.
QList<SolutionModel> unarchiveSolutions(const QList<QByteArray>& archives);
/// The archives of `models`, in order; a model that cannot be archived is reported and left out.
QList<QByteArray> archiveSolutions(const QList<SolutionModel>& models);

/// The list under `key`; empty when the key is missing or holds anything but a list of data.
QList<SolutionModel> loadSolutions(const QString& key, Preferences& store);
QList<SolutionModel> loadSolutions(const QString& key);
QList<SolutionModel> loadHistories();
QList<SolutionModel> loadSavedLatexes();

/// Puts `model` first in the list under `key`, dropping the oldest entry when the list is full,
/// and rewrites the list. Answers whether the store's file was written.
bool addSolution(const SolutionModel& model, const QString& key, Preferences& store);
bool addSolution(const SolutionModel& model, const QString& key);

/// Puts `model` first in the bookmarks as `addSolution` does, but the bookmarks hold each
/// problem once: older entries of the same problem give way to it. Problems are the same when
/// their LaTeX reads as the same formula, however it is spaced; entries are stored as given.
bool saveBookmark(const SolutionModel& model, Preferences& store);
bool saveBookmark(const SolutionModel& model);
/// Whether the problem of `model` is among the bookmarks.
bool isBookmarked(const SolutionModel& model, Preferences& store);
bool isBookmarked(const SolutionModel& model);

} // namespace pellwick
