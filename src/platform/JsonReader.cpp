/*
 * Parses bytes into nlohmann::json, checking in order for empty input, nesting depth, syntax, and
 * the top-level kind. Each failure returns an error of the JSON domain. Its description is a fixed
 * sentence followed by the detail, which userInfo also keeps under "detail". The depth is checked
 * by a byte scan before parsing, so input nested too deeply never reaches the parser.
 */
#include "platform/JsonReader.h"

#include "platform/Localization.h"

namespace pellwick {

namespace {

Error jsonError(int code, const QString& detail) {
    Error error{QString::fromLatin1(kJsonErrorDomain),
                code,
                localized(QStringLiteral("The data is not valid JSON.")),
                {}};
    error.userInfo.insert(QStringLiteral("detail"), detail);
    error.localizedDescription += QLatin1Char(' ') + detail;
    return error;
}

// The deepest nesting of arrays and objects, counted outside strings; stops counting once
// `limit` is passed. Malformed input is left for the parser to report.
int nestingDepth(std::string_view bytes, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // A backslash skips the byte after it, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // This stops as soon as the depth passes the limit. For example, with a limit of 2,
            // the input [[[ returns 3 at the third bracket without reading further.
            if (++depth > deepest && (deepest = depth) > limit)
                return deepest;
            break;
        case ']':
        case '}':
            // Extra closers can drive the depth below zero; the parser reports that input.
            --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

} // namespace

Expected<nlohmann::json> readJson(std::string_view bytes, JsonReadOptions options) {
    if (bytes.empty())
        return Unexpected{jsonError(JsonEmpty, QStringLiteral("The input is empty."))};
    // The scan can only exceed maxDepth when it stopped early, so this test matches the early
    // return.
    if (nestingDepth(bytes, options.maxDepth) > options.maxDepth)
        return Unexpected{jsonError(
            JsonTooDeep, QStringLiteral("Arrays and objects are nested deeper than %1 levels.")
                             .arg(options.maxDepth))};
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        return Unexpected{jsonError(JsonSyntax, QString::fromUtf8(e.what()))};
    }
    // With fragments off, a scalar top-level value such as 42 is rejected even though it parsed.
    if (!options.allowFragments && !value.is_object() && !value.is_array())
        return Unexpected{jsonError(
            JsonNotContainer, QStringLiteral("The top-level value is not an object or array."))};
    return value;
}

} // namespace pellwick
