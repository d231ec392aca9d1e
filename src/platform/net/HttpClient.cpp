/*
 * Issues GET requests through UrlSession data tasks. get parses the address; a bad one goes
 * straight to the handler and no task is returned. Otherwise get builds a request without cookie
 * handling, starts the task and returns it. getJson and getData wrap the handler so that the body
 * or the error becomes an Expected, which reaches the completion through dispatchMain.
 */
#include "platform/net/HttpClient.h"

#include "platform/Dispatch.h"
#include "platform/JsonReader.h"

namespace pellwick {

Expected<QUrl> HttpClient::parseUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // Strict parsing refuses an empty string and any address without a scheme; "example.com/a",
    // for example, is relative and fails.
    if (text.isEmpty() || !url.isValid() || url.isRelative())
        return Unexpected{Error::url(UrlError::BadUrl, text)};
    return url;
}

std::shared_ptr<DataTask> HttpClient::get(const QString& text, BodyHandler handler) {
    const Expected<QUrl> url = parseUrl(text);
    if (!url) {
        // The handler runs synchronously here, on the caller's thread, before get returns; the
        // wrappers still post the completion to the main thread.
        handler(std::nullopt, url.error());
        return nullptr;
    }
    // The answer service needs no cookies, and one it set would go to other ports of its host.
    UrlRequest request(*url);
    request.httpShouldHandleCookies = false;
    auto task = UrlSession().dataTask(
        request, [handler = std::move(handler)](
                     std::optional<QByteArray> data, std::optional<HttpUrlResponse>,
                     std::optional<Error> error) { handler(std::move(data), std::move(error)); });
    task->resume();
    return task;
}

std::shared_ptr<DataTask> HttpClient::getJson(const QString& url, JsonCompletion completion) {
    return get(url, [completion = std::move(completion)](std::optional<QByteArray> data,
                                                         std::optional<Error> error) {
        // Parsed here, on the session's queue, so a large answer never stalls the main thread.
        auto outcome = std::make_shared<Expected<nlohmann::json>>(
            error ? Expected<nlohmann::json>(Unexpected{*error})
                  : readJson(std::string_view(data->constData(), size_t(data->size()))));
        dispatchMain([completion, outcome] { completion(std::move(*outcome)); });
    });
}

std::shared_ptr<DataTask> HttpClient::getData(const QString& url, DataCompletion completion) {
    return get(url, [completion = std::move(completion)](std::optional<QByteArray> data,
                                                         std::optional<Error> error) {
        auto outcome = std::make_shared<Expected<QByteArray>>(
            error ? Expected<QByteArray>(Unexpected{*error}) : Expected<QByteArray>(*data));
        dispatchMain([completion, outcome] { completion(std::move(*outcome)); });
    });
}

} // namespace pellwick
