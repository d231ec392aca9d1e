#include "platform/Localization.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Pellwick");
    QCoreApplication::setApplicationName("pellwick");
    pellwick::Localization::instance().useSystemLanguage();
    QMainWindow window;
    window.setWindowTitle("Pellwick");
    window.resize(390, 844);
    window.show();
    return app.exec();
}
