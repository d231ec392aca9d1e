/*
 * Tests the Localization singleton and localized(): which languages are found, how keys read in
 * English and German, that Qt's own dialog strings follow the chosen language, and that an unknown
 * language changes nothing. The fixture records every languageChanged signal, so tests can check
 * exactly which switches were announced. It sets English back after each test because the
 * singleton keeps its language from one test to the next.
 */
#include "platform/Localization.h"
#include "platform/Error.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <tuple>

using namespace pellwick;

namespace {

// Puts English back whatever a test switched to.
class LocalizationTest : public ::testing::Test {
protected:
    // Because receiver is the context object, the connection is dropped when the fixture is
    // destroyed, so the lambda never runs with a dangling this.
    void SetUp() override {
        QObject::connect(&l10n, &Localization::languageChanged, &receiver,
                         [this](const QString& language) { announced.append(language); });
    }
    void TearDown() override { Localization::instance().setLanguage("en"); }

    Localization& l10n = Localization::instance();
    QObject receiver;
    QStringList announced;
};

TEST_F(LocalizationTest, TablesAreFoundBesideThePrograms) {
    EXPECT_FALSE(Localization::translationsDirectory().isEmpty());
    EXPECT_EQ(l10n.availableLanguages(), QStringList({"en", "de"}));
    EXPECT_EQ(l10n.language(), "en");
}

TEST_F(LocalizationTest, EnglishKeepsTextKeysAndSpellsOutIdentifierKeys) {
    EXPECT_EQ(localized("No solution found"), "No solution found");
    EXPECT_EQ(localized("Step"), "Step");
    EXPECT_EQ(localized("Error timeout title"), "Server not reached");
    EXPECT_EQ(localized("Error credintials messages"),
              "The recognition service did not accept the application's credentials.");
    // A key missing from the table falls back to itself, and a null key gives a null string.
    EXPECT_EQ(localized("A key nobody translated"), "A key nobody translated");
    EXPECT_EQ(localized(QString()), QString());
}

TEST_F(LocalizationTest, GermanHasTheProgramsTexts) {
    // A region-qualified name is accepted and reduced to its language, so the announcement is "de"
    // and not "de_DE".
    ASSERT_TRUE(l10n.setLanguage("de_DE"));
    EXPECT_EQ(announced, QStringList{"de"});
    const std::pair<const char*, const char*> entries[] = {
        {"Step", "Schritt"},
        {"We could not detect any math problem.", "Wir konnten keine Matheaufgabe erkennen."},
        {"We could not detect any steps", "Wir konnten keine Lösungsschritte erkennen"},
        {"No solution found", "Keine Lösung gefunden"},
        {"Error", "Fehler"},
        {"OK", "OK"},
        {"Unpredictable error, contact with support",
         "Unerwarteter Fehler, bitte wenden Sie sich an den Support"},
        {"Error no connection tittle", "Keine Verbindung"},
        {"A key nobody translated", "A key nobody translated"},
    };
    for (const auto& [key, text] : entries)
        EXPECT_EQ(localized(QString::fromUtf8(key)), QString::fromUtf8(text)) << key;
    // An error built after the switch carries a German description, so error texts follow the
    // current language.
    EXPECT_EQ(Error::url(UrlError::TimedOut).localizedDescription,
              QString::fromUtf8("Zeitüberschreitung bei der Anfrage."));
}

// The file dialog for pictures is Qt's own: its labels come from Qt's translations.
TEST_F(LocalizationTest, QtsOwnDialogTextsFollowTheLanguage) {
    const std::tuple<const char*, const char*, const char*> entries[] = {
        {"QFileDialog", "Look in:", "Suchen in:"},
        {"QFileDialog", "File &name:", "Datei&name:"},
        {"QFileDialog", "Files of type:", "Dateien des Typs:"},
        {"QFileDialog", "&Open", "&Öffnen"},
        {"QFileSystemModel", "Date Modified", "Änderungsdatum"},
        {"QPlatformTheme", "Cancel", "Abbrechen"},
    };
    const auto qtText = [](const char* context, const char* text) {
        return QCoreApplication::translate(context, text);
    };
    // The second loop checks that switching back to English also drops Qt's German strings.
    ASSERT_TRUE(l10n.setLanguage("de"));
    for (const auto& [context, english, german] : entries)
        EXPECT_EQ(qtText(context, english), QString::fromUtf8(german)) << english;
    ASSERT_TRUE(l10n.setLanguage("en"));
    for (const auto& [context, english, german] : entries)
        EXPECT_EQ(qtText(context, english), QString::fromUtf8(english)) << german;
}

TEST_F(LocalizationTest, UnknownLanguageChangesNothing) {
    ASSERT_TRUE(l10n.setLanguage("de"));
    // The switch is refused with false, and the checks after it show that nothing was announced
    // and German stays in force.
    EXPECT_FALSE(l10n.setLanguage("xx"));
    EXPECT_EQ(announced, QStringList{"de"});
    EXPECT_EQ(l10n.language(), "de");
    EXPECT_EQ(localized("Step"), "Schritt");
    EXPECT_TRUE(l10n.setLanguage("en"));
    EXPECT_EQ(announced, QStringList({"de", "en"}));
    EXPECT_EQ(localized("Step"), "Step");
}

} // namespace
