/*
 * The splash screen. On load it starts a GET for the remote switch file and hides the logo. On
 * appear it fades the logo in, holds it, fades it out and then presents "MainNav" full screen. The
 * fetch and the animation do not wait for each other, so the rating switch is stored in
 * preferences whenever the response comes, which may be after the main navigation is shown.
 */
#include "app/SplashVC.h"

#include "app/RemoteSwitches.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/net/UrlSession.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Storyboard.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(SplashVC);

SplashVC::SplashVC() = default;
SplashVC::~SplashVC() = default;

// Each character is drawn with bounded(62) from the global generator; a length of zero or less
// gives an empty string.
QString SplashVC::randomString(int length) {
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString out;
    for (int i = 0; i < length; ++i)
        out += alphabet[int(QRandomGenerator::global()->bounded(quint32(alphabet.size())))];
    return out;
}

void SplashVC::fetchData(const QString& urlString, FetchCompletion completion) {
    const QUrl url(urlString, QUrl::StrictMode);
    // Any other URL returns here, and the completion is never called.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return;
    UrlSessionConfiguration configuration = UrlSessionConfiguration::defaultConfiguration();
    configuration.maximumBodySize = maximumSwitchFileSize;
    UrlSession session(configuration);
    auto task = session.dataTask(url, [completion](std::optional<QByteArray> data,
                                                   std::optional<HttpUrlResponse>,
                                                   std::optional<Error> error) {
        // The error and the body are reported in separate calls, so one response can call the
        // completion twice or once.
        if (error)
            completion(&*error, nullptr);
        if (data)
            completion(nullptr, &*data);
    });
    task->resume();
}

void SplashVC::saveSwitches(const QByteArray& data) {
    auto switches = RemoteSwitches::decode(data);
    if (!switches) {
        logLine(QStringLiteral("error on decode: ") + switches.error());
        return;
    }
    // The raw body is logged only once it has decoded.
    logLine(QString::fromUtf8(data));
    Preferences::standard().setString(rateMeKey, switches->rating);
}

void SplashVC::viewDidLoad() {
    ViewController::viewDidLoad();
    fetchRemoteSwitches();
    // The logo starts invisible so that the fade-in in viewWillAppear starts from nothing.
    if (tiravoIV)
        tiravoIV->setAlpha(0);
}

void SplashVC::fetchRemoteSwitches() {
    const auto base = Settings::current().value(Setting::ContentHostBaseUrl);
    if (!base) {
        logLine(base.error().localizedDescription);
        return;
    }
    // A fresh five-character id is added on each launch, so each request URL differs.
    fetchData(*base + QStringLiteral("/vorlane/?id=") + randomString(5),
              [](const Error* error, const QByteArray* data) {
                  if (error)
                      logLine(error->debugDescription());
                  if (data)
                      saveSwitches(*data);
              });
}

void SplashVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // If the splash is destroyed during an animation, the later steps see a null pointer and stop
    // before presenting anything.
    QPointer<SplashVC> self(this);
    View* logo = tiravoIV;
    View::animate(
        fadeInDuration,
        [logo] {
            if (logo)
                logo->setAlpha(1);
        },
        [self](bool) {
            if (!self)
                return;
            View* logo = self->tiravoIV;
            // The fade-out starts holdDuration after the fade-in ends, so the main navigation
            // comes after about 0.7 + 2.5 + 1.5 = 4.7 time units.
            View::animate(
                fadeOutDuration, holdDuration, AnimationOption::None,
                [logo] {
                    if (logo)
                        logo->setAlpha(0);
                },
                [self](bool) {
                    if (self)
                        self->presentMainNav();
                });
        });
}

void SplashVC::presentMainNav() {
    const Storyboard* board = storyboard();
    // Without a storyboard or a "MainNav" entry, nothing is presented and the splash stays.
    auto* nav = board ? board->instantiateViewController<ViewController>(QStringLiteral("MainNav"))
                      : nullptr;
    if (!nav)
        return;
    nav->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    present(nav, true);
}

} // namespace pellwick
