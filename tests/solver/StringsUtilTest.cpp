/*
 * Checks that the StringsUtil fallback texts keep the language active when each is first read.
 * EXPECT_EXIT runs the body in a child process, so no earlier test can already have fixed the
 * texts. check prints the failing step and exits with 1, and only a run in which every check holds
 * reaches exit 0. noMathDetected is first read after the switch to English, so it stays English
 * while the other two stay German.
 */
#include "solver/StringsUtil.h"
#include "platform/Localization.h"
#include "solver/AnswerModel.h"
#include "solver/SolutionModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace pellwick;

// The texts are fixed at first use, so this runs in a fresh process of its own.
TEST(StringsUtil, TextsTakeTheLanguageOfTheirFirstUseAndKeepIt) {
    // The threadsafe style re-executes the test binary for the child rather than forking a process
    // that may already run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto check = [](bool ok, const char* what) {
                if (!ok) {
                    std::fprintf(stderr, "wrong: %s\n", what);
                    std::exit(1);
                }
            };
            check(Localization::instance().setLanguage(QStringLiteral("de")), "German table");
            const QString steps = StringsUtil::noStepsDetected();
            check(steps == QStringLiteral("Wir konnten keine Lösungsschritte erkennen"), "steps");
            SolutionModel solution;
            solution.fill(QStringLiteral("x"), AnswerModel());
            check(solution.stepbystep == steps, "filled steps");
            check(solution.output == QStringLiteral("Keine Lösung gefunden"), "filled result");

            Localization::instance().setLanguage(QStringLiteral("en"));
            check(StringsUtil::noStepsDetected() == steps, "kept after a language change");
            check(StringsUtil::noSolutionFound() == solution.output, "result kept");
            check(StringsUtil::noMathDetected() ==
                      QStringLiteral("We could not detect any math problem."),
                  "English when first read in English");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
