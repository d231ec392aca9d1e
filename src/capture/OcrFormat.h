#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pellwick {

/// How the OCR service writes the recognised LaTeX.
enum class FormatLatex { raw, defaultValue, simplified };
/// Asks the OCR service for MathML as well.
enum class FormatMathml { on };
/// Asks the OCR service for the answer service's own syntax as well.
enum class FormatAnswerSyntax { on };

/// One output format of an OCR request; each contributes one member to the request's "formats".
using OcrFormat = std::variant<FormatLatex, FormatMathml, FormatAnswerSyntax>;

/// The member (key, value) that a format adds to the request's "formats" object.
std::pair<std::string, nlohmann::json> formatOption(const OcrFormat& format);

/// The "formats" object of a request: formats in list order, a later one replacing an earlier
/// one with the same key.
nlohmann::json formatsObject(const std::vector<OcrFormat>& formats);

} // namespace pellwick
