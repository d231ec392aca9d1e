#pragma once

#include <QtGlobal>

namespace pellwick::standin::ocr {

/// The credentials the stand-in accepts (not secrets: they open nothing but the stand-in).
inline constexpr char kAppId[] = "pellwick_standin_app_id_00000000";
inline constexpr char kAppKey[] = "0123456789abcdef0123";
inline constexpr quint16 kDefaultPort = 8472;

/// What a successful recognition answers.
inline constexpr char kLatex[] = "2 x+3=7";
inline constexpr char kMathml[] = "<math><mn>2</mn><mi>x</mi><mo>+</mo><mn>3</mn><mo>=</mo>"
                                  "<mn>7</mn></math>";
inline constexpr char kAnswerSyntax[] = "2 x + 3 = 7";

/// App ids that pick a scenario instead of a recognition.
inline constexpr char kInvalidCredentials[] = "standin_invalid_credentials";
inline constexpr char kNotMath[] = "standin_not_math";
inline constexpr char kNotMathText[] = "No math found in the picture";
inline constexpr char kEmptyError[] = "standin_empty_error";          // "error": "" beside "latex"
inline constexpr char kErrorNotString[] = "standin_error_not_string"; // "error": 42
inline constexpr char kNotJson[] = "standin_not_json";                // an HTML page, status 502
inline constexpr char kArray[] = "standin_array";                     // a top-level JSON array
inline constexpr char kEmptyBody[] = "standin_empty_body";            // status 200, no body
inline constexpr char kHttpErrorObject[] = "standin_http_error_object"; // status 503, no "error"
inline constexpr char kSlow[] = "standin_slow";                         // answers after kSlowDelay
inline constexpr double kSlowDelay = 5.0;
inline constexpr char kCloseMidBody[] = "standin_close_mid_body"; // half an answer, then close

} // namespace pellwick::standin::ocr
