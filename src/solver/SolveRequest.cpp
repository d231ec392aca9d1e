/*
 * Sends a problem to the answer service and turns the JSON reply into a stored solution.
 * requestSolution rejects empty problems and unbuildable URLs through giveNothing, which posts the
 * error to the main queue. Otherwise the HTTP callback passes the body to handleSolveResponse.
 * That function checks for a "queryresult" object, parses it, fills a SolutionModel, adds it to
 * the history and only then calls the completion.
 */
#include "solver/SolveRequest.h"

#include "platform/Dispatch.h"
#include "platform/Log.h"
#include "platform/net/HttpClient.h"
#include "solver/AnswerModel.h"
#include "solver/SavedSolutions.h"
#include "solver/SolveQuery.h"

#include <nlohmann/json.hpp>

namespace pellwick {

bool isEmptyProblem(const QString& latex) {
    return latex.trimmed().isEmpty();
}

void requestSolution(const QString& latex, SolutionCompletion completion) {
    // Never synchronously: callers finish their own set-up before the outcome arrives.
    auto giveNothing = [&completion](const Error& why) {
        logLine(QStringLiteral("Cannot ask for a solution: ") + why.debugDescription());
        dispatchMain([completion = std::move(completion), why] { completion(Unexpected{why}); });
    };
    if (isEmptyProblem(latex)) {
        giveNothing(Error{QString::fromLatin1(kSolveErrorDomain),
                          EmptyProblem,
                          QStringLiteral("the problem is empty"),
                          {}});
        return;
    }
    const Expected<QString> url = buildSolveQueryURL(latex);
    if (!url) {
        giveNothing(url.error());
        return;
    }
    HttpClient::getJson(
        *url, [latex, completion = std::move(completion)](Expected<nlohmann::json> answer) {
            handleSolveResponse(answer, latex, completion);
        });
}

void handleSolveResponse(const Expected<nlohmann::json>& answer, const QString& latex,
                         const SolutionCompletion& completion) {
    if (!answer) {
        logLine(QStringLiteral("Solve request failed: ") + answer.error().debugDescription());
        completion(Unexpected{answer.error()});
        return;
    }
    // is_object is checked first, so a JSON array or scalar also lands in the NoQueryResult
    // branch.
    const auto result = answer->is_object() ? answer->find("queryresult") : answer->end();
    if (result == answer->end() || !result->is_object()) {
        const QString text = QStringLiteral("Solve request answered without a query result");
        logLine(text);
        completion(
            Unexpected{Error{QString::fromLatin1(kSolveErrorDomain), NoQueryResult, text, {}}});
        return;
    }
    AnswerModel model;
    model.parse(*result);
    SolutionModel solution;
    solution.fill(latex, model);
    // Stored first, so that a screen the completion opens finds it in the history.
    addSolution(solution, historyKey);
    completion(std::move(solution));
}

} // namespace pellwick
