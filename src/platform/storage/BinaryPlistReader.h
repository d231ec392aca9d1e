#pragma once

#include "platform/Expected.h"
#include "platform/storage/PlistValue.h"

#include <QByteArray>
#include <QString>

namespace pellwick {

struct PlistLimits;

/// Reads a binary property list ("bplist00") that `checkBinaryPlist` has passed. Strings are
/// read whole, U+0000 included, whether stored as ASCII, UTF-8 or UTF-16; an object referred to
/// many times is read once and shared.
Expected<PlistValue, QString> readBinaryPropertyList(const QByteArray& bytes,
                                                     const PlistLimits& limits);

} // namespace pellwick
