#pragma once

#include "platform/Expected.h"
#include "platform/storage/PlistValue.h"

#include <QByteArray>
#include <QString>

namespace pellwick {

/// Writes a binary property list ("bplist00"). Strings are written as ASCII when they can be,
/// else as UTF-16, which keeps every character, U+0000 included. Equal strings (keys among
/// them) are written once. Fails on a key holding U+0000, which readers take as a C string,
/// and on a date outside the range the format's readers accept.
Expected<QByteArray, QString> writeBinaryPropertyList(const PlistValue& value);

} // namespace pellwick
