#include "solver/xml/AnswerXMLClient.h"

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include "StandinServer.h"
#include "TestSupport.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

const QByteArray kXml = R"(<queryresult success="true"><pod title="Result"><subpod>
<plaintext>x = 2</plaintext></subpod></pod></queryresult>)";

class AnswerXMLClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The body is chosen by `answer` when each request arrives, so a test can switch it
        // between two queries.
        server.route("GET", "/v2/query", [this](const standin::Request&) {
            return standin::Response::text(answer.load() ? kXml : QByteArray(R"({"x": 1})"));
        });
        ASSERT_TRUE(server.listen());
        // The settings are made only after listen, since the base URL needs the server's port.
        // They stay in force for the whole test.
        settings.emplace(
            Settings::fromValues({{Setting::AnswerBaseUrl, server.baseUrl() + "/v2"}}));
    }

    /// Runs `sendXML` for a query and waits for its completion, and for the first answer,
    /// which only reaches the console, so that no request outlives the test.
    AnswerXMLParser::Outcome sendXML() {
        LogCapture log;
        std::optional<AnswerXMLParser::Outcome> outcome;
        bool onMain = false;
        // The completion records whether it ran on the main thread, which is checked after the
        // wait.
        client.queryXML("x+1=3", [&](AnswerXMLParser::Outcome o) {
            onMain = isMainThread();
            outcome = std::move(o);
        });
        EXPECT_TRUE(test::processEventsUntil(
            [&] { return outcome.has_value() && !log.lines().isEmpty(); }));
        EXPECT_TRUE(onMain);
        // If the wait timed out, a FailedWithoutError parser error stands for the outcome, so the
        // callers' variant checks fail instead of throwing.
        return outcome.value_or(AnswerXMLParser::ParserError::FailedWithoutError);
    }

    std::atomic<bool> answer = true;
    standin::Server server;
    std::optional<ScopedSettings> settings;
    AnswerXMLClient client{"APPID-1234567890"};
};

} // namespace

TEST_F(AnswerXMLClientTest, SendMakesTwoGetsOfTheJsonOutputUrl) {
    LogCapture log; // the first answer only reaches the console
    std::optional<QByteArray> body;
    // query returns the request it sent, so its query text and app id can be checked before any
    // answer arrives.
    const auto sent = client.query("x+1", [&](Expected<QByteArray> data) {
        EXPECT_TRUE(isMainThread());
        ASSERT_TRUE(data);
        body = *data;
    });
    EXPECT_EQ(sent._query, "x+1");
    EXPECT_EQ(sent._appID, "APPID-1234567890");
    // Both answers are in before the test ends: a request still in flight would outlive it.
    ASSERT_TRUE(test::processEventsUntil(
        [&] { return body && server.requests().size() == 2 && !log.lines().isEmpty(); }));
    EXPECT_EQ(*body, kXml);

    // Both requests went to the same target, which asks for JSON output and carries the app id as
    // its first query item.
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].target, requests[1].target);
    EXPECT_TRUE(requests[0].target.endsWith("&output=json"));
    EXPECT_EQ(requests[0].queryItems().front(),
              std::make_pair(QString("appid"), QString("APPID-1234567890")));
}

TEST_F(AnswerXMLClientTest, XmlIsReadIntoATree) {
    const auto outcome = sendXML();
    ASSERT_TRUE(std::holds_alternative<XMLElement>(outcome));
    const auto& root = std::get<XMLElement>(outcome);
    EXPECT_EQ(root.tag(), "queryresult");
    EXPECT_EQ(root.children().at(0).children().at(0).children().at(0).text(), "x = 2");

    answer = false; // the JSON that the query asks for is no XML
    const auto json = sendXML();
    ASSERT_TRUE(std::holds_alternative<Error>(json));
    EXPECT_EQ(std::get<Error>(json).domain, XMLParser::errorDomain);
}

TEST_F(AnswerXMLClientTest, AFailedRequestReachesTheCompletionWithoutParsing) {
    // Listening and then closing leaves a local port where nothing listens, so a connection there
    // is refused and fails with CannotConnectToHost.
    QTcpServer probe; // a free port where nothing listens
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const auto address = QStringLiteral("http://127.0.0.1:%1/v2").arg(probe.serverPort());
    probe.close();
    // This scoped setting overrides the fixture's own for the rest of the test.
    ScopedSettings nowhere(Settings::fromValues({{Setting::AnswerBaseUrl, address}}));
    const auto outcome = sendXML();
    ASSERT_TRUE(std::holds_alternative<Error>(outcome));
    EXPECT_EQ(std::get<Error>(outcome).domain, UrlError::kDomain);
    EXPECT_EQ(std::get<Error>(outcome).code, UrlError::CannotConnectToHost);

    // With no base URL set at all, the request fails with an error in the settings domain before
    // anything is sent.
    ScopedSettings unset(Settings::fromValues({}));
    const auto missing = sendXML();
    ASSERT_TRUE(std::holds_alternative<Error>(missing));
    EXPECT_EQ(std::get<Error>(missing).domain, kSettingsErrorDomain);
}
