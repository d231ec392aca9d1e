// The one main of every benchmark program: a headless application object, then the benchmarks.
// It fails when a benchmark ends in an error.
#include "BenchArguments.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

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
// Passes the runs on to the reporter that the flags chose, and notes whether any ended in an
// error, so that the program's exit status says whether every benchmark ran.
class ErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    explicit ErrorNotingReporter(benchmark::BenchmarkReporter& shown)
        : shown_(shown) {}
    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            failed_ = failed_ || run.error_occurred;
        shown_.ReportRuns(runs);
    }
    void Finalize() override { shown_.Finalize(); }
    bool failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter& shown_;
    bool failed_ = false;
};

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
    ErrorNotingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
