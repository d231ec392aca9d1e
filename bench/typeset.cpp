// Typesetting speed: reading plus layout per formula over the corpus of formulas (median and
// 99th percentile of the per-formula times), and one edit of a 200-atom formula (insert an atom,
// lay out again, find the caret's x).
//
//   bench_typeset [FORMULAS-FILE] [--benchmark_...]
//
// The corpus is the file given, one formula a line (blank lines and lines starting with "#" are
// left out), or else the test corpus tests/typeset/formulas.txt.
#include "BenchArguments.h"
#include "LargeFormula.h"
#include "Percentile.h"
#include "typeset/LatexParser.h"
#include "typeset/LineDisplay.h"
#include "typeset/MathAtomFactory.h"
#include "typeset/Typesetter.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace pellwick;

namespace {

using Clock = std::chrono::steady_clock;

const bench::ArgumentsUsage usage("[FORMULAS-FILE]");

QString corpusPath() {
    return bench::arguments().value(
        0, QStringLiteral(PELLWICK_SOURCE_DIR "/tests/typeset/formulas.txt"));
}

std::vector<QString> corpus() {
    std::vector<QString> out;
    QFile file(corpusPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            out.push_back(line);
    }
    return out;
}

const MathFont& font() {
    static const MathFont f(MathFontFace::standard(), 20);
    return f;
}

// Each iteration reads and lays out every formula of the corpus; the counters give the median
// and 99th percentile of the time of one formula (the mean of its repeats).
void ReadAndLayoutCorpus(benchmark::State& state) {
    const std::vector<QString> formulas = corpus();
    if (formulas.empty()) {
        state.SkipWithError(
            QStringLiteral("no formulas in %1").arg(corpusPath()).toLocal8Bit().constData());
        return;
    }
    std::vector<double> total(formulas.size(), 0.0);
    long rounds = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            const auto start = Clock::now();
            auto list = LatexParser::parse(formulas[i]);
            if (list)
                benchmark::DoNotOptimize(Typesetter::layout(*list, font()));
            total[i] += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        }
        ++rounds;
    }
    for (double& t : total)
        t /= static_cast<double>(rounds);
    state.counters["median_us"] = bench::percentile(total, 0.5);
    state.counters["p99_us"] = bench::percentile(total, 0.99);
    state.counters["formulas"] = static_cast<double>(formulas.size());
    state.SetItemsProcessed(state.iterations() * static_cast<long>(formulas.size()));
}
BENCHMARK(ReadAndLayoutCorpus)->Unit(benchmark::kMillisecond);

// The caret's x for a top-level position, found the way the editor does: the line display that
// holds the atom and its text line's offset.
double caretX(const MathListDisplay& root, qsizetype position) {
    for (const auto& d : root.subDisplays()) {
        if (d->kind() != Display::Kind::Line || !d->range().contains(position))
            continue;
        const auto& line = static_cast<const LineDisplay&>(*d);
        qsizetype s = 0;
        for (qsizetype k = 0; k < position - d->range().location; ++k)
            s += line.atomNucleus(k).size();
        return root.position().x() + d->position().x() + line.textLine().offsetForStringIndex(s);
    }
    return root.width();
}

// One edit of a 200-atom formula: insert a digit in the middle, lay out again, find the caret.
void EditLargeFormula(benchmark::State& state) {
    MathList list = bench::largeFormula();
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = Clock::now();
        list.insert(100, MathAtomFactory::atomForCharacter('7'));
        const auto root = Typesetter::layout(list, font());
        benchmark::DoNotOptimize(caretX(*root, 101));
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        state.PauseTiming();
        list.removeAt(100);
        state.ResumeTiming();
    }
    state.counters["median_us"] = bench::percentile(samples, 0.5);
    state.counters["p99_us"] = bench::percentile(samples, 0.99);
}
BENCHMARK(EditLargeFormula)->Unit(benchmark::kMicrosecond);

} // namespace
