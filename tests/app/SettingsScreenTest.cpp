/*
 * Tests the settings screen. It checks that the screen has five titled rows in English and in
 * German, and that each link row opens exactly one address taken from the settings while the
 * screen stays on top. It also checks that the first row pushes the saved-solutions screen, and
 * that a missing or malformed address is only logged by its setting name. Addresses are set per
 * test through ScopedSettings, and opened URLs are recorded by test::OpenedUrls.
 */
#include "AppScene.h"

#include "app/SavedSolutionsListVC.h"
#include "app/SettingsVC.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace pellwick {
namespace {

class SettingsScreenTest : public test::AppScene {
protected:
    // Resets the language to English so that German set by one test does not carry into the next.
    ~SettingsScreenTest() override { Localization::instance().setLanguage("en"); }
    SettingsVC* open() { return push(make<SettingsVC>("SettingsVC")); }
    QString title(SettingsVC* s, int row) {
        auto* cell = qobject_cast<SettingsTVC*>(s->itemTbl->cellForRow({0, row}));
        return cell ? cell->titleLbl->text() : QString("<none>");
    }
    void tapRow(SettingsVC* s, int row) {
        touch.tap(s->itemTbl, s->itemTbl->rectForRow({0, row}).center());
        // Waits one navigation transition so that any pushed screen is already on top when top()
        // is checked.
        test::runFor(*clock, NavigationController::transitionDuration + 0.05);
    }
};

TEST_F(SettingsScreenTest, FiveRowsInOrderInEitherLanguage) {
    const std::pair<const char*, QStringList> languages[] = {
        {"en", {"Saved", "Privacy Policy", "Terms of use", "Contact", "Rate us"}},
        {"de",
         {"Gespeichert", "Datenschutzerklärung", "Nutzungsbedingungen", "Kontakt",
          "Bewerten Sie uns"}},
    };
    for (const auto& [language, titles] : languages) {
        ASSERT_TRUE(Localization::instance().setLanguage(language));
        auto* screen = open();
        EXPECT_EQ(screen->itemTbl->numberOfRows(0), 5);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(title(screen, row), titles[row]);
        // Popping to the root makes each language open a fresh settings screen with freshly loaded
        // titles.
        nav->popToRootViewController(false);
    }
}

TEST_F(SettingsScreenTest, EachRowHandsOffToItsPlace) {
    ScopedSettings settings(Settings::fromValues({
        {Setting::PrivacyUrl, "https://pages.example/privacy"},
        {Setting::TermsUrl, "https://pages.example/terms"},
        {Setting::ReviewUrl, "https://store.example/app/id1?action=write-review"},
        {Setting::ContactMail, "help+pellwick@example.org"},
    }));
    test::OpenedUrls opened;
    // The contact row builds a mailto address with a fixed subject, which the fully encoded form
    // shows with %20 for the space.
    const std::pair<int, QString> rows[] = {
        {1, "https://pages.example/privacy"},
        {2, "https://pages.example/terms"},
        {3, "mailto:help+pellwick@example.org?subject=Pellwick%20contact"},
        {4, "https://store.example/app/id1?action=write-review"},
    };
    auto* screen = open();
    for (const auto& [row, url] : rows) {
        opened.urls.clear();
        tapRow(screen, row);
        ASSERT_EQ(opened.urls.size(), 1u) << row;
        EXPECT_EQ(opened.urls[0].toString(QUrl::FullyEncoded), url);
        EXPECT_EQ(top(), screen) << "the settings stay in place";
    }
    // Row 0 opens no URL. Instead it pushes the saved-solutions list onto the navigation stack.
    tapRow(screen, 0);
    EXPECT_NE(qobject_cast<MathBookmarkVC*>(top()), nullptr);
}

TEST_F(SettingsScreenTest, AMissingOrBadAddressIsReportedOnTheConsoleAndOpensNothing) {
    // Only the terms address is set, and it is not a URL; the other three settings are absent.
    // Every row must therefore log its own setting name and open nothing.
    ScopedSettings settings(Settings::fromValues({{Setting::TermsUrl, "not an address"}}));
    test::OpenedUrls opened;
    auto* screen = open();
    const std::pair<int, const char*> rows[] = {
        {1, "privacyUrl"}, {2, "termsUrl"}, {3, "contactMail"}, {4, "reviewUrl"}};
    for (const auto& [row, name] : rows) {
        LogCapture log;
        tapRow(screen, row);
        EXPECT_TRUE(log.contains(name)) << log.lines().join("\n").toStdString();
        EXPECT_EQ(top(), screen);
    }
    EXPECT_TRUE(opened.urls.empty());
}

} // namespace
} // namespace pellwick
