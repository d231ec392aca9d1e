// The OCR service stand-in: POST /v3/latex answers a request for the stand-in's credentials
// with a canned recognition. An app_id that names a scenario ("standin_slow", ...) picks a
// fault instead, so that tests can steer each request although the header set is fixed.
#include "OcrService.h"

#include "StandinServer.h"

#include <QHash>

#include <nlohmann/json.hpp>

namespace pellwick::standin {

namespace {

// Serializes the value in compact form and wraps it as an application/json Response; the status
// defaults to 200, so scenarios such as invalid credentials still answer 200 with an "error" field
// in the body.
Response jsonAnswer(const nlohmann::json& value, int status = 200) {
    return Response::json(QByteArray::fromStdString(value.dump()), status);
}

Response closedMidBody() {
    // The 4096-byte padding makes the body long enough that sending only its first half leaves a
    // JSON document cut off before its closing brace.
    auto response = jsonAnswer({{"latex", "x"}, {"padding", std::string(4096, 'p')}});
    response.closeMidBody = true;
    return response;
}

Response slow() {
    auto response = jsonAnswer({{"latex", "x"}});
    // The delay is in seconds; the server waits on a timer without holding up other connections.
    response.delay = ocr::kSlowDelay;
    return response;
}

// Built once on first use and keyed by the exact app_id header value; each entry builds a fresh
// Response on every call.
const QHash<QByteArray, std::function<Response()>>& scenarios() {
    static const QHash<QByteArray, std::function<Response()>> table{
        {ocr::kInvalidCredentials,
         [] {
             return jsonAnswer({{"error", "Invalid credentials"}});
         }},
        {ocr::kNotMath,
         [] {
             return jsonAnswer({{"error", ocr::kNotMathText}});
         }},
        {ocr::kEmptyError,
         [] {
             return jsonAnswer({{"error", ""}, {"latex", "x"}});
         }},
        {ocr::kErrorNotString,
         [] {
             return jsonAnswer({{"error", 42}, {"latex", "x"}});
         }},
        {ocr::kNotJson, [] { return Response::text("<html>Bad gateway</html>", 502); }},
        {ocr::kArray,
         [] {
             // A top-level array holding one object with "latex", rather than the object itself.
             return jsonAnswer(nlohmann::json::array({{{"latex", "x"}}}));
         }},
        {ocr::kEmptyBody, [] { return Response::json({}); }},
        {ocr::kHttpErrorObject,
         [] {
             return jsonAnswer({{"detail", "overloaded"}}, 503);
         }},
        {ocr::kSlow, slow},
        {ocr::kCloseMidBody, closedMidBody},
    };
    return table;
}

// True when the body is a JSON object with a JPEG data URL and the "math" recognition.
bool isWellFormed(const nlohmann::json& body) {
    static const std::string prefix = "data:image/jpeg;base64,";
    if (!body.is_object() || !body.contains("url") || !body["url"].is_string())
        return false;
    const auto& url = body["url"].get_ref<const std::string&>();
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    if (url.rfind(prefix, 0) != 0)
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(url.substr(prefix.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    // Also requires "ocr" to be exactly the one-element array ["math"]; a missing "ocr" compares a
    // null json against that array and fails. The base64 part must decode without errors and begin
    // with the expected two-byte marker.
    return decoded && decoded.decoded.startsWith("\xff\xd8") &&
           body.value("ocr", nlohmann::json()) == nlohmann::json::array({"math"});
}

Response recognize(const Request& request) {
    // A missing app_id becomes an empty key, which matches no scenario and then fails the
    // credential check.
    const auto appId = request.header("app_id").value_or(QByteArray());
    // Scenarios are looked up before credentials are checked, so a scenario app_id works with any
    // app_key or none.
    if (const auto scenario = scenarios().constFind(appId); scenario != scenarios().cend())
        return (*scenario)();
    if (appId != ocr::kAppId || request.header("app_key") != QByteArray(ocr::kAppKey))
        return jsonAnswer({{"error", "Invalid credentials"}});

    // With exceptions turned off, invalid JSON yields a discarded value that is_object() rejects,
    // so a broken body answers 400 instead of throwing.
    const auto body =
        nlohmann::json::parse(request.body.cbegin(), request.body.cend(), nullptr, false);
    if (!isWellFormed(body))
        return jsonAnswer({{"error", "Invalid request body"}}, 400);
    // A missing "formats" becomes an empty object; a non-object "formats" skips both extras
    // through the is_object checks.
    const auto formats = body.value("formats", nlohmann::json::object());
    nlohmann::json answer{{"latex", ocr::kLatex}, {"latex_confidence", 0.98}};
    if (formats.is_object() && formats.value("mathml", false) == true)
        answer["mathml"] = ocr::kMathml;
    if (formats.is_object() && formats.value("answer_syntax", false) == true)
        answer["answer_syntax"] = ocr::kAnswerSyntax;
    return jsonAnswer(answer);
}

// Name "ocr", its default port, the variables that point the program at this server with the
// accepted credentials, and an installer for the single POST route.
Service makeOcrService() {
    return Service{
        QStringLiteral("ocr"),
        ocr::kDefaultPort,
        [](const QString& baseUrl) {
            return std::vector<std::pair<QString, QString>>{
                {QStringLiteral("PELLWICK_OCR_BASE_URL"), baseUrl},
                {QStringLiteral("PELLWICK_OCR_APP_ID"), QString::fromLatin1(ocr::kAppId)},
                {QStringLiteral("PELLWICK_OCR_APP_KEY"), QString::fromLatin1(ocr::kAppKey)}};
        },
        [](Server& server) { server.route("POST", QStringLiteral("/v3/latex"), recognize); },
    };
}

} // namespace

// Defines a static ServiceRegistration, so this service enters the registry during static
// initialization.
PELLWICK_STANDIN_SERVICE(ocr, makeOcrService());

} // namespace pellwick::standin
