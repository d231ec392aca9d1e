/*
 * Turns output formats into the request's "formats" JSON object, one member per format.
 */
#include "capture/OcrFormat.h"

#include <array>

namespace pellwick {

namespace {

struct Overloaded {
    std::pair<std::string, nlohmann::json> operator()(FormatLatex latex) const {
        // Indexed by the enumerator's position, so this order must follow `FormatLatex`:
        // `simplified` gives ("latex", "simplified").
        static constexpr std::array<const char*, 3> names{"raw", "default", "simplified"};
        return {"latex", names.at(static_cast<size_t>(latex))};
    }
    std::pair<std::string, nlohmann::json> operator()(FormatMathml) const {
        return {"mathml", true};
    }
    std::pair<std::string, nlohmann::json> operator()(FormatAnswerSyntax) const {
        return {"answer_syntax", true};
    }
};

} // namespace

std::pair<std::string, nlohmann::json> formatOption(const OcrFormat& format) {
    return std::visit(Overloaded{}, format);
}

nlohmann::json formatsObject(const std::vector<OcrFormat>& formats) {
    auto object = nlohmann::json::object();
    // Formats with the same key overwrite each other: [raw, MathML, simplified] gives {"latex":
    // "simplified", "mathml": true}. An empty list gives {}.
    for (const auto& format : formats) {
        auto [key, value] = formatOption(format);
        object[key] = std::move(value);
    }
    return object;
}

} // namespace pellwick
