#pragma once

#include "capture/RecognitionError.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

namespace pellwick {

/// A usable OCR answer.
struct RecognitionResult {
    /// The answer's top-level JSON object; absent when the answer is a JSON array.
    std::optional<nlohmann::json> parsed;
    /// The answer body exactly as received.
    std::optional<QByteArray> data;

    /// The string member `key` of `parsed` (callers read "latex"), if there is one.
    std::optional<QString> stringMember(const char* key) const;

    /// Reads an answer body: a JSON object or array is a result unless the object carries a
    /// non-empty "error" text, which becomes the matching error.
    static std::variant<RecognitionResult, RecognitionError> fromBody(const QByteArray& body);
};

} // namespace pellwick
