#pragma once

#include <QString>

namespace pellwick {

class ViewController;

/// The store's review request, rationed as the phone platform rations it: the user is asked at
/// most three times in 365 days, never in the program's first launch, and never again once they
/// went to rate it. The question comes inside the program; only a yes hands the review page to
/// the browser. What the ration needs is kept in the preferences, dated by the current clock.
class StoreReview {
public:
    static constexpr int maxRequests = 3;
    static constexpr int periodDays = 365;
    /// The preference that keeps the launches, the dates of the requests and whether the user
    /// rated.
    static QString preferenceKey();

    /// Counts one launch of the program; the application does so as it starts.
    static void noteLaunch();
    /// Asks over `presenter` whether the user would rate the program, when the ration allows;
    /// answers whether it asked.
    static bool requestReview(ViewController& presenter);
    /// Opens the configured review address and records that the user went to rate; a missing
    /// or malformed setting is written to the console and nothing opens.
    static bool openReviewPage();

    /// The question's texts.
    static QString promptTitle();
    static QString promptMessage();
};

} // namespace pellwick
