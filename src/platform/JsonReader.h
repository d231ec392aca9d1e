#pragma once

#include "platform/Expected.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace pellwick {

inline constexpr char kJsonErrorDomain[] = "JSONErrorDomain";
enum JsonErrorCode : int {
    JsonEmpty = 1,       // no bytes at all
    JsonSyntax = 2,      // not JSON, or invalid UTF-8 inside it
    JsonTooDeep = 3,     // nesting deeper than the reader allows
    JsonNotContainer = 4 // a top-level scalar where only objects and arrays are allowed
};

struct JsonReadOptions {
    /// Accept a top-level string, number, Boolean or null.
    bool allowFragments = true;
    /// Arrays and objects nested deeper than this are refused before anything is built, so a
    /// hostile answer cannot exhaust the stack or the memory.
    int maxDepth = 512;
};

/// Parses JSON from outside: UTF-8 only (a leading byte-order mark is skipped), integers kept
/// apart from floats, linear in the input's size. Failures carry `kJsonErrorDomain`.
Expected<nlohmann::json> readJson(std::string_view bytes, JsonReadOptions options = {});

} // namespace pellwick
