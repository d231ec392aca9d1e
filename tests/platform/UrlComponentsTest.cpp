/*
 * Checks percentEncodeQueryComponent and UrlComponents: which bytes a query component keeps, how
 * absolute URLs are split into parts and composed back, and that an encoded query reaches
 * standin::Server unchanged when sent through UrlSession. The first test walks all 128 ASCII code
 * points against one table; the last sends them all plus non-ASCII text and compares the recorded
 * request target with the composed string.
 */
#include "platform/net/UrlComponents.h"
#include "platform/net/UrlSession.h"

#include "StandinServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace pellwick;

namespace {

TEST(UrlComponentsTest, QueryEncodingKeepsExactlyItsCharacterSet) {
    // Letters, digits, -._~, the sub-delimiters other than & and =, and : @ / ? stay as they are,
    // so & and = inside a value can never split or end a query item.
    const QByteArray kept =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~!$'()*+,;:@/?";
    for (int byte = 0; byte < 128; ++byte) {
        const QString text(QChar(static_cast<char16_t>(byte)));
        const QString expected =
            kept.contains(static_cast<char>(byte))
                ? text
                : QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(percentEncodeQueryComponent(text), expected) << "byte " << byte;
    }
    // Non-ASCII text goes out as its UTF-8 bytes, upper-case hex.
    EXPECT_EQ(percentEncodeQueryComponent(QStringLiteral("\u03c0")), "%CF%80");
    EXPECT_EQ(percentEncodeQueryComponent(QStringLiteral("\u00e9\U0001F970")),
              "%C3%A9%F0%9F%A5%B0");
    // + is kept, so it passes through unchanged rather than as %2B, while ^ becomes %5E and =
    // becomes %3D.
    EXPECT_EQ(percentEncodeQueryComponent("solve+x^2Minus4=0"), "solve+x%5E2Minus4%3D0");
}

TEST(UrlComponentsTest, ParsesAndComposesAbsoluteUrls) {
    auto base = UrlComponents::parse("https://api.example.org/v2");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->scheme, "https");
    EXPECT_EQ(base->host, "api.example.org");
    EXPECT_FALSE(base->port);
    EXPECT_EQ(base->path, "/v2");
    // A URL without ? has no query items at all, which is distinct from an empty list of them.
    EXPECT_FALSE(base->queryItems);
    base->path += "/query";
    base->appendQueryItem("appid", QStringLiteral("K3T8ZP-RM2WXCA5E7"));
    base->appendQueryItem("input", QStringLiteral("solve+\\frac{+x+}{+2+}"));
    // An empty string composes to empty= while nullopt composes to the bare name flag.
    base->appendQueryItem("empty", QString());
    base->appendQueryItem("flag", std::nullopt);
    EXPECT_EQ(base->string(), "https://api.example.org/v2/query?appid=K3T8ZP-RM2WXCA5E7"
                              "&input=solve+%5Cfrac%7B+x+%7D%7B+2+%7D&empty=&flag");

    // Parsing decodes the path to /a b and the value 1%262 to 1&2, and string() encodes them back,
    // keeping the fragment.
    const auto local = UrlComponents::parse("http://127.0.0.1:8080/a%20b?x=1%262&y#frag");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->port, 8080);
    EXPECT_EQ(local->path, "/a b");
    const std::vector<UrlQueryItem> items{{"x", QStringLiteral("1&2")}, {"y", std::nullopt}};
    EXPECT_EQ(local->queryItems, items);
    EXPECT_EQ(local->string(), "http://127.0.0.1:8080/a%20b?x=1%262&y#frag");

    const auto ipv6 = UrlComponents::parse("http://[::1]:9/");
    ASSERT_TRUE(ipv6);
    // The brackets of an IPv6 host survive the round trip.
    EXPECT_EQ(ipv6->string(), "http://[::1]:9/");

    // An empty string, a relative path, text without a scheme, and a scheme with no host are all
    // rejected.
    for (const char* bad : {"", "/relative/path", "no scheme", "http://"})
        EXPECT_FALSE(UrlComponents::parse(bad)) << bad;
}

// What goes on the wire is exactly what the encoder wrote: nothing on the way re-encodes it.
TEST(UrlComponentsTest, EncodedQueryReachesTheServerByteForByte) {
    standin::Server server;
    ASSERT_TRUE(server.listen());
    server.route("GET", "/q", [](const standin::Request&) { return standin::Response::text(""); });

    QString everything;
    for (int c = 0; c < 128; ++c)
        everything += QChar(static_cast<char16_t>(c));
    everything += QStringLiteral("\u03c0\u00e9");
    auto components = UrlComponents::parse(server.baseUrl() + "/q");
    ASSERT_TRUE(components);
    components->appendQueryItem("input", everything);
    // Both parts need encoding here: the space in the name, and & and = in the value.
    components->appendQueryItem("a b", QStringLiteral("c&d=e"));
    const QString composed = components->string();

    std::atomic<bool> done{false};
    auto task = UrlSession().dataTask(components->url(), [&](auto, auto, auto) { done = true; });
    task->resume();
    ASSERT_TRUE(test::processEventsUntil([&] { return done.load(); }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The target the server recorded must equal the composed string after the base URL, byte for
    // byte.
    EXPECT_EQ(QString::fromLatin1(requests[0].target), composed.mid(server.baseUrl().size()));
    ASSERT_EQ(requests[0].queryItems().size(), 2u);
    // Decoding on the server's side gives back the exact original text: all 128 ASCII code points
    // and the two non-ASCII letters.
    EXPECT_EQ(requests[0].queryItems()[0].second, everything);
}

} // namespace
