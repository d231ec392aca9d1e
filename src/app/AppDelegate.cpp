/*
 * Sets up the program's start. didFinishLaunching reads the current settings and logs their
 * problems. It passes the OCR credentials on only when both are present, then creates the window
 * and shows firstScreen's controller as the window's root. The delegate owns both the window and
 * the root controller, and the destructor detaches the root before either member is destroyed.
 */
#include "app/AppDelegate.h"

#include "capture/OcrClient.h"
#include "platform/Log.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace pellwick {

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() {
    // The root is cleared while the window still exists, so the window is never left holding the
    // controller once that member is freed.
    if (window_)
        setRootViewController(*window_, nullptr);
}

void AppDelegate::reportSettingsProblems(const Settings& settings) {
    QStringList problems;
    // An optional setting that is merely missing is not reported, but a malformed optional setting
    // is, and so is any required setting that fails.
    for (Setting setting : kAllSettings)
        if (const auto value = settings.value(setting);
            !value && !(Settings::isOptional(setting) && value.error().code == SettingMissing))
            problems << value.error().localizedDescription;
    // A missing setting's message already says what is wrong with the file.
    const QString fileProblem = settings.fileProblem();
    // The file problem goes in front only when no collected message already contains its text, so
    // one cause is not logged twice.
    if (!fileProblem.isEmpty() && !problems.join('\n').contains(fileProblem))
        problems.prepend(fileProblem);
    for (const QString& problem : problems)
        logLine(problem);
}

ViewController* AppDelegate::firstScreen() {
    const auto board = Storyboard::named(QStringLiteral("Main"));
    if (!board)
        logLine(board.error());
    else if (auto* splash =
                 (*board)->instantiateViewController<ViewController>(QStringLiteral("SplashVC")))
        return splash;
    // Without the interface files there is nothing to show but an empty screen.
    auto* empty = new ViewController;
    empty->view()->setBackgroundColor(Qt::white);
    return empty;
}

bool AppDelegate::didFinishLaunching() {
    const Settings settings = Settings::current();
    reportSettingsProblems(settings);
    const auto appId = settings.value(Setting::OcrAppId);
    const auto appKey = settings.value(Setting::OcrAppKey);
    // The keys are passed only as a pair: with either one missing, setApiKeys is not called at
    // all.
    if (appId && appKey)
        OcrClient::setApiKeys(*appId, *appKey);

    window_ = std::make_unique<Window>();
    window_->setWindowTitle(QStringLiteral("Pellwick"));
    rootController_.reset(firstScreen());
    setRootViewController(*window_, rootController_.get());
    window_->show();
    return true;
}

} // namespace pellwick
