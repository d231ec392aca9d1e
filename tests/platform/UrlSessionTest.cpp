/*
 * Drives UrlSession and DataTask against a standin::Server on loopback and checks both what each
 * completion receives and what the server recorded. SetUp starts the server, answer() installs a
 * GET route, and run() makes a session, resumes its task, pumps the event loop until the
 * completion fires, and checks the task went from Suspended to Completed. Outcome keeps one
 * completion's arguments, thread and call count, which tests check ends at exactly one. Cases
 * cover error statuses, headers and bodies, cookies, failure codes, content decoding, redirects
 * and credentials, body limits, cancellation, concurrency and the debug description.
 */
#include "platform/net/UrlSession.h"
#include "platform/Dispatch.h"

#include "Compression.h"
#include "StandinServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <atomic>
#include <mutex>

using namespace pellwick;
using standin::Response;

namespace {

// What a completion saw, written on the session's queue and read by the test afterwards.
struct Outcome {
    // Guards the fields below while the completion writes them on the session's queue.
    std::mutex mutex;
    // Counts completions; the tests expect exactly one per task, never two.
    std::atomic<int> calls{0};
    std::optional<QByteArray> data;
    std::optional<HttpUrlResponse> response;
    std::optional<Error> error;
    // Starts true, and onSessionQueue starts false, so a completion that never ran cannot pass the
    // off-main-thread checks.
    bool onMainThread = true;
    bool onSessionQueue = false;

    // The returned function captures this, so the Outcome must outlive the task; the queue is
    // fetched now so the check compares against this session's delegate queue.
    DataTask::Completion completion(const UrlSession& session) {
        auto queue = session.delegateQueue();
        return [this, queue](std::optional<QByteArray> d, std::optional<HttpUrlResponse> r,
                             std::optional<Error> e) {
            std::lock_guard lock(mutex);
            data = std::move(d);
            response = std::move(r);
            error = std::move(e);
            onMainThread = isMainThread();
            onSessionQueue = queue->isCurrent();
            // Incremented last: a reader that sees calls above zero also sees every field written
            // before it.
            ++calls;
        };
    }
    bool wait() {
        // Returns false if no completion arrives within processEventsUntil's default wait.
        return test::processEventsUntil([this] { return calls.load() > 0; });
    }
    // Zero stands for no error, which the case tables use to mean success.
    int errorCode() const { return error ? error->code : 0; }
};

// Answers with a redirect of that status to `location`.
standin::Handler redirect(int status, const QString& location) {
    // The Location value goes out exactly as given, so cases can use relative, absolute, empty or
    // blank locations.
    return [status, location](const standin::Request&) {
        Response moved = Response::text("moved", status);
        moved.headers.emplace_back("Location", location.toUtf8());
        return moved;
    };
}

class UrlSessionTest : public ::testing::Test {
protected:
    // ASSERT inside SetUp stops the test before any request if the server could not take a port.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    QUrl url(const QString& pathAndQuery) const { return QUrl(server.baseUrl() + pathAndQuery); }

    void answer(const QString& path, Response response) {
        // A later route for the same path replaces an earlier one, so loops can call answer on one
        // path with a new response each time.
        server.route("GET", path, [response](const standin::Request&) { return response; });
    }

    // Runs one request to completion and returns what the completion saw.
    std::unique_ptr<Outcome> run(const UrlRequest& request,
                                 UrlSessionConfiguration configuration = {}) {
        // Held by unique_ptr so its address, captured by the completion, stays fixed when the
        // pointer is returned.
        auto outcome = std::make_unique<Outcome>();
        UrlSession session(configuration);
        auto task = session.dataTask(request, outcome->completion(session));
        // A task stays Suspended until resume is called.
        EXPECT_EQ(task->state(), DataTask::State::Suspended);
        task->resume();
        // EXPECT, not ASSERT, because gtest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(outcome->wait());
        EXPECT_EQ(task->state(), DataTask::State::Completed);
        return outcome;
    }

    standin::Server server;
};

TEST_F(UrlSessionTest, AnswersOfEveryStatusArriveWithBodyAndHeadersOffTheMainThread) {
    struct Case {
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {200, R"({"ok":true})"}, {500, R"({"queryresult":{}})"}, {404, "missing"}, {200, ""}};
    for (const Case& c : cases) {
        Response response = Response::text(c.body, c.status);
        response.headers.emplace_back("X-Pellwick", "yes");
        answer("/status", response);
        const auto outcome = run(UrlRequest(url("/status")));
        SCOPED_TRACE(c.status);
        EXPECT_FALSE(outcome->error);
        ASSERT_TRUE(outcome->data);
        EXPECT_EQ(*outcome->data, c.body);
        ASSERT_TRUE(outcome->response);
        EXPECT_EQ(outcome->response->statusCode, c.status);
        // Header lookup ignores case: the field was sent as X-Pellwick.
        EXPECT_EQ(outcome->response->value("x-pellwick"), QByteArray("yes"));
        EXPECT_FALSE(outcome->onMainThread);
        EXPECT_TRUE(outcome->onSessionQueue);
    }
}

TEST_F(UrlSessionTest, SendsMethodHeadersAndBodyAsGiven) {
    server.route("POST", "/v3/latex", [](const standin::Request&) { return Response::json("{}"); });
    UrlRequest request(url("/v3/latex"));
    request.httpMethod = "POST";
    // setValue takes the value first and the field name second; the assignment below then replaces
    // every field, this one included.
    request.setValue("first", "app_id");
    request.allHttpHeaderFields = {
        {"content-type", "application/json"}, {"app_id", "id"}, {"app_key", "key"}};
    request.httpBody = R"({"ocr":["math"]})";
    request.cachePolicy = UrlRequest::CachePolicy::ReloadIgnoringLocalCacheData;
    run(request);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const standin::Request& received = requests[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, request.httpBody);
    EXPECT_EQ(received.header("content-type"), QByteArray("application/json"));
    EXPECT_EQ(received.header("app_id"), QByteArray("id")); // replaced whole, "first" is gone
    EXPECT_EQ(received.header("app_key"), QByteArray("key"));
    // Names go out as written.
    EXPECT_TRUE(std::any_of(received.headers.begin(), received.headers.end(),
                            [](const auto& h) { return h.first == "app_key"; }));
}

TEST_F(UrlSessionTest, CookiesAreNeitherKeptNorSentWhenSwitchedOff) {
    Response setter = Response::text("set");
    setter.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    answer("/set", setter);
    answer("/get", Response::text("get"));

    for (const bool handleCookies : {true, false}) {
        server.clearRequests();
        // A fresh session each pass, so a cookie stored while handling was on cannot show up in
        // the pass with it off.
        UrlSession session;
        Outcome first, second;
        UrlRequest setRequest(url("/set"));
        setRequest.httpShouldHandleCookies = handleCookies;
        auto task = session.dataTask(setRequest, first.completion(session));
        task->resume();
        ASSERT_TRUE(first.wait());
        UrlRequest getRequest(url("/get"));
        getRequest.httpShouldHandleCookies = handleCookies;
        task = session.dataTask(getRequest, second.completion(session));
        task->resume();
        ASSERT_TRUE(second.wait());
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        // The second request carries a Cookie header only when both requests handled cookies.
        EXPECT_EQ(requests[1].header("Cookie").has_value(), handleCookies);
    }
}

TEST_F(UrlSessionTest, FailuresMapToUrlLoadingCodes) {
    // The probe takes a free loopback port and closes when its block ends, leaving a port nobody
    // listens on, so connecting to it is refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    Response midBody = Response::text(QByteArray(4096, 'x'));
    // The 4096-byte body is cut partway, which must count as a lost connection, not as a shorter
    // answer.
    midBody.closeMidBody = true;
    answer("/mid-body", midBody);
    Response dropped;
    dropped.closeWithoutAnswer = true;
    answer("/dropped", dropped);
    Response slow = Response::text("late");
    // A delay of 5 against the 0.2 timeout given in its case makes this request time out.
    slow.delay = 5;
    answer("/slow", slow);
    // A status of 200 with a body that does not inflate: the content cannot be decoded, which
    // is no answer of the server's.
    // A gzip stream whose deflated data was scrambled after the header.
    Response damagedGzip = Response::text(QByteArray::fromHex(
        "1f8b0800414c206b02ffab5690137613f70ae808f0d26908f0f744bfb8bc585a0700172a2c010000"));
    // Declared as gzip, so the session has to inflate the scrambled stream and fails with
    // CannotDecodeContentData rather than handing it on.
    damagedGzip.headers.emplace_back("Content-Encoding", "gzip");
    answer("/damaged-gzip", damagedGzip);
    // Header blocks past any reasonable size, whose Content-Length would be lost with them.
    Response hugeField = Response::text("hello");
    // A single 1 MiB field, and below a thousand separate fields, must both make the header block
    // unparseable.
    hugeField.headers.emplace_back("X-Padding", QByteArray(1 << 20, 'x'));
    answer("/huge-field", hugeField);
    Response manyFields = Response::text("hello");
    for (int i = 0; i < 1000; ++i)
        manyFields.headers.emplace_back("X-Field-" + QByteArray::number(i), "x");
    answer("/many-fields", manyFields);
    // Each value is sent as Content-Length: a negative number, digits with letters, a list of two,
    // and a 20-digit number above the largest 64-bit value, 18446744073709551615.
    for (const char* length : {"-5", "12abc", "5, 6", "99999999999999999999"}) {
        Response malformed = Response::text("hello");
        malformed.declaredLength = length;
        // The route path holds the raw length text, so the case for 5, 6 percent-encodes the comma
        // and space in its URL.
        answer(QStringLiteral("/length/") + QLatin1String(length), malformed);
    }

    struct Case {
        const char* name;
        QUrl url;
        double timeout;
        int code;
    };
    // The unknown host uses the reserved .invalid domain, which never resolves; an empty or
    // relative URL is BadUrl, while a well-formed ftp URL is UnsupportedUrl.
    const Case cases[] = {
        {"refused", QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)), 60,
         UrlError::CannotConnectToHost},
        {"unknown host", QUrl("http://nonexistent.invalid/"), 60, UrlError::CannotFindHost},
        {"closed mid-body", url("/mid-body"), 60, UrlError::NetworkConnectionLost},
        {"closed without answer", url("/dropped"), 60, UrlError::NetworkConnectionLost},
        {"timed out", url("/slow"), 0.2, UrlError::TimedOut},
        {"damaged gzip body", url("/damaged-gzip"), 60, UrlError::CannotDecodeContentData},
        {"negative length", url("/length/-5"), 60, UrlError::BadServerResponse},
        {"length with letters", url("/length/12abc"), 60, UrlError::BadServerResponse},
        {"two lengths", url("/length/5%2C%206"), 60, UrlError::BadServerResponse},
        {"length past 64 bits", url("/length/99999999999999999999"), 60,
         UrlError::BadServerResponse},
        {"a 1 MiB header field", url("/huge-field"), 60, UrlError::CannotParseResponse},
        {"a thousand header fields", url("/many-fields"), 60, UrlError::CannotParseResponse},
        {"empty URL", QUrl(), 60, UrlError::BadUrl},
        {"relative URL", QUrl("/just/a/path"), 60, UrlError::BadUrl},
        {"unsupported scheme", QUrl("ftp://127.0.0.1/file"), 60, UrlError::UnsupportedUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the request's timeout interval, 60 for every case but the slow
        // one.
        const auto outcome = run(UrlRequest(c.url, c.timeout));
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->domain, UrlError::kDomain);
        EXPECT_EQ(outcome->error->code, c.code) << outcome->error->debugDescription().toStdString();
        // A failure delivers no data at all, not even the part that arrived before it.
        EXPECT_FALSE(outcome->data);
        EXPECT_FALSE(outcome->onMainThread);
    }
}

TEST_F(UrlSessionTest, APostIsNeverSentAgainAfterTheConnectionDrops) {
    // The server reads the whole request, then closes without answering: a service may already
    // have counted it.
    server.route("POST", "/recognize", [](const standin::Request&) {
        Response dropped;
        dropped.closeWithoutAnswer = true;
        return dropped;
    });
    UrlRequest request(url("/recognize"));
    request.httpMethod = "POST";
    request.setValue("application/json", "Content-Type");
    request.httpBody = R"({"src":"data:image/jpeg;base64,AAAA"})";
    const auto outcome = run(request);
    EXPECT_EQ(outcome->errorCode(), UrlError::NetworkConnectionLost);
    const auto requests = server.requests();
    // The server recorded exactly one request carrying the whole body, so the session did not
    // retry the POST after the drop.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, request.httpBody);
}

// Bodies with a content coding arrive decoded, and only when their stream ended where it
// should: a stream cut short would otherwise pass for a whole, shorter answer.
TEST_F(UrlSessionTest, CompressedBodiesArriveDecodedAndOnlyWhenWhole) {
    // Pod ids vary with i * 7919 % 1009: i = 1 gives Pod856, i = 2 gives Pod703.
    QByteArray payload = R"({"queryresult":{"pods":[)";
    for (int i = 0; i < 300; ++i)
        payload += R"({"id":"Pod)" + QByteArray::number(i * 7919 % 1009) + R"("},)";
    payload += "{}]}}";
    const QByteArray gzip = test::gzipped(payload);
    const QByteArray zlib = test::deflated(payload);
    // Passing false gives the stream the cases below call bare deflate.
    const QByteArray bare = test::deflated(payload, false);
    const QByteArray brotli = test::brotliCompressed(payload);
    QByteArray wrongChecksum = gzip;
    // A gzip member ends with an 8-byte trailer, the CRC-32 then the input size, so the byte six
    // from the end lies in the CRC-32; inverting it leaves the data inflating but the checksum
    // wrong.
    wrongChecksum[wrongChecksum.size() - 6] = char(~wrongChecksum[wrongChecksum.size() - 6]);

    struct Case {
        const char* name;
        const char* coding;
        QByteArray body;
        bool whole;
        int status = 200;
    };
    // chopped(8) drops the whole gzip trailer and chopped(4) the zlib Adler-32 checksum; compress
    // and a list of two codings are not accepted, and any body with these faults must fail with
    // CannotDecodeContentData and no data.
    const Case cases[] = {
        {"gzip", "gzip", gzip, true},
        {"gzip in two members", "gzip",
         test::gzipped(payload.left(100)) + test::gzipped(payload.mid(100)), true},
        {"gzip as the answer of an error status", "gzip", gzip, true, 503},
        {"deflate", "deflate", zlib, true},
        {"bare deflate", "deflate", bare, true},
        {"brotli", "br", brotli, true},
        {"no coding named", "identity", payload, true},
        {"gzip cut short", "gzip", gzip.left(gzip.size() / 2), false},
        {"gzip without its trailer", "gzip", gzip.chopped(8), false},
        {"gzip with a wrong checksum", "gzip", wrongChecksum, false},
        {"gzip with bytes after it", "gzip", gzip + "trailing", false},
        {"gzip whose second member is cut short", "gzip", gzip + test::gzipped(payload).left(20),
         false},
        {"deflate cut short", "deflate", zlib.chopped(20), false},
        {"deflate without its checksum", "deflate", zlib.chopped(4), false},
        {"bare deflate cut short", "deflate", bare.chopped(20), false},
        {"brotli cut short", "br", brotli.chopped(4), false},
        {"a coding not offered", "compress", payload, false},
        {"two codings", "gzip, br", gzip, false},
    };
    // With the length undeclared the answer ends when the server closes, so a cut stream cannot be
    // caught by a short byte count and must be caught by the decoder seeing its stream end early.
    for (const bool undeclaredLength : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (undeclaredLength ? ", ended by closing" : ""));
            Response response = Response::json(c.body, c.status);
            response.headers.emplace_back("Content-Encoding", c.coding);
            response.undeclaredLength = undeclaredLength;
            answer("/coded", response);
            const auto outcome = run(UrlRequest(url("/coded")));
            if (c.whole) {
                EXPECT_FALSE(outcome->error);
                ASSERT_TRUE(outcome->data);
                EXPECT_EQ(*outcome->data, payload);
                // A 503 with a gzip body is decoded too, and its status kept.
                EXPECT_EQ(outcome->response->statusCode, c.status);
            } else {
                EXPECT_EQ(outcome->errorCode(), UrlError::CannotDecodeContentData);
                EXPECT_FALSE(outcome->data);
            }
        }
    }
    // The last request advertised exactly the three codings the cases accept.
    EXPECT_EQ(server.requests().back().header("Accept-Encoding"), QByteArray("gzip, deflate, br"));
}

// A redirect that keeps the method takes the POST and its body to where the service points,
// once; a connection dropped there still does not send it again. One that does not keep it goes
// on as a GET without the body.
TEST_F(UrlSessionTest, APostFollowsARedirectOnceAndNeverSendsItsBodyTwiceToOnePlace) {
    server.route("POST", "/temporary", redirect(307, "/v3/latex"));
    server.route("POST", "/permanent", redirect(308, server.baseUrl() + "/v3/latex"));
    // /twice leads to /temporary, which redirects again, so a POST follows one redirect at most
    // and this chain fails after two requests.
    server.route("POST", "/twice", redirect(307, "/temporary"));
    server.route("POST", "/to-a-drop", redirect(307, "/dropped"));
    server.route("POST", "/see-other", redirect(303, "/v3/latex"));
    server.route("POST", "/elsewhere", redirect(307, "ftp://127.0.0.1/latex"));
    // Empty, blank, ftp and 1 MiB locations all end as RedirectToNonExistentLocation without a
    // second request, while a 4096-character query is followed.
    server.route("POST", "/nowhere", redirect(307, ""));
    server.route("POST", "/blank", redirect(307, "  "));
    server.route("POST", "/long", redirect(307, "/v3/latex?pad=" + QString(4096, 'x')));
    server.route("POST", "/huge", redirect(307, "/v3/latex?pad=" + QString(1 << 20, 'x')));
    const auto answered = [](const standin::Request&) {
        return Response::json(R"({"latex":"x"})");
    };
    server.route("POST", "/v3/latex", answered);
    server.route("GET", "/v3/latex", answered);
    server.route("POST", "/dropped", [](const standin::Request&) {
        Response dropped;
        dropped.closeWithoutAnswer = true;
        return dropped;
    });

    struct Case {
        const char* path;
        int code; // 0: the answer of /v3/latex
        QStringList reached;
    };
    const Case cases[] = {
        {"/temporary", 0, {"POST /temporary", "POST /v3/latex"}},
        {"/permanent", 0, {"POST /permanent", "POST /v3/latex"}},
        {"/see-other", 0, {"POST /see-other", "GET /v3/latex"}},
        {"/twice", UrlError::HttpTooManyRedirects, {"POST /twice", "POST /temporary"}},
        {"/to-a-drop", UrlError::NetworkConnectionLost, {"POST /to-a-drop", "POST /dropped"}},
        {"/elsewhere", UrlError::RedirectToNonExistentLocation, {"POST /elsewhere"}},
        {"/nowhere", UrlError::RedirectToNonExistentLocation, {"POST /nowhere"}},
        {"/blank", UrlError::RedirectToNonExistentLocation, {"POST /blank"}},
        {"/long", 0, {"POST /long", "POST /v3/latex"}},
        {"/huge", UrlError::RedirectToNonExistentLocation, {"POST /huge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.clearRequests();
        UrlRequest request(url(c.path));
        request.httpMethod = "POST";
        // Every hop here stays on one origin, so app_id must arrive on each request.
        request.allHttpHeaderFields = {{"content-type", "application/json"}, {"app_id", "id"}};
        request.httpBody = R"({"src":"data:image/jpeg;base64,AAAA"})";
        const auto outcome = run(request);
        EXPECT_EQ(outcome->errorCode(), c.code);
        if (!c.code) {
            EXPECT_EQ(outcome->data, QByteArray(R"({"latex":"x"})"));
        }
        QStringList reached;
        for (const standin::Request& received : server.requests()) {
            reached << QString::fromLatin1(received.method) + ' ' + received.path;
            EXPECT_EQ(received.header("app_id"), QByteArray("id"));
            // Each POST carries the original body; after the 303 the request is a GET with no
            // content-type.
            if (received.method == "POST") {
                EXPECT_EQ(received.body, request.httpBody);
            } else {
                EXPECT_FALSE(received.header("content-type"));
            }
        }
        EXPECT_EQ(reached, c.reached);
    }
}

// Credentials go only to the origin they were given for: a redirect to another host or port
// takes the request on without them, and without every other field a service might keep one
// in; a chain ends after a few redirects in all, whoever answers them.
TEST_F(UrlSessionTest, ARedirectToAnotherOriginLeavesTheCredentialsBehind) {
    standin::Server other;
    // Tries a second loopback address, else any free port; either way the other server's origin
    // differs from the first one's by host or port.
    ASSERT_TRUE(other.listen(0, "127.0.0.2") || other.listen(0));
    for (const int status : {301, 302, 303, 307, 308}) {
        const QString path = QStringLiteral("/%1").arg(status);
        server.route("POST", path, redirect(status, other.baseUrl() + "/v3/latex"));
        server.route("GET", path, redirect(status, other.baseUrl() + "/v3/latex"));
    }
    // POST /loop goes to the other server, where /loop redirects to itself until the redirect
    // bound stops it.
    server.route("POST", "/loop", redirect(301, other.baseUrl() + "/loop"));
    other.route("GET", "/loop", redirect(301, "/loop"));
    server.route("GET", "/away-and-back", redirect(302, other.baseUrl() + "/back"));
    // /back returns to the first server, and that returning request must carry no credentials.
    other.route("GET", "/back", redirect(302, server.baseUrl() + "/v3/latex"));
    const auto answered = [](const standin::Request&) {
        return Response::json(R"({"latex":"x"})");
    };
    for (standin::Server* s : {&server, &other}) {
        s->route("POST", "/v3/latex", answered);
        s->route("GET", "/v3/latex", answered);
    }

    struct Case {
        QByteArray method;
        const char* path;
        int code; // 0: the answer of /v3/latex
        QStringList reachedElsewhere;
    };
    // The chain follows kMaximumRedirects redirects, the first from this server and the rest on
    // the other, so the other server records that many GETs before HttpTooManyRedirects.
    const QStringList loop(DataTask::kMaximumRedirects, "GET /loop");
    // 301, 302 and 303 turn a POST into a GET without its body; 307 and 308 keep the POST and its
    // body; a GET stays a GET.
    const Case cases[] = {
        {"POST", "/301", 0, {"GET /v3/latex"}},
        {"POST", "/302", 0, {"GET /v3/latex"}},
        {"POST", "/303", 0, {"GET /v3/latex"}},
        {"POST", "/307", 0, {"POST /v3/latex"}},
        {"POST", "/308", 0, {"POST /v3/latex"}},
        {"GET", "/301", 0, {"GET /v3/latex"}},
        {"GET", "/307", 0, {"GET /v3/latex"}},
        {"POST", "/loop", UrlError::HttpTooManyRedirects, loop},
        {"GET", "/away-and-back", 0, {"GET /back"}},
    };
    // Fields that must never reach the other origin; Accept, which holds no credential, must still
    // go along.
    const QByteArray credentials[] = {"app_id", "app_key", "Authorization", "Cookie"};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.method + ' ' + c.path).toStdString());
        server.clearRequests();
        other.clearRequests();
        UrlRequest request(url(c.path));
        request.httpMethod = c.method;
        request.allHttpHeaderFields = {{"app_id", "id"},
                                       {"app_key", "secret-key"},
                                       {"Authorization", "Bearer secret-token"},
                                       {"Cookie", "session=secret"},
                                       {"Accept", "application/json"}};
        if (c.method == "POST") {
            request.setValue("application/json", "Content-Type");
            request.httpBody = R"({"src":"data:image/jpeg;base64,AAAA"})";
        }
        const auto outcome = run(request);
        EXPECT_EQ(outcome->errorCode(), c.code);
        if (!c.code) {
            EXPECT_EQ(outcome->data, QByteArray(R"({"latex":"x"})"));
        }
        QStringList reached;
        for (const standin::Request& received : other.requests()) {
            reached << QString::fromLatin1(received.method) + ' ' + received.path;
            for (const QByteArray& name : credentials)
                EXPECT_FALSE(received.header(name)) << name.constData();
            EXPECT_EQ(received.header("Accept"), QByteArray("application/json"));
            // Only POST hops carry the body; GET hops carry none.
            EXPECT_EQ(received.body, received.method == "POST" ? request.httpBody : QByteArray());
        }
        EXPECT_EQ(reached, c.reachedElsewhere);
        // The first request had them all; one led back here after leaving has none.
        const auto here = server.requests();
        ASSERT_FALSE(here.empty());
        for (const QByteArray& name : credentials)
            EXPECT_TRUE(here.front().header(name)) << name.constData();
        // Every request after the first reached here only by coming back from the other origin, so
        // none may carry app_key.
        for (size_t i = 1; i < here.size(); ++i)
            EXPECT_FALSE(here[i].header("app_key"));
    }
}

// A chain on the request's own origin keeps the credentials, and ends all the same: from /hop0
// the answer is the most redirects away that a request follows, from /hop-1 one more.
TEST_F(UrlSessionTest, ARedirectOnTheSameOriginKeepsTheCredentialsWithinTheBound) {
    const int most = DataTask::kMaximumRedirects;
    // /hop-1 up to /hop(most - 1) each redirect to the next number, and /hop(most) answers.
    for (int hop = -1; hop < most; ++hop)
        server.route("GET", QStringLiteral("/hop%1").arg(hop),
                     redirect(302, QStringLiteral("/hop%1").arg(hop + 1)));
    answer(QStringLiteral("/hop%1").arg(most), Response::text("here"));
    for (const auto& [start, code] :
         {std::pair{"/hop0", 0}, std::pair{"/hop-1", int(UrlError::HttpTooManyRedirects)}}) {
        SCOPED_TRACE(start);
        server.clearRequests();
        UrlRequest request(url(start));
        request.setValue("secret-key", "app_key");
        const auto outcome = run(request);
        EXPECT_EQ(outcome->errorCode(), code);
        EXPECT_EQ(outcome->data, code ? std::nullopt : std::optional(QByteArray("here")));
        const auto requests = server.requests();
        // Both starts make most + 1 requests, each still carrying the key, since no hop leaves the
        // origin.
        EXPECT_EQ(requests.size(), size_t(most + 1));
        for (const standin::Request& received : requests)
            EXPECT_EQ(received.header("app_key"), QByteArray("secret-key"));
    }
}

TEST_F(UrlSessionTest, BodiesOverTheLimitFailInsteadOfFillingMemory) {
    Response declared = Response::text(QByteArray(5000, 'a'));
    answer("/declared", declared);
    Response undeclared = declared;
    undeclared.undeclaredLength = true;
    answer("/undeclared", undeclared);
    answer("/fits", Response::text(QByteArray(1000, 'a')));

    UrlSessionConfiguration small;
    // A limit of 1000 bytes: /declared announces 5000 in Content-Length, while /undeclared has no
    // length and must be stopped while reading.
    small.maximumBodySize = 1000;
    for (const char* path : {"/declared", "/undeclared"}) {
        SCOPED_TRACE(path);
        const auto outcome = run(UrlRequest(url(path)), small);
        EXPECT_EQ(outcome->errorCode(), UrlError::DataLengthExceedsMaximum);
        EXPECT_FALSE(outcome->data);
    }
    // Decoding stops at the limit too, however small the compressed body.
    Response bomb = Response::text(test::gzipped(QByteArray(8 << 20, '\0')));
    // The body inflates to 8 << 20 zero bytes, that is 8 MiB, so the inflated size, not the size
    // sent, is what is held to the limit.
    bomb.headers.emplace_back("Content-Encoding", "gzip");
    answer("/bomb", bomb);
    EXPECT_EQ(run(UrlRequest(url("/bomb")), small)->errorCode(),
              UrlError::DataLengthExceedsMaximum);

    const auto fits = run(UrlRequest(url("/fits")), small);
    EXPECT_FALSE(fits->error);
    // A body of exactly 1000 bytes is accepted, so the limit itself still fits.
    EXPECT_EQ(fits->data->size(), 1000);
    // The default limit is 64 << 20 bytes, that is 64 MiB.
    EXPECT_EQ(UrlSessionConfiguration::defaultConfiguration().maximumBodySize, 64 << 20);
}

TEST_F(UrlSessionTest, CancelDeliversCancelledOnceWhetherRunningOrNotYetStarted) {
    Response slow = Response::text("late");
    slow.delay = 30;
    answer("/slow", slow);

    // Running: the request has reached the server.
    UrlSession session;
    Outcome running;
    auto task = session.dataTask(UrlRequest(url("/slow")), running.completion(session));
    task->resume();
    // resume moves the task to Running at once, before any answer.
    EXPECT_EQ(task->state(), DataTask::State::Running);
    // Waiting until the server has recorded the request makes the cancel hit a request already in
    // flight.
    ASSERT_TRUE(test::processEventsUntil([&] { return server.requests().size() == 1; }));
    task->cancel();
    ASSERT_TRUE(running.wait());
    EXPECT_EQ(running.errorCode(), UrlError::Cancelled);
    EXPECT_FALSE(running.onMainThread);
    EXPECT_EQ(task->state(), DataTask::State::Completed);
    task->cancel(); // after completion: nothing more
    // Resuming a completed task must not send the request again, as the final count of one request
    // shows.
    task->resume();

    // Never resumed: completes as cancelled and sends nothing.
    Outcome suspended;
    auto idle = session.dataTask(UrlRequest(url("/slow")), suspended.completion(session));
    // Cancelling before resume still completes the task once, with Cancelled.
    idle->cancel();
    ASSERT_TRUE(suspended.wait());
    EXPECT_EQ(suspended.errorCode(), UrlError::Cancelled);
    // Resuming after that sends nothing.
    idle->resume();

    // Pumps the event loop for 100 with a predicate that never holds, giving any second completion
    // or late request time to show up.
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(running.calls.load(), 1);
    EXPECT_EQ(suspended.calls.load(), 1);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlSessionTest, ManySessionsRunConcurrentlyAndEachCompletesOnce) {
    // The echo answers with the query, so /echo?7 comes back as 7.
    server.route("GET", "/echo",
                 [](const standin::Request& request) { return Response::text(request.query); });
    constexpr int kCount = 40;
    std::vector<std::unique_ptr<Outcome>> outcomes;
    std::vector<std::shared_ptr<DataTask>> tasks;
    for (int i = 0; i < kCount; ++i) {
        outcomes.push_back(std::make_unique<Outcome>());
        UrlSession session; // a session per request, dropped at once: its task keeps it alive
        tasks.push_back(session.dataTask(UrlRequest(url(QStringLiteral("/echo?%1").arg(i))),
                                         outcomes.back()->completion(session)));
        tasks.back()->resume();
        // Every fourth task, i = 3, 7, up to 39, ten in all, is cancelled right after resume.
        if (i % 4 == 3)
            tasks.back()->cancel();
    }
    ASSERT_TRUE(test::processEventsUntil([&] {
        return std::all_of(outcomes.begin(), outcomes.end(),
                           [](const auto& o) { return o->calls.load() > 0; });
    }));
    test::processEventsUntil([] { return false; }, 100);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i]->calls.load(), 1);
        // A cancel right after resume can lose the race to the answer, so a cancelled task may
        // still finish with its data; either way it completes exactly once, with Cancelled or with
        // its own number.
        if (outcomes[i]->error)
            EXPECT_EQ(outcomes[i]->errorCode(), UrlError::Cancelled);
        else
            EXPECT_EQ(*outcomes[i]->data, QByteArray::number(i));
    }
}

TEST(UrlRequestTest, DebugDescriptionShowsNeitherQueryNorHeadersNorBody) {
    // The URL carries a user and password, a query and a fragment; the description may show only
    // scheme, host, path and the method.
    UrlRequest request(QUrl("https://user:pw@api.example.org/v3/latex?appid=SECRET#x"));
    request.httpMethod = "POST";
    request.setValue("SECRETKEY", "app_key");
    request.httpBody = "SECRETBODY";
    const QString text = request.debugDescription();
    EXPECT_TRUE(text.contains("https://api.example.org/v3/latex")) << text.toStdString();
    EXPECT_TRUE(text.contains("POST"));
    EXPECT_FALSE(text.contains("SECRET"));
    EXPECT_FALSE(text.contains("pw"));
    // A request built without a timeout gets 60.
    EXPECT_EQ(request.timeoutInterval, 60.0);
}

} // namespace
