// The yardstick for the program's start-up: the least a Qt Graphics View program does to open
// a window of the program's size and paint its first frame, then end. With --stay it stays
// open: the yardstick for the program's use of the processor while idle (tools/idle-check).
#include <QApplication>
#include <QEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace {

class ExitAfterFirstFrame : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!app.arguments().contains(QStringLiteral("--stay")))
        app.installEventFilter(new ExitAfterFirstFrame(&app));
    QGraphicsScene scene(0, 0, 390, 844);
    scene.addRect(0, 0, 390, 844, Qt::NoPen, QColor(0x1d, 0x1a, 0x2b));
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(390, 844);
    view.show();
    return app.exec();
}
