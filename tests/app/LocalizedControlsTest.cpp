#include "AppScene.h"

#include "app/LocalizableButton.h"
#include "app/LocalizableLabel.h"
#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/SettingsVC.h"
#include "platform/Localization.h"
#include "platform/storage/Preferences.h"

namespace pellwick {
namespace {

class LocalizedControlsTest : public test::AppScene {
protected:
    ~LocalizedControlsTest() override { Localization::instance().setLanguage("en"); }
};

// Every localised label and button in a subtree, with the text it shows.
std::vector<std::pair<QString, QString>> shownTexts(View* root) {
    std::vector<std::pair<QString, QString>> out;
    for (auto* l : test::descendants<LocalizableLabel>(root))
        if (!l->key().isEmpty())
            out.emplace_back(l->key(), l->text());
    for (auto* b : test::descendants<LocalizableButton>(root))
        if (!b->key().isEmpty())
            out.emplace_back(b->key(), b->title());
    return out;
}

TEST_F(LocalizedControlsTest, ALanguageChangeRelabelsEveryLocalisedControlOnScreen) {
    Preferences::standard().setBoolean(userRatedKey, true);
    auto* solution = make<MathSolutionVC>("MathSolutionVC");
    solution->solutionModel = SolutionModel{"x", "y", "a:"};
    push(solution);
    auto* equation = make<MathEquationVC>("MathEquationVC");
    equation->inputLatex = "x";
    push(equation);
    std::vector<std::pair<QString, QString>> english;
    for (ViewController* c : nav->viewControllers())
        for (auto& t : shownTexts(c->view()))
            english.push_back(t);
    ASSERT_GE(english.size(), 6u);
    for (const auto& [key, text] : english)
        EXPECT_EQ(text, key) << "English keys are their own text";

    ASSERT_TRUE(Localization::instance().setLanguage("de"));
    for (ViewController* c : nav->viewControllers())
        for (const auto& [key, text] : shownTexts(c->view())) {
            EXPECT_EQ(text, Localization::instance().text(key));
            EXPECT_NE(text, key) << key.toStdString() << " has no German text";
        }
}

TEST_F(LocalizedControlsTest, ExtraTextIsAppendedOnceAndControlsWithoutKeyKeepTheirText) {
    LocalizableLabel label;
    label.setKey("Steps");
    label.setExtraTextToAppend(":");
    label.awakeFromNib();
    EXPECT_EQ(label.text(), "Steps:");
    LocalizableLabel plain;
    plain.setText("as set");
    plain.awakeFromNib();
    LocalizableButton button;
    button.setKey("Settings");
    button.setFont(QFont("Serif", 21));
    button.setTitleColor(Qt::red);
    button.awakeFromNib();
    LocalizableButton plainButton;
    plainButton.setTitle("as set");
    plainButton.awakeFromNib();

    for (const char* language : {"de", "en", "de"})
        ASSERT_TRUE(Localization::instance().setLanguage(language));
    EXPECT_EQ(label.text(), "Schritte:");
    EXPECT_EQ(plain.text(), "as set");
    EXPECT_EQ(button.title(), "Einstellungen");
    EXPECT_EQ(button.font().pointSizeF(), 21);
    EXPECT_EQ(button.titleColor(), QColor(Qt::red));
    EXPECT_EQ(plainButton.title(), "as set");
}

} // namespace
} // namespace pellwick
