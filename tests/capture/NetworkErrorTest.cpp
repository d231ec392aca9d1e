/*
 * Checks that networkErrorFrom sorts errors by code only within the URL-loading domain, matching
 * that domain exactly; unlisted codes, code 0 and any other domain come out unknown.
 */
#include "capture/NetworkError.h"

#include <gtest/gtest.h>

using namespace pellwick;

TEST(NetworkError, MapsUrlLoadingCodes) {
    const std::pair<int, NetworkError> cases[] = {
        {-1009, NetworkError::notConnectedToInternet},
        {-1018, NetworkError::internationalRoamingOff},
        {-1001, NetworkError::notReachedServer},
        {-1003, NetworkError::notReachedServer},
        {-1004, NetworkError::notReachedServer},
        {-1006, NetworkError::notReachedServer},
        {-1005, NetworkError::connectionLost},
        {-1017, NetworkError::incorrectDataReturned},
        {-1011, NetworkError::incorrectDataReturned},
        {-1000, NetworkError::incorrectDataReturned},
        {-1103, NetworkError::incorrectDataReturned},
        {-999, NetworkError::requestCanceled},
        {-1012, NetworkError::unknown},
        {-1007, NetworkError::unknown},
        {0, NetworkError::unknown},
    };
    // The code is streamed into the failure message so that a mismatch names it.
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(networkErrorFrom(Error{UrlError::kDomain, code, "x", {}}), expected) << code;
}

TEST(NetworkError, OtherDomainsAreUnknownWhateverTheCode) {
    EXPECT_EQ(networkErrorFrom(Error{"PosixErrorDomain", -1009, "x", {}}), NetworkError::unknown);
    // The domain comparison is case-sensitive: a lowercased name falls to unknown even with a
    // mapped code.
    EXPECT_EQ(networkErrorFrom(Error{"urlerrordomain", -999, "x", {}}), NetworkError::unknown);
}
