// The solving core's hot paths: composing a query URL, reading a service answer and keeping
// the history.
#include "platform/storage/Preferences.h"
#include "solver/AnswerModel.h"
#include "solver/SavedSolutions.h"
#include "solver/SolveQuery.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

using namespace pellwick;

namespace {

// Times building the solve query URL from a 200-character LaTeX formula, a base address and an app
// ID.
void BM_BuildSolveQueryURL(benchmark::State& state) {
    // 200 characters of typical typed LaTeX, with spaces, signs, braces and a non-ASCII letter.
    QString latex;
    // Whole fragments are appended until there are at least 200 characters, and truncate then cuts
    // the last one partway, so the input is always exactly 200 characters long.
    while (latex.size() < 200)
        latex += QStringLiteral("\\frac { x^{2} + 1 } { 2 } - \u03C0 ");
    latex.truncate(200);
    const QString base = QStringLiteral("https://api.example.com/v2");
    const QString appID = QStringLiteral("K3T8ZP-RM2WXCA5E7");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSolveQueryURL(latex, base, appID));
}
BENCHMARK(BM_BuildSolveQueryURL);

// Builds the JSON text of a successful answer with `count` pods. Only the last pod has the id
// "Result", and the others are "Pod0", "Pod1" and so on. Positions go up in steps of 100. Each pod
// has two subpods, the second holding step-by-step text. With a count of 0 the pods array is
// empty.
std::string answerWithPods(int count) {
    nlohmann::json pods = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        pods.push_back({{"title", "Pod " + std::to_string(i)},
                        {"scanner", "Solve"},
                        {"id", i == count - 1 ? "Result" : "Pod" + std::to_string(i)},
                        {"position", 100 * i},
                        {"numsubpods", 2},
                        {"expressiontypes", {{{"name", "Default"}}, {{"name", "Default"}}}},
                        {"states", {{{"name", "Step-by-step solution"}, {"stepbystep", true}}}},
                        {"subpods",
                         {{{"title", ""},
                           {"plaintext", "x = \u00B1 sqrt(2)"},
                           {"img", {{"src", "https://i/a.gif"}, {"width", 40}, {"height", 18}}}},
                          {{"title", "Possible intermediate steps"},
                           {"plaintext", "Solve for x:\nx^2 - 4 = 0\nAdd 4:\nx^2 = 4"}}}}});
    }
    return nlohmann::json{{"queryresult", {{"success", true}, {"numpods", count}, {"pods", pods}}}}
        .dump();
}

// The body as it arrives: JSON text to the answer model.
void BM_ParseAnswer100Pods(benchmark::State& state) {
    // The body is built once, outside the timed loop, so only parsing and filling the model are
    // measured.
    const std::string body = answerWithPods(100);
    for (auto _ : state) {
        // Each iteration parses the text and fills a fresh model. at throws if "queryresult" is
        // missing.
        const auto answer = nlohmann::json::parse(body);
        AnswerModel model;
        model.parse(answer.at("queryresult"));
        benchmark::DoNotOptimize(model.pods.data());
    }
    // The body's size times the iterations run gives the benchmark a bytes-per-second rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseAnswer100Pods);

// A history of `count` typical solutions in a store of its own.
struct History {
    // Declared before store, so the directory exists when the store's file path is taken from it.
    // Both are dropped with the History.
    QTemporaryDir dir;
    Preferences store{dir.filePath(QStringLiteral("preferences.plist"))};

    // Adds `count` solutions, one at a time, to the history under historyKey in this private
    // store.
    explicit History(int count) {
        for (int i = 0; i < count; ++i)
            addSolution(solution(i), historyKey, store);
    }
    // Numbers the problem, answer and steps with i, so each solution's text differs, e.g. i = 3
    // gives "x^{2} - 3 = 0".
    static SolutionModel solution(int i) {
        return {QStringLiteral("x^{2} - %1 = 0").arg(i), QStringLiteral("x=\\pm\\sqrt{%1}").arg(i),
                QStringLiteral("Solve for x:\nx^2 - %1 = 0\nAdd %1 to both sides:\nx^2 = %1\n"
                               "Take the square root of both sides:\nx = sqrt(%1) or x = -sqrt(%1)")
                    .arg(i)};
    }
};

// Read, edit and atomically rewrite a full list.
void BM_AddSolutionToFullList(benchmark::State& state) {
    // The store starts with maxSavedSolutions entries, and each iteration adds the same solution
    // to it.
    History history(maxSavedSolutions);
    const SolutionModel solution = History::solution(99);
    for (auto _ : state)
        benchmark::DoNotOptimize(addSolution(solution, historyKey, history.store));
}
BENCHMARK(BM_AddSolutionToFullList)->Unit(benchmark::kMicrosecond);

// Times reading back a history of 20 stored solutions.
void BM_LoadHistories20(benchmark::State& state) {
    History history(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadSolutions(historyKey, history.store));
}
BENCHMARK(BM_LoadHistories20)->Unit(benchmark::kMicrosecond);

} // namespace
