// The one main of every test program: a headless application object and private folders for
// settings and data, so that tests never touch the user's files or each other's.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // test discovery needs no application

    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, (home.path() + "/" + name).toLocal8Bit());

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Pellwick");
    QCoreApplication::setApplicationName("pellwick-tests");
    return RUN_ALL_TESTS();
}
