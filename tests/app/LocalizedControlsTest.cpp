/*
 * Tests that labels and buttons carrying a localisation key show the text for the current language
 * and follow a language change while they are on screen. The fixture's destructor sets English
 * back, so a test that switches the shared Localization instance leaves it as the next test
 * expects. shownTexts gathers key and shown-text pairs from a subtree, skipping controls without a
 * key. The tests cover two pushed app screens, keyed and keyless controls set up by hand, and the
 * crop screen, file filter and drawing hint in German.
 */
#include "AppScene.h"

#include "app/LocalizableButton.h"
#include "app/LocalizableLabel.h"
#include "app/MathEquationVC.h"
#include "app/MathSolutionVC.h"
#include "app/RatingPrompt.h"
#include "app/SettingsVC.h"
#include "capture/widgets/CropPickerView.h"
#include "platform/Localization.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCropView.h"
#include "platform/ui/ImagePicker.h"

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
    // Marked as rated so that no rating prompt is presented over the equation screen.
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
    // At least six keyed controls across the two screens, so the check covers more than a stray
    // one or two.
    ASSERT_GE(english.size(), 6u);
    for (const auto& [key, text] : english)
        EXPECT_EQ(text, key) << "English keys are their own text";

    // setLanguage reports whether the language could be switched; everything below depends on it.
    ASSERT_TRUE(Localization::instance().setLanguage("de"));
    for (ViewController* c : nav->viewControllers())
        for (const auto& [key, text] : shownTexts(c->view())) {
            EXPECT_EQ(text, Localization::instance().text(key));
            // A key whose German text equals the key itself counts as untranslated and fails here.
            EXPECT_NE(text, key) << key.toStdString() << " has no German text";
        }
}

TEST_F(LocalizedControlsTest, ExtraTextIsAppendedOnceAndControlsWithoutKeyKeepTheirText) {
    LocalizableLabel label;
    label.setKey("Steps");
    label.setExtraTextToAppend(":");
    // Each control is set up and then awakened by hand, outside any interface file; the keyless
    // ones are set directly.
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

    // Switching to German, back to English and to German again checks that ":" is appended once
    // rather than once per change, and that the keyless controls keep what was set.
    for (const char* language : {"de", "en", "de"})
        ASSERT_TRUE(Localization::instance().setLanguage(language));
    EXPECT_EQ(label.text(), "Schritte:");
    EXPECT_EQ(plain.text(), "as set");
    EXPECT_EQ(button.title(), "Einstellungen");
    // The font and colour set before awakening must survive relabelling.
    EXPECT_EQ(button.font().pointSizeF(), 21);
    EXPECT_EQ(button.titleColor(), QColor(Qt::red));
    EXPECT_EQ(plainButton.title(), "as set");
}

// What a picture from disk meets, and the drawing hint, in German: nothing left in English, and
// the hint speaks to the user as every other text does.
TEST_F(LocalizedControlsTest, TheCropScreenPictureDialogAndDrawingHintSpeakGerman) {
    ASSERT_TRUE(Localization::instance().setLanguage("de"));
    auto* picker = new CropPickerView;
    ImageCropView crop(*picker, Image(QImage(40, 30, QImage::Format_RGB32)));
    // Preset 0 is the original shape, 1 the square and 7 the 16:9 one.
    const std::pair<Button*, const char*> buttons[] = {
        {crop.cancelButton(), "Abbrechen"}, {crop.doneButton(), "Fertig"},
        {crop.presetButton(0), "Original"}, {crop.presetButton(1), "Quadrat"},
        {crop.presetButton(7), "16:9"},
    };
    for (const auto& [button, title] : buttons)
        EXPECT_EQ(button->title(), QString::fromUtf8(title));
    // The file dialog's name filter has to begin with the German word for pictures.
    EXPECT_TRUE(ImagePicker::nameFilter().startsWith("Bilder ("))
        << ImagePicker::nameFilter().toStdString();
    EXPECT_EQ(localized("Choose a picture"), QString::fromUtf8("Bild auswählen"));
    EXPECT_EQ(localized("Draw the problem here"), "Zeichnen Sie die Aufgabe hier");
}

} // namespace
} // namespace pellwick
