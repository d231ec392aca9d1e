#include "TypesettingTool.h"

#include <cstdio>

namespace pellwick::tools {

TypesettingTool::TypesettingTool(int& argc, char** argv, const char* usage) {
    // Before the application is made: it picks its platform once.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    arguments_ = QCoreApplication::arguments().mid(1);
    if (arguments_.isEmpty())
        std::fprintf(stderr, "usage: %s\n", usage);
}

} // namespace pellwick::tools
