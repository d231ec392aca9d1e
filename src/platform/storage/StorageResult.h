#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace pellwick {

/// A value, or the reason there is none. Used by the property-list and keyed-archive readers and
/// writers, whose inputs may be damaged.
template <typename T>
class StorageResult {
public:
    static StorageResult success(T value) { return StorageResult(std::move(value), {}); }
    static StorageResult failure(QString error) {
        return StorageResult(std::nullopt, std::move(error));
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    /// Only when ok().
    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }

    /// Empty when ok().
    const QString& error() const { return m_error; }

private:
    StorageResult(std::optional<T> value, QString error)
        : m_value(std::move(value))
        , m_error(std::move(error)) {}

    std::optional<T> m_value;
    QString m_error;
};

} // namespace pellwick
