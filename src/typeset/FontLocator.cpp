/*
 * Turns a font role such as "math" into a file path. fileNameFor reads the fonts list, a text file
 * of "role filename" lines. It looks for the list under PELLWICK_RESOURCES/fonts, then in the
 * application's fonts folder, and falls back to built-in names. locate tries an absolute name
 * first, then each search folder, then the subfolders of any folder ending in "/fonts". Every call
 * rereads the list and rebuilds the folders; nothing is cached.
 */
#include "typeset/FontLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace pellwick {

namespace {

// These are used when there is no list, and also when the list has no line for the role.
constexpr std::array<std::pair<const char*, const char*>, 2> builtInFonts{{
    {"math", "latinmodern-math.otf"},
    {"keyboard", "lmroman10-bolditalic.otf"},
}};

// The list sits in the fonts folder of the program's resources; PELLWICK_RESOURCES may name
// another resources folder (running from a source tree).
QStringList listFolders() {
    QStringList folders;
    const QString fromEnv = qEnvironmentVariable("PELLWICK_RESOURCES");
    if (!fromEnv.isEmpty())
        folders << fromEnv + "/fonts";
    folders << QCoreApplication::applicationDirPath() + "/fonts";
    return folders;
}

// The first list that exists wins, so a resources folder named in the environment overrides the
// application's own.
QString listPath() {
    for (const QString& folder : listFolders()) {
        const QString path = folder + "/fonts.list";
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

QString FontLocator::fileNameFor(const QString& role) {
    const QString path = listPath();
    QFile file(path);
    // The path check keeps the code from opening a QFile with an empty name when no list exists.
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // The role is the text before the first space, and the first matching line wins: "math
            // latinmodern-math.otf" gives space 4, role "math" and file "latinmodern-math.otf". A
            // line with no space never matches.
            const qsizetype space = line.indexOf(' ');
            if (space > 0 && line.left(space) == role)
                return line.mid(space + 1).trimmed();
        }
    }
    for (const auto& [name, file] : builtInFonts) {
        if (role == QLatin1String(name))
            return QString::fromLatin1(file);
    }
    return {};
}

QStringList FontLocator::searchFolders() {
    QStringList folders;
    const QString list = listPath();
    // The list's own folder comes first, so a file placed beside the list shadows installed
    // copies.
    if (!list.isEmpty())
        folders << QFileInfo(list).absolutePath();
    folders << QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + "/texmf/fonts/opentype/public/lm-math"
                << data + "/texmf/fonts/opentype/public/lm"
                << data + "/fonts/opentype/public/lm-math" << data + "/fonts/opentype/public/lm"
                << data + "/fonts";
    }
    // removeDuplicates keeps each folder's first occurrence, so the search order above is kept.
    folders.removeDuplicates();
    return folders;
}

QString FontLocator::locate(const QString& role, QString* error) {
    const QString name = fileNameFor(role);
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("No font is listed for \"%1\"").arg(role);
        return {};
    }
    if (QDir::isAbsolutePath(name) && QFileInfo::exists(name))
        return name;
    const QStringList folders = searchFolders();
    for (const QString& folder : folders) {
        const QString path = folder + "/" + name;
        if (QFileInfo::exists(path))
            return path;
    }
    // Font packages sort their files into subfolders of their own; look through them last.
    for (const QString& folder : folders) {
        if (!folder.endsWith("/fonts"))
            continue;
        // The filename is used as a name filter, and the first match in the iterator's order is
        // returned.
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext())
            return it.next();
    }
    if (error)
        *error = QStringLiteral("The font file \"%1\" (%2) was not found in: %3. Install the "
                                "fonts-lmodern package or put the file beside the fonts list.")
                     .arg(name, role, folders.join(", "));
    return {};
}

} // namespace pellwick
