// The content host: the remote switch file and the legal and review pages.
#include "StandinServer.h"

namespace pellwick::standin {

namespace {

QByteArray page(const QByteArray& title) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body><h1>" + title +
           "</h1><p>A stand-in page served on this computer.</p></body></html>";
}

void install(Server& server) {
    // The switch file answers the same whatever the random "id" in its query.
    server.route("GET", "/vorlane/",
                 [](const Request&) { return Response::json(R"({"rating":"0"})"); });
    const std::pair<const char*, QByteArray> pages[] = {
        {"/privacy", "Privacy Policy"}, {"/terms", "Terms of use"}, {"/review", "Rate us"}};
    for (const auto& [path, title] : pages) {
        Response response = Response::text(page(title));
        response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        server.route("GET", QString::fromLatin1(path),
                     [response](const Request&) { return response; });
    }
}

std::vector<std::pair<QString, QString>> environment(const QString& baseUrl) {
    return {{"PELLWICK_CONTENT_HOST_BASE_URL", baseUrl},
            {"PELLWICK_PRIVACY_URL", baseUrl + "/privacy"},
            {"PELLWICK_TERMS_URL", baseUrl + "/terms"},
            {"PELLWICK_REVIEW_URL", baseUrl + "/review?action=write-review"},
            {"PELLWICK_CONTACT_MAIL", "contact@pellwick.invalid"}};
}

} // namespace

PELLWICK_STANDIN_SERVICE(content, Service{"content", 8103, environment, install});

} // namespace pellwick::standin
