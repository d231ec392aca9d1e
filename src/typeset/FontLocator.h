#pragma once

#include <QString>
#include <QStringList>

namespace pellwick {

/// Finds the program's font files. The fonts list (fonts/fonts.list in the program's folder)
/// names a file for each role ("math", "keyboard"); each file is looked for beside the list, in
/// the user's and the system's font folders and in the TeX font tree.
class FontLocator {
public:
    /// The path of the font for `role`, or an empty string with `error` set to a message that
    /// names the file and the folders searched.
    static QString locate(const QString& role, QString* error = nullptr);

    /// The file name the fonts list gives for `role` (or the built-in name when there is no list).
    static QString fileNameFor(const QString& role);

    /// The folders searched, in order, for a file of the fonts list.
    static QStringList searchFolders();
};

} // namespace pellwick
