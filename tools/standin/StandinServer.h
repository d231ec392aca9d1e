#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pellwick::standin {

using HeaderFields = std::vector<std::pair<QByteArray, QByteArray>>;

/// One request as the server received it.
struct Request {
    QByteArray method;
    QByteArray target; // the request target exactly as sent, e.g. "/v2/query?appid=..."
    QString path;      // the target's path, percent-decoded
    QByteArray query;  // the target's query, as sent (still encoded), without "?"
    HeaderFields headers;
    QByteArray body;

    /// The first header of that name, any case.
    std::optional<QByteArray> header(const QByteArray& name) const;
    /// The query's name/value pairs, percent-decoded ("+" left as it is).
    std::vector<std::pair<QString, QString>> queryItems() const;
};

/// How the server answers one request.
struct Response {
    int status = 200;
    HeaderFields headers; // Content-Length and Connection are added by the server
    QByteArray body;
    /// Seconds to wait before answering (real time, without holding up other connections).
    double delay = 0;
    /// Declare the full Content-Length, send only the first half of the body, then close.
    bool closeMidBody = false;
    /// Close the connection without answering at all.
    bool closeWithoutAnswer = false;
    /// Send no Content-Length: the body ends when the server closes the connection.
    bool undeclaredLength = false;
    /// The Content-Length to declare instead of the body's size, as written ("-5"); the
    /// connection closes after the body.
    std::optional<QByteArray> declaredLength;

    static Response json(QByteArray body, int status = 200);
    static Response text(QByteArray body, int status = 200);
};

using Handler = std::function<Response(const Request&)>;

/// A small HTTP/1.1 server on 127.0.0.1 for tests and for running the program without real
/// services. It runs on its own thread: handlers are called there, so what they share with a
/// test must be thread-safe. Every request is recorded before its handler runs.
class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Starts listening on `host` (a loopback address: 127.0.0.1 unless another is given, so
    /// that tests can stand for two hosts); port 0 takes any free port. False when the port is
    /// taken.
    bool listen(quint16 port = 0, const QString& host = QStringLiteral("127.0.0.1"));
    quint16 port() const;
    /// "http://<host>:<port>".
    QString baseUrl() const;

    /// Answers `method` requests for exactly `path` (the decoded path, without query). A later
    /// route for the same method and path replaces the earlier one. Unrouted requests get 404.
    void route(const QByteArray& method, const QString& path, Handler handler);

    std::vector<Request> requests() const;
    void clearRequests();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

/// A stand-in service: installs its routes on a server. Services register themselves with
/// `PELLWICK_STANDIN_SERVICE` in their own source file under tools/standin/.
struct Service {
    QString name;            // "answer", "ocr", ...
    quint16 defaultPort = 0; // the port `pellwick-standin` uses when none is given
    /// The `PELLWICK_*` variables that point the program at this service, given the base URL
    /// of the server it runs on, e.g. {{"PELLWICK_OCR_BASE_URL", baseUrl}, ...}.
    std::function<std::vector<std::pair<QString, QString>>(const QString& baseUrl)> environment;
    std::function<void(Server&)> install;
};

/// Every registered service, in name order.
std::vector<Service> services();
/// The service of that name, if registered.
std::optional<Service> service(const QString& name);

struct ServiceRegistration {
    explicit ServiceRegistration(Service service);
};

} // namespace pellwick::standin

/// Registers a stand-in service from its own file: `PELLWICK_STANDIN_SERVICE(ocr,
/// makeOcrService())`.
#define PELLWICK_STANDIN_SERVICE(id, ...)                                                          \
    static const ::pellwick::standin::ServiceRegistration pellwickStandinService_##id {            \
        __VA_ARGS__                                                                                \
    }
