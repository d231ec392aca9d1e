#include "capture/RecognitionService.h"

#include "capture/OcrClient.h"
#include "capture/OcrRequestBody.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/net/UrlSession.h"

namespace pellwick {

namespace {

constexpr double kTimeout = 60.0;
const QString kPath = QStringLiteral("/v3/latex");

bool isPresent(const std::optional<QString>& value) {
    return value && !value->isEmpty();
}

} // namespace

RecognitionService::RecognitionService() = default;
RecognitionService::~RecognitionService() = default;

RecognitionService& RecognitionService::shared() {
    static auto* service = new RecognitionService;
    return *service;
}

QUuid RecognitionService::recognize(const Image& image, const std::optional<QString>& appId,
                                    const std::optional<QString>& appKey,
                                    const std::optional<std::vector<OcrFormat>>& outputFormats,
                                    OcrCompletion completion) {
    const auto id = QUuid::createUuid();
    const auto refuse = [&](OcrError error) {
        dispatchMain([error = std::move(error), completion = std::move(completion)] {
            deliver(error, std::nullopt, completion);
        });
        return id;
    };

    // Missing keys are a set-up fault, but one the user must not pay for with a crash.
    if (!isPresent(appId) || !isPresent(appKey)) {
        logLine(QStringLiteral("Set api keys before request"));
        return refuse(RecognitionError::invalidCredentials());
    }
    const auto base = Settings::current().value(Setting::OcrBaseUrl);
    if (!base) {
        logLine(base.error().localizedDescription);
        return refuse(base.error());
    }
    const auto body = OcrRequestBody::make(image, outputFormats.value_or(std::vector<OcrFormat>{}));
    if (!body)
        return refuse(pellwickError(QStringLiteral("The picture could not be encoded as JPEG")));

    QString address = *base;
    while (address.endsWith(u'/'))
        address.chop(1);
    UrlRequest request(QUrl(address + kPath), kTimeout);
    request.httpMethod = "POST";
    request.allHttpHeaderFields = {
        {"content-type", "application/json"},
        {"app_id", appId->toUtf8()},
        {"app_key", appKey->toUtf8()},
    };
    request.httpBody = body->serialized();
    request.cachePolicy = UrlRequest::CachePolicy::ReloadIgnoringLocalCacheData;
    request.httpShouldHandleCookies = false;
    request.timeoutInterval = kTimeout;

    UrlSession session; // one per request, as each has its own delegate queue

    if (OcrClient::debugLogEnabled()) {
        // The header fields, with the application key, never reach the log.
        logLine(QStringLiteral("Send request: %1").arg(request.debugDescription()));
        logLine(QStringLiteral("parameters: %1")
                    .arg(QString::fromStdString(body->parametersForLog().dump())));
    }

    const std::weak_ptr<Tasks> weakTasks = tasks_;
    auto task =
        session.dataTask(request, [weakTasks, id, completion = std::move(completion)](
                                      std::optional<QByteArray> data,
                                      std::optional<HttpUrlResponse>, std::optional<Error> error) {
            if (const auto tasks = weakTasks.lock()) {
                const std::lock_guard lock(tasks->mutex);
                tasks->byId.remove(id);
            }
            auto [failure, result] = outcome(data, error);
            dispatchMain([failure = std::move(failure), result = std::move(result), completion] {
                deliver(failure, result, completion);
            });
        });
    {
        const std::lock_guard lock(tasks_->mutex);
        tasks_->byId.insert(id, task);
    }
    task->resume();
    return id;
}

void RecognitionService::cancel(const QUuid& id) {
    std::shared_ptr<DataTask> task;
    {
        const std::lock_guard lock(tasks_->mutex);
        task = tasks_->byId.take(id);
    }
    if (task)
        task->cancel();
}

void RecognitionService::cancelAllRequests() {
    QHash<QUuid, std::shared_ptr<DataTask>> all;
    {
        const std::lock_guard lock(tasks_->mutex);
        all.swap(tasks_->byId);
    }
    for (const auto& task : std::as_const(all))
        task->cancel();
}

qsizetype RecognitionService::requestsInFlight() const {
    const std::lock_guard lock(tasks_->mutex);
    return tasks_->byId.size();
}

std::pair<std::optional<OcrError>, std::optional<RecognitionResult>>
RecognitionService::outcome(const std::optional<QByteArray>& body,
                            const std::optional<Error>& transportError) {
    if (transportError)
        return {OcrError(networkErrorFrom(*transportError), *transportError), std::nullopt};
    if (!body)
        return {pellwickError(QStringLiteral("Unpredictable error, contact with support")),
                std::nullopt};
    auto answer = RecognitionResult::fromBody(*body);
    if (auto* error = std::get_if<RecognitionError>(&answer))
        return {std::move(*error), std::nullopt};
    return {std::nullopt, std::get<RecognitionResult>(std::move(answer))};
}

void RecognitionService::deliver(std::optional<OcrError> error,
                                 std::optional<RecognitionResult> result,
                                 const OcrCompletion& completion) {
    if (OcrClient::debugLogEnabled()) {
        if (error)
            logLine(QStringLiteral("Error request: %1").arg(error->localizedDescription()));
        else if (result && result->parsed)
            logLine(QStringLiteral("Success request: %1")
                        .arg(QString::fromStdString(result->parsed->dump())));
    }
    if (completion)
        completion(error, result);
    if (const auto& global = OcrClient::globalCompletion())
        global(error, result);
}

} // namespace pellwick
