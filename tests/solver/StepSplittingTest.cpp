/*
 * Checks splitStepByStep, which groups step text by lines, each group headed by a localized "Step
 * n" title. A line ending exactly in ":" starts a new group unless it would be the group's first
 * line, so "A:\nB:" gives two steps. "B: " ends in a space and stays in its group, empty lines are
 * kept, and empty text gives one group with one empty line.
 */
#include "solver/StepSplitting.h"
#include "platform/Localization.h"

#include <gtest/gtest.h>

using namespace pellwick;

TEST(StepSplitting, ALineEndingInAColonOpensAStepUnlessItIsTheFirstOfItsStep) {
    using Groups = QList<QStringList>;
    const struct {
        const char* text;
        Groups groups;
    } cases[] = {
        {"Solve for x:\nx^2 - 4 = 0\nAdd 4 to both sides:\nx^2 = 4\n"
         "Take the square root of both sides:\nx = 2 or x = -2",
         {{"Step 1", "Solve for x:", "x^2 - 4 = 0"},
          {"Step 2", "Add 4 to both sides:", "x^2 = 4"},
          {"Step 3", "Take the square root of both sides:", "x = 2 or x = -2"}}},
        {"", {{"Step 1", ""}}},
        {"x = 2", {{"Step 1", "x = 2"}}},
        {"A:\nB:", {{"Step 1", "A:"}, {"Step 2", "B:"}}},
        {"A:\n\nB:\n\n", {{"Step 1", "A:", ""}, {"Step 2", "B:", "", ""}}},
        {"A:\nx\nB: \ny", {{"Step 1", "A:", "x", "B: ", "y"}}}, // not trimmed
        {"We could not detect any steps", {{"Step 1", "We could not detect any steps"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitStepByStep(QString::fromUtf8(c.text)), c.groups);
    }
}

TEST(StepSplitting, TitlesFollowTheCurrentLanguage) {
    // German is set only for this call and English restored before the check, so a failing
    // expectation still leaves the language reset.
    ASSERT_TRUE(Localization::instance().setLanguage(QStringLiteral("de")));
    const QList<QStringList> groups = splitStepByStep(QStringLiteral("A:\nB:"));
    Localization::instance().setLanguage(QStringLiteral("en"));
    EXPECT_EQ(groups, (QList<QStringList>{{"Schritt 1", "A:"}, {"Schritt 2", "B:"}}));
}
