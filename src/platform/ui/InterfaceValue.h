#pragma once

#include "platform/ui/Image.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace pellwick {

/// The names an enumeration takes in interface files, besides its numbers. Specialised by the
/// enumerations that views declare as properties.
template <typename E>
std::vector<std::pair<const char*, E>> enumNames() {
    return {};
}

/// Reads a property value as interface files write it:
///   bool, numbers, strings;
///   colours "#rrggbb", "#rrggbbaa", a colour name, or [r, g, b, a] from 0 to 1;
///   points [x, y], sizes [w, h], rectangles [x, y, w, h];
///   fonts {"name": PostScript name, "size": n} or {"system": size, "weight": "bold"};
///   images by name from the main bundle;
///   enumerations by number or by name.
/// Nothing when the value does not have that form.
template <typename T>
std::optional<T> fromInterfaceValue(const nlohmann::json& value);

namespace detail {
std::optional<bool> readBool(const nlohmann::json& v);
std::optional<double> readNumber(const nlohmann::json& v);
std::optional<QString> readString(const nlohmann::json& v);
std::optional<QColor> readColor(const nlohmann::json& v);
std::optional<std::vector<double>> readNumbers(const nlohmann::json& v, size_t count);
std::optional<QFont> readFont(const nlohmann::json& v);
std::optional<Image> readImage(const nlohmann::json& v);
} // namespace detail

template <typename T>
std::optional<T> fromInterfaceValue(const nlohmann::json& value) {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        return readBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        if (auto n = readNumber(value))
            return T(int(*n));
        if (auto s = readString(value))
            for (const auto& [name, e] : enumNames<T>())
                if (*s == QLatin1String(name))
                    return e;
        return std::nullopt;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (auto n = readNumber(value))
            return T(*n);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, QString>) {
        return readString(value);
    } else if constexpr (std::is_same_v<T, QColor>) {
        return readColor(value);
    } else if constexpr (std::is_same_v<T, QPointF>) {
        if (auto n = readNumbers(value, 2))
            return QPointF((*n)[0], (*n)[1]);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, QSizeF>) {
        if (auto n = readNumbers(value, 2))
            return QSizeF((*n)[0], (*n)[1]);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, QRectF>) {
        if (auto n = readNumbers(value, 4))
            return QRectF((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, QFont>) {
        return readFont(value);
    } else if constexpr (std::is_same_v<T, Image>) {
        return readImage(value);
    } else {
        static_assert(sizeof(T) == 0, "no interface-file form for this type");
    }
}

} // namespace pellwick
