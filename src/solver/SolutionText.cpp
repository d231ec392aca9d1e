/*
 * Reads result and step texts out of a parsed answer and rewrites the plain-text result as LaTeX.
 * Every lookup goes through resultPods, which collects the pods with id "Result" in answer order
 * and logs them on each call. extractResultText takes the untitled subpods of the first such pod
 * that has any, while extractStepText searches all of them by title. plaintextToLatex relies on
 * braceParentheses to brace the root and power arguments.
 */
#include "solver/SolutionText.h"

#include "solver/AnswerModel.h"

#include "platform/Log.h"

#include <vector>

namespace pellwick {

namespace {

std::vector<const AnswerPod*> resultPods(const AnswerModel& model) {
    std::vector<const AnswerPod*> pods;
    QStringList titles;
    for (const AnswerPod& pod : model.pods) {
        if (pod.id == QLatin1String("Result")) {
            pods.push_back(&pod);
            titles.append(pod.title);
        }
    }
    logLine(QStringLiteral("Result pods: %1 (%2)")
                .arg(pods.size())
                .arg(titles.join(QStringLiteral(", "))));
    return pods;
}

const AnswerSubPod* firstSubPodTitled(const AnswerModel& model, QLatin1String title) {
    for (const AnswerPod* pod : resultPods(model)) {
        for (const AnswerSubPod& subpod : pod->subpods) {
            if (subpod.title == title)
                return &subpod;
        }
    }
    return nullptr;
}

} // namespace

std::vector<const AnswerSubPod*> extractResultText(const AnswerModel& model) {
    for (const AnswerPod* pod : resultPods(model)) {
        std::vector<const AnswerSubPod*> results;
        for (const AnswerSubPod& subpod : pod->subpods) {
            if (subpod.title.isEmpty())
                results.push_back(&subpod);
        }
        if (!results.empty())
            return results;
    }
    return {};
}

QString resultLatex(const std::vector<const AnswerSubPod*>& results) {
    QStringList parts;
    for (const AnswerSubPod* result : results) {
        // Each on its own: only the first root and power of a text are braced.
        if (QString latex = plaintextToLatex(result->plaintext); !latex.isEmpty())
            parts.append(std::move(latex));
    }
    // Two results "x = 2" and "x = 3" give "x=2,\quad x=3".
    return parts.join(QLatin1String(",\\quad "));
}

std::optional<QString> extractStepText(const AnswerModel& model) {
    const AnswerSubPod* steps =
        firstSubPodTitled(model, QLatin1String("Possible intermediate steps"));
    if (!steps)
        return std::nullopt;
    // "a | b" becomes "ab"; a "|" without spaces around it stays.
    return QString(steps->plaintext).remove(QLatin1String(" | "));
}

QString plaintextToLatex(const QString& text) {
    logLine(QStringLiteral("Plain text result: ") + text);
    QString latex = text;
    latex.remove(QLatin1Char(' '));
    latex.replace(QChar(0x00B1), QLatin1String("\\pm"));
    // Only the first occurrence of each marker is braced.
    for (const QLatin1String marker : {QLatin1String("sqrt"), QLatin1String("^")}) {
        const qsizetype start = latex.indexOf(marker);
        if (start < 0)
            continue;
        // For "x = 1 ± sqrt(5)", the first steps give "x=1\pmsqrt(5)". "sqrt" starts at 6, so end
        // is 10, where "(" stands, and the final result is "x=1\pm\sqrt{5}".
        const qsizetype end = start + marker.size();
        latex = braceParentheses(end, latex);
        logLine(QStringLiteral("Braced %1 after %2..%3: %4")
                    .arg(marker)
                    .arg(start)
                    .arg(end)
                    .arg(latex));
    }
    // This runs after bracing so that the search above still finds the bare word; it replaces
    // every "sqrt", braced or not.
    latex.replace(QLatin1String("sqrt"), QLatin1String("\\sqrt"));
    return latex;
}

QString braceParentheses(qsizetype index, const QString& text) {
    if (index < 0 || index >= text.size() || text[index] != QLatin1Char('('))
        return text;
    QString braced = text;
    braced[index] = QLatin1Char('{');
    // Each nested "(" raises the depth, so the ")" that closes the one at index is the one found;
    // "(a(b))c" at 0 gives "{a(b)}c".
    int depth = 1;
    for (qsizetype i = index + 1; i < braced.size(); ++i) {
        if (braced[i] == QLatin1Char('(')) {
            ++depth;
        } else if (braced[i] == QLatin1Char(')') && --depth == 0) {
            braced[i] = QLatin1Char('}');
            break;
        }
    }
    return braced;
}

} // namespace pellwick
