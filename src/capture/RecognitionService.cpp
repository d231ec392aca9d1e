/*
 * Sends OCR requests and brings each outcome back to the main thread. `recognize` checks the
 * credentials, base address and image on the calling thread and registers the request's
 * identifier. `send` then builds the body in the background and starts a data task. `outcome`
 * turns the answer into an error or a result, and `deliverLater` hands them to the caller's
 * completion and then to the global hook. The mutex-guarded `tasks_` table is shared across
 * threads: a null entry means the body is still being made, and removing an entry is how
 * cancelling stops a request.
 */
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

OcrError encodingFailed() {
    return pellwickError(QStringLiteral("The picture could not be encoded as JPEG"));
}

bool isPresent(const std::optional<QString>& value) {
    return value && !value->isEmpty();
}

} // namespace

RecognitionService::RecognitionService() = default;
RecognitionService::~RecognitionService() = default;

RecognitionService& RecognitionService::shared() {
    // Allocated once and never deleted, so background work and callbacks can always reach it.
    static auto* service = new RecognitionService;
    return *service;
}

QUuid RecognitionService::recognize(const Image& image, const std::optional<QString>& appId,
                                    const std::optional<QString>& appKey,
                                    const std::optional<std::vector<OcrFormat>>& outputFormats,
                                    OcrCompletion completion) {
    const auto id = QUuid::createUuid();
    // Early refusals still complete asynchronously on the main thread, so `completion` never runs
    // inside `recognize`. The returned identifier was never registered, so cancelling it does
    // nothing.
    const auto refuse = [&](OcrError error) {
        deliverLater(std::move(error), std::nullopt, std::move(completion));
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
    if (image.isNull())
        return refuse(encodingFailed());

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
    request.cachePolicy = UrlRequest::CachePolicy::ReloadIgnoringLocalCacheData;
    request.httpShouldHandleCookies = false;
    request.timeoutInterval = kTimeout;

    // In flight from here: a cancel while the body is being made stops it from being sent.
    {
        // Registered before the background work starts, so any cancel from this point on finds the
        // identifier.
        const std::lock_guard lock(tasks_->mutex);
        tasks_->byId.insert(id, nullptr);
    }
    // A photograph's JPEG, Base64 and JSON take tenths of a second: made off the main thread.
    dispatchBackground([weakTasks = std::weak_ptr<Tasks>(tasks_), id, image,
                        formats = outputFormats.value_or(std::vector<OcrFormat>{}),
                        request = std::move(request), debugLog = OcrClient::debugLogEnabled(),
                        completion = std::move(completion)]() mutable {
        send(weakTasks, id, image, formats, std::move(request), debugLog, std::move(completion));
    });
    return id;
}

void RecognitionService::send(const std::weak_ptr<Tasks>& weakTasks, const QUuid& id,
                              const Image& image, const std::vector<OcrFormat>& formats,
                              UrlRequest request, bool debugLog, OcrCompletion completion) {
    const auto body = OcrRequestBody::make(image, formats);
    // The entry is dropped before the failure goes out, so `requestsInFlight` no longer counts it.
    if (!body) {
        if (const auto tasks = weakTasks.lock()) {
            const std::lock_guard lock(tasks->mutex);
            tasks->byId.remove(id);
        }
        return deliverLater(encodingFailed(), std::nullopt, std::move(completion));
    }
    request.httpBody = body->serialized();
    if (debugLog) {
        // The header fields, with the application key, never reach the log.
        logLine(QStringLiteral("Send request: %1").arg(request.debugDescription()));
        logLine(QStringLiteral("parameters: %1")
                    .arg(QString::fromStdString(body->parametersForLog().dump())));
    }

    UrlSession session; // one per request, as each has its own delegate queue
    // The handler clears the request's entry and reports the answer. It copies `completion`, which
    // the cancelled path below still needs.
    auto task =
        session.dataTask(request, [weakTasks, id, completion](std::optional<QByteArray> data,
                                                              std::optional<HttpUrlResponse>,
                                                              std::optional<Error> error) {
            if (const auto tasks = weakTasks.lock()) {
                const std::lock_guard lock(tasks->mutex);
                tasks->byId.remove(id);
            }
            auto [failure, result] = outcome(data, error);
            deliverLater(std::move(failure), std::move(result), completion);
        });
    // Storing the task under the lock settles the race with `cancel`. Either the entry is already
    // gone and the request is reported cancelled without being started, or the task is stored
    // before `resume` and any later cancel finds it.
    if (const auto tasks = weakTasks.lock()) {
        const std::lock_guard lock(tasks->mutex);
        const auto entry = tasks->byId.find(id);
        if (entry == tasks->byId.end()) { // cancelled while the body was made
            // The cancelled case goes through `outcome` like a real transport error, so the caller
            // sees `requestCanceled` with the platform error attached.
            const Error cancelled = Error::url(UrlError::Cancelled, request.url.toString());
            return deliverLater(outcome(std::nullopt, cancelled).first, std::nullopt,
                                std::move(completion));
        }
        entry.value() = task;
    }
    task->resume();
}

void RecognitionService::cancel(const QUuid& id) {
    std::shared_ptr<DataTask> task;
    {
        const std::lock_guard lock(tasks_->mutex);
        // `take` removes the entry under the lock, but the task is cancelled after the lock is
        // released. A null entry, whose body is still being made, is simply dropped, and `send`
        // then reports it cancelled.
        task = tasks_->byId.take(id);
    }
    if (task)
        task->cancel();
}

void RecognitionService::cancelAllRequests() {
    QHash<QUuid, std::shared_ptr<DataTask>> all;
    {
        const std::lock_guard lock(tasks_->mutex);
        // Swapping empties the table in one step, so requests registered afterwards are untouched.
        all.swap(tasks_->byId);
    }
    for (const auto& task : std::as_const(all))
        if (task) // one whose body is still being made is never sent
            task->cancel();
}

qsizetype RecognitionService::requestsInFlight() const {
    const std::lock_guard lock(tasks_->mutex);
    return tasks_->byId.size();
}

std::pair<std::optional<OcrError>, std::optional<RecognitionResult>>
RecognitionService::outcome(const std::optional<QByteArray>& body,
                            const std::optional<Error>& transportError) {
    // A transport error wins over any body. With neither an error nor a body, the caller gets the
    // application's own error.
    if (transportError)
        return {OcrError(networkErrorFrom(*transportError), *transportError), std::nullopt};
    if (!body)
        return {pellwickError(QStringLiteral("Unpredictable error, contact with support")),
                std::nullopt};
    // A body that parses yields a result or a `RecognitionError`; for example {"error": "Invalid
    // credentials"} becomes `invalidCredentials`.
    auto answer = RecognitionResult::fromBody(*body);
    if (auto* error = std::get_if<RecognitionError>(&answer))
        return {std::move(*error), std::nullopt};
    return {std::nullopt, std::get<RecognitionResult>(std::move(answer))};
}

void RecognitionService::deliverLater(std::optional<OcrError> error,
                                      std::optional<RecognitionResult> result,
                                      OcrCompletion completion) {
    dispatchMain([error = std::move(error), result = std::move(result),
                  completion = std::move(completion)] { deliver(error, result, completion); });
}

void RecognitionService::deliver(std::optional<OcrError> error,
                                 std::optional<RecognitionResult> result,
                                 const OcrCompletion& completion) {
    // The log switch is read at delivery time, unlike the send-time value captured in `recognize`.
    if (OcrClient::debugLogEnabled()) {
        if (error)
            logLine(QStringLiteral("Error request: %1").arg(error->localizedDescription()));
        else if (result && result->parsed)
            logLine(QStringLiteral("Success request: %1")
                        .arg(QString::fromStdString(result->parsed->dump())));
    }
    // The caller's completion runs first, then the global hook with the same error and result.
    // Either callback may be empty and is then skipped.
    if (completion)
        completion(error, result);
    if (const auto& global = OcrClient::globalCompletion())
        global(error, result);
}

} // namespace pellwick
