/*
 * Checks how RecognitionResult::fromBody sorts a response body into a result or a
 * RecognitionError, and how a result reads its string members.
 */
#include "capture/RecognitionResult.h"

#include <gtest/gtest.h>

using namespace pellwick;

// Only the exact text "Invalid credentials" is the credentials error; any other non-empty error
// string is notMath with that text, even with a trailing period, different case or a latex member.
// Empty, blank, scalar, HTML, truncated, invalid UTF-8 or long unclosed bodies fail to parse,
// while an empty, non-string or null error counts as success.
TEST(RecognitionResult, ErrorTextsDecideTheOutcome) {
    struct Case {
        QByteArray body;
        std::optional<RecognitionError> error;
    };
    const Case cases[] = {
        {R"({"error": "Invalid credentials"})", RecognitionError::invalidCredentials()},
        {R"({"error": "Invalid credentials."})", RecognitionError::notMath("Invalid credentials.")},
        {R"({"error": "invalid credentials"})", RecognitionError::notMath("invalid credentials")},
        {R"({"error": "No math found", "latex": "x"})", RecognitionError::notMath("No math found")},
        {"", RecognitionError::failedParseJSON()},
        {"   ", RecognitionError::failedParseJSON()},
        {R"("just a string")", RecognitionError::failedParseJSON()},
        {"42", RecognitionError::failedParseJSON()},
        {"null", RecognitionError::failedParseJSON()},
        {"<html>502</html>", RecognitionError::failedParseJSON()},
        {R"({"latex": "x")", RecognitionError::failedParseJSON()},
        {"{\"error\": \"\xff\"}", RecognitionError::failedParseJSON()},
        {QByteArray("[").repeated(100000), RecognitionError::failedParseJSON()},
        {R"({"error": ""})", std::nullopt},
        {R"({"error": 7, "latex": "x"})", std::nullopt},
        {R"({"error": null})", std::nullopt},
        {R"({"latex": "\\frac{1}{2}"})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto outcome = RecognitionResult::fromBody(c.body);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<RecognitionError>(outcome))
                << c.body.left(40).constData();
            EXPECT_EQ(std::get<RecognitionError>(outcome), *c.error) << c.body.left(40).constData();
            continue;
        }
        // A success keeps the raw bytes as data and the parsed object, which must equal a fresh
        // parse of the same body.
        ASSERT_TRUE(std::holds_alternative<RecognitionResult>(outcome)) << c.body.constData();
        const auto& result = std::get<RecognitionResult>(outcome);
        EXPECT_EQ(result.data, c.body);
        ASSERT_TRUE(result.parsed);
        EXPECT_EQ(*result.parsed, nlohmann::json::parse(c.body.toStdString()));
    }
}

// A top-level array is a success with no parsed object: the error text inside it is not treated as
// an error, and the raw bytes are still kept.
TEST(RecognitionResult, ArraysAreResultsWithoutParsedObject) {
    const QByteArray body = R"([{"error": "Invalid credentials"}])";
    const auto outcome = RecognitionResult::fromBody(body);
    ASSERT_TRUE(std::holds_alternative<RecognitionResult>(outcome));
    EXPECT_FALSE(std::get<RecognitionResult>(outcome).parsed);
    EXPECT_EQ(std::get<RecognitionResult>(outcome).data, body);
}

// Only string values are returned; a boolean member and a missing one both give nullopt.
TEST(RecognitionResult, ReadsStringMembers) {
    const auto outcome = RecognitionResult::fromBody(R"({"latex": "x^{2}", "mathml": true})");
    const auto& result = std::get<RecognitionResult>(outcome);
    EXPECT_EQ(result.stringMember("latex"), "x^{2}");
    EXPECT_EQ(result.stringMember("mathml"), std::nullopt);
    EXPECT_EQ(result.stringMember("absent"), std::nullopt);
}
