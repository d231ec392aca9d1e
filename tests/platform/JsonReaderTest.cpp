/*
 * Tests readJson, which returns either an nlohmann::json value or an Error in kJsonErrorDomain
 * whose code names the problem. The tests cover number kinds, Unicode and UTF-8 validation, the
 * allowFragments and maxDepth options, malformed input, and a 10 MiB document.
 */
#include "platform/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace pellwick;

namespace {

// In these tests, 0 stands for success, so a call can be compared directly with an expected error
// code.
int failureCode(std::string_view text, JsonReadOptions options = {}) {
    const auto result = readJson(text, options);
    return result ? 0 : result.error().code;
}

TEST(JsonReaderTest, ReadsValuesKeepingIntegersApartFromFloats) {
    // 18446744073709551615 is 2^64 - 1, which fits only an unsigned 64-bit integer. The escaped
    // surrogate pair must combine into the single code point compared below.
    const auto value = readJson(R"({"n": 3, "x": 3.0, "big": 18446744073709551615,
                                    "s": "\u00e9\ud83e\udd70", "a": [true, null]})");
    ASSERT_TRUE(value);
    EXPECT_TRUE((*value)["n"].is_number_integer());
    EXPECT_TRUE((*value)["x"].is_number_float());
    EXPECT_TRUE((*value)["big"].is_number_unsigned());
    EXPECT_EQ((*value)["s"], "\u00e9\U0001F970");
    EXPECT_EQ((*value)["a"], nlohmann::json::parse("[true, null]"));
    // A byte-order mark in front is tolerated.
    EXPECT_TRUE(readJson("\xEF\xBB\xBF{}"));
}

TEST(JsonReaderTest, TopLevelScalarsOnlyWhereFragmentsAreAllowed) {
    // readJson accepts every scalar with the default options, so fragments are allowed unless
    // allowFragments is turned off.
    const JsonReadOptions containersOnly{.allowFragments = false};
    for (const char* text : {"42", "\"text\"", "true", "null", "-1.5e3"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(readJson(text));
        EXPECT_EQ(failureCode(text, containersOnly), JsonNotContainer);
    }
    EXPECT_TRUE(readJson("[]", containersOnly));
    EXPECT_TRUE(readJson("{}", containersOnly));
}

TEST(JsonReaderTest, MalformedInputIsAnErrorNamingTheProblem) {
    struct Case {
        std::string text;
        int code;
    };
    // Empty input is JsonEmpty, but whitespace alone is a syntax error. The last case is built
    // with an explicit length of 7, so its NUL byte sits inside the input rather than ending it.
    const Case cases[] = {
        {"", JsonEmpty},
        {"   ", JsonSyntax},
        {"{\"a\":", JsonSyntax},
        {"[1,]", JsonSyntax},
        {"{\"a\":1} trailing", JsonSyntax},
        {"\"\xC3\x28\"", JsonSyntax},     // broken two-byte sequence
        {"\"\xC0\xAF\"", JsonSyntax},     // overlong "/"
        {"\"\xED\xA0\x80\"", JsonSyntax}, // an encoded surrogate
        {"[\"\xF8\x88\x80\x80\x80\"]", JsonSyntax},
        {"\"\\ud800\"", JsonSyntax}, // a lone escaped surrogate
        {std::string("[1,\0 2]", 7), JsonSyntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = readJson(c.text);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().domain, kJsonErrorDomain);
        EXPECT_EQ(result.error().code, c.code);
        EXPECT_FALSE(result.error().localizedDescription.isEmpty());
    }
}

TEST(JsonReaderTest, NestingIsBoundedBeforeAnythingIsBuilt) {
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        text += "1";
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    // 512 levels are accepted and 513 are rejected, which sets the default depth limit at 512.
    EXPECT_TRUE(readJson(nested(512, "[", "]")));
    EXPECT_EQ(failureCode(nested(513, "[", "]")), JsonTooDeep);
    // Object nesting counts toward the same limit. The unterminated 100000-bracket input still
    // reports JsonTooDeep rather than a syntax error, so depth is checked as brackets are met.
    EXPECT_EQ(failureCode(nested(100000, "{\"a\":", "}")), JsonTooDeep);
    EXPECT_EQ(failureCode(std::string(100000, '[')), JsonTooDeep); // unterminated as well
    EXPECT_EQ(failureCode(nested(3, "[", "]"), {.maxDepth = 2}), JsonTooDeep);
    // Brackets inside strings, escaped quotes included, are text, not nesting.
    const std::string brackets = "[\"\\\"" + std::string(1000, '[') + "\"]";
    EXPECT_TRUE(readJson(brackets));
}

// How the time grows with the size is measured by the benchmark; here a 10 MB answer must
// simply come through whole.
TEST(JsonReaderTest, ATenMegabyteAnswerComesThroughWhole) {
    const std::string pod =
        R"json({"id":"Result","subpods":[{"title":"","plaintext":"x = \u00b1 sqrt(2)"}]},)json";
    std::string text = "{\"pods\":[";
    size_t count = 0;
    // Appends pods until the next one would reach 10 << 20 = 10485760 bytes, counting them as it
    // goes.
    for (; text.size() + pod.size() < (10u << 20); ++count)
        text += pod;
    // Turns the last pod's trailing comma into the closing bracket of the array.
    text.back() = ']';
    text += "}";
    const auto value = readJson(text);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["pods"].size(), count);
    EXPECT_EQ((*value)["pods"].back()["subpods"][0]["plaintext"], "x = \u00b1 sqrt(2)");
}

} // namespace
