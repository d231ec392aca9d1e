#include "platform/ui/Application.h"

#include "platform/Localization.h"
#include "platform/ui/FrameLog.h"
#include "platform/ui/StoreReview.h"

#include <QApplication>
#include <QEvent>

namespace pellwick::detail {

namespace {

// Start-up timing: with PELLWICK_EXIT_AFTER_FIRST_FRAME set, the program ends once its first
// frame has been painted, so that start to first frame can be timed from outside.
class ExitAfterFirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);
            // Queued, so the frame is painted and shown before the loop ends.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int applicationMain(int argc, char** argv, std::unique_ptr<ApplicationDelegate> (*makeDelegate)()) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("PELLWICK_EXIT_AFTER_FIRST_FRAME"))
        app.installEventFilter(new ExitAfterFirstFrame(&app));
    FrameLog::startFromEnvironment();
    // The names place the settings and preferences files.
    QCoreApplication::setOrganizationName(QStringLiteral("Pellwick"));
    QCoreApplication::setApplicationName(QStringLiteral("pellwick"));
    Localization::instance().useSystemLanguage();
    StoreReview::noteLaunch();
    const std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();
    if (!delegate->didFinishLaunching())
        return 1;
    return app.exec();
}

} // namespace pellwick::detail
