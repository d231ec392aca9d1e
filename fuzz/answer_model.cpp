// Feeds arbitrary bytes through the path of a service answer: JSON, the answer model, the
// solution's texts and the step groups.
#include "solver/AnswerModel.h"
#include "solver/SolutionModel.h"
#include "solver/StepSplitting.h"

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)quiet;

    const nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded())
        return 0;
    const auto result = answer.is_object() ? answer.find("queryresult") : answer.end();
    pellwick::AnswerModel model;
    model.parse(result != answer.end() ? *result : answer);
    pellwick::SolutionModel solution;
    solution.fill(QStringLiteral("x"), model);
    pellwick::splitStepByStep(*solution.stepbystep);
    return 0;
}
