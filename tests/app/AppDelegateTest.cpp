#include "app/AppDelegate.h"

#include "capture/OcrClient.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Bundle.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace pellwick {
namespace {

std::map<Setting, QString> completeSettings() {
    return {
        {Setting::AnswerBaseUrl, "http://127.0.0.1:9/v2"},
        {Setting::AnswerAppId, "answer-secret-1"},
        {Setting::OcrBaseUrl, "http://127.0.0.1:9/ocr"},
        {Setting::OcrAppId, "ocr_app_id"},
        {Setting::OcrAppKey, "0123456789abcdef0123"},
        {Setting::ContentHostBaseUrl, "http://127.0.0.1:9"},
        {Setting::ReviewUrl, "http://127.0.0.1:9/review?action=write-review"},
        {Setting::TermsUrl, "http://127.0.0.1:9/terms"},
        {Setting::PrivacyUrl, "http://127.0.0.1:9/privacy"},
        {Setting::ContactMail, "help@example.org"},
    };
}

/// The program's interface files, as they stand beside the built program.
struct ProgramBundle {
    ProgramBundle() { Bundle::setMainPath(QStringLiteral(PELLWICK_BINARY_DIR)); }
    ~ProgramBundle() { Bundle::setMainPath({}); }
};

/// The splash asks the content host (nothing listens on its port here) for the remote switches;
/// the request is real I/O, so the test waits for its failure rather than leave it in flight.
/// What the launch itself said: the lines other than the switch fetch's failure, which may come
/// at any time from its own thread.
QStringList launchLines(const LogCapture& log) {
    QStringList lines = log.lines();
    lines.removeIf([](const QString& line) { return line.contains("Error Domain="); });
    return lines;
}

void waitForTheSwitchFetch(const LogCapture& log) {
    EXPECT_TRUE(test::processEventsUntil([&] { return log.contains("Error Domain="); }))
        << log.lines().join('\n').toStdString();
}

TEST(AppDelegateTest, LaunchHandsTheOcrCredentialsOverAndShowsTheSplash) {
    ProgramBundle bundle;
    ScopedSettings settings(Settings::fromValues(completeSettings()));
    OcrClient::setApiKeys("old", "old");
    LogCapture log;
    AppDelegate delegate;
    EXPECT_FALSE(delegate.window());

    ASSERT_TRUE(delegate.didFinishLaunching());
    EXPECT_EQ(OcrClient::appId(), QString("ocr_app_id"));
    EXPECT_EQ(OcrClient::appKey(), QString("0123456789abcdef0123"));
    ASSERT_TRUE(delegate.window());
    EXPECT_TRUE(delegate.window()->isVisible());
    ASSERT_TRUE(delegate.window()->rootView());
    EXPECT_EQ(delegate.window()->rootView()->frame().size(), Window::defaultSize);
    ASSERT_TRUE(rootViewController(*delegate.window()));
    EXPECT_STREQ(rootViewController(*delegate.window())->metaObject()->className(),
                 "pellwick::SplashVC");
    EXPECT_TRUE(launchLines(log).isEmpty()) << launchLines(log).join('\n').toStdString();
    waitForTheSwitchFetch(log);
}

TEST(AppDelegateTest, WithoutItsInterfaceFilesTheProgramSaysSoAndShowsAnEmptyScreen) {
    const QTemporaryDir empty;
    Bundle::setMainPath(empty.path());
    ScopedSettings settings(Settings::fromValues(completeSettings()));
    LogCapture log;
    AppDelegate delegate;

    ASSERT_TRUE(delegate.didFinishLaunching());
    Bundle::setMainPath({});
    ASSERT_TRUE(delegate.window() && delegate.window()->isVisible());
    ASSERT_TRUE(rootViewController(*delegate.window()));
    EXPECT_STREQ(rootViewController(*delegate.window())->metaObject()->className(),
                 "pellwick::ViewController");
    EXPECT_TRUE(log.lines().join('\n').contains("Main")) << log.lines().join('\n').toStdString();
}

TEST(AppDelegateTest, MissingAndMalformedSettingsAreReportedByNameWithoutSecrets) {
    auto values = completeSettings();
    values.erase(Setting::OcrAppKey);
    values.erase(Setting::TermsUrl);
    values[Setting::AnswerBaseUrl] = "not an address";
    values[Setting::ContactMail] = "nobody";
    ProgramBundle bundle;
    ScopedSettings settings(Settings::fromValues(values));
    OcrClient::setApiKeys("old-id", "old-key");
    LogCapture log;
    AppDelegate delegate;

    ASSERT_TRUE(delegate.didFinishLaunching());
    const QString all = launchLines(log).join('\n');
    for (const char* name : {"ocrAppKey", "termsUrl", "answerBaseUrl", "contactMail"})
        EXPECT_TRUE(all.contains(name)) << name << " in:\n" << all.toStdString();
    EXPECT_EQ(launchLines(log).size(), 4) << all.toStdString();
    EXPECT_FALSE(all.contains("answer-secret-1"));
    // Without a key the OCR client keeps what it had; the window still comes up.
    EXPECT_EQ(OcrClient::appKey(), QString("old-key"));
    EXPECT_TRUE(delegate.window() && delegate.window()->isVisible());
    waitForTheSwitchFetch(log);
}

// The camera's two settings have defaults: left out they are no problem, but a value the
// program cannot use is reported by name like any other before the default stands in.
TEST(AppDelegateTest, MalformedCameraSettingsAreReportedByName) {
    struct Case {
        const char* file;
        QStringList reported;
    };
    const Case cases[] = {
        {R"({"camera": 3.5, "cameraPictures": ["x"]})", {"\"camera\"", "\"cameraPictures\""}},
        {R"({"camera": "pictures", "cameraPictures": "  "})", {"\"cameraPictures\""}},
        {R"({"camera": "telescope"})", {"\"camera\""}},
        {R"({})", {}},
    };
    QProcessEnvironment environment;
    for (const auto& [setting, value] : completeSettings())
        environment.insert(Settings::environmentVariable(setting), value);
    ProgramBundle bundle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        QFile file(dir.filePath("settings.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();
        ScopedSettings settings(Settings::load(file.fileName(), environment));
        LogCapture log;
        AppDelegate delegate;

        ASSERT_TRUE(delegate.didFinishLaunching());
        const QStringList lines = launchLines(log);
        EXPECT_EQ(lines.size(), c.reported.size()) << lines.join('\n').toStdString();
        for (const QString& name : c.reported)
            EXPECT_EQ(lines.filter(name).size(), 1) << name.toStdString();
        waitForTheSwitchFetch(log);
    }
}

} // namespace
} // namespace pellwick
