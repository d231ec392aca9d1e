#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace pellwick {

/// Header fields in the order they are sent or were received, names as written.
using HttpHeaderFields = std::vector<std::pair<QByteArray, QByteArray>>;

/// The value of the first field named `name`, compared without regard to case.
std::optional<QByteArray> headerValue(const HttpHeaderFields& fields, const QByteArray& name);

} // namespace pellwick
