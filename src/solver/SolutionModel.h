#pragma once

#include "platform/Expected.h"

#include <QString>

#include <optional>

namespace pellwick {

struct AnswerModel;
struct ArchiveClass;
class KeyedDecoder;
class KeyedEncoder;

/// One solved problem: the LaTeX asked, the result as LaTeX (or the no-solution text) and the
/// step text (or the no-steps text). A filled model has all three.
struct SolutionModel {
    std::optional<QString> input;
    std::optional<QString> output;
    std::optional<QString> stepbystep;

    /// Fills every field from the problem and the service's parsed answer.
    void fill(const QString& latex, const AnswerModel& model);

    /// The class stored solutions are archived under; other readers of the archives know them
    /// by it.
    static const ArchiveClass& archiveClass();
    /// Writes the three fields as string members; an absent field refers to the null object.
    void encode(KeyedEncoder& encoder) const;
    /// Reads a solution back; fails, naming the member, unless all three are strings.
    static Expected<SolutionModel, QString> decode(const KeyedDecoder& decoder);

    bool operator==(const SolutionModel&) const = default;
};

} // namespace pellwick
