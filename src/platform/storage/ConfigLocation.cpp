/*
 * Builds the path of an application configuration file under the XDG config home. The base falls
 * back from XDG_CONFIG_HOME to HOME and then to the account database, and the organisation and
 * application names are appended when they are not empty.
 */
#include "platform/storage/ConfigLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace pellwick {

namespace {

// Only a leading slash counts, so an empty or relative variable is treated as unset.
bool isAbsolute(const QString& path) {
    return path.startsWith(u'/');
}

// The account's home folder from the user database, for when HOME is unset.
QString accountHome() {
    // sysconf returns -1 when there is no fixed bound, and a fixed-size buffer is used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

} // namespace

Expected<QString, QString> appConfigFilePath(const QString& fileName) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!isAbsolute(base)) {
        QString home = qEnvironmentVariable("HOME");
        if (!isAbsolute(home))
            home = accountHome();
        if (!isAbsolute(home))
            return Unexpected{QStringLiteral("HOME is not set and the account has no home folder, "
                                             "so there is no configuration folder")};
        base = home + QStringLiteral("/.config");
    }
    QString path = QDir::cleanPath(base);
    // cleanPath keeps a lone "/", so XDG_CONFIG_HOME="/" would give "//Org/App/file"; after the
    // chop it gives "/Org/App/file".
    if (path.endsWith(u'/'))
        path.chop(1);
    for (const QString& part :
         {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
        if (!part.isEmpty())
            path += u'/' + part;
    return path + u'/' + fileName;
}

} // namespace pellwick
