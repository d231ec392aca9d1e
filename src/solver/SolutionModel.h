#pragma once

#include <QString>

#include <optional>

namespace pellwick {

struct AnswerModel;

/// One solved problem: the LaTeX asked, the result as LaTeX (or the no-solution text) and the
/// step text (or the no-steps text). A filled model has all three.
struct SolutionModel {
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> stepbystep;

    /// Fills every field from the problem and the service's parsed answer.
    void fill(const QString& latex, const AnswerModel& model);

    bool operator==(const SolutionModel&) const = default;
};

} // namespace pellwick
