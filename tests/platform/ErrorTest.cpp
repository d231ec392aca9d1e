#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace pellwick;

namespace {

TEST(ErrorTest, UrlErrorsDescribeThemselvesWithoutTheirAddress) {
    const Error error =
        Error::url(UrlError::TimedOut, "https://api.example.org/v2/query?appid=SECRET");
    EXPECT_EQ(error.domain, UrlError::kDomain);
    EXPECT_EQ(error.localizedDescription, "The request timed out.");
    EXPECT_EQ(error.userInfo.value("failingURL").toString(),
              "https://api.example.org/v2/query?appid=SECRET");
    // The console form is what gets printed: it must not carry the address's credentials.
    EXPECT_EQ(error.debugDescription(),
              "Error Domain=URLErrorDomain Code=-1001 \"The request timed out.\"");

    // A code without a text of its own still reads as a network failure.
    EXPECT_EQ(Error::url(-1234).localizedDescription, "An unknown network error occurred.");
    // Same failure, whatever the wording.
    EXPECT_EQ(error, (Error{UrlError::kDomain, UrlError::TimedOut, "other text", {}}));
    EXPECT_FALSE(error == (Error{"OtherDomain", UrlError::TimedOut, {}, {}}));
}

} // namespace
