// The JSON reader on answers of growing size: its time must grow linearly (see the complexity
// line of the report).
#include "platform/JsonReader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string answerOfSize(size_t bytes) {
    const std::string pod =
        R"json({"id":"Result","subpods":[{"title":"","plaintext":"x = \u00b1 sqrt(2)"}],"n":1.5},)json";
    std::string text = "{\"queryresult\":{\"pods\":[";
    while (text.size() + pod.size() + 2 < bytes)
        text += pod;
    text.back() = ']';
    return text + "}}";
}

void readAnswer(benchmark::State& state) {
    const std::string text = answerOfSize(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto value = pellwick::readJson(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(readAnswer)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
