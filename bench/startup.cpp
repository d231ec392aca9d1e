// Process start to the first frame of the splash screen, beside the same for the least Qt
// Graphics View program that opens a window of the same size, run in turns so both see the
// same machine. Both end after their first painted frame.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Milliseconds from start to exit; negative when the program did not end normally.
double startToExitMs(const QString& program, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

void startToFirstFrame(benchmark::State& state) {
    // Private settings and preferences; the services point at a closed port, as when offline.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.path());
    environment.insert("PELLWICK_EXIT_AFTER_FIRST_FRAME", "1");
    for (const char* url :
         {"PELLWICK_ANSWER_BASE_URL", "PELLWICK_OCR_BASE_URL", "PELLWICK_CONTENT_HOST_BASE_URL",
          "PELLWICK_PRIVACY_URL", "PELLWICK_TERMS_URL"})
        environment.insert(url, "http://127.0.0.1:9");
    environment.insert("PELLWICK_REVIEW_URL", "http://127.0.0.1:9/review?action=write-review");
    environment.insert("PELLWICK_ANSWER_APP_ID", "BENCH0-0000000000");
    environment.insert("PELLWICK_OCR_APP_ID", "bench_app_id_000000000000000000000");
    environment.insert("PELLWICK_OCR_APP_KEY", "0123456789abcdef0123");
    environment.insert("PELLWICK_CONTACT_MAIL", "bench@example.org");

    std::vector<double> program, baseline, ratio;
    for (auto _ : state) {
        const double a = startToExitMs(PELLWICK_PROGRAM, environment);
        const double b = startToExitMs(PELLWICK_BASELINE_PROGRAM, environment);
        if (a < 0 || b < 0) {
            state.SkipWithError("a program did not end after its first frame");
            return;
        }
        state.SetIterationTime(a / 1e3);
        program.push_back(a);
        baseline.push_back(b);
        ratio.push_back(a / b);
    }
    state.counters["pellwick_p50_ms"] = median(program);
    state.counters["baseline_p50_ms"] = median(baseline);
    state.counters["ratio_p50"] = median(ratio);
}
BENCHMARK(startToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
