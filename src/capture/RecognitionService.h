#pragma once

#include "capture/OcrError.h"
#include "capture/OcrFormat.h"
#include "capture/RecognitionResult.h"
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QHash>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pellwick {

class DataTask;
struct UrlRequest;

/// How an OCR request ends: exactly one of the two is present.
using OcrCompletion =
    std::function<void(std::optional<OcrError> error, std::optional<RecognitionResult> result)>;

/// The OCR client: one picture becomes one HTTPS request to the OCR service; the answer becomes
/// a `RecognitionResult` or an error, delivered on the main thread exactly once per request,
/// cancellation included.
class RecognitionService {
public:
    RecognitionService();
    ~RecognitionService();
    RecognitionService(const RecognitionService&) = delete;
    RecognitionService& operator=(const RecognitionService&) = delete;

    /// The one instance the program uses; never destroyed.
    static RecognitionService& shared();

    /// Sends `image` for recognition and returns the request's identifier. Without both
    /// credentials, the OCR service's address, or an image that can be encoded, nothing is sent
    /// and the completion receives the reason. The picture is encoded off the main thread. Call
    /// on the main thread.
    QUuid recognize(const Image& image, const std::optional<QString>& appId,
                    const std::optional<QString>& appKey,
                    const std::optional<std::vector<OcrFormat>>& outputFormats,
                    OcrCompletion completion);
    /// Cancels the request if it is still in flight; its completion receives `requestCanceled`.
    /// Unknown or finished identifiers are ignored. Safe from any thread.
    void cancel(const QUuid& id);
    /// Cancels every request in flight. Safe from any thread.
    void cancelAllRequests();

    /// Requests whose answer has not yet arrived and that were not cancelled.
    qsizetype requestsInFlight() const;

    /// The outcome of a finished data task: a transport error wins; then the body is read;
    /// with neither, the "Unpredictable error".
    static std::pair<std::optional<OcrError>, std::optional<RecognitionResult>>
    outcome(const std::optional<QByteArray>& body, const std::optional<Error>& transportError);

private:
    struct Tasks {
        mutable std::mutex mutex;
        /// No task yet while its body is being made.
        QHash<QUuid, std::shared_ptr<DataTask>> byId;
    };
    /// Makes the body of `request` for `image`, then sends it unless cancelled meanwhile. Runs
    /// off the main thread.
    static void send(const std::weak_ptr<Tasks>& tasks, const QUuid& id, const Image& image,
                     const std::vector<OcrFormat>& formats, UrlRequest request, bool debugLog,
                     OcrCompletion completion);
    /// `deliver` on the main queue; from any thread.
    static void deliverLater(std::optional<OcrError> error, std::optional<RecognitionResult> result,
                             OcrCompletion completion);
    /// Logs and hands the outcome to the caller and then to the global hook, on the main thread.
    static void deliver(std::optional<OcrError> error, std::optional<RecognitionResult> result,
                        const OcrCompletion& completion);

    // Shared with the tasks' completion handlers, which hold it weakly.
    std::shared_ptr<Tasks> tasks_ = std::make_shared<Tasks>();
};

} // namespace pellwick
