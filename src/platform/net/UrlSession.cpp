#include "platform/net/UrlSession.h"

#include "platform/net/ContentDecoder.h"
#include "platform/net/NetworkThread.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace pellwick {

/// What the copies of a `UrlSession` share. Its access manager lives on the network thread.
class UrlSessionCore {
public:
    explicit UrlSessionCore(const UrlSessionConfiguration& configuration)
        : configuration(configuration)
        , queue(SerialQueue::create(QStringLiteral("pellwick.urlsession"))) {}

    ~UrlSessionCore() {
        if (QNetworkAccessManager* m = manager)
            NetworkThread::post([m] { delete m; });
    }

    // Network thread only.
    QNetworkAccessManager* accessManager() {
        if (!manager) {
            manager = new QNetworkAccessManager(NetworkThread::context());
            // Every redirect is the task's to follow: Qt would take every header field along to
            // wherever it leads, and count its redirects apart from ours.
            manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        }
        return manager;
    }

    const UrlSessionConfiguration configuration;
    const std::shared_ptr<SerialQueue> queue;

private:
    QNetworkAccessManager* manager = nullptr;
};

namespace {

std::atomic<quint64> gNextTaskIdentifier{1};

struct ErrorMapping {
    QNetworkReply::NetworkError qt;
    int url;
};

// How Qt's failures read as URL-loading codes. An explicit cancel is decided before this table
// is consulted: Qt's "operation cancelled" reaching it is always a transfer time-out.
constexpr ErrorMapping kErrorMappings[] = {
    {QNetworkReply::ConnectionRefusedError, UrlError::CannotConnectToHost},
    {QNetworkReply::RemoteHostClosedError, UrlError::NetworkConnectionLost},
    {QNetworkReply::HostNotFoundError, UrlError::CannotFindHost},
    {QNetworkReply::TimeoutError, UrlError::TimedOut},
    {QNetworkReply::OperationCanceledError, UrlError::TimedOut},
    {QNetworkReply::SslHandshakeFailedError, UrlError::SecureConnectionFailed},
    {QNetworkReply::TemporaryNetworkFailureError, UrlError::NetworkConnectionLost},
    {QNetworkReply::NetworkSessionFailedError, UrlError::NotConnectedToInternet},
    {QNetworkReply::BackgroundRequestNotAllowedError, UrlError::NotConnectedToInternet},
    {QNetworkReply::TooManyRedirectsError, UrlError::HttpTooManyRedirects},
    {QNetworkReply::InsecureRedirectError, UrlError::RedirectToNonExistentLocation},
    {QNetworkReply::UnknownNetworkError, UrlError::NotConnectedToInternet},
    {QNetworkReply::ProxyConnectionRefusedError, UrlError::CannotConnectToHost},
    {QNetworkReply::ProxyConnectionClosedError, UrlError::NetworkConnectionLost},
    {QNetworkReply::ProxyNotFoundError, UrlError::CannotFindHost},
    {QNetworkReply::ProxyTimeoutError, UrlError::TimedOut},
    {QNetworkReply::ProxyAuthenticationRequiredError, UrlError::UserAuthenticationRequired},
    {QNetworkReply::UnknownProxyError, UrlError::CannotConnectToHost},
    {QNetworkReply::ContentReSendError, UrlError::NetworkConnectionLost},
    {QNetworkReply::ProtocolUnknownError, UrlError::UnsupportedUrl},
    {QNetworkReply::ProtocolInvalidOperationError, UrlError::BadServerResponse},
    {QNetworkReply::ProtocolFailure, UrlError::CannotParseResponse},
};

bool isContentError(QNetworkReply::NetworkError error) {
    return error >= QNetworkReply::ContentAccessDenied &&
           error <= QNetworkReply::UnknownContentError &&
           error != QNetworkReply::ContentReSendError;
}

bool isServerError(QNetworkReply::NetworkError error) {
    return error >= QNetworkReply::InternalServerError &&
           error <= QNetworkReply::UnknownServerError;
}

int urlErrorCode(QNetworkReply::NetworkError error) {
    for (const ErrorMapping& mapping : kErrorMappings)
        if (mapping.qt == error)
            return mapping.url;
    // Qt reports a body it could not decode (a damaged gzip stream) as an unknown content error
    // beside a success status.
    if (isContentError(error))
        return UrlError::CannotDecodeContentData;
    return UrlError::BadServerResponse; // a server error without an HTTP answer
}

// Qt flags 4xx and 5xx answers as errors; for us they are answers like any other. Its content
// errors beside any other status are failures of the transfer itself.
bool isHttpStatusError(QNetworkReply::NetworkError error, const HttpUrlResponse& response) {
    return response.statusCode >= 400 && (isContentError(error) || isServerError(error));
}

// A request body that goes out once. When a connection drops after a request was sent, Qt
// rewinds the body to send the request again on a new connection; this body refuses once any
// of it has been read, so the task fails with the dropped connection instead.
class OneShotBody : public QIODevice {
public:
    OneShotBody(QByteArray bytes, QObject* parent)
        : QIODevice(parent)
        , m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read; }
    bool atEnd() const override { return m_read == m_bytes.size(); }
    bool reset() override { return m_read == 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    qint64 m_read = 0;
};

bool isOneOf(const QByteArray& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* candidate) {
        return name.compare(candidate, Qt::CaseInsensitive) == 0;
    });
}

// Header fields that describe a body, left out when a redirect turns a request into a GET.
bool describesBody(const QByteArray& name) {
    return isOneOf(name, {"content-type", "content-length"});
}

// The header fields that follow a redirect to another origin: those that say what the request
// holds and what it accepts. Any other may carry a credential (`app_key`, `Authorization`,
// `Cookie`, a service's own), which stays with the origin it was given for.
bool crossesOrigins(const QByteArray& name) {
    return isOneOf(name, {"accept", "accept-encoding", "accept-language", "content-type",
                          "content-length", "user-agent"});
}

// A Content-Length is a count of bytes: anything else ("-5", "12abc", two differing values, a
// count past 64 bits) makes the answer's end unknowable, and the answer is refused rather than
// read some other way.
bool hasWellFormedLength(const QNetworkReply& reply) {
    if (!reply.hasRawHeader("Content-Length"))
        return true;
    const QByteArray value = reply.rawHeader("Content-Length").trimmed();
    bool fits = false;
    value.toLongLong(&fits);
    return fits &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 301, 302 and 303 go on as a GET without the body (a HEAD stays a HEAD); 307 and 308 keep
// method and body.
bool isRedirect(int status) {
    static constexpr int kRedirects[] = {301, 302, 303, 307, 308};
    return std::find(std::begin(kRedirects), std::end(kRedirects), status) != std::end(kRedirects);
}

int defaultPort(const QUrl& url) {
    return url.scheme().toLower() == QLatin1String("https") ? 443 : 80;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int timeoutMilliseconds(double seconds) {
    if (!(seconds > 0))
        return 0; // no limit
    const double ms = std::ceil(seconds * 1000.0);
    return ms >= std::numeric_limits<int>::max() ? 0 : std::max(1, static_cast<int>(ms));
}

} // namespace

UrlSession::UrlSession(UrlSessionConfiguration configuration)
    : core_(std::make_shared<UrlSessionCore>(configuration)) {}

std::shared_ptr<DataTask> UrlSession::dataTask(const UrlRequest& request,
                                               DataTask::Completion completion) {
    return std::shared_ptr<DataTask>(new DataTask(core_, request, std::move(completion)));
}

const std::shared_ptr<SerialQueue>& UrlSession::delegateQueue() const {
    return core_->queue;
}

const UrlSessionConfiguration& UrlSession::configuration() const {
    return core_->configuration;
}

DataTask::DataTask(std::shared_ptr<UrlSessionCore> session, UrlRequest request,
                   Completion completion)
    : session_(std::move(session))
    , request_(std::move(request))
    , identifier_(gNextTaskIdentifier++)
    , completion_(std::move(completion)) {}

DataTask::~DataTask() = default;

DataTask::State DataTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void DataTask::resume() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Suspended)
            return;
        state_ = State::Running;
        keepAlive_ = shared_from_this();
    }
    if (!NetworkThread::post([self = shared_from_this()] { self->start(); }))
        finish(std::nullopt, std::nullopt,
               Error::url(UrlError::Cancelled, request_.url.toString()));
}

void DataTask::cancel() {
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Completed || state_ == State::Canceling)
            return;
        state_ = State::Canceling;
    }
    const bool posted = NetworkThread::post([self = shared_from_this()] {
        if (self->reply_)
            self->reply_->abort(); // finishes through onFinished
        else
            self->finish(std::nullopt, std::nullopt,
                         Error::url(UrlError::Cancelled, self->request_.url.toString()));
    });
    if (!posted)
        finish(std::nullopt, std::nullopt,
               Error::url(UrlError::Cancelled, request_.url.toString()));
}

void DataTask::fail(int urlErrorCode) {
    finish(std::nullopt, std::nullopt, Error::url(urlErrorCode, request_.url.toString()));
}

void DataTask::start() {
    if (state() == State::Canceling)
        return fail(UrlError::Cancelled);

    const QUrl& url = request_.url;
    if (url.isEmpty() || !url.isValid() || url.isRelative())
        return fail(UrlError::BadUrl);
    if (!isWebScheme(url))
        return fail(UrlError::UnsupportedUrl);
    if (url.host().isEmpty())
        return fail(UrlError::BadUrl);

    const QByteArray method = request_.httpMethod.toUpper();
    send(url, request_.httpMethod,
         !((method == "GET" || method == "HEAD") && request_.httpBody.isEmpty()));
}

void DataTask::send(const QUrl& url, const QByteArray& method, bool withBody) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : request_.allHttpHeaderFields)
        if ((withBody || !describesBody(name)) && (!leftOrigin_ || crossesOrigins(name)))
            request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMilliseconds(request_.timeoutInterval));
    if (request_.cachePolicy == UrlRequest::CachePolicy::ReloadIgnoringLocalCacheData) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    // Offered by us rather than by Qt, which would then undo the coding itself and take a
    // compressed body cut short for a whole one.
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", ContentDecoder::acceptEncoding());
    if (!request_.httpShouldHandleCookies) {
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }

    QNetworkAccessManager* manager = session_->accessManager();
    // Qt sends a request again by itself when its connection drops before an answer. That is
    // harmless for GET and HEAD (the solve queries and other reads ask again for the same
    // thing), so they keep it. A request with a body (the OCR recognition is a POST, which a
    // service may count and charge for) reaches each server at most once; its redirects are
    // ours to follow, since Qt would send the body again through that same rewind.
    method_ = method;
    sendsBody_ = withBody;
    if (!withBody && method.toUpper() == "HEAD") {
        reply_ = manager->head(request);
    } else if (!withBody) {
        reply_ = manager->get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentLengthHeader, request_.httpBody.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* body = new OneShotBody(request_.httpBody, nullptr);
        reply_ = manager->sendCustomRequest(request, method, body);
        body->setParent(reply_);
    }

    const std::weak_ptr<DataTask> weak = weak_from_this();
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_, [weak] {
        if (auto self = weak.lock())
            self->onMetaData();
    });
    QObject::connect(reply_, &QNetworkReply::readyRead, reply_, [weak] {
        if (auto self = weak.lock())
            self->onReadyRead();
    });
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [weak] {
        if (auto self = weak.lock())
            self->onFinished();
    });
}

bool DataTask::followRedirect(const HttpUrlResponse& response) {
    const int status = response.statusCode;
    if (!isRedirect(status))
        return false;
    // A redirect with an empty Location (Qt keeps no field without a value) leads nowhere; it
    // would resolve to the page that sent it.
    const QByteArray location = reply_->rawHeader("Location").trimmed();
    const bool keepsMethod = status == 307 || status == 308;
    const bool keepsBody = keepsMethod && sendsBody_;
    const QUrl from = reply_->url();
    const QUrl target = from.resolved(QUrl::fromEncoded(location));
    std::optional<int> refused;
    if (location.isEmpty() || !target.isValid() || !isWebScheme(target) || target.host().isEmpty())
        refused = UrlError::RedirectToNonExistentLocation;
    else if (from.scheme().toLower() == QLatin1String("https") &&
             target.scheme().toLower() != QLatin1String("https"))
        refused = UrlError::RedirectToNonExistentLocation; // never to a less safe place
    else if (redirects_ >= kMaximumRedirects || (keepsBody && bodyRedirected_))
        refused = UrlError::HttpTooManyRedirects; // the body goes to one new place at most
    QObject::disconnect(reply_, nullptr, nullptr, nullptr);
    reply_->deleteLater();
    reply_ = nullptr;
    body_.clear();
    decoder_.reset();
    if (refused) {
        finish(std::nullopt, response, Error::url(*refused, request_.url.toString()));
        return true;
    }
    ++redirects_;
    bodyRedirected_ = bodyRedirected_ || keepsBody;
    // Once the chain has left the origin the credentials were given for, they stay behind, also
    // when it leads back: the place that sent it on chose where it goes.
    leftOrigin_ = leftOrigin_ || !sameOrigin(request_.url, target);
    const bool head = method_.toUpper() == "HEAD";
    send(target, keepsMethod || head ? method_ : QByteArray("GET"), keepsBody);
    return true;
}

void DataTask::onMetaData() {
    if (!reply_ || failure_)
        return;
    // Qt keeps none of the fields of a header block past its limits (one too large, too many
    // fields): the answer's length is then lost, and it would be read until a connection that
    // stays open closes. A redirect among them has lost its Location.
    if (reply_->rawHeaderPairs().isEmpty()) {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return failWith(isRedirect(status) ? UrlError::RedirectToNonExistentLocation
                                           : UrlError::CannotParseResponse);
    }
    if (!hasWellFormedLength(*reply_))
        return failWith(UrlError::BadServerResponse);
    const qint64 maximum = session_->configuration.maximumBodySize;
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maximum)
        return failWith(UrlError::DataLengthExceedsMaximum);
    const auto coding = ContentDecoder::codingOf(reply_->rawHeader("Content-Encoding"));
    if (!coding)
        return failWith(UrlError::CannotDecodeContentData);
    body_.clear();
    decoder_ = std::make_unique<ContentDecoder>(*coding, maximum);
}

void DataTask::onReadyRead() {
    if (!reply_ || failure_)
        return;
    if (!decoder_)
        onMetaData();
    if (failure_)
        return;
    switch (decoder_->decode(reply_->readAll(), body_)) {
    case ContentDecoder::Status::Ok:
        return;
    case ContentDecoder::Status::Damaged:
        return failWith(UrlError::CannotDecodeContentData);
    case ContentDecoder::Status::TooLarge:
        return failWith(UrlError::DataLengthExceedsMaximum);
    }
}

void DataTask::failWith(int urlErrorCode) {
    failure_ = urlErrorCode;
    reply_->abort();
}

std::optional<HttpUrlResponse> DataTask::responseFromReply() const {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    HttpUrlResponse response;
    response.url = reply_->url();
    response.statusCode = status.toInt();
    for (const auto& [name, value] : reply_->rawHeaderPairs())
        response.allHeaderFields.emplace_back(name, value);
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        response.expectedContentLength = length.toLongLong();
    return response;
}

void DataTask::onFinished() {
    if (!reply_)
        return;
    auto self = shared_from_this();
    if (!failure_ && reply_->bytesAvailable() > 0)
        onReadyRead();
    std::optional<HttpUrlResponse> response = responseFromReply();
    const QNetworkReply::NetworkError qtError = reply_->error();
    const QString address = request_.url.toString();

    if (failure_)
        return finish(std::nullopt, response, Error::url(*failure_, address));
    if (state() == State::Canceling)
        return finish(std::nullopt, response, Error::url(UrlError::Cancelled, address));
    if (response && followRedirect(*response))
        return;
    if (qtError == QNetworkReply::NoError || (response && isHttpStatusError(qtError, *response))) {
        // The body ended; a compressed one must have ended where its stream does.
        if (decoder_ && decoder_->finish() != ContentDecoder::Status::Ok)
            return finish(std::nullopt, response,
                          Error::url(UrlError::CannotDecodeContentData, address));
        return finish(std::move(body_), response, std::nullopt);
    }
    finish(std::nullopt, response, Error::url(urlErrorCode(qtError), address));
}

void DataTask::finish(std::optional<QByteArray> data, std::optional<HttpUrlResponse> response,
                      std::optional<Error> error) {
    Completion completion;
    std::shared_ptr<DataTask> self;
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Completed)
            return;
        state_ = State::Completed;
        completion = std::move(completion_);
        self = std::move(keepAlive_);
    }
    if (reply_) {
        QObject::disconnect(reply_, nullptr, nullptr, nullptr);
        reply_->deleteLater();
        reply_ = nullptr;
    }
    body_.clear();
    decoder_.reset();
    if (!completion)
        return;
    session_->queue->async([completion = std::move(completion), data = std::move(data),
                            response = std::move(response),
                            error = std::move(error)] { completion(data, response, error); });
}

} // namespace pellwick
