// The answer stand-in works out everyday problems, so the program shows solutions with steps
// when it runs against the stand-ins.
#include "WorkedAnswer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

using namespace pellwick;

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct Worked {
    QStringList results;
    QString steps;
};

// The untitled result subpods and the steps of an answer, as the solving core reads them.
std::optional<Worked> read(const QString& input) {
    const auto answer = standin::workedAnswer(input);
    if (!answer)
        return std::nullopt;
    Worked worked;
    for (const auto& pod : answer->at("queryresult").at("pods")) {
        if (pod.at("id") != "Result")
            continue;
        for (const auto& subpod : pod.at("subpods")) {
            const QString text = QString::fromStdString(subpod.at("plaintext").get<std::string>());
            if (subpod.at("title") == "")
                worked.results << text;
            else if (subpod.at("title") == "Possible intermediate steps")
                worked.steps = text;
        }
    }
    return worked;
}

TEST(StandinWorkedAnswerTest, SolvesEverydayProblemsWithSteps) {
    struct Case {
        const char* input; // as the query carries it: "+" for spaces, signs spelt out
        QStringList results;
        const char* steps;
    };
    const Case cases[] = {
        // Typed on the keyboard: spaces around the signs.
        {"solve+2x+Plus+3=7",
         {"x = 2"},
         "Solve for x:\n2 x + 3 = 7\nSubtract 3 from both sides:\n2 x = 4\n"
         "Divide both sides by 2:\nx = 2"},
        {"solve+3y+Minus+5=y+Plus+1",
         {"y = 3"},
         "Solve for y:\n3 y - 5 = y + 1\n"
         "Bring the terms with y to the left side and the numbers to the right:\n2 y = 6\n"
         "Divide both sides by 2:\ny = 3"},
        {"solve+x^{2}+Minus+5x+Plus+6=0",
         {"x = 2", "x = 3"},
         "Solve for x:\nx^2 - 5 x + 6 = 0\nFind the discriminant b^2 - 4 a c:\n"
         "(-5)^2 - 4 (1) (6) = 1\nUse the quadratic formula:\nx = (-(-5) ± sqrt(1))/(2 (1))\n"
         "x = 2 or x = 3"},
        {"solve+x^{2}+Plus+2x+Minus+1=0", {"x = -1 ± sqrt(2)"}, nullptr},
        {"solve+x^2Plus4=0", {"x = ± 2 i"}, nullptr},
        {"solve+2x^{2}=8x", {"x = 0", "x = 4"}, nullptr},
        {"solve+\\frac{x}{2}=\\left(3Minus1\\right)", {"x = 4"}, nullptr},
        // A sum has a value.
        {"solve+12+Plus+3\\times4", {"24"}, nullptr},
        {"solve+1+\\div+4", {"1/4"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto worked = read(QString::fromUtf8(c.input));
        ASSERT_TRUE(worked);
        EXPECT_EQ(worked->results, c.results);
        if (c.steps) {
            EXPECT_EQ(worked->steps, QString::fromUtf8(c.steps));
        }
        EXPECT_GE(worked->steps.count(':'), 2) << worked->steps.toStdString();
    }
}

TEST(StandinWorkedAnswerTest, LeavesWhatItCannotWorkOutToTheNoResultAnswer) {
    for (const char* input :
         {"solve+\\int+x", "solve+x+Plus+y=1", "solve+x^{3}=8", "solve+1/0", "solve+x=", "solve+(x",
          "solve+", "2x=4", "solve+\\sin+x=0", "solve+x=1=2", "solve+5=5", "solve+y"})
        EXPECT_FALSE(standin::workedAnswer(QString::fromUtf8(input))) << input;
}

} // namespace
