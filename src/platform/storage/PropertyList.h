#pragma once

#include "platform/Expected.h"
#include "platform/storage/PlistValue.h"

#include <QByteArray>

namespace pellwick {

enum class PlistFormat { Binary, Xml };

/// Bounds on property-list input, which may come from anywhere: a reader that stays inside them
/// uses bounded memory and stack.
struct PlistLimits {
    qint64 maxInputBytes = 64ll << 20;
    int maxDepth = 256;
    /// Values after expanding shared references of a binary list (one object may be referred to
    /// many times, and each reference becomes a value of its own).
    qint64 maxValues = 1ll << 20;
    /// Bytes of string and data contents after that expansion.
    qint64 maxContentBytes = 128ll << 20;
};

/// Reads a binary or XML property list; the format is recognised from the first bytes.
Expected<PlistValue, QString> parsePropertyList(const QByteArray& bytes,
                                                const PlistLimits& limits = {});

/// Writes a property list. Fails on keys that hold a NUL character, and in XML on strings that
/// hold one, which that format cannot keep; binary lists keep them.
Expected<QByteArray, QString> writePropertyList(const PlistValue& value,
                                                PlistFormat format = PlistFormat::Binary);

} // namespace pellwick
