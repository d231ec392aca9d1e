/*
 * Checks how a LaTeX problem becomes the answer service's URL: solveInput rewrites the LaTeX,
 * buildSolveQueryURL adds the fixed query items, and QueryBuilder percent-encodes the values and
 * orders the parameters. inputItem cuts the encoded input value out of a whole URL, so each row
 * can compare that part alone. Bases that are not absolute URLs give nullopt from both builders.
 */
#include "solver/SolveQuery.h"
#include "solver/QueryBuilder.h"

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

const QString base = QStringLiteral("https://api.example.com/v2");
const QString appID = QStringLiteral("K3T8ZP-RM2WXCA5E7");

QString inputItem(const QString& latex) {
    const QString url = buildSolveQueryURL(latex, base, appID).value_or(QString());
    // 7 is the length of "&input="; the value runs up to the next "&", which in these URLs is the
    // one before async.
    const qsizetype start = url.indexOf(QLatin1String("&input=")) + 7;
    return url.mid(start, url.indexOf(QLatin1Char('&'), start) - start);
}

} // namespace

TEST(SolveQuery, BuildsTheWholeUrlByteForByte) {
    const QString url =
        buildSolveQueryURL(QStringLiteral("x^2-4=0"), base, appID).value_or(QString());
    EXPECT_EQ(url, QLatin1String("https://api.example.com/v2/query?appid=K3T8ZP-RM2WXCA5E7"
                                 "&input=solve+x%5E2Minus4%3D0&async=false&output=json"
                                 "&podstate=Result__Step-by-step+solution&output=json"));
    // Both copies of output=json are kept; the second follows the podstate item.
    EXPECT_EQ(url.count(QLatin1String("output=json")), 2);
}

// solveInput prefixes "solve+", turns "+" into "Plus", "-" into "Minus" and each remaining space
// into "+", and drops a space just before "{". For example "x^{2} + 2x=0" becomes
// "solve+x^{2}+Plus+2x=0", and encoding then escapes "^", "{", "}" and "=" but leaves "+".
TEST(SolveQuery, RewritesTheLatexIntoTheServiceInput) {
    const struct {
        const char* latex;
        const char* rewritten;
        const char* sent;
    } cases[] = {
        {"x^{2} + 2x=0", "solve+x^{2}+Plus+2x=0", "solve+x%5E%7B2%7D+Plus+2x%3D0"},
        {"\\frac { x } { 2 }", "solve+\\frac{+x+}{+2+}", "solve+%5Cfrac%7B+x+%7D%7B+2+%7D"},
        {"", "solve+", "solve+"},
        {"a+b", "solve+aPlusb", "solve+aPlusb"},
        {"a + b", "solve+a+Plus+b", "solve+a+Plus+b"},
        {"--1", "solve+MinusMinus1", "solve+MinusMinus1"},
        {"a  {b}", "solve+a+{b}", "solve+a+%7Bb%7D"}, // only the space before "{" goes
        {"{ a }", "solve+{+a+}", "solve+%7B+a+%7D"},  // a space before "}" stays
        {"\\pi r", "solve+\\pi+r", "solve+%5Cpi+r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latex);
        EXPECT_EQ(solveInput(QString::fromUtf8(c.latex)), QString::fromUtf8(c.rewritten));
        EXPECT_EQ(inputItem(QString::fromUtf8(c.latex)), QLatin1String(c.sent));
    }
    // Non-ASCII goes out as its UTF-8 bytes: "π" is CF 80.
    EXPECT_EQ(inputItem(QStringLiteral("2\u03C0")), QLatin1String("solve+2%CF%80"));
}

// Characters of the query set stay literal, "+", "/" and "?" included; a space becomes %20, not
// "+", and "é" becomes its two UTF-8 bytes.
TEST(QueryBuilder, EncodesExactlyTheCharactersOutsideTheQuerySet) {
    const QString value = QStringLiteral("aZ09-._~!$'()*+,;:@/? &=^{}\\|#%\"<>[]`\u00E9");
    const std::optional<QUrl> url = QueryBuilder(value, QStringLiteral("id")).url(base);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(),
              "https://api.example.com/v2/query?appid=id"
              "&input=aZ09-._~!$'()*+,;:@/?%20%26%3D%5E%7B%7D%5C%7C%23%25%22%3C%3E%5B%5D%60%C3%A9"
              "&async=false");
}

// Setters return the builder itself for chaining. Items go out as appid, input and async, then
// format, assumption, scanner, includepodid and excludepodid, whatever order the setters ran in;
// an empty format still gives "format=".
TEST(QueryBuilder, SendsListsInServiceOrderWithScannersBeforePodIds) {
    QueryBuilder query(QStringLiteral("pi"), QStringLiteral("id"));
    const QueryBuilder& same = query.setAsync(true)
                                   .addExcludePodID(QStringLiteral("Ex"))
                                   .addIncludePodID(QStringLiteral("In"))
                                   .addScanner(QStringLiteral("Sc"))
                                   .addAssumption(QStringLiteral("a=b"))
                                   .addFormat(QStringLiteral("plaintext"))
                                   .addFormat(QString());
    EXPECT_EQ(&same, &query);
    // The base's own query "key=1" stays first, "/query" is appended to its path and the fragment
    // is dropped.
    EXPECT_EQ(query.url(QStringLiteral("http://127.0.0.1:8080/v2?key=1#frag"))->toEncoded(),
              "http://127.0.0.1:8080/v2/query?key=1&appid=id&input=pi&async=true"
              "&format=plaintext&format=&assumption=a%3Db&scanner=Sc&includepodid=In"
              "&excludepodid=Ex");
}

TEST(QueryBuilder, GivesNoUrlForABaseThatIsNotAbsolute) {
    const QueryBuilder query(QStringLiteral("x"), appID);
    // Empty, relative, hostless and unparsable bases, in that order.
    for (const char* bad : {"", "/v2", "v2", "https://", "not a url"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(query.url(QString::fromLatin1(bad)), std::nullopt);
        EXPECT_EQ(buildSolveQueryURL(QStringLiteral("x"), QString::fromLatin1(bad), appID),
                  std::nullopt);
    }
}
