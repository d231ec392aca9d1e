/*
 * Finds a header by a linear scan, returning the value of the first field whose name matches
 * case-insensitively, or nothing.
 */
#include "platform/net/HttpHeaderFields.h"

namespace pellwick {

std::optional<QByteArray> headerValue(const HttpHeaderFields& fields, const QByteArray& name) {
    for (const auto& [field, value] : fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

} // namespace pellwick
