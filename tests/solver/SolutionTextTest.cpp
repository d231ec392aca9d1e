/*
 * Checks how service answers become solution text: plaintextToLatex and braceParentheses on single
 * strings, extractResultText and extractStepText on parsed answers, and SolutionModel::fill, which
 * combines both into a problem, output and step text. Answers are built from small json helpers
 * shaped the way AnswerModel::parse reads pods and subpods, so each test states the reply it needs
 * in a line or two. The tables pin edge cases at string ends, such as a trailing marker or a
 * missing closing parenthesis.
 */
#include "solver/SolutionText.h"
#include "solver/AnswerModel.h"
#include "solver/SolutionModel.h"
#include "solver/StringsUtil.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace pellwick;
using nlohmann::json;

namespace {

// A subpod with title "" counts as a result; one titled "Possible intermediate steps" is read as
// steps instead.
json subpod(const char* title, const char* plaintext) {
    return {{"title", title}, {"plaintext", plaintext}};
}

// Vectors, not json: a braced single json would be copied rather than wrapped in an array.
json pod(const char* id, const std::vector<json>& subpods) {
    // numsubpods is taken from the vector, so the count always matches the array it describes.
    return {{"id", id}, {"numsubpods", subpods.size()}, {"subpods", subpods}};
}

AnswerModel answer(const std::vector<json>& pods) {
    AnswerModel model;
    // Wraps the pods in the top-level object, with numpods and pods, that parse expects.
    model.parse({{"numpods", pods.size()}, {"pods", pods}});
    return model;
}

} // namespace

// Spaces vanish, "±" becomes "\pm", and the parentheses after the first "sqrt" and the first "^("
// become braces. In "sqrt(x(1+x))" the brace closes at the ")" that balances the opening one, not
// at the first ")" met.
TEST(SolutionText, PlaintextBecomesLatex) {
    const struct {
        const char* plaintext;
        const char* latex;
    } cases[] = {
        {"x = \u00B1 sqrt(2)", "x=\\pm\\sqrt{2}"},
        {"x = e^(2 t)", "x=e^{2t}"},
        {"x = sqrt(2)^(1/3) + sqrt(5)", "x=\\sqrt{2}^{1/3}+\\sqrt(5)"}, // first root only
        {"sqrt(x(1+x))", "\\sqrt{x(1+x)}"},
        {"x=sqrt", "x=\\sqrt"}, // marker at the very end
        {"x^", "x^"},
        {"sqrt(2", "\\sqrt{2"}, // no closing parenthesis
        {"x^2 (a)", "x^2(a)"},  // "^" not followed by "("
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plaintext);
        EXPECT_EQ(plaintextToLatex(QString::fromUtf8(c.plaintext)), QString::fromUtf8(c.latex));
    }
}

// The "(" at index and its matching ")" become braces, and an unmatched "(" is braced alone. An
// index that is out of range or not on a "(", like 0 or 4 in "a(b)", returns the text unchanged.
TEST(SolutionText, BraceParenthesesOnlyActsOnAnOpeningParenthesis) {
    const struct {
        qsizetype index;
        const char* text;
        const char* braced;
    } cases[] = {
        {1, "a(b(c)d)e", "a{b(c)d}e"},
        {0, "(a)(b)", "{a}(b)"},
        {1, "a(b(c", "a{b(c"},
        {0, "a(b)", "a(b)"},
        {4, "a(b)", "a(b)"},
        {-1, "(a)", "(a)"},
        {99, "(a)", "(a)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(braceParentheses(c.index, QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.braced));
    }
}

// The lower-case "result" and the "Input" pod are ignored, and the third pod holds only a titled
// subpod. So the fourth pod gives the results, its titled "Plot" is skipped, and the fifth is
// never read.
TEST(SolutionText, ResultsAreTheUntitledSubpodsOfTheFirstResultPodHoldingAny) {
    const AnswerModel model = answer({
        pod("result", {subpod("", "lower case id")}),
        pod("Input", {subpod("", "not a result pod")}),
        pod("Result", {subpod("Possible intermediate steps", "a | b")}),
        pod("Result", {subpod("", "x = 2"), subpod("Plot", "titled"), subpod("", "x = 3")}),
        pod("Result", {subpod("", "a later pod")}),
    });
    QStringList results;
    for (const AnswerSubPod* result : extractResultText(model))
        results << result->plaintext;
    EXPECT_EQ(results, QStringList({"x = 2", "x = 3"}));
    // Steps come from the third pod even though results come from the fourth; " | " with both
    // spaces is deleted, so "a | b" gives "ab".
    EXPECT_EQ(extractStepText(model), QStringLiteral("ab"));

    EXPECT_TRUE(extractResultText(answer({pod("result", {subpod("", "x")})})).empty());
    // With no steps subpod the result is nullopt, not an empty string.
    EXPECT_EQ(extractStepText(answer({pod("Result", {subpod("", "x")})})), std::nullopt);
    // Only the exact three characters " | " go: "a|b | c |d" keeps "a|b" and " |d" and joins them
    // around "c" to give "a|bc |d".
    EXPECT_EQ(extractStepText(
                  answer({pod("Result", {subpod("Possible intermediate steps", "a|b | c |d")})})),
              QStringLiteral("a|bc |d"));
}

// fill keeps the problem as given, converts results to LaTeX and copies steps unchanged; when
// either is missing, the localized StringsUtil fallback takes its place.
TEST(SolutionModel, FillTakesResultAndStepsOrTheFallbackTexts) {
    SolutionModel solved;
    solved.fill(QStringLiteral("x^2-4=0"),
                answer({pod("Result", {subpod("", "x = \u00B1 2"),
                                       subpod("Possible intermediate steps", "Solve:\nx = 2")})}));
    EXPECT_EQ(solved, (SolutionModel{QStringLiteral("x^2-4=0"), QStringLiteral("x=\\pm2"),
                                     QStringLiteral("Solve:\nx = 2")}));

    // Every root of an equation, each converted on its own; empty texts leave no gap.
    SolutionModel roots;
    roots.fill(QStringLiteral("x^2-2=0"),
               answer({pod("Result", {subpod("", "x = -sqrt(2)"), subpod("", ""),
                                      subpod("", "x = sqrt(2)")})}));
    // Two roots joined by ",\quad ", with the empty middle subpod left out.
    EXPECT_EQ(roots.output, QStringLiteral("x=-\\sqrt{2},\\quad x=\\sqrt{2}"));

    SolutionModel empty;
    empty.fill(QStringLiteral("y"), answer({}));
    EXPECT_EQ(empty, (SolutionModel{QStringLiteral("y"), QStringLiteral("No solution found"),
                                    QStringLiteral("We could not detect any steps")}));

    // An untitled result with no text is still a result.
    SolutionModel blank;
    // A subpod holding only a title has no plaintext, yet output holds an empty string rather than
    // the fallback text.
    blank.fill(QStringLiteral("z"), answer({pod("Result", {json{{"title", ""}}})}));
    EXPECT_EQ(blank.output, QString());
    EXPECT_NE(blank.output, StringsUtil::noSolutionFound());
}
