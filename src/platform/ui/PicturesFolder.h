#pragma once

#include <QString>

namespace pellwick {

/// Where the program's file dialogs for pictures start: the user's pictures folder, or the home
/// folder when there is none (a dialog given a folder that does not exist starts elsewhere and
/// takes the folder's name for a file name).
QString picturesFolder();

} // namespace pellwick
