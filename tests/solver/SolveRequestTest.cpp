#include "solver/SolveRequest.h"

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/storage/Preferences.h"
#include "solver/SavedSolutions.h"
#include "solver/StringsUtil.h"

#include "Compression.h"
#include "StandinServer.h"
#include "TestSupport.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

using namespace pellwick;
using standin::Response;

namespace {

const QString appID = QStringLiteral("K3T8ZP-RM2WXCA5E7");

// What the completion saw. calls counts invocations, so a double completion shows, and
// inHistoryAlready records whether the solution was already first in history when the completion
// ran.
struct Outcome {
    int calls = 0;
    bool onMainThread = false;
    bool inHistoryAlready = false;
    std::optional<SolutionModel> solution;
    std::optional<Error> failure;
};

class SolveRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        standin::service(QStringLiteral("answer"))->install(server);
        // Starts each test with no history, so counts such as loadHistories().size() start from
        // zero.
        Preferences::standard().remove(historyKey);
        settings = std::make_unique<ScopedSettings>(Settings::fromValues({
            {Setting::AnswerBaseUrl, server.baseUrl() + QStringLiteral("/v2")},
            {Setting::AnswerAppId, appID},
        }));
    }

    // Solves `latex` through the real HTTP client and checks the completion's contract: never
    // synchronously, exactly once, on the main thread.
    Outcome solve(const QString& latex) {
        // The completion holds the Outcome by shared pointer, so a call arriving after solve has
        // returned still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        requestSolution(latex, [outcome](Expected<SolutionModel> solution) {
            ++outcome->calls;
            outcome->onMainThread = isMainThread();
            const QList<SolutionModel> history = loadHistories();
            // The first history entry equalling the delivered solution shows that storing happened
            // before the completion.
            outcome->inHistoryAlready = solution && !history.isEmpty() && history[0] == *solution;
            if (solution)
                outcome->solution = std::move(solution).value();
            else
                outcome->failure = solution.error();
        });
        // Zero right after the call shows that the completion never runs synchronously.
        EXPECT_EQ(outcome->calls, 0);
        // Generous: the largest answers take a while under the sanitizers on a busy machine.
        EXPECT_TRUE(test::processEventsUntil([&] { return outcome->calls > 0; }, 120000));
        // A predicate that never holds just waits 50 ms, giving a duplicate completion time to
        // arrive before the count is checked.
        test::processEventsUntil([] { return false; }, 50); // a second call would come now
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(outcome->onMainThread);
        return *outcome;
    }

    void answer(Response response) {
        // Every later GET of /v2/query receives a copy of the same response.
        server.route("GET", QStringLiteral("/v2/query"),
                     [response](const standin::Request&) { return response; });
    }

    standin::Server server;
    std::unique_ptr<ScopedSettings> settings; // once the server has its port
};

} // namespace

TEST_F(SolveRequestTest, SolvesStoresThenCompletes) {
    LogCapture log;
    // Captures the log so the loop below can check that no line reveals the app id.
    const Outcome outcome = solve(QStringLiteral("x^2-4=0"));
    ASSERT_TRUE(outcome.solution);
    EXPECT_EQ(*outcome.solution,
              (SolutionModel{QStringLiteral("x^2-4=0"), QStringLiteral("x=-2,\\quad x=2"),
                             QStringLiteral("Solve for x:\nx^2 - 4 = 0\nAdd 4 to both sides:\n"
                                            "x^2 = 4\nTake the square root of both sides:\n"
                                            "x = 2 or x = -2")}));
    EXPECT_TRUE(outcome.inHistoryAlready);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The exact target shows the settings' app id and the rewritten problem reached the server
    // unchanged.
    EXPECT_EQ(requests[0].target, "/v2/query?appid=K3T8ZP-RM2WXCA5E7&input=solve+x%5E2Minus4%3D0"
                                  "&async=false&output=json"
                                  "&podstate=Result__Step-by-step+solution&output=json");
    for (const QString& line : log.lines())
        EXPECT_FALSE(line.contains(appID)) << line.toStdString();

    const Outcome root = solve(QStringLiteral("x^{2} - 2=0"));
    ASSERT_TRUE(root.solution);
    EXPECT_EQ(root.solution->output, QStringLiteral("x=\\pm\\sqrt{2}"));

    // As typed: both roots are the result.
    const Outcome typed = solve(QStringLiteral("x^2 - 5x + 6=0"));
    ASSERT_TRUE(typed.solution);
    EXPECT_EQ(typed.solution->output, QStringLiteral("x=2,\\quad x=3"));
    // One entry for each of the three solves.
    EXPECT_EQ(loadHistories().size(), 3);
}

TEST_F(SolveRequestTest, AnAnswerWithoutResultStillGivesAStoredSolution) {
    const Outcome outcome = solve(QStringLiteral("\\int x"));
    ASSERT_TRUE(outcome.solution);
    // An answer with no result pod still completes with a solution holding both fallback texts,
    // and that solution is stored.
    EXPECT_EQ(outcome.solution->output, StringsUtil::noSolutionFound());
    EXPECT_EQ(outcome.solution->stepbystep, StringsUtil::noStepsDetected());
    EXPECT_TRUE(outcome.inHistoryAlready);

    // An error status does not matter when the body is an answer.
    answer(Response::json(R"({"queryresult":{"numpods":1,"pods":[{"id":"Result","numsubpods":1,
                              "subpods":[{"title":"","plaintext":"y = 1"}]}]}})",
                          500));
    // The 500 status is ignored because the body parses as an answer.
    const Outcome failed = solve(QStringLiteral("y"));
    ASSERT_TRUE(failed.solution);
    EXPECT_EQ(failed.solution->output, QStringLiteral("y=1"));
    // The two solves of this test each added one entry.
    EXPECT_EQ(loadHistories().size(), 2);
}

TEST_F(SolveRequestTest, AResultHoldingANulCharacterIsStoredWhole) {
    answer(Response::json(R"({"queryresult":{"numpods":1,"pods":[{"id":"Result","numsubpods":1,
                              "subpods":[{"title":"","plaintext":"y = 1\u0000 2"}]}]}})"));
    const Outcome outcome = solve(QStringLiteral("y"));
    ASSERT_TRUE(outcome.solution);
    ASSERT_TRUE(outcome.solution->output);
    // The NUL inside the plaintext survives into the output.
    EXPECT_TRUE(outcome.solution->output->contains(QChar(0)));
    EXPECT_TRUE(outcome.inHistoryAlready) << "nothing the service sends is dropped";
}

TEST_F(SolveRequestTest, BodiesThatAreNotAnAnswerGiveNothingAndStoreNothing) {
    // Nesting 100000 levels deep, the whole document is just brackets.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* what;
        Response response;
    } cases[] = {
        {"not JSON", Response::text("<html><body>Bad gateway</body></html>", 502)},
        {"empty", Response::text("")},
        {"array", Response::json(R"([{"queryresult":{}}])")},
        {"no queryresult", Response::json(R"({"result":{"success":true}})")},
        {"queryresult not an object", Response::json(R"({"queryresult":[1]})")},
        {"fragment", Response::json("\"queryresult\"")},
        {"invalid UTF-8", Response::json("{\"queryresult\":{\"id\":\"\xC3\x28\xFF\"}}")},
        {"nested 100000 deep", Response::json(QByteArray::fromStdString(deep))},
        {"cut off",
         [] {
             Response r = Response::json(R"({"queryresult":{"success":true,"numpods":0}})");
             r.closeMidBody = true;
             return r;
         }()},
        {"no answer",
         [] {
             Response r;
             r.closeWithoutAnswer = true;
             return r;
         }()},
        {"a whole answer with a malformed length",
         [] {
             Response r = Response::json(R"({"queryresult":{"pods":[{"id":"Result",
                 "subpods":[{"title":"","plaintext":"x = 1"}]}]}})");
             // A negative Content-Length gives no solution even though the body itself is whole.
             r.declaredLength = "-5";
             return r;
         }()},
        {"an answer gzipped and cut short",
         [] {
             Response r = Response::json(test::gzipped(R"({"queryresult":{"pods":[{"id":
                 "Result","subpods":[{"title":"","plaintext":"x = 1"}]}]}})")
                                             .chopped(8));
             // chopped(8) drops the gzip trailer, the CRC-32 and size, so the stream never
             // properly ends.
             r.headers.emplace_back("Content-Encoding", "gzip");
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.response);
        EXPECT_EQ(solve(QStringLiteral("x")).solution, std::nullopt);
    }
    // Not even an empty history object is written.
    EXPECT_FALSE(Preferences::standard().object(historyKey).has_value());
}

// An answer whose end cannot be known, or a move to no place, is the server's fault: the caller
// learns which, and nothing is stored.
TEST_F(SolveRequestTest, AMalformedLengthOrAMoveToNoPlaceGivesNothingAndSaysWhy) {
    const auto movedTo = [](const QByteArray& location) {
        Response moved = Response::text("moved", 307);
        moved.headers.emplace_back("Location", location);
        return moved;
    };
    Response huge = Response::json(R"({"queryresult":{"pods":[{"id":"Result",
        "subpods":[{"title":"","plaintext":"x = 1"}]}]}})");
    // Twenty nines, about 1e20, exceed 18446744073709551615, the largest 64-bit unsigned value.
    huge.declaredLength = "99999999999999999999";
    const struct {
        const char* what;
        Response response;
        int code;
    } cases[] = {
        {"a whole answer with a length past 64 bits", huge, UrlError::BadServerResponse},
        {"an empty location", movedTo(""), UrlError::RedirectToNonExistentLocation},
        {"a blank location", movedTo("   "), UrlError::RedirectToNonExistentLocation},
        {"a 1 MiB location", movedTo("/v2/query?" + QByteArray(1 << 20, 'x')),
         UrlError::RedirectToNonExistentLocation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.response);
        const Outcome outcome = solve(QStringLiteral("x"));
        EXPECT_EQ(outcome.solution, std::nullopt);
        ASSERT_TRUE(outcome.failure);
        // Each failure arrives as a URL error with the row's specific code.
        EXPECT_EQ(*outcome.failure, Error::url(c.code));
    }
    EXPECT_TRUE(loadHistories().isEmpty());
}

// The answer service needs no cookies: one it sets goes nowhere, neither to another port of its
// host nor back to it after the chain has been elsewhere.
TEST_F(SolveRequestTest, CookiesTheServiceSetsAreNeverSent) {
    standin::Server other; // the same host, another port
    ASSERT_TRUE(other.listen());
    const auto movedTo = [](const QString& location) {
        Response moved = Response::text("moved", 302);
        moved.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
        moved.headers.emplace_back("Location", location.toUtf8());
        return moved;
    };
    // The chain runs server to other, back to server at /v2/back, and each redirect sets a session
    // cookie.
    answer(movedTo(other.baseUrl() + "/elsewhere"));
    other.route(
        "GET", "/elsewhere",
        [back = movedTo(server.baseUrl() + "/v2/back")](const standin::Request&) { return back; });
    server.route("GET", "/v2/back", [](const standin::Request&) {
        return Response::json(R"({"queryresult":{"pods":[{"id":"Result",
            "subpods":[{"title":"","plaintext":"x = 1"}]}]}})");
    });
    EXPECT_TRUE(solve(QStringLiteral("x")).solution);
    const auto here = server.requests(), there = other.requests();
    // The first request and the return to /v2/back arrive here; only /elsewhere arrives at the
    // other server.
    ASSERT_EQ(here.size(), 2u);
    ASSERT_EQ(there.size(), 1u);
    // No hop carries a Cookie header, not even the return to the host that set one.
    for (const auto& received : {here[0], there[0], here[1]})
        EXPECT_FALSE(received.header("Cookie")) << received.path.toStdString();
}

TEST_F(SolveRequestTest, AnEmptyProblemIsNotSentAndGivesNothing) {
    // Whitespace-only problems complete, once and asynchronously as solve checks, without a
    // solution or a request.
    for (const char* latex : {"", " ", "\t\n "}) {
        SCOPED_TRACE(latex);
        EXPECT_TRUE(isEmptyProblem(QString::fromLatin1(latex)));
        EXPECT_EQ(solve(QString::fromLatin1(latex)).solution, std::nullopt);
    }
    // Surrounding whitespace does not hide content.
    EXPECT_FALSE(isEmptyProblem(QStringLiteral(" 0 ")));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(Preferences::standard().object(historyKey).has_value());
}

TEST_F(SolveRequestTest, ARefusedConnectionGivesNothing) {
    quint16 closedPort = 0;
    {
        // Binds a free local port, then closes it at the end of the block, so a connection to it
        // is very likely refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    ScopedSettings refused(Settings::fromValues({
        {Setting::AnswerBaseUrl, QStringLiteral("http://127.0.0.1:%1/v2").arg(closedPort)},
        {Setting::AnswerAppId, appID},
    }));
    LogCapture log;
    const Outcome outcome = solve(QStringLiteral("x"));
    EXPECT_EQ(outcome.solution, std::nullopt);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(*outcome.failure, Error::url(UrlError::CannotConnectToHost))
        << "the caller learns that the network failed";
    // The failure is logged under this text.
    EXPECT_TRUE(log.contains(QStringLiteral("Solve request failed")));
    EXPECT_TRUE(loadHistories().isEmpty());
}

TEST_F(SolveRequestTest, MissingSettingsAreNamedAndGiveNothing) {
    for (const Setting missing : {Setting::AnswerBaseUrl, Setting::AnswerAppId}) {
        // Each setting is removed in turn; the log must name that setting's environment variable.
        std::map<Setting, QString> values{{Setting::AnswerBaseUrl, server.baseUrl()},
                                          {Setting::AnswerAppId, appID}};
        values.erase(missing);
        ScopedSettings partial(Settings::fromValues(values));
        LogCapture log;
        EXPECT_EQ(solve(QStringLiteral("x")).solution, std::nullopt);
        EXPECT_TRUE(log.contains(Settings::environmentVariable(missing)))
            << log.lines().join('\n').toStdString();
    }
    // Neither missing setting lets a request out.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SolveRequestTest, LargeAnswersAreReadWhole) {
    // 100 000 pods, the result in the last one.
    QByteArray body = R"({"queryresult":{"numpods":100000,"pods":[)";
    // Each filler pod ends in a comma, so the result pod appended last closes the array: 99999
    // fillers plus it make the 100000.
    const QByteArray pod = R"({"id":"Pod","numsubpods":1,"subpods":[{"title":""}]},)";
    body.reserve(body.size() + 100000 * pod.size() + 100);
    for (int i = 1; i < 100000; ++i)
        body += pod;
    body +=
        R"({"id":"Result","numsubpods":1,"subpods":[{"title":"","plaintext":"x = 100000"}]}]}})";
    answer(Response::json(body));
    Outcome outcome = solve(QStringLiteral("many"));
    ASSERT_TRUE(outcome.solution);
    EXPECT_EQ(outcome.solution->output, QStringLiteral("x=100000"));

    // 10 MB, most of it in a pod nothing reads.
    const nlohmann::json big = {
        {"queryresult",
         {{"numpods", 2},
          {"pods",
           {{{"id", "Filler"},
             {"numsubpods", 1},
             {"subpods", {{{"title", ""}, {"plaintext", std::string(10 << 20, 'x')}}}}},
            {{"id", "Result"},
             {"numsubpods", 1},
             {"subpods", {{{"title", ""}, {"plaintext", "x = 1"}}}}}}}}}};
    answer(Response::json(QByteArray::fromStdString(big.dump())));
    outcome = solve(QStringLiteral("big"));
    ASSERT_TRUE(outcome.solution);
    EXPECT_EQ(outcome.solution->output, QStringLiteral("x=1"));
}
