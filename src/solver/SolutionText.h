#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace pellwick {

struct AnswerModel;
struct AnswerSubPod;

// How a solution's result and step texts are read out of an answer.

/// The subpods without a title of the first pod whose id is exactly "Result" and that holds
/// one: each is one result (an equation of degree two has two roots). Empty when there is none.
/// The pointers stay valid while `model` does.
std::vector<const AnswerSubPod*> extractResultText(const AnswerModel& model);

/// The results as one LaTeX text: each plain text converted by `plaintextToLatex`, the
/// non-empty ones joined by commas. Empty when every result is.
QString resultLatex(const std::vector<const AnswerSubPod*>& results);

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
