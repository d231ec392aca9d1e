/*
 * Checks how Settings::load merges a JSON settings file with a process environment: variables win
 * over file keys, values are trimmed and validated, each value reports where it came from, and
 * each missing or malformed setting yields an error whose message names the key, the variable or
 * the file. A fixture writes the file into a fresh temporary folder and builds environments from
 * nothing. Later tests cover a file that is not JSON or not a regular file, the default file path
 * without HOME, and Settings::current, which reload re-reads and ScopedSettings swaps out for a
 * scope.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pellwick;

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so a file written in one test
// never reaches another.
class SettingsTest : public ::testing::Test {
protected:
    // Always writes the same name, settings.json, so a second call in a loop truncates and
    // replaces the first file; the QFile closes when it leaves scope, before the caller loads the
    // path.
    QString writeFile(const QByteArray& contents) {
        const QString path = dir.filePath("settings.json");
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    static QProcessEnvironment
    environment(std::initializer_list<std::pair<QString, QString>> vars) {
        // A default-constructed QProcessEnvironment is empty rather than a copy of the test
        // process's variables, so load sees only the listed pairs.
        QProcessEnvironment env;
        for (const auto& [name, value] : vars)
            env.insert(name, value);
        return env;
    }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, EnvironmentOverridesFileAndEachValueNamesItsSource) {
    const QString path = writeFile(R"({
        "answerBaseUrl": "https://file.example.org/v2",
        "answerAppId": "FILEID",
        "ocrBaseUrl": "https://ocr.example.org",
        "unknownKey": 5
    })");
    // The spaces around ENVID show that values are trimmed, and UNRELATED, like unknownKey in the
    // file, must be ignored without raising a file problem.
    const Settings settings =
        Settings::load(path, environment({{"PELLWICK_ANSWER_APP_ID", " ENVID "},
                                          {"PELLWICK_CONTACT_MAIL", "help@example.org"},
                                          {"UNRELATED", "x"}}));
    EXPECT_EQ(settings.value(Setting::AnswerBaseUrl).valueOr({}), "https://file.example.org/v2");
    // For a value taken from the file the source is the file path; for one taken from the
    // environment it is the variable name.
    EXPECT_EQ(settings.source(Setting::AnswerBaseUrl), path);
    EXPECT_EQ(settings.value(Setting::AnswerAppId).valueOr({}), "ENVID");
    EXPECT_EQ(settings.source(Setting::AnswerAppId), "PELLWICK_ANSWER_APP_ID");
    EXPECT_EQ(settings.value(Setting::ContactMail).valueOr({}), "help@example.org");
    EXPECT_TRUE(settings.anyConfigured());
    EXPECT_TRUE(settings.fileProblem().isEmpty());
}

TEST_F(SettingsTest, MissingAndMalformedSettingsGiveMessagesNamingThem) {
    // termsUrl has the wrong JSON type and privacyUrl has no scheme, so both are malformed rather
    // than missing.
    const QString path = writeFile(R"({"termsUrl": 42, "privacyUrl": "example.org/privacy"})");
    const Settings settings =
        Settings::load(path, environment({{"PELLWICK_REVIEW_URL", "ftp://store.example.org/app"},
                                          {"PELLWICK_OCR_APP_KEY", "   "},
                                          {"PELLWICK_ANSWER_APP_ID", ""},
                                          {"PELLWICK_CONTACT_MAIL", "nobody"},
                                          {"PELLWICK_CAMERA", "telescope"}}));
    struct Case {
        Setting setting;
        int code;
        QStringList mentions;
    };
    // A variable of only spaces trims to empty and is malformed, and so is an empty one: it counts
    // as set, not missing. Messages name the file key even when the bad value came from a
    // variable, as for ocrAppKey, and the camera case must list the accepted value "pictures".
    const Case cases[] = {
        {Setting::OcrBaseUrl, SettingMissing, {"ocrBaseUrl", "PELLWICK_OCR_BASE_URL", "missing"}},
        {Setting::TermsUrl, SettingMalformed, {"termsUrl", "must be a string", path}},
        {Setting::PrivacyUrl, SettingMalformed, {"privacyUrl", "example.org/privacy"}},
        {Setting::ReviewUrl, SettingMalformed, {"PELLWICK_REVIEW_URL", "http or https"}},
        {Setting::OcrAppKey, SettingMalformed, {"ocrAppKey", "empty"}},
        {Setting::AnswerAppId, SettingMalformed, {"answerAppId", "empty"}},
        {Setting::ContactMail, SettingMalformed, {"contactMail", "mail address"}},
        {Setting::Camera, SettingMalformed, {"PELLWICK_CAMERA", "telescope", "\"pictures\""}},
        {Setting::CameraPictures, SettingMissing, {"cameraPictures"}},
    };
    for (const Case& c : cases) {
        const auto value = settings.value(c.setting);
        SCOPED_TRACE(Settings::fileKey(c.setting).toStdString());
        // ASSERT here ends the whole test on the first setting that unexpectedly has a value,
        // since error() is read next.
        ASSERT_FALSE(value);
        EXPECT_EQ(value.error().domain, kSettingsErrorDomain);
        EXPECT_EQ(value.error().code, c.code);
        for (const QString& text : c.mentions)
            EXPECT_TRUE(value.error().localizedDescription.contains(text))
                << value.error().localizedDescription.toStdString();
    }
}

TEST_F(SettingsTest, UnreadableFileIsReportedAndTheEnvironmentStillCounts) {
    // Both contents fail: one is not JSON at all, the other is JSON whose top level is an array
    // rather than an object.
    for (const QByteArray& contents : {QByteArray("{not json"), QByteArray("[1, 2]")}) {
        const QString path = writeFile(contents);
        const Settings settings =
            Settings::load(path, environment({{"PELLWICK_OCR_BASE_URL", "http://127.0.0.1:1"}}));
        EXPECT_TRUE(settings.fileProblem().contains(path));
        EXPECT_TRUE(settings.value(Setting::OcrBaseUrl));
        const auto missing = settings.value(Setting::AnswerBaseUrl);
        ASSERT_FALSE(missing);
        // Even the message for a plainly missing setting names the unreadable file.
        EXPECT_TRUE(missing.error().localizedDescription.contains(path));
    }
}

TEST_F(SettingsTest, AFileThatIsNotARegularFileIsReportedWithoutWaitingOnIt) {
    const QString path = dir.filePath("settings.json");
    // Opening a FIFO for reading blocks until a writer appears, so load has to find out the file
    // type before reading; if it did not, this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const Settings settings =
        Settings::load(path, environment({{"PELLWICK_OCR_BASE_URL", "http://127.0.0.1:1"}}));
    EXPECT_TRUE(settings.fileProblem().contains("a FIFO, not a regular file"))
        << settings.fileProblem().toStdString();
    EXPECT_TRUE(settings.value(Setting::OcrBaseUrl));
    EXPECT_TRUE(QFileInfo(path).exists()) << "left where it is";
}

TEST_F(SettingsTest, WithoutHomeTheConfigFolderIsTheAccountsOwn) {
    // Both variables are restored right after the call, before any check, so the rest of the run
    // keeps its environment.
    const QByteArray home = qgetenv("HOME"), configHome = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const QString path = Settings::defaultFilePath();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", configHome);
    // With both variables gone the path must still be absolute, without a doubled leading slash,
    // and end in the per-application folder under .config.
    EXPECT_FALSE(path.startsWith("//")) << path.toStdString();
    EXPECT_TRUE(path.startsWith('/')) << path.toStdString();
    EXPECT_TRUE(path.endsWith("/.config/Pellwick/pellwick-tests/settings.json"))
        << path.toStdString();
}

TEST_F(SettingsTest, CurrentReadsTheConfigFolderAndCanBeReplacedForAWhile) {
    const QString path = Settings::defaultFilePath();
    // Before writing anything, the test checks that the default path lies under XDG_CONFIG_HOME.
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME"))) << path.toStdString();
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"contentHostBaseUrl": "https://content.example.org"})");
    file.close();
    // current() keeps what it last read, so reload is needed before the new file is seen.
    Settings::reload();
    EXPECT_EQ(Settings::current().value(Setting::ContentHostBaseUrl).valueOr({}),
              "https://content.example.org");
    {
        // While scoped lives, current() returns the given values; its destruction brings back the
        // loaded ones, as the check after the block shows.
        ScopedSettings scoped(
            Settings::fromValues({{Setting::ContentHostBaseUrl, "http://127.0.0.1:9"}}));
        EXPECT_EQ(Settings::current().value(Setting::ContentHostBaseUrl).valueOr({}),
                  "http://127.0.0.1:9");
    }
    EXPECT_EQ(Settings::current().value(Setting::ContentHostBaseUrl).valueOr({}),
              "https://content.example.org");
    // Removing the file and reloading again leaves current() without this file for later tests.
    QFile::remove(path);
    Settings::reload();
}

} // namespace
