#pragma once

#include "platform/Error.h"
#include "platform/SerialQueue.h"
#include "platform/net/HttpUrlResponse.h"
#include "platform/net/UrlRequest.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QNetworkReply;

namespace pellwick {

class ContentDecoder;

struct UrlSessionConfiguration {
    /// Bodies longer than this fail with `UrlError::DataLengthExceedsMaximum` instead of
    /// filling memory.
    qint64 maximumBodySize = qint64(64) * 1024 * 1024;

    static UrlSessionConfiguration defaultConfiguration() { return {}; }
};

class UrlSessionCore;

/// One HTTP exchange. Made suspended by a session; `resume` starts it. Its completion runs
/// exactly once, on the session's delegate queue (never the main thread), with:
/// - an answer of any status: the body (possibly empty), the response, no error;
/// - a failure: no body, the response when one had arrived, and an error of the URL-loading
///   domain (`UrlError::Cancelled` only after `cancel`; `UrlError::TimedOut` when no data moved
///   for the request's time-out; `UrlError::CannotDecodeContentData` for a compressed body that
///   is damaged or cut short; `UrlError::CannotParseResponse` for a header block too large or
///   with too many fields to be read, which for a redirect is one to an invalid location).
/// The body arrives with its content coding (gzip, deflate, brotli) undone.
///
/// Redirects (301, 302, 303, 307, 308) are followed, `kMaximumRedirects` of them in all; the next
/// ends in `UrlError::HttpTooManyRedirects`. A body goes to at most one new place, never from
/// https to http. Once a redirect leads to another origin (scheme, host and port) than the
/// request's, only the header fields that say what the request holds and accepts go along: those
/// that may carry credentials (`app_key`, `Authorization`, `Cookie`, …) stay behind.
class DataTask : public std::enable_shared_from_this<DataTask> {
public:
    enum class State { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };
    static constexpr int kMaximumRedirects = 5;
    using Completion =
        std::function<void(std::optional<QByteArray> data, std::optional<HttpUrlResponse> response,
                           std::optional<Error> error)>;

    ~DataTask();
    DataTask(const DataTask&) = delete;
    DataTask& operator=(const DataTask&) = delete;

    /// Starts a suspended task; does nothing otherwise. Safe from any thread.
    void resume();
    /// Stops the task; its completion runs with `UrlError::Cancelled` unless it has already
    /// completed. A task cancelled before `resume` completes too. Safe from any thread.
    void cancel();
    State state() const;
    quint64 taskIdentifier() const { return identifier_; }
    const UrlRequest& originalRequest() const { return request_; }

private:
    friend class UrlSession;
    friend class UrlSessionCore;
    DataTask(std::shared_ptr<UrlSessionCore> session, UrlRequest request, Completion completion);
    void start();                                                        // network thread
    void send(const QUrl& url, const QByteArray& method, bool withBody); // network thread
    bool followRedirect(const HttpUrlResponse& response);                // network thread
    void onReadyRead();                                                  // network thread
    void onMetaData();                                                   // network thread
    void onFinished();                                                   // network thread
    void fail(int urlErrorCode);                                         // network thread
    void failWith(int urlErrorCode); // network thread: stops the transfer, which then finishes
    void finish(std::optional<QByteArray> data, std::optional<HttpUrlResponse> response,
                std::optional<Error> error);
    std::optional<HttpUrlResponse> responseFromReply() const;

    const std::shared_ptr<UrlSessionCore> session_;
    const UrlRequest request_;
    const quint64 identifier_;
    mutable std::mutex mutex_;
    State state_ = State::Suspended;
    Completion completion_;
    std::shared_ptr<DataTask> keepAlive_;     // while started and not finished
    QNetworkReply* reply_ = nullptr;          // network thread only
    QByteArray body_;                         // network thread only
    std::unique_ptr<ContentDecoder> decoder_; // network thread only: for the current answer
    std::optional<int> failure_;              // network thread only: a failure of our own making
    // Network thread only: the request now going out, and the redirects that led to it.
    QByteArray method_;
    bool sendsBody_ = false;
    int redirects_ = 0;
    bool bodyRedirected_ = false; // the body went to a second place
    bool leftOrigin_ = false;     // a redirect led away from the request's origin
};

/// Makes data tasks. A session is a cheap handle: copies share it, and its tasks keep it
/// alive until they complete, so a new session per request is fine. Each session has its own
/// connections and cookie store (in memory only) and its own serial delegate queue.
class UrlSession {
public:
    explicit UrlSession(
        UrlSessionConfiguration configuration = UrlSessionConfiguration::defaultConfiguration());

    std::shared_ptr<DataTask> dataTask(const UrlRequest& request, DataTask::Completion completion);
    std::shared_ptr<DataTask> dataTask(const QUrl& url, DataTask::Completion completion) {
        return dataTask(UrlRequest(url), std::move(completion));
    }

    /// The queue completions run on.
    const std::shared_ptr<SerialQueue>& delegateQueue() const;
    const UrlSessionConfiguration& configuration() const;

private:
    std::shared_ptr<UrlSessionCore> core_;
};

} // namespace pellwick
