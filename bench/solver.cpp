// The solving core's hot paths: composing a query URL and reading a service answer.
#include "solver/AnswerModel.h"
#include "solver/SolveQuery.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>

using namespace pellwick;

namespace {

void BM_BuildSolveQueryURL(benchmark::State& state) {
    // 200 characters of typical typed LaTeX, with spaces, signs, braces and a non-ASCII letter.
    QString latex;
    while (latex.size() < 200)
        latex += QStringLiteral("\\frac { x^{2} + 1 } { 2 } - \u03C0 ");
    latex.truncate(200);
    const QUrl base(QStringLiteral("https://api.example.com/v2"));
    const QString appID = QStringLiteral("K3T8ZP-RM2WXCA5E7");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSolveQueryURL(latex, base, appID));
}
BENCHMARK(BM_BuildSolveQueryURL);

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
    const std::string body = answerWithPods(100);
    for (auto _ : state) {
        const auto answer = nlohmann::json::parse(body);
        AnswerModel model;
        model.parse(answer.at("queryresult"));
        benchmark::DoNotOptimize(model.pods.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseAnswer100Pods);

} // namespace
