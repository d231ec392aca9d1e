#pragma once

#include "platform/Expected.h"

#include <QString>

namespace pellwick {

/// The path of one of the application's configuration files, in
/// `<config home>/<organisation>/<application>/`. The config home follows the XDG base
/// directories: XDG_CONFIG_HOME when it is an absolute path, else ".config" in the home folder,
/// which is HOME when that is an absolute path, else the account's home folder. Fails with the
/// reason when there is no home folder at all.
Expected<QString, QString> appConfigFilePath(const QString& fileName);

} // namespace pellwick
