#pragma once

#include "platform/Error.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace pellwick {

/// The first screen: fetches the remote switches, fades the logo in and out, then shows the
/// navigation stack "MainNav" over itself for the rest of the run.
class SplashVC : public ViewController {
    Q_OBJECT
    Q_PROPERTY(pellwick::ImageView* tiravoIV MEMBER tiravoIV)

public:
    SplashVC();
    ~SplashVC() override;

    ImageView* tiravoIV = nullptr;

    static constexpr double fadeInDuration = 0.7;
    static constexpr double holdDuration = 2.5;
    static constexpr double fadeOutDuration = 1.5;
    /// The switch file is a few bytes; anything much longer is refused by the transfer.
    static constexpr qint64 maximumSwitchFileSize = 64 * 1024;

    /// `length` characters drawn uniformly from the 62 letters and digits.
    static QString randomString(int length);
    /// GETs `urlString`; the completion hears an error and, independently, the body, on the
    /// session's queue. A string that is not an http(s) URL does nothing.
    using FetchCompletion = std::function<void(const Error* error, const QByteArray* data)>;
    static void fetchData(const QString& urlString, FetchCompletion completion);
    /// Stores the "rating" switch as "ns_rateme"; a body that does not decode is said on the
    /// console and stores nothing.
    static void saveSwitches(const QByteArray& data);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void fetchRemoteSwitches();
    void presentMainNav();
};

} // namespace pellwick
