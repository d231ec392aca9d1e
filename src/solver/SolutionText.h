#pragma once

#include <QString>

#include <optional>

namespace pellwick {

struct AnswerModel;
struct AnswerSubPod;

// How a solution's result and step texts are read out of an answer.

/// The first subpod without a title among the pods whose id is exactly "Result", or nullptr.
/// The pointer stays valid while `model` does.
const AnswerSubPod* extractResultText(const AnswerModel& model);

/// The plain text of the first "Possible intermediate steps" subpod of the result pods, with
/// every " | " removed; none when there is no such subpod.
std::optional<QString> extractStepText(const AnswerModel& model);

/// The service's plain-text result as LaTeX: spaces dropped, "±" as \pm, the parentheses after
/// the first "sqrt" and after the first "^" turned into braces, "sqrt" as \sqrt.
QString plaintextToLatex(const QString& text);

/// `text` with the "(" at `index` (a QString position) and its matching ")" made braces; when
/// the ")" is missing only the "{" is written. Unchanged when no "(" stands at `index`.
QString braceParentheses(qsizetype index, const QString& text);

} // namespace pellwick
