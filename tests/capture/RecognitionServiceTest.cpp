/*
 * Drives RecognitionService against a local standin OCR server and checks four things: the request
 * it sends, how each answer becomes a result or an error, how cancelling behaves, and what gets
 * logged. The fixture installs the standin "ocr" service on a listening server and points the
 * OcrBaseUrl setting at it, so every recognize call lands there. start() launches a request
 * without waiting, while run() also pumps the event loop until that request's completion has
 * fired. Completions are recorded into an Outcome, which counts calls and notes whether every call
 * ran on the main thread. TearDown resets OcrClient's debug-log flag and global completion,
 * because tests change both through static calls.
 */
#include "capture/RecognitionService.h"
#include "capture/OcrClient.h"
#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include "Compression.h"
#include "OcrService.h"
#include "StandinServer.h"
#include "TestSupport.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

namespace pellwick {
// Lets gtest print an OcrError in failure messages through its localized description instead of as
// raw bytes.
void PrintTo(const OcrError& error, std::ostream* os) {
    *os << error.localizedDescription().toStdString();
}
} // namespace pellwick

using namespace pellwick;
namespace ocr = pellwick::standin::ocr;

namespace {

// What one completion received. error and result keep only the last call's values, so calls is the
// field that reveals a second delivery.
struct Outcome {
    std::optional<OcrError> error;
    std::optional<RecognitionResult> result;
    int calls = 0;
    // Starts true and is only ever ANDed, so a single call off the main thread clears it for good.
    bool onMainThread = true;
};

// A 64 x 48 white picture crossed by one black line on row 24, from x 10 to 49. Its size is what
// the first test checks again after the JPEG round trip.
Image picture() {
    QImage bitmap(64, 48, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    for (int x = 10; x < 50; ++x)
        bitmap.setPixelColor(x, 24, Qt::black);
    return Image(bitmap);
}

class RecognitionServiceTest : public ::testing::Test {
protected:
    // If listen fails, the ASSERT ends the test before any request is made. The settings are built
    // only after the server is listening, so they read its base URL. They are held in an optional
    // so they can be created here and stay in force until the fixture is destroyed.
    void SetUp() override {
        standin::service("ocr")->install(server);
        ASSERT_TRUE(server.listen());
        settings.emplace(Settings::fromValues({{Setting::OcrBaseUrl, server.baseUrl()}}));
    }
    // Both are set through static OcrClient calls and so outlive this fixture; clearing them keeps
    // one test's logging or hook out of the next.
    void TearDown() override {
        OcrClient::setDebugLogEnabled(false);
        OcrClient::setGlobalCompletion({});
    }

    /// A completion that records what it receives into `outcome`.
    static OcrCompletion recordInto(Outcome& outcome) {
        // Captures outcome by reference, so the Outcome must outlive the request. run keeps it on
        // its stack until the completion has fired, and the cancel tests hold theirs for the whole
        // test.
        return [&outcome](std::optional<OcrError> error, std::optional<RecognitionResult> result) {
            ++outcome.calls;
            // A single call off the main thread makes this false for the rest of the test.
            outcome.onMainThread = outcome.onMainThread && isMainThread();
            outcome.error = std::move(error);
            outcome.result = std::move(result);
        };
    }

    // Returns the request id without waiting. appKey defaults to the standin key; passing nullopt
    // sends no key at all, which is how the credentials test provokes a refusal.
    QUuid start(Outcome& outcome, const QString& appId = ocr::kAppId,
                const std::optional<std::vector<OcrFormat>>& formats = std::nullopt,
                const std::optional<QString>& appKey = QString(ocr::kAppKey)) {
        return service.recognize(picture(), appId, appKey, formats, recordInto(outcome));
    }

    // A timeout here is only an EXPECT failure, so the returned Outcome can then still have calls
    // == 0 and no error or result.
    Outcome run(const QString& appId = ocr::kAppId,
                const std::optional<std::vector<OcrFormat>>& formats = std::nullopt) {
        Outcome outcome;
        start(outcome, appId, formats);
        EXPECT_TRUE(test::processEventsUntil([&] { return outcome.calls > 0; }));
        return outcome;
    }

    // Members are destroyed in reverse order: the service first, then the settings, then the
    // server it was talking to.
    standin::Server server;
    std::optional<ScopedSettings> settings;
    RecognitionService service;
};

} // namespace

// Checks that the caller's completion runs before the global one, both on the main thread, and
// that the request carries exactly the image and the three expected fields.
TEST_F(RecognitionServiceTest, SendsTheImageWithExactlyTheThreeFieldsAndDeliversOnMain) {
    std::vector<QString> order;
    // The global hook checks success on its own, so a failure shows even when the caller's checks
    // pass.
    OcrClient::setGlobalCompletion(
        [&](std::optional<OcrError> error, std::optional<RecognitionResult> result) {
            order.push_back("global");
            EXPECT_FALSE(error);
            EXPECT_TRUE(result && result->stringMember("latex"));
        });
    Outcome outcome;
    auto completion = recordInto(outcome);
    // Two latex entries are given; the body checked below carries
    // {"latex":"simplified","mathml":true}, so the later entry for a key replaces the earlier one.
    service.recognize(
        picture(), QString(ocr::kAppId), QString(ocr::kAppKey),
        std::vector<OcrFormat>{FormatLatex::raw, FormatMathml::on, FormatLatex::simplified},
        [&](auto error, auto result) {
            order.push_back("caller");
            completion(error, result);
        });
    // Waits for both completions. Checking the order only after both have run is what shows caller
    // before global.
    ASSERT_TRUE(test::processEventsUntil([&] { return order.size() == 2; }));

    EXPECT_EQ(order, (std::vector<QString>{"caller", "global"}));
    EXPECT_TRUE(outcome.onMainThread);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->stringMember("latex"), ocr::kLatex);
    EXPECT_EQ(outcome.result->stringMember("mathml"), ocr::kMathml);
    // The raw data must equal the parsed JSON dumped compactly by nlohmann, so the result's two
    // forms agree.
    EXPECT_EQ(outcome.result->data, QByteArray::fromStdString(outcome.result->parsed->dump()));
    // A finished request no longer counts as in flight by the time its completions have run.
    EXPECT_EQ(service.requestsInFlight(), 0);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v3/latex");
    // Our three fields, named as written; the rest are what the HTTP stack needs to move bytes.
    const QSet<QByteArray> transport{
        "host", "content-length", "connection", "accept-encoding", "accept-language", "user-agent"};
    // Names are compared in lower case against the transport set, but kept as sent, so the
    // expected list also checks their spelling.
    std::vector<std::pair<QByteArray, QByteArray>> ours;
    for (const auto& [name, value] : request.headers) {
        if (!transport.contains(name.toLower()))
            ours.emplace_back(name, value);
    }
    // Compared as a vector, so the order of the three headers counts as well as their names and
    // values.
    EXPECT_EQ(ours,
              (std::vector<std::pair<QByteArray, QByteArray>>{{"content-type", "application/json"},
                                                              {"app_id", ocr::kAppId},
                                                              {"app_key", ocr::kAppKey}}));

    const auto body = nlohmann::json::parse(request.body.toStdString());
    // Exactly three keys: formats, ocr and url, with nothing else added.
    EXPECT_EQ(body.size(), 3u);
    EXPECT_EQ(body["formats"], (nlohmann::json{{"latex", "simplified"}, {"mathml", true}}));
    EXPECT_EQ(body["ocr"], nlohmann::json::array({"math"}));
    // The image travels inline as a base64 data URL rather than as a separate upload.
    const auto url = QByteArray::fromStdString(body["url"].get<std::string>());
    const QByteArray prefix = "data:image/jpeg;base64,";
    ASSERT_TRUE(url.startsWith(prefix));
    // Decoding the JPEG must give back 64 x 48, the size of picture(), so the image is sent at its
    // own size.
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size())), "JPEG").size(),
              QSize(64, 48));
}

// An absent list and an empty list must both become an empty JSON object under formats, never null
// or an array.
TEST_F(RecognitionServiceTest, EmptyOrAbsentFormatListsSendAnEmptyObject) {
    run(ocr::kAppId, std::nullopt);
    run(ocr::kAppId, std::vector<OcrFormat>{});
    for (const auto& request : server.requests())
        EXPECT_EQ(nlohmann::json::parse(request.body.toStdString())["formats"],
                  nlohmann::json::object());
}

// Each appId makes the standin server answer in its own way. error nullopt means the answer must
// arrive as a result, and parsed false means the result carries data but no parsed value, as with
// the array answer. An appId the server does not know is refused like bad credentials.
TEST_F(RecognitionServiceTest, AnswersBecomeResultsOrErrors) {
    struct Case {
        const char* appId;
        std::optional<OcrError> error;
        bool parsed = true;
    };
    const Case cases[] = {
        {ocr::kInvalidCredentials, RecognitionError::invalidCredentials()},
        {"someone_else_s_app_id_000000000", RecognitionError::invalidCredentials()},
        {ocr::kNotMath, RecognitionError::notMath(ocr::kNotMathText)},
        {ocr::kNotJson, RecognitionError::failedParseJSON()},
        {ocr::kEmptyBody, RecognitionError::failedParseJSON()},
        {ocr::kCloseMidBody, NetworkError::connectionLost},
        {ocr::kEmptyError, std::nullopt},
        {ocr::kErrorNotString, std::nullopt},
        {ocr::kHttpErrorObject, std::nullopt},
        {ocr::kArray, std::nullopt, false},
    };
    Outcome global; // the hook hears every outcome after the caller does
    OcrClient::setGlobalCompletion(recordInto(global));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appId);
        // Reset for each case, so the check below counts only this case's hook call.
        global.calls = 0;
        const auto outcome = run(c.appId);
        EXPECT_EQ(global.calls, 1);
        // The hook sees the same error the caller saw.
        EXPECT_EQ(global.error, outcome.error);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(outcome.error, c.error);
        // A result arrives exactly when no error does; the two are never both set.
        EXPECT_EQ(outcome.result.has_value(), !c.error);
        if (outcome.result) {
            EXPECT_EQ(outcome.result->parsed.has_value(), c.parsed);
            // Even answers that give no parsed value keep their raw bytes.
            EXPECT_FALSE(outcome.result->data->isEmpty());
        }
    }
    EXPECT_EQ(service.requestsInFlight(), 0);
}

// The answer is gzip-compressed and declared as such with Content-Encoding. Only a complete stream
// may be decoded; a partial one must fail as undecodable data rather than yield a partial answer.
TEST_F(RecognitionServiceTest, ACompressedAnswerIsReadOnlyWhenWhole) {
    const QByteArray answer = R"({"latex":"x^{2}+1","mathml":"<math/>"})";
    const QByteArray gzip = test::gzipped(answer);
    // "cut short" keeps half the stream. "without its trailer" drops the last 8 bytes, the gzip
    // trailer of CRC32 and size, so all the deflate data can be present and still be refused.
    const struct {
        const char* name;
        QByteArray body;
        bool whole;
    } cases[] = {
        {"whole", gzip, true},
        {"cut short", gzip.left(gzip.size() / 2), false},
        {"without its trailer", gzip.chopped(8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto response = standin::Response::json(c.body);
        response.headers.emplace_back("Content-Encoding", "gzip");
        // Each case replaces the route, and the lambda holds its own copy of the response.
        server.route("POST", "/v3/latex", [response](const standin::Request&) { return response; });
        const auto outcome = run();
        if (c.whole) {
            ASSERT_TRUE(outcome.result);
            // data holds the decompressed JSON, not the gzip bytes.
            EXPECT_EQ(outcome.result->data, answer);
        } else {
            // Two levels are checked: the OcrError kind, and the underlying URL error code kept
            // inside it.
            EXPECT_EQ(outcome.error, OcrError(NetworkError::incorrectDataReturned));
            ASSERT_TRUE(outcome.error && outcome.error->networkFailure());
            EXPECT_EQ(outcome.error->networkFailure()->code, UrlError::CannotDecodeContentData);
            EXPECT_FALSE(outcome.result);
        }
    }
}

// A length that is no count of bytes leaves the answer's end unknown, and a move to no place
// leads nowhere: each is refused as the server's fault, as the solve request refuses them.
TEST_F(RecognitionServiceTest, AMalformedLengthOrAMoveToNoPlaceIsRefused) {
    // declaredLength is sent as the Content-Length text exactly as given, even when it is not a
    // valid count.
    const auto withLength = [](const char* length) {
        auto response = standin::Response::json(R"({"latex":"x^{2}+1"})");
        response.declaredLength = length;
        return response;
    };
    const auto movedTo = [](const QByteArray& location) {
        auto moved = standin::Response::text("moved", 307);
        moved.headers.emplace_back("Location", location);
        return moved;
    };
    struct Case {
        const char* name;
        standin::Response response;
        int code;
    };
    // 99999999999999999999 has 20 digits and is larger than 18446744073709551615, the largest
    // unsigned 64-bit value, so it cannot be held as a length. The last case puts 1 << 20 =
    // 1048576 'x' characters after the query mark.
    const Case cases[] = {
        {"negative length", withLength("-5"), UrlError::BadServerResponse},
        {"length past 64 bits", withLength("99999999999999999999"), UrlError::BadServerResponse},
        {"empty location", movedTo(""), UrlError::RedirectToNonExistentLocation},
        {"blank location", movedTo(" \t "), UrlError::RedirectToNonExistentLocation},
        {"1 MiB location", movedTo("/v3/latex?" + QByteArray(1 << 20, 'x')),
         UrlError::RedirectToNonExistentLocation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the count checked below covers this case alone.
        server.clearRequests();
        server.route("POST", "/v3/latex",
                     [response = c.response](const standin::Request&) { return response; });
        const auto outcome = run();
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.error, OcrError(NetworkError::incorrectDataReturned));
        ASSERT_TRUE(outcome.error && outcome.error->networkFailure());
        EXPECT_EQ(outcome.error->networkFailure()->code, c.code);
        // Each refused redirect is not followed, so the server sees only the first POST.
        EXPECT_EQ(server.requests().size(), 1u) << "the picture goes out once";
    }
}

// Both 307 and 308 keep the method and the body, so the second POST must carry the same bytes and
// the same key to the new path.
TEST_F(RecognitionServiceTest, AServiceThatMovedGetsThePictureOnce) {
    for (const int status : {307, 308}) {
        SCOPED_TRACE(status);
        server.clearRequests();
        server.route("POST", "/v3/latex", [status](const standin::Request&) {
            auto moved = standin::Response::text("moved", status);
            moved.headers.emplace_back("Location", "/v4/latex");
            return moved;
        });
        server.route("POST", "/v4/latex", [](const standin::Request&) {
            return standin::Response::json(R"({"latex":"x"})");
        });
        const auto outcome = run();
        ASSERT_TRUE(outcome.result)
            << (outcome.error ? outcome.error->localizedDescription() : QString()).toStdString();
        EXPECT_EQ(outcome.result->stringMember("latex"), QString("x"));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].path, "/v4/latex");
        // The picture is sent again unchanged, not re-encoded.
        EXPECT_EQ(requests[1].body, requests[0].body);
        EXPECT_EQ(requests[1].header("app_key"), QByteArray(ocr::kAppKey));
    }
}

TEST_F(RecognitionServiceTest, AnUnreachableServiceIsNotReached) {
    QTcpServer probe; // takes a free port, then frees it: nothing listens there
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // The port comes from the probe, so the address points at a port with no listener once the
    // probe closes.
    const auto address = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    // Stays in force for the rest of this test, so run() sends to the freed port.
    ScopedSettings nowhere(Settings::fromValues({{Setting::OcrBaseUrl, address}}));
    // A refused connection is reported as notReachedServer, not as a generic network failure.
    EXPECT_EQ(run().error, OcrError(NetworkError::notReachedServer));
}

// Three slow requests are started; cancelling one must fail only that one. An unknown id, and a
// second cancel of the same id, must change nothing.
TEST_F(RecognitionServiceTest, CancellingDeliversRequestCanceledOnceAndIgnoresUnknownIds) {
    Outcome one, two, three;
    const auto id = start(one, ocr::kSlow);
    start(two, ocr::kSlow);
    start(three, ocr::kSlow);
    // Waits until all three have reached the server, so the cancels hit requests that are already
    // sent.
    ASSERT_TRUE(test::processEventsUntil([&] { return server.requests().size() == 3; }));

    service.cancel(QUuid::createUuid()); // never issued
    service.cancel(id);
    service.cancel(id); // already cancelled
    ASSERT_TRUE(test::processEventsUntil([&] { return one.calls == 1; }));
    EXPECT_EQ(one.error, OcrError(NetworkError::requestCanceled));
    EXPECT_TRUE(one.onMainThread);
    EXPECT_EQ(two.calls + three.calls, 0);
    // The other two keep running; only the cancelled one has left the count.
    EXPECT_EQ(service.requestsInFlight(), 2);

    service.cancelAllRequests();
    // cancelAllRequests empties the count at once, before either completion has been delivered
    // through the event loop.
    EXPECT_EQ(service.requestsInFlight(), 0);
    ASSERT_TRUE(test::processEventsUntil([&] { return two.calls && three.calls; }));
    for (const auto* outcome : {&two, &three})
        EXPECT_EQ(outcome->error, OcrError(NetworkError::requestCanceled));
    // The predicate is never true, so this waits the full 100 ms to give any duplicate delivery
    // time to show.
    test::processEventsUntil([] { return false; }, 100); // nothing more arrives
    EXPECT_EQ(one.calls + two.calls + three.calls, 3);
}

// The body is made in the background: a request cancelled before it is ready is never sent.
TEST_F(RecognitionServiceTest, CancelledWhileItsBodyIsMadeIsNeverSent) {
    // Each way of cancelling is tried in turn against a request whose body is still being made.
    const std::function<void(const QUuid&)> cancels[] = {
        [this](const QUuid& id) { service.cancel(id); },
        [this](const QUuid&) { service.cancelAllRequests(); },
    };
    for (const auto& cancel : cancels) {
        Outcome outcome;
        {
            // The cancel happens while this HeldPool is in scope. The completion is awaited only
            // after the block ends.
            test::HeldPool pool;
            const QUuid id = start(outcome);
            EXPECT_EQ(service.requestsInFlight(), 1);
            cancel(id);
            // The count drops at once, even though the background work has not finished.
            EXPECT_EQ(service.requestsInFlight(), 0);
        }
        ASSERT_TRUE(test::processEventsUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.error, OcrError(NetworkError::requestCanceled));
        EXPECT_TRUE(outcome.onMainThread);
    }
    test::processEventsUntil([] { return false; }, 100); // a late send would show here
    // Neither round may leave a request on the server, even after a pause long enough for a late
    // send.
    EXPECT_TRUE(server.requests().empty());
}

// A missing key or an empty appId is refused locally, as is a missing base URL or an empty Image;
// none of these may reach the server.
TEST_F(RecognitionServiceTest, NothingIsSentWithoutCredentialsOrAddress) {
    LogCapture log;
    Outcome noKey;
    const auto id = start(noKey, ocr::kAppId, std::nullopt, std::nullopt);
    // Even a refused request gets a real id, and its completion still runs.
    EXPECT_FALSE(id.isNull());
    Outcome emptyId;
    start(emptyId, "");
    ASSERT_TRUE(test::processEventsUntil([&] { return noKey.calls && emptyId.calls; }));
    for (const auto& outcome : {noKey, emptyId}) {
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(outcome.error, OcrError(RecognitionError::invalidCredentials()));
    }
    // Each refusal logs its hint once, so two refusals give exactly two lines.
    EXPECT_EQ(log.lines().filter("Set api keys before request").size(), 2);

    {
        // With no settings at all the error is a plain Error, and its text names the environment
        // variable to set.
        ScopedSettings unset(Settings::fromValues({}));
        const auto missing = run();
        ASSERT_TRUE(missing.error && missing.error->as<Error>());
        EXPECT_TRUE(missing.error->localizedDescription().contains("PELLWICK_OCR_BASE_URL"));
    }

    Outcome blank;
    // An empty Image fails before sending, with an Error in the Pellwick domain.
    service.recognize(Image(), QString(ocr::kAppId), QString(ocr::kAppKey), std::nullopt,
                      recordInto(blank));
    ASSERT_TRUE(test::processEventsUntil([&] { return blank.calls > 0; }));
    ASSERT_TRUE(blank.error && blank.error->as<Error>());
    EXPECT_EQ(blank.error->as<Error>()->domain, kPellwickErrorDomain);
    EXPECT_TRUE(server.requests().empty());
}

// With the debug log off, a request logs nothing. With it on, each request logs its parameters and
// a send line, then one success or error line. The image URL is shown only as "...", and the app
// key never appears.
TEST_F(RecognitionServiceTest, DebugLogHidesTheImageAndNeverShowsTheKey) {
    LogCapture log;
    run();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();

    OcrClient::setDebugLogEnabled(true);
    run();
    // kNotJson makes this the one request that ends in an error line.
    run(ocr::kNotJson);
    const auto lines = log.lines();
    const auto parameters = lines.filter("parameters: ");
    ASSERT_EQ(parameters.size(), 2);
    const auto logged = nlohmann::json::parse(
        parameters.front().mid(parameters.front().indexOf('{')).toStdString());
    EXPECT_EQ(logged["url"], "...");
    EXPECT_EQ(logged["ocr"], nlohmann::json::array({"math"}));
    EXPECT_EQ(lines.filter("Send request: ").size(), 2);
    EXPECT_EQ(lines.filter("Success request: ").size(), 1);
    EXPECT_EQ(lines.filter("Error request: ").size(), 1);
    EXPECT_TRUE(lines.filter(ocr::kAppKey).isEmpty());
    // The body itself carried the whole picture.
    const auto sent = nlohmann::json::parse(server.requests().back().body.toStdString());
    // Over 100 characters, so the real body held the whole encoded picture and only the log
    // shortened it.
    EXPECT_GT(sent["url"].get<std::string>().size(), 100u);
}

// outcome() turns transport data and a transport error into the completion's pair. An error wins
// even when a body arrived, and no data and no error together give the Pellwick "unpredictable"
// error with code -1.
TEST(RecognitionServiceOutcome, TransportErrorsWinAndNothingAtAllIsUnpredictable) {
    const Error cancelled{UrlError::kDomain, UrlError::Cancelled, "cancelled", {}};
    auto [error, result] = RecognitionService::outcome(QByteArray("{}"), cancelled);
    EXPECT_EQ(error, OcrError(NetworkError::requestCanceled));
    EXPECT_FALSE(result);

    std::tie(error, result) = RecognitionService::outcome(std::nullopt, std::nullopt);
    ASSERT_TRUE(error && error->as<Error>());
    EXPECT_EQ(error->as<Error>()->domain, kPellwickErrorDomain);
    EXPECT_EQ(error->as<Error>()->code, -1);
    EXPECT_EQ(error->localizedDescription(), "Unpredictable error, contact with support");
    EXPECT_FALSE(result);
}

TEST_F(RecognitionServiceTest, ManyRequestsWithRandomCancelsEachCompleteOnce) {
    // Each request is cancelled with one chance in four at once, one in four later from a
    // background thread, or, at i = 49, 99, 149 and 199 with one chance in four, by a background
    // cancelAllRequests. Whatever happens, every request must complete exactly once.
    constexpr int kRequests = 200;
    QHash<QUuid, int> calls;
    std::vector<QUuid> ids;
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < kRequests; ++i) {
        // Completions run on the main thread after this loop, so `ids` is complete by then.
        const auto id = service.recognize(picture(), QString(ocr::kAppId), QString(ocr::kAppKey),
                                          std::nullopt, [&calls, &ids, i](auto, auto) {
                                              EXPECT_TRUE(isMainThread());
                                              // Looks up ids[i] at delivery time. This is valid
                                              // only because the push below happens before any
                                              // completion runs.
                                              ++calls[ids[size_t(i)]];
                                          });
        ids.push_back(id);
        const auto dice = random->bounded(4);
        if (dice == 0)
            service.cancel(id); // at once, from the main thread
        else if (dice == 1)     // later, from a pool thread, racing the answer
            dispatchBackground([this, id] { service.cancel(id); });
        else if (dice == 2 && i % 50 == 49)
            dispatchBackground([this] { service.cancelAllRequests(); });
    }
    // Allows up to 60 seconds for all 200 completions.
    ASSERT_TRUE(test::processEventsUntil(
        [&] {
            int total = 0;
            for (int n : std::as_const(calls))
                total += n;
            return total >= kRequests;
        },
        60000));
    test::processEventsUntil([] { return false; }, 200); // late extra calls would show here
    // calls is keyed by id, so 200 keys also shows that all 200 ids are distinct.
    EXPECT_EQ(calls.size(), kRequests);
    for (const auto& id : ids)
        EXPECT_EQ(calls.value(id), 1);
    EXPECT_EQ(service.requestsInFlight(), 0);
}

// Uses the shared service and OcrClient's static keys rather than the fixture, so it sets up its
// own server and settings.
TEST(OcrClient, RecognisesWithTheStoredKeysAndReplacesThem) {
    standin::Server server;
    standin::service("ocr")->install(server);
    ASSERT_TRUE(server.listen());
    ScopedSettings settings(Settings::fromValues({{Setting::OcrBaseUrl, server.baseUrl()}}));

    std::optional<OcrError> error;
    bool done = false;
    auto completion = [&](std::optional<OcrError> e, std::optional<RecognitionResult>) {
        error = e;
        done = true;
    };
    // Without keys (the client's are process-wide, and another test may have set them).
    RecognitionService::shared().recognize(picture(), std::nullopt, std::nullopt, std::nullopt,
                                           completion);
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
    // With no keys passed or stored, the request is refused before anything is sent.
    EXPECT_EQ(error, OcrError(RecognitionError::invalidCredentials()));
    EXPECT_TRUE(server.requests().empty());

    OcrClient::setApiKeys("first_app_id", "first_key");
    // A second setApiKeys replaces the first pair, and appId() reports the new one.
    OcrClient::setApiKeys(ocr::kAppId, ocr::kAppKey);
    EXPECT_EQ(OcrClient::appId(), ocr::kAppId);
    done = false;
    // recognize without explicit keys uses the stored pair; the header checked below shows it was
    // sent with the second key.
    OcrClient::recognize(picture(), std::vector<OcrFormat>{FormatAnswerSyntax::on}, completion);
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
    EXPECT_FALSE(error);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("app_key"), ocr::kAppKey);
}
