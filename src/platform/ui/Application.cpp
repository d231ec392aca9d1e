#include "platform/ui/Application.h"

#include "platform/Localization.h"

#include <QApplication>

namespace pellwick::detail {

int applicationMain(int argc, char** argv, std::unique_ptr<ApplicationDelegate> (*makeDelegate)()) {
    QApplication app(argc, argv);
    // The names place the settings and preferences files.
    QCoreApplication::setOrganizationName(QStringLiteral("Pellwick"));
    QCoreApplication::setApplicationName(QStringLiteral("pellwick"));
    Localization::instance().useSystemLanguage();
    const std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();
    if (!delegate->didFinishLaunching())
        return 1;
    return app.exec();
}

} // namespace pellwick::detail
