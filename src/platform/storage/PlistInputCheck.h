#pragma once

#include "platform/storage/PropertyList.h"

#include <QByteArray>
#include <QString>

namespace pellwick {

// Structural checks run before the property-list library sees outside input: they bound nesting,
// the number of values and the contents after expansion, reject reference cycles, and keep every
// offset and length inside the input. Each returns an empty string when the input may be parsed.

QString checkBinaryPlist(const QByteArray& bytes, const PlistLimits& limits);
QString checkXmlPlist(const QByteArray& bytes, const PlistLimits& limits);

} // namespace pellwick
