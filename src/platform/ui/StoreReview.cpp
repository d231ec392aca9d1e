/*
 * Keeps three things in the preferences under one key: a launch count, the dates the review
 * question was asked, and whether the user went to rate. It uses them to ration the question. Each
 * public function loads the Record, changes it and stores it back whole, so nothing is held in
 * memory between calls. requestReview records the date before the alert shows, so a question
 * counts whether the answer is Rate or Not Now. Only Rate reaches openReviewPage, which marks the
 * record rated once the address has been handed off.
 */
#include "platform/ui/StoreReview.h"

#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/HandOff.h"

#include <QUrl>

#include <algorithm>

namespace pellwick {

namespace {

const QString kLaunches = QStringLiteral("launches");
const QString kRequests = QStringLiteral("requests");
const QString kRated = QStringLiteral("rated");

// What the ration keeps; anything unreadable in the stored record reads as nothing.
struct Record {
    qint64 launches = 0;
    std::vector<QDateTime> requests;
    bool rated = false;

    // A missing record gives the defaults. Each member is read only when it has the expected type,
    // a negative launch count reads as 0, and invalid dates are dropped.
    static Record load() {
        Record record;
        const auto stored = Preferences::standard().object(StoreReview::preferenceKey());
        if (!stored)
            return record;
        if (const PlistValue* launches = stored->member(kLaunches); launches && launches->integer())
            record.launches = std::max<qint64>(0, *launches->integer());
        if (const PlistValue* requests = stored->member(kRequests); requests && requests->array())
            for (const PlistValue& date : *requests->array())
                if (date.date() && date.date()->isValid())
                    record.requests.push_back(*date.date());
        if (const PlistValue* rated = stored->member(kRated); rated && rated->boolean())
            record.rated = *rated->boolean();
        return record;
    }

    // Rewrites the whole dictionary, so the dates that allowsARequest pruned are gone from the
    // stored record too.
    void store() const {
        PlistValue::Array dates;
        for (const QDateTime& date : requests)
            dates.emplace_back(date);
        Preferences::standard().setObject(StoreReview::preferenceKey(),
                                          PlistValue(PlistValue::Dictionary{
                                              {kLaunches, PlistValue(launches)},
                                              {kRequests, PlistValue(std::move(dates))},
                                              {kRated, PlistValue(rated)},
                                          }));
    }

    // Drops the requests that have left the period, and answers whether one more fits.
    bool allowsARequest(const QDateTime& now) {
        // A request dated exactly at the start counts as outside the period. Example: with
        // requests 400, 100 and 10 days ago, the first is dropped and two remain; 2 < 3, so one
        // more fits.
        const QDateTime start = now.addDays(-StoreReview::periodDays);
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                                      [&start](const QDateTime& date) { return date <= start; }),
                       requests.end());
        // noteLaunch runs as the program starts, so the first launch reads a count of 1 here and
        // is never asked.
        return !rated && launches > 1 && int(requests.size()) < StoreReview::maxRequests;
    }
};

} // namespace

QString StoreReview::preferenceKey() {
    return QStringLiteral("StoreReviewRequests");
}

QString StoreReview::promptTitle() {
    return localized(QStringLiteral("Enjoying Pellwick?"));
}

QString StoreReview::promptMessage() {
    return localized(
        QStringLiteral("Would you rate it in the store? The review page opens in your browser."));
}

void StoreReview::noteLaunch() {
    Record record = Record::load();
    record.launches += 1;
    record.store();
}

bool StoreReview::requestReview(ViewController& presenter) {
    // Another question on screen: this one would not show, so it is not asked.
    if (presenter.presentedViewController())
        return false;
    Record record = Record::load();
    if (!record.allowsARequest(Clock::current().date()))
        return false;
    // The date is stored before the alert appears, so a dismissed question still uses up one of
    // the three.
    record.requests.push_back(Clock::current().date());
    record.store();
    auto* alert =
        new AlertController(promptTitle(), promptMessage(), AlertController::Style::Alert);
    // Not Now has no handler: the record keeps the request and stays unrated.
    alert->addAction({localized(QStringLiteral("Not Now")), AlertAction::Style::Cancel, {}});
    alert->addAction({localized(QStringLiteral("Rate")), AlertAction::Style::Default,
                      [](const AlertAction&) { openReviewPage(); }});
    presenter.present(alert, true);
    return true;
}

bool StoreReview::openReviewPage() {
    const auto address = Settings::current().value(Setting::ReviewUrl);
    // With no usable address the record is not marked rated, so later requests can still ask.
    if (!address) {
        logLine(address.error().localizedDescription);
        return false;
    }
    // The record is marked rated only when the address was handed off successfully.
    if (!handoff::openUrl(QUrl(*address)))
        return false;
    Record record = Record::load();
    record.rated = true;
    record.store();
    return true;
}

} // namespace pellwick
