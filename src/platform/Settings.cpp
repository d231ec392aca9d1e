/*
 * Builds snapshots of the settings from an optional JSON file with environment variables laid over
 * it, and checks values only when they are asked for. load records each present file member as raw
 * text or as the wrong type, then replaces the entries whose variable exists in the environment.
 * value later trims the text and validates it by the kind in the description table. A process-wide
 * snapshot is loaded lazily under a mutex, can be replaced, and is handed out by copy.
 */
#include "platform/Settings.h"

#include "platform/storage/ConfigLocation.h"
#include "platform/storage/StoreFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace pellwick {

namespace {

// Decides how value() checks a setting; Secret is checked like Text, but its value is kept out of
// error messages.
enum class Kind { Address, Text, Secret, Mail, CameraChoice };

struct Description {
    Setting setting;
    const char* fileKey;
    const char* variable;
    Kind kind;
    bool optional = false; // has a default: only a malformed value is a problem
};

// The values of the camera setting.
constexpr const char* kCameraChoices[] = {"device", "pictures"};

// Each Setting is expected to have a row here; describe returns the first row that matches.
constexpr Description kDescriptions[] = {
    {Setting::AnswerBaseUrl, "answerBaseUrl", "PELLWICK_ANSWER_BASE_URL", Kind::Address},
    {Setting::AnswerAppId, "answerAppId", "PELLWICK_ANSWER_APP_ID", Kind::Secret},
    {Setting::OcrBaseUrl, "ocrBaseUrl", "PELLWICK_OCR_BASE_URL", Kind::Address},
    {Setting::OcrAppId, "ocrAppId", "PELLWICK_OCR_APP_ID", Kind::Text},
    {Setting::OcrAppKey, "ocrAppKey", "PELLWICK_OCR_APP_KEY", Kind::Secret},
    {Setting::ContentHostBaseUrl, "contentHostBaseUrl", "PELLWICK_CONTENT_HOST_BASE_URL",
     Kind::Address},
    {Setting::ReviewUrl, "reviewUrl", "PELLWICK_REVIEW_URL", Kind::Address},
    {Setting::TermsUrl, "termsUrl", "PELLWICK_TERMS_URL", Kind::Address},
    {Setting::PrivacyUrl, "privacyUrl", "PELLWICK_PRIVACY_URL", Kind::Address},
    {Setting::ContactMail, "contactMail", "PELLWICK_CONTACT_MAIL", Kind::Mail},
    {Setting::Camera, "camera", "PELLWICK_CAMERA", Kind::CameraChoice, true},
    {Setting::CameraPictures, "cameraPictures", "PELLWICK_CAMERA_PICTURES", Kind::Text, true},
};

const Description& describe(Setting setting) {
    return *std::find_if(std::begin(kDescriptions), std::end(kDescriptions),
                         [setting](const Description& d) { return d.setting == setting; });
}

QString nameOf(Setting setting) {
    const Description& d = describe(setting);
    // Gives, for example, "answerBaseUrl" (PELLWICK_ANSWER_BASE_URL); every error text names
    // settings this way.
    return QStringLiteral("\"%1\" (%2)").arg(QLatin1String(d.fileKey), QLatin1String(d.variable));
}

Error settingsError(int code, const QString& text) {
    return Error{QString::fromLatin1(kSettingsErrorDomain), code, text, {}};
}

bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool isCameraChoice(const QString& text) {
    return std::any_of(std::begin(kCameraChoices), std::end(kCameraChoices),
                       [&text](const char* choice) { return text == QLatin1String(choice); });
}

bool isMailAddress(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    // Requires exactly one "@", neither first nor last, and no space: "a@b" passes, while "@b",
    // "a@", "a@b@c" and "a @b" fail.
    return at > 0 && at == text.lastIndexOf(QLatin1Char('@')) && at < text.size() - 1 &&
           !text.contains(QLatin1Char(' '));
}

std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Settings>& currentSlot() {
    static std::optional<Settings> slot;
    return slot;
}

} // namespace

QString Settings::fileKey(Setting setting) {
    return QLatin1String(describe(setting).fileKey);
}

QString Settings::environmentVariable(Setting setting) {
    return QLatin1String(describe(setting).variable);
}

bool Settings::isSecret(Setting setting) {
    return describe(setting).kind == Kind::Secret;
}

bool Settings::isOptional(Setting setting) {
    return describe(setting).optional;
}

Expected<QString> Settings::value(Setting setting) const {
    const auto found = entries_.find(setting);
    // An entry with neither a value nor a wrong type counts as missing too.
    if (found == entries_.end() || (!found->second.raw && !found->second.wrongType)) {
        QString text = QStringLiteral("The setting %1 is missing: set it in the settings file or "
                                      "in the environment.")
                           .arg(nameOf(setting));
        // A problem with the file as a whole is appended, since it may be why the setting is
        // missing.
        if (!fileProblem_.isEmpty())
            text += QLatin1Char(' ') + fileProblem_;
        return Unexpected{settingsError(SettingMissing, text)};
    }
    const Entry& entry = found->second;
    const QString where =
        entry.source.isEmpty() ? QString() : QStringLiteral(" in ") + entry.source;
    // A non-string in the file is reported before any other check, naming the file it came from.
    if (entry.wrongType)
        return Unexpected{settingsError(
            SettingMalformed,
            QStringLiteral("The setting %1%2 must be a string.").arg(nameOf(setting), where))};

    const QString text = entry.raw->trimmed();
    const Kind kind = describe(setting).kind;
    QString problem;
    // The first failing check wins; Text and Secret only need to be non-empty.
    if (text.isEmpty())
        problem = QStringLiteral("is empty");
    else if (kind == Kind::Address && !isWebAddress(text))
        problem = QStringLiteral("is not an absolute http or https address");
    else if (kind == Kind::Mail && !isMailAddress(text))
        problem = QStringLiteral("is not a mail address");
    else if (kind == Kind::CameraChoice && !isCameraChoice(text))
        problem = QStringLiteral("is neither \"device\" nor \"pictures\"");
    if (!problem.isEmpty()) {
        // The value helps to find the mistake, except for secrets.
        const QString shown = kind == Kind::Secret || text.isEmpty()
                                  ? QString()
                                  : QStringLiteral(": \"%1\"").arg(text);
        return Unexpected{settingsError(
            SettingMalformed,
            QStringLiteral("The setting %1%2 %3%4.").arg(nameOf(setting), where, problem, shown))};
    }
    return text;
}

QString Settings::source(Setting setting) const {
    const auto found = entries_.find(setting);
    return found == entries_.end() ? QString() : found->second.source;
}

bool Settings::anyConfigured() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& entry) {
        // A file member of the wrong type counts as configured, because the file did set it.
        return entry.second.raw.has_value() || entry.second.wrongType;
    });
}

QString Settings::defaultFilePath() {
    // Falls back to an empty path when the configuration folder cannot be determined.
    return appConfigFilePath(QStringLiteral("settings.json")).valueOr(QString());
}

Settings Settings::load(const QString& filePath, const QProcessEnvironment& environment) {
    Settings settings;
    // Far more than the few addresses it holds; what is larger is no settings file.
    constexpr qint64 kMaxFileBytes = 1 << 20;
    // An empty path, for want of a configuration folder, reads as a missing file.
    auto bytes = readStoreFile(filePath, kMaxFileBytes);
    // Only a missing file is silent; any other read failure records a file problem, and the code
    // below then runs on an empty document.
    if (bytes || bytes.error().kind != StoreFileProblem::Kind::Missing) {
        QJsonParseError parseError{};
        QJsonDocument document;
        if (!bytes) {
            settings.fileProblem_ = QStringLiteral("The settings file %1 is not read because %2.")
                                        .arg(filePath, bytes.error().reason);
        } else {
            document = QJsonDocument::fromJson(bytes.value(), &parseError);
            if (parseError.error != QJsonParseError::NoError)
                settings.fileProblem_ =
                    QStringLiteral("The settings file %1 is not valid JSON (%2 at offset %3).")
                        .arg(filePath, parseError.errorString())
                        .arg(parseError.offset);
            else if (!document.isObject())
                settings.fileProblem_ =
                    QStringLiteral("The settings file %1 does not hold a JSON object.")
                        .arg(filePath);
        }
        // After a read, parse or shape failure the document holds no object, so object() is empty
        // and no file entries are made.
        const QJsonObject object = document.object();
        for (const Description& d : kDescriptions) {
            const auto member = object.constFind(QLatin1String(d.fileKey));
            // A JSON null counts as absent, leaving the setting to the environment or missing.
            if (member == object.constEnd() || member->isNull())
                continue;
            Entry& entry = settings.entries_[d.setting];
            entry.source = filePath;
            if (member->isString())
                entry.raw = member->toString();
            else
                entry.wrongType = true;
        }
    }
    // Variables come second and replace the whole entry, so a variable overrides a file member of
    // any type, a wrong one included; a variable set to an empty string still counts as set and
    // later fails as empty.
    for (const Description& d : kDescriptions) {
        const QString variable = QLatin1String(d.variable);
        if (!environment.contains(variable))
            continue;
        settings.entries_[d.setting] = Entry{environment.value(variable), false, variable};
    }
    return settings;
}

Settings Settings::fromValues(const std::map<Setting, QString>& values) {
    Settings settings;
    for (const auto& [setting, value] : values)
        settings.entries_[setting] = Entry{value, false, {}};
    return settings;
}

Settings Settings::current() {
    std::lock_guard lock(currentMutex());
    auto& slot = currentSlot();
    // Loads only on first use; later calls copy the cached snapshot until setCurrent or reload
    // replaces or drops it.
    if (!slot) {
        const auto path = appConfigFilePath(QStringLiteral("settings.json"));
        slot = load(path.valueOr(QString()), QProcessEnvironment::systemEnvironment());
        // load saw the empty path as a missing file and recorded nothing, so the reason the folder
        // is unavailable is recorded here.
        if (!path)
            slot->fileProblem_ = QStringLiteral("No settings file is read: %1.").arg(path.error());
    }
    // Returned by copy, so a snapshot a caller holds does not change when setCurrent or reload
    // runs later.
    return *slot;
}

void Settings::setCurrent(const Settings& settings) {
    std::lock_guard lock(currentMutex());
    currentSlot() = settings;
}

void Settings::reload() {
    std::lock_guard lock(currentMutex());
    currentSlot().reset();
}

ScopedSettings::ScopedSettings(const Settings& settings)
    : previous_(Settings::current()) {
    Settings::setCurrent(settings);
}

ScopedSettings::~ScopedSettings() {
    // Puts back the snapshot saved at construction; nested scopes restore correctly only when they
    // end in reverse order of creation.
    Settings::setCurrent(previous_);
}

} // namespace pellwick
