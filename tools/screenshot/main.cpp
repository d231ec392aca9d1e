// Saves a part of the X display as PNG, for scripts that drive the program in a virtual display.
// Usage: pellwick-screenshot OUT.png [X Y WIDTH HEIGHT]   (the whole screen without a rectangle)
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1 && arguments.size() != 5) {
        std::fprintf(stderr, "usage: pellwick-screenshot OUT.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    int rect[4] = {0, 0, -1, -1};
    for (int i = 0; i < 4 && arguments.size() == 5; ++i) {
        bool ok = false;
        rect[i] = arguments[i + 1].toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "pellwick-screenshot: %s is not a number\n",
                         qPrintable(arguments[i + 1]));
            return 2;
        }
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "pellwick-screenshot: no screen\n");
        return 1;
    }
    const QPixmap shot = screen->grabWindow(0, rect[0], rect[1], rect[2], rect[3]);
    if (shot.isNull() || !shot.save(arguments[0], "PNG")) {
        std::fprintf(stderr, "pellwick-screenshot: cannot write %s\n", qPrintable(arguments[0]));
        return 1;
    }
    return 0;
}
