/*
 * Tests HttpClient against a local standin::Server whose routes return canned responses. fetchJson
 * wraps getJson and checks its callback contract: the callback never runs inside the call, runs
 * exactly once, and runs on the main thread. The cases check that any HTTP status with a JSON body
 * parses, that failures come back as JSON or URL errors, and that getData passes bodies through
 * byte for byte.
 */
#include "platform/net/HttpClient.h"
#include "platform/Dispatch.h"
#include "platform/JsonReader.h"

#include "StandinServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace pellwick;
using standin::Response;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // The server must be listening before a test uses baseUrl() or registers routes.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    void answer(const QString& path, Response response) {
        // The response is captured by copy, and the loop below registers "/json" again for each
        // case so that every fetch gets that case's body.
        server.route("GET", path, [response](const standin::Request&) { return response; });
    }

    // Fetches `url` as JSON; checks the outcome comes once, later, on the main thread.
    Expected<nlohmann::json> fetchJson(const QString& url) {
        int calls = 0;
        bool onMain = false;
        std::optional<Expected<nlohmann::json>> outcome;
        HttpClient::getJson(url, [&](Expected<nlohmann::json> result) {
            ++calls;
            onMain = isMainThread();
            outcome = std::move(result);
        });
        EXPECT_EQ(calls, 0); // never synchronously, not even for a bad address
        EXPECT_TRUE(test::processEventsUntil([&] { return calls > 0; }));
        // Keeps pumping events for a bound of 50 with a condition that never holds, so a second,
        // late callback would show up in the count below.
        test::processEventsUntil([] { return false; }, 50);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        // Falls back to a default Error when no outcome arrived, so the caller's assertion fails
        // instead of reading an empty optional.
        return outcome ? *outcome : Expected<nlohmann::json>(Unexpected{Error{}});
    }

    standin::Server server;
};

TEST_F(HttpClientTest, AnyStatusWithJsonBodyIsASuccessFragmentsIncluded) {
    struct Case {
        int status;
        QByteArray body;
        nlohmann::json expected;
    };
    // The 500 and 404 cases show that the status code does not decide success, and the scalar
    // bodies show that top-level fragments are accepted.
    const Case cases[] = {
        {200, R"({"queryresult":{"success":true}})", {{"queryresult", {{"success", true}}}}},
        {500, R"({"queryresult":{}})", {{"queryresult", nlohmann::json::object()}}},
        {200, "[1,2]", nlohmann::json::array({1, 2})},
        {200, "42", 42},
        {404, "\"text\"", "text"},
        {200, "null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        answer("/json", Response::json(c.body, c.status));
        const auto outcome = fetchJson(server.baseUrl() + "/json");
        ASSERT_TRUE(outcome) << outcome.error().debugDescription().toStdString();
        EXPECT_EQ(*outcome, c.expected);
    }
}

TEST_F(HttpClientTest, FailuresArriveAsErrorsOnTheMainThread) {
    quint16 closedPort = 0;
    {
        // The probe takes a free local port and closes it at the end of this block, leaving a port
        // with no listener for the connect failure case.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    answer("/html", Response::text("<html>not json</html>", 200));
    answer("/empty", Response::text("", 200));

    struct Case {
        QString url;
        const char* domain;
        int code;
    };
    // A non-JSON body fails as a syntax error and an empty body as JsonEmpty. A closed port fails
    // to connect, and both an empty address and unparseable text give BadUrl.
    const Case cases[] = {
        {server.baseUrl() + "/html", kJsonErrorDomain, JsonSyntax},
        {server.baseUrl() + "/empty", kJsonErrorDomain, JsonEmpty},
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), UrlError::kDomain,
         UrlError::CannotConnectToHost},
        {QString(), UrlError::kDomain, UrlError::BadUrl},
        {QStringLiteral("not a url"), UrlError::kDomain, UrlError::BadUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const auto outcome = fetchJson(c.url);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().domain, c.domain);
        EXPECT_EQ(outcome.error().code, c.code);
    }
}

TEST_F(HttpClientTest, RawBodiesArriveUnchanged) {
    QByteArray bytes;
    // All 256 byte values, served with status 503, check that getData neither alters the bytes nor
    // treats an error status as a failure.
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    answer("/bytes", Response::text(bytes, 503));
    std::optional<Expected<QByteArray>> outcome;
    bool onMain = false;
    HttpClient::getData(server.baseUrl() + "/bytes", [&](Expected<QByteArray> result) {
        onMain = isMainThread();
        outcome = std::move(result);
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(*outcome);
    EXPECT_EQ(**outcome, bytes);
    // Exactly one GET request reached the server for this fetch.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

} // namespace
