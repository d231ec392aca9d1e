/*
 * Turns a service answer into a solution and moves solutions in and out of keyed archives. The
 * members table drives both encode and decode, so the keys and their order are written and read
 * from one list. Adding a field to that table is enough for it to be archived and restored.
 */
#include "solver/SolutionModel.h"

#include "platform/storage/KeyedArchiver.h"
#include "platform/storage/KeyedUnarchiver.h"
#include "solver/AnswerModel.h"
#include "solver/SolutionText.h"
#include "solver/StringsUtil.h"

namespace pellwick {

namespace {

// The members in the order they are written, each with its field.
constexpr std::pair<const char*, std::optional<QString> SolutionModel::*> members[] = {
    {"input", &SolutionModel::input},
    {"output", &SolutionModel::output},
    {"stepbystep", &SolutionModel::stepbystep},
};

} // namespace

void SolutionModel::fill(const QString& latex, const AnswerModel& model) {
    input = latex;
    const std::vector<const AnswerSubPod*> results = extractResultText(model);
    // When there are results but each converts to empty LaTeX, the output is an empty string and
    // not the no-solution text.
    output = results.empty() ? StringsUtil::noSolutionFound() : resultLatex(results);
    stepbystep = extractStepText(model).value_or(StringsUtil::noStepsDetected());
}

const ArchiveClass& SolutionModel::archiveClass() {
    static const ArchiveClass cls{
        QStringLiteral("Vorlane.SolutionModel"),
        {QStringLiteral("Vorlane.SolutionModel"), QStringLiteral("NSObject")}};
    return cls;
}

void SolutionModel::encode(KeyedEncoder& encoder) const {
    for (const auto& [key, field] : members)
        encoder.encodeString(QLatin1String(key), this->*field);
}

Expected<SolutionModel, QString> SolutionModel::decode(const KeyedDecoder& decoder) {
    SolutionModel model;
    for (const auto& [key, field] : members) {
        KeyedMember<QString> member = decoder.decodeString(QLatin1String(key));
        // The first member that is not present ends the decode, and the fields already read are
        // dropped together with the partial model.
        if (!member.present()) {
            return Unexpected{
                QStringLiteral("The member \"%1\" of a stored solution is %2; a string is needed.")
                    .arg(QLatin1String(key), keyedStatusText(member.status))};
        }
        model.*field = std::move(member.value);
    }
    return model;
}

} // namespace pellwick
