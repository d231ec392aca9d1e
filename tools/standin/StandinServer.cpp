#include "StandinServer.h"

#include "platform/ThreadHop.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <map>
#include <mutex>

namespace pellwick::standin {

namespace {

// A buffer past 64 KiB with no blank line yet is refused with 400; a declared body over 256 MiB is
// refused with 413 before any of it is waited for.
constexpr qsizetype kMaxHeadSize = 64 * 1024;
constexpr qint64 kMaxBodySize = qint64(256) * 1024 * 1024;

QByteArray reasonPhrase(int status) {
    static const std::map<int, QByteArray> phrases{{200, "OK"},
                                                   {201, "Created"},
                                                   {204, "No Content"},
                                                   {301, "Moved Permanently"},
                                                   {302, "Found"},
                                                   {303, "See Other"},
                                                   {307, "Temporary Redirect"},
                                                   {308, "Permanent Redirect"},
                                                   {400, "Bad Request"},
                                                   {401, "Unauthorized"},
                                                   {403, "Forbidden"},
                                                   {404, "Not Found"},
                                                   {405, "Method Not Allowed"},
                                                   {413, "Payload Too Large"},
                                                   {500, "Internal Server Error"},
                                                   {501, "Not Implemented"},
                                                   {503, "Service Unavailable"}};
    const auto found = phrases.find(status);
    return found == phrases.end() ? QByteArray("Status") : found->second;
}

// Percent-decodes first, then reads the bytes as UTF-8; "+" is not turned into a space.
QString decodeComponent(const QByteArray& bytes) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

} // namespace

// Linear scan with case-insensitive names, so for repeated headers the first one sent wins.
std::optional<QByteArray> Request::header(const QByteArray& name) const {
    for (const auto& [field, value] : headers)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// Splits each pair at its first "=": "a=1&b&k=x=y" gives ("a","1"), ("b",""), ("k","x=y"). An
// empty query gives no items.
std::vector<std::pair<QString, QString>> Request::queryItems() const {
    std::vector<std::pair<QString, QString>> items;
    if (query.isEmpty())
        return items;
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals < 0)
            items.emplace_back(decodeComponent(pair), QString());
        else
            items.emplace_back(decodeComponent(pair.left(equals)),
                               decodeComponent(pair.mid(equals + 1)));
    }
    return items;
}

Response Response::json(QByteArray body, int status) {
    return Response{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

Response Response::text(QByteArray body, int status) {
    return Response{status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(body)};
}

struct Server::Private {
    // Guards routes and requests; mutable so that the const requests() can lock it.
    mutable std::mutex mutex;
    std::map<std::pair<QByteArray, QString>, Handler> routes;
    std::vector<Request> requests;
    // Atomic because it is written on the server thread and read from the callers' threads.
    std::atomic<quint16> port{0};
    QString host = QStringLiteral("127.0.0.1"); // set before listening, read after

    QThread thread;
    // Deleting context on its own thread also deletes the listener and every Connection, since
    // they are its children.
    QObject* context = nullptr; // lives on `thread`; parent of the listener and connections
    QTcpServer* listener = nullptr;

    // Runs on the server thread. The request is recorded even when no route matches; the handler
    // is copied under the lock and called after it is released, so a slow handler does not block
    // route() or requests().
    Response answer(const Request& request) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
            const auto found = routes.find({request.method, request.path});
            if (found != routes.end())
                handler = found->second;
        }
        if (!handler)
            return Response::json(R"({"error":"no such route"})", 404);
        return handler(request);
    }
};

namespace {

/// One client connection: reads requests one after another and answers each in turn.
class Connection : public QObject {
public:
    // The socket is reparented to the Connection so they are deleted together; disconnected
    // triggers deleteLater once the peer or close() ends the link.
    Connection(QTcpSocket* socket, std::function<Response(const Request&)> answer, QObject* parent)
        : QObject(parent)
        , socket_(socket)
        , answer_(std::move(answer)) {
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    void onReadyRead() {
        buffer_ += socket_->readAll();
        next();
    }

    // Takes the next complete request from the buffer, if any, and answers it.
    void next() {
        // busy_ holds back pipelined requests until the current answer, possibly delayed, has been
        // written; closing_ stops parsing after close().
        if (busy_ || closing_)
            return;
        // headEnd is the index of the blank line, so the body begins at headEnd + 4.
        const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (buffer_.size() > kMaxHeadSize)
                refuse(400);
            return;
        }
        Request request;
        // Trimming each line removes the "\r" left by splitting on "\n" alone.
        const QList<QByteArray> lines = buffer_.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
            return refuse(400);
        request.method = requestLine[0];
        request.target = requestLine[1];
        // Any header line without a colon, or starting with one, is refused with 400.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return refuse(400);
            request.headers.emplace_back(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
        // Any Transfer-Encoding, chunked included, is refused with 501 because bodies are only
        // read by Content-Length.
        if (request.header("Transfer-Encoding"))
            return refuse(501);
        bool lengthOk = true;
        // A missing Content-Length means an empty body; a value like "12abc" fails toLongLong and
        // is refused with 400.
        const qint64 length = request.header("Content-Length").value_or("0").toLongLong(&lengthOk);
        if (!lengthOk || length < 0)
            return refuse(400);
        if (length > kMaxBodySize)
            return refuse(413);
        // Waits for more data; onReadyRead calls next() again. E.g. headEnd 100 and length 20 need
        // 124 bytes buffered.
        if (buffer_.size() < headEnd + 4 + length)
            return; // the body is still coming
        request.body = buffer_.mid(headEnd + 4, length);
        // Removing only this request's bytes leaves any pipelined next request at the front of
        // buffer_.
        buffer_.remove(0, headEnd + 4 + length);

        const qsizetype question = request.target.indexOf('?');
        request.path =
            decodeComponent(question < 0 ? request.target : request.target.left(question));
        if (question >= 0)
            request.query = request.target.mid(question + 1);
        // Any Connection value other than "close", in any case, or no header at all, keeps the
        // connection alive.
        keepAlive_ = request.header("Connection").value_or("").toLower() != "close";

        busy_ = true;
        const Response response = answer_(request);
        // The delay is converted from seconds to milliseconds; the timer is tied to this object,
        // so it is dropped if the connection goes away first, and the response is captured by
        // value.
        if (response.delay > 0)
            QTimer::singleShot(static_cast<int>(response.delay * 1000), this,
                               [this, response] { send(response); });
        else
            send(response);
    }

    void send(const Response& response) {
        if (response.closeWithoutAnswer)
            return close();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                          reasonPhrase(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        // A declaredLength is written exactly as given, e.g. "-5", in place of the body size.
        if (!response.undeclaredLength)
            head += "Content-Length: " +
                    response.declaredLength.value_or(QByteArray::number(response.body.size())) +
                    "\r\n";
        // The connection stays open only when the client allows it and the body length is the true
        // one; closeMidBody, undeclaredLength and declaredLength all force a close after the
        // answer.
        const bool keepOpen = keepAlive_ && !response.closeMidBody && !response.undeclaredLength &&
                              !response.declaredLength;
        head += keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        socket_->write(head);
        if (response.closeMidBody) {
            // Writes the first half rounded down: a 4120-byte body sends 2060 bytes while
            // Content-Length says 4120.
            socket_->write(response.body.left(response.body.size() / 2));
            return close();
        }
        socket_->write(response.body);
        if (!keepOpen)
            return close();
        // Clears busy_ and goes straight on to any request already buffered behind this one.
        busy_ = false;
        next();
    }

    // Every refusal answers in plain text, e.g. "Payload Too Large\n" for 413, and then closes the
    // connection, since the rest of the buffer cannot be read reliably.
    void refuse(int status) {
        Response response = Response::text(reasonPhrase(status) + "\n", status);
        keepAlive_ = false;
        send(response);
    }

    void close() {
        // Set first so that next() parses nothing more even if further data arrives.
        closing_ = true;
        socket_->disconnectFromHost(); // after what is written has gone out
    }

    QTcpSocket* socket_;
    std::function<Response(const Request&)> answer_;
    QByteArray buffer_;
    bool busy_ = false;
    bool closing_ = false;
    bool keepAlive_ = true;
};

} // namespace

Server::Server()
    : d_(std::make_unique<Private>()) {
    d_->thread.setObjectName(QStringLiteral("pellwick-standin"));
    d_->context = new QObject;
    // The context is created on the constructing thread and moved before the thread starts, so its
    // children are later created on the server thread.
    d_->context->moveToThread(&d_->thread);
    d_->thread.start();
}

Server::~Server() {
    QObject* context = d_->context;
    // The context, and with it the listener and connections, is deleted through the server thread
    // before that thread is quit and joined.
    hopToThreadAndWait(context, [context] { delete context; });
    d_->thread.quit();
    d_->thread.wait();
}

bool Server::listen(quint16 port, const QString& host) {
    const QHostAddress address(host);
    // Non-loopback hosts are rejected before anything is touched; an unparseable host string also
    // fails this check.
    if (!address.isLoopback())
        return false;
    bool ok = false;
    Private* d = d_.get();
    d->host = host;
    hopToThreadAndWait(d->context, [d, port, address, &ok] {
        // The listener is created only once; a later listen() call reuses it.
        if (!d->listener) {
            d->listener = new QTcpServer(d->context);
            QObject::connect(d->listener, &QTcpServer::newConnection, d->listener, [d] {
                // Drains every pending socket per signal, since several may be queued.
                while (QTcpSocket* socket = d->listener->nextPendingConnection())
                    new Connection(
                        socket, [d](const Request& r) { return d->answer(r); }, d->context);
            });
        }
        // Port 0 lets the system pick one; serverPort() then gives the port actually bound.
        ok = d->listener->listen(address, port);
        if (ok)
            d->port = d->listener->serverPort();
    });
    return ok;
}

quint16 Server::port() const {
    return d_->port;
}

QString Server::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(d_->host).arg(port());
}

void Server::route(const QByteArray& method, const QString& path, Handler handler) {
    std::lock_guard lock(d_->mutex);
    d_->routes[{method, path}] = std::move(handler);
}

std::vector<Request> Server::requests() const {
    std::lock_guard lock(d_->mutex);
    // Returns a copy taken under the lock, so a test can look through it while the server keeps
    // recording.
    return d_->requests;
}

void Server::clearRequests() {
    std::lock_guard lock(d_->mutex);
    d_->requests.clear();
}

namespace {

// Function-local statics are built on first use, so registrations that run during other files'
// static initialization find them ready.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<QString, Service>& registry() {
    static std::map<QString, Service> services;
    return services;
}

} // namespace

ServiceRegistration::ServiceRegistration(Service service) {
    std::lock_guard lock(registryMutex());
    // A second registration under the same name replaces the first.
    registry()[service.name] = std::move(service);
}

std::vector<Service> services() {
    std::lock_guard lock(registryMutex());
    std::vector<Service> all;
    // std::map iterates in key order, which gives the list sorted by name.
    for (const auto& [name, service] : registry())
        all.push_back(service);
    return all;
}

std::optional<Service> service(const QString& name) {
    std::lock_guard lock(registryMutex());
    const auto found = registry().find(name);
    if (found == registry().end())
        return std::nullopt;
    return found->second;
}

} // namespace pellwick::standin
