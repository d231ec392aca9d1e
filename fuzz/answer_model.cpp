// Feeds arbitrary bytes through the path of a service answer: the JSON reader, the answer model,
// and the text work done on its subpods (bracing after a marker, grouping steps). The steps that
// print to the console are left out, so that the fuzzer's own reports stay readable.
#include "platform/JsonReader.h"
#include "solver/AnswerModel.h"
#include "solver/SolutionText.h"
#include "solver/StepSplitting.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer =
        pellwick::readJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer)
        return 0;
    const auto result = answer->is_object() ? answer->find("queryresult") : answer->end();
    pellwick::AnswerModel model;
    model.parse(result != answer->end() ? *result : *answer);
    for (const pellwick::AnswerPod& pod : model.pods) {
        for (const pellwick::AnswerSubPod& subpod : pod.subpods) {
            for (const QLatin1String marker : {QLatin1String("sqrt"), QLatin1String("^")}) {
                const qsizetype at = subpod.plaintext.indexOf(marker);
                pellwick::braceParentheses(at < 0 ? at : at + marker.size(), subpod.plaintext);
            }
            pellwick::splitStepByStep(subpod.plaintext);
        }
    }
    return 0;
}
