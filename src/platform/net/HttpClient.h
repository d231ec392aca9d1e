#pragma once

#include "platform/Expected.h"
#include "platform/net/UrlSession.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace pellwick {

/// GET requests whose outcome arrives on the main thread, exactly once. The HTTP status plays
/// no part: any answer with a usable body is a success. Built on `UrlSession` data tasks with
/// the default configuration and time-out.
class HttpClient {
public:
    using JsonCompletion = std::function<void(Expected<nlohmann::json>)>;
    using DataCompletion = std::function<void(Expected<QByteArray>)>;

    /// The body read as JSON (a top-level string, number, Boolean or null is accepted). A body
    /// that is not JSON fails with an error of `kJsonErrorDomain`; the JSON is parsed off the
    /// main thread.
    static std::shared_ptr<DataTask> getJson(const QString& url, JsonCompletion completion);
    /// The body as bytes.
    static std::shared_ptr<DataTask> getData(const QString& url, DataCompletion completion);
    /// An address the client accepts: an absolute URL; anything else fails with
    /// `UrlError::BadUrl` (delivered like any other outcome).
    static Expected<QUrl> parseUrl(const QString& url);

private:
    using BodyHandler = std::function<void(std::optional<QByteArray>, std::optional<Error>)>;
    static std::shared_ptr<DataTask> get(const QString& url, BodyHandler handler);
};

} // namespace pellwick
