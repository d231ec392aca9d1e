// The one main of every benchmark program: a headless application object, then the benchmarks.
#include "BenchArguments.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace pellwick::bench {

namespace {
QStringList& argumentList() {
    static QStringList list;
    return list;
}
const char*& usageText() {
    static const char* usage = nullptr;
    return usage;
}
} // namespace

const QStringList& arguments() {
    return argumentList();
}

ArgumentsUsage::ArgumentsUsage(const char* usage) {
    usageText() = usage;
}

} // namespace pellwick::bench

int main(int argc, char** argv) {
    using namespace pellwick::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // What is left are the program's own arguments, and flags that nobody knows.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (usageText() && argv[i][0] != '-')
            argumentList() << QString::fromLocal8Bit(argv[i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        if (usageText())
            std::fprintf(stderr, "usage: %s %s [--benchmark_...]\n", argv[0], usageText());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
