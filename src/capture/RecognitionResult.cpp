/*
 * Reads an OCR answer body into either a usable result or a `RecognitionError`, and lets callers
 * pick string members out of the parsed object.
 */
#include "capture/RecognitionResult.h"

namespace pellwick {

namespace {

// Deeper answers are refused rather than risk the stack of whoever walks the tree later.
constexpr int maxDepth = 512;

struct TooDeep {};

} // namespace

// Gives nothing for an array answer, whose `parsed` is absent, or when the member is missing or is
// not a string.
std::optional<QString> RecognitionResult::stringMember(const char* key) const {
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const auto it = parsed->find(key);
    if (it == parsed->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string&>());
}

std::variant<RecognitionResult, RecognitionError>
RecognitionResult::fromBody(const QByteArray& body) {
    nlohmann::json value;
    try {
        value =
            nlohmann::json::parse(body.cbegin(), body.cend(),
                                  [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                      if (depth > maxDepth)
                                          throw TooDeep{};
                                      return true;
                                  });
    } catch (const nlohmann::json::exception&) {
        return RecognitionError::failedParseJSON();
    } catch (const TooDeep&) {
        return RecognitionError::failedParseJSON();
    }
    if (value.is_array())
        return RecognitionResult{std::nullopt, body};
    if (!value.is_object())
        return RecognitionError::failedParseJSON();

    // Only a string "error" counts. An exact "Invalid credentials" becomes a credentials error and
    // any other non-empty text becomes `notMath`. An empty or non-string "error" leaves the object
    // a result.
    if (const auto error = value.find("error"); error != value.end() && error->is_string()) {
        const auto& text = error->get_ref<const std::string&>();
        if (text == "Invalid credentials")
            return RecognitionError::invalidCredentials();
        if (!text.empty())
            return RecognitionError::notMath(QString::fromStdString(text));
    }
    return RecognitionResult{std::move(value), body};
}

} // namespace pellwick
