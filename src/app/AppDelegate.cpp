#include "app/AppDelegate.h"

#include "capture/OcrClient.h"
#include "platform/Log.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace pellwick {

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::reportSettingsProblems(const Settings& settings) {
    QStringList problems;
    for (Setting setting : kAllSettings)
        if (const auto value = settings.value(setting); !value)
            problems << value.error().localizedDescription;
    // A missing setting's message already says what is wrong with the file.
    const QString fileProblem = settings.fileProblem();
    if (!fileProblem.isEmpty() && !problems.join('\n').contains(fileProblem))
        problems.prepend(fileProblem);
    for (const QString& problem : problems)
        logLine(problem);
}

bool AppDelegate::didFinishLaunching() {
    const Settings settings = Settings::current();
    reportSettingsProblems(settings);
    const auto appId = settings.value(Setting::OcrAppId);
    const auto appKey = settings.value(Setting::OcrAppKey);
    if (appId && appKey)
        OcrClient::setApiKeys(*appId, *appKey);

    // An empty first screen until the screens come.
    rootView_ = std::make_unique<View>();
    rootView_->setBackgroundColor(Qt::white);
    window_ = std::make_unique<Window>();
    window_->setWindowTitle(QStringLiteral("Pellwick"));
    window_->setRootView(rootView_.get());
    window_->show();
    return true;
}

} // namespace pellwick
