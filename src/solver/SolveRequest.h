#pragma once

#include "platform/Expected.h"
#include "solver/SolutionModel.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace pellwick {

/// Called once per request, on the main thread, with the solution or with nothing.
using SolutionCompletion = std::function<void(std::optional<SolutionModel>)>;

/// Whether `latex` asks nothing: it is empty or only white space. Such a problem is never sent.
bool isEmptyProblem(const QString& latex);

/// Asks the configured answer service to solve `latex`. Returns at once. An empty problem is
/// not sent and gives nothing. On an answer holding a
/// "queryresult" object the solution is added to the history before `completion` gets it; any
/// failure (settings, transport, a body that is not such an answer) is logged and gives nothing.
/// Call it on the main thread.
void requestSolution(const QString& latex, SolutionCompletion completion);

/// What `requestSolution` does with the service's answer, read as JSON.
void handleSolveResponse(const Expected<nlohmann::json>& answer, const QString& latex,
                         const SolutionCompletion& completion);

} // namespace pellwick
