/*
 * Tests standin::Server, the local HTTP server the other network tests talk to: it parses raw
 * requests, records each one it could parse, answers by method and path, and can delay an answer
 * without holding up other connections. It also checks the named service registry, and that the
 * content service answers its switch file and hands out environment variables that Settings::load
 * accepts. Requests go either as raw bytes over QTcpSocket or through UrlSession and HttpClient,
 * with the event loop pumped by test::processEventsUntil.
 */
#include "platform/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlSession.h"

#include "StandinServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTcpSocket>

#include <atomic>

using namespace pellwick;
using standin::Response;

namespace {

// Sends raw bytes and returns everything the server writes back until it closes or goes quiet.
QByteArray exchange(quint16 port, const QByteArray& bytes) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    // Reads until a second passes with nothing new, so each exchange lasts at least that long
    // after the server's last write.
    while (socket.waitForReadyRead(1000))
        answer += socket.readAll();
    return answer;
}

TEST(StandinServerTest, RecordsRequestsAndAnswersByRoute) {
    standin::Server server;
    // listen takes a free port, and baseUrl is built from the loopback address and that port.
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
    server.route("POST", "/v3/latex", [](const standin::Request&) { return Response::json("{}"); });
    // A second route for the same method and path replaces the first: the answer below is 201 with
    // the body length, not the empty object.
    server.route("POST", "/v3/latex", [](const standin::Request& request) {
        return Response::json("{\"got\":" + QByteArray::number(request.body.size()) + "}", 201);
    });

    // Content-Length 5 takes exactly hello as the body, so the handler answers {"got":5};
    // Connection: close lets the read loop end when the server closes.
    const QByteArray answer = exchange(
        server.port(), "POST /v3/latex?a=%CF%80&b=1+2 HTTP/1.1\r\nHost: x\r\n"
                       "app_id: ID\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 201 Created\r\n")) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith("\r\n\r\n{\"got\":5}"));

    const QByteArray missing = exchange(server.port(), "GET /nowhere HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(missing.startsWith("HTTP/1.1 404 ")) << missing.toStdString();
    // A line with no method, target and version gets 400 and is not recorded as a request.
    const QByteArray garbage = exchange(server.port(), "NONSENSE\r\n\r\n");
    EXPECT_TRUE(garbage.startsWith("HTTP/1.1 400 ")) << garbage.toStdString();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u); // the unparseable one is not a request
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/v3/latex?a=%CF%80&b=1+2");
    EXPECT_EQ(requests[0].path, "/v3/latex");
    EXPECT_EQ(requests[0].query, "a=%CF%80&b=1+2");
    const std::vector<std::pair<QString, QString>> items{{"a", QStringLiteral("\u03c0")},
                                                         {"b", "1+2"}};
    // queryItems percent-decodes UTF-8, so %CF%80 becomes π, but leaves + as it is rather than
    // reading it as a space.
    EXPECT_EQ(requests[0].queryItems(), items);
    // Header lookup ignores case: APP_ID finds the field sent as app_id.
    EXPECT_EQ(requests[0].header("APP_ID"), QByteArray("ID"));
    EXPECT_EQ(requests[0].body, "hello");
    EXPECT_EQ(requests[1].path, "/nowhere");
    server.clearRequests();
    EXPECT_TRUE(server.requests().empty());
}

TEST(StandinServerTest, ADelayedAnswerDoesNotHoldUpOtherConnections) {
    standin::Server server;
    ASSERT_TRUE(server.listen());
    Response slow = Response::text("slow");
    slow.delay = 30;
    server.route("GET", "/slow", [slow](const standin::Request&) { return slow; });
    server.route("GET", "/fast", [](const standin::Request&) { return Response::text("fast"); });

    std::atomic<int> slowDone{0}, fastDone{0};
    UrlSession session;
    auto slowTask =
        session.dataTask(QUrl(server.baseUrl() + "/slow"), [&](auto, auto, auto) { ++slowDone; });
    slowTask->resume();
    // Waiting until the slow request is recorded puts it in flight before the fast one starts.
    ASSERT_TRUE(test::processEventsUntil([&] { return server.requests().size() == 1; }));
    auto fastTask = UrlSession().dataTask(QUrl(server.baseUrl() + "/fast"),
                                          [&](auto, auto, auto) { ++fastDone; });
    fastTask->resume();
    ASSERT_TRUE(test::processEventsUntil([&] { return fastDone.load() == 1; }, 5000));
    // The fast answer arrived while the slow one is still pending, so the server handles the two
    // connections side by side.
    EXPECT_EQ(slowDone.load(), 0);
    // Cancelling ends the slow task without waiting out its delay; its completion still runs
    // exactly once.
    slowTask->cancel();
    EXPECT_TRUE(test::processEventsUntil([&] { return slowDone.load() == 1; }));
}

TEST(StandinServerTest, ServicesRegisterThemselvesByName) {
    const auto all = standin::services();
    // services() lists the registry sorted by name, and service() gives an empty result for a name
    // it does not know.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
    EXPECT_FALSE(standin::service("no such service"));
    for (const standin::Service& service : all) {
        SCOPED_TRACE(service.name.toStdString());
        EXPECT_TRUE(service.install);
        standin::Server server;
        // Installing any registered service must leave the server able to listen.
        service.install(server);
        EXPECT_TRUE(server.listen());
    }
}

TEST(StandinServerTest, ContentHostServesTheSwitchFileAndPages) {
    const auto content = standin::service("content");
    ASSERT_TRUE(content);
    standin::Server server;
    content->install(server);
    ASSERT_TRUE(server.listen());
    std::optional<Expected<nlohmann::json>> switches;
    HttpClient::getJson(server.baseUrl() + "/vorlane/?id=a1B2c",
                        [&](Expected<nlohmann::json> value) { switches = std::move(value); });
    ASSERT_TRUE(test::processEventsUntil([&] { return switches.has_value(); }));
    ASSERT_TRUE(*switches);
    // The switch file is a JSON object whose rating is the string "0".
    EXPECT_EQ(**switches, nlohmann::json({{"rating", "0"}}));

    // Every variable it hands out is a setting the program accepts.
    QProcessEnvironment environment;
    for (const auto& [name, value] : content->environment(server.baseUrl()))
        environment.insert(name, value);
    // An empty path means no file is read, so every value comes from the variables the content
    // service handed out for this server's base URL.
    const Settings settings = Settings::load(QString(), environment);
    for (const Setting s : {Setting::ContentHostBaseUrl, Setting::PrivacyUrl, Setting::TermsUrl,
                            Setting::ReviewUrl, Setting::ContactMail})
        EXPECT_TRUE(settings.value(s))
            << settings.value(s).error().localizedDescription.toStdString();
    // The review URL it hands out carries the write-review action as its query.
    EXPECT_TRUE(settings.value(Setting::ReviewUrl)->endsWith("?action=write-review"));
}

} // namespace
