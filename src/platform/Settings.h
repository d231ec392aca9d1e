#pragma once

#include "platform/Expected.h"

#include <QProcessEnvironment>
#include <QString>

#include <map>
#include <optional>

namespace pellwick {

/// The service addresses, credentials and page addresses the program needs. None is built in:
/// they come from `settings.json` in the user's configuration folder, with `PELLWICK_*`
/// environment variables over it.
enum class Setting {
    AnswerBaseUrl,      // "answerBaseUrl", PELLWICK_ANSWER_BASE_URL
    AnswerAppId,        // "answerAppId", PELLWICK_ANSWER_APP_ID (secret)
    OcrBaseUrl,         // "ocrBaseUrl", PELLWICK_OCR_BASE_URL
    OcrAppId,           // "ocrAppId", PELLWICK_OCR_APP_ID
    OcrAppKey,          // "ocrAppKey", PELLWICK_OCR_APP_KEY (secret)
    ContentHostBaseUrl, // "contentHostBaseUrl", PELLWICK_CONTENT_HOST_BASE_URL
    ReviewUrl,          // "reviewUrl", PELLWICK_REVIEW_URL
    TermsUrl,           // "termsUrl", PELLWICK_TERMS_URL
    PrivacyUrl,         // "privacyUrl", PELLWICK_PRIVACY_URL
    ContactMail,        // "contactMail", PELLWICK_CONTACT_MAIL
    Camera,             // "camera", PELLWICK_CAMERA: "device" or "pictures"
    CameraPictures,     // "cameraPictures", PELLWICK_CAMERA_PICTURES: a folder
};

inline constexpr Setting kAllSettings[] = {
    Setting::AnswerBaseUrl, Setting::AnswerAppId, Setting::OcrBaseUrl,
    Setting::OcrAppId,      Setting::OcrAppKey,   Setting::ContentHostBaseUrl,
    Setting::ReviewUrl,     Setting::TermsUrl,    Setting::PrivacyUrl,
    Setting::ContactMail,   Setting::Camera,      Setting::CameraPictures,
};

/// The error domain of settings that are missing or malformed; the description names the
/// setting, its file key and its environment variable, and never holds a secret's value.
inline constexpr char kSettingsErrorDomain[] = "SettingsErrorDomain";
enum SettingsErrorCode : int {
    SettingMissing = 1,
    SettingMalformed = 2,
    SettingsFileUnreadable = 3
};

/// One snapshot of the settings: a value type, cheap to copy and safe to share between threads.
class Settings {
public:
    /// The setting's value, or an error naming it when it is missing or malformed. Addresses
    /// must be absolute http(s) URLs, the contact mail an address with "@", the camera "device"
    /// or "pictures"; surrounding white space is dropped.
    Expected<QString> value(Setting setting) const;
    /// Where the value came from: the variable's name, the file's path, or empty.
    QString source(Setting setting) const;
    /// True when the file or the environment sets at least one setting.
    bool anyConfigured() const;
    /// Problems with the file as a whole (unreadable, not a JSON object), or empty.
    QString fileProblem() const { return fileProblem_; }

    /// The file key ("answerBaseUrl"), the environment variable ("PELLWICK_ANSWER_BASE_URL").
    static QString fileKey(Setting setting);
    static QString environmentVariable(Setting setting);
    /// Application keys: never logged or shown, not even in error messages.
    static bool isSecret(Setting setting);
    /// Settings the program has a default for (the camera's two): missing, they are no problem;
    /// malformed, they are, and the default stands in.
    static bool isOptional(Setting setting);

    /// `<AppConfigLocation>/settings.json`.
    static QString defaultFilePath();
    /// Reads `filePath` (a missing file is no error) and lays `environment` over it.
    static Settings load(const QString& filePath, const QProcessEnvironment& environment);
    /// Settings made from given values only (for tests and tools).
    static Settings fromValues(const std::map<Setting, QString>& values);

    /// The settings the program uses: loaded once from the default file and the process
    /// environment. Safe from any thread.
    static Settings current();
    /// Replaces the current settings (tests point the program at stand-in services with it).
    static void setCurrent(const Settings& settings);
    /// Drops the current settings so that the next `current()` reads file and environment again.
    static void reload();

private:
    struct Entry {
        std::optional<QString> raw; // as given; absent when no source sets it
        bool wrongType = false;     // the file holds something other than a string
        QString source;
    };
    std::map<Setting, Entry> entries_;
    QString fileProblem_;
};

/// Installs settings for the lifetime of this object and puts the earlier ones back after.
class ScopedSettings {
public:
    explicit ScopedSettings(const Settings& settings);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    Settings previous_;
};

} // namespace pellwick
