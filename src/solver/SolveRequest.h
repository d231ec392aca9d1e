#pragma once

#include "platform/Expected.h"
#include "solver/SolutionModel.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace pellwick {

/// Errors of a solve whose answer holds no solution to show.
inline constexpr char kSolveErrorDomain[] = "SolveErrorDomain";
enum SolveErrorCode : int {
    NoQueryResult = 1, // the answer is JSON, but not an object holding a "queryresult" object
    EmptyProblem = 2,  // nothing to ask: the problem is empty
};

/// Called once per request, on the main thread, with the solution or the reason there is none:
/// an empty problem or a missing setting, the transport's error (URL-loading domain), a body
/// that is not JSON, or `NoQueryResult`.
using SolutionCompletion = std::function<void(Expected<SolutionModel>)>;

/// Whether `latex` asks nothing: it is empty or only white space. Such a problem is never sent.
bool isEmptyProblem(const QString& latex);

/// Asks the configured answer service to solve `latex`. Returns at once. An empty problem is
/// not sent. On an answer holding a "queryresult" object the solution is added to the history
/// before `completion` gets it; any failure is logged and stores nothing. Call it on the main
/// thread.
void requestSolution(const QString& latex, SolutionCompletion completion);

/// What `requestSolution` does with the service's answer, read as JSON.
void handleSolveResponse(const Expected<nlohmann::json>& answer, const QString& latex,
                         const SolutionCompletion& completion);

} // namespace pellwick
