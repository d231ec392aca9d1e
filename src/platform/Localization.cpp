/*
 * Holds one process-wide translation table and its language, and answers text lookups from it.
 * setLanguage loads the compiled table from the translations folder, swaps the language and the
 * table under a write lock, then replaces Qt's own translator and emits languageChanged. English
 * needs no table: when none loads, lookups return their keys unchanged.
 */
#include "platform/Localization.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

namespace pellwick {

namespace {

constexpr char kContext[] = "Localizable";
constexpr char kBaseLanguage[] = "en";

QString tableName(const QString& language) {
    return QStringLiteral("pellwick_") + language;
}

// "de_DE" and "de-DE" both mean the German table.
QString languageOf(const QString& name) {
    // Keeps what comes before the first "_" or "-", lowercased, so "de_DE" and "DE-at" both give
    // "de"; a name with neither is only lowercased.
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[_-]")));
    return (cut < 0 ? name : name.left(cut)).toLower();
}

} // namespace

Localization& Localization::instance() {
    // Never destroyed: texts may be looked up from other threads while the program exits.
    static Localization* localization = new Localization;
    return *localization;
}

Localization::Localization() {
    // The singleton may first be reached from another thread; this moves the object to the
    // application's thread, where everything but text is meant to be called.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    language_ = QString::fromLatin1(kBaseLanguage);
    translator_ = load(language_);
}

Localization::~Localization() = default;

QString Localization::translationsDirectory() {
    // Beside the program; test programs sit a few folders below the build folder.
    QDir dir(QCoreApplication::applicationDirPath());
    // Tries the program's folder and then its parents, four folders in all, and stops early once
    // cdUp fails at the root.
    for (int level = 0; level < 4; ++level) {
        const QFileInfo candidate(dir.filePath(QStringLiteral("translations")));
        if (candidate.isDir())
            return candidate.absoluteFilePath();
        if (!dir.cdUp())
            break;
    }
    return {};
}

std::shared_ptr<QTranslator> Localization::load(const QString& language) const {
    const QString dir = translationsDirectory();
    if (dir.isEmpty())
        return nullptr;
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(tableName(language), dir))
        return nullptr;
    return translator;
}

QString Localization::language() const {
    QReadLocker locker(&lock_);
    return language_;
}

bool Localization::setLanguage(const QString& name) {
    const QString language = languageOf(name);
    auto translator = load(language);
    // English is accepted without a table because its keys are the English texts; any other
    // language without a table is refused and the current one is kept.
    if (!translator && language != QLatin1String(kBaseLanguage))
        return false;
    {
        // Language and table change together under the write lock, so a reader never pairs one
        // language with another language's table.
        QWriteLocker locker(&lock_);
        language_ = language;
        translator_ = std::move(translator);
    }
    useQtTexts(language);
    emit languageChanged(language);
    return true;
}

void Localization::useQtTexts(const QString& language) {
    // The old Qt translator is removed from the application before it is freed, so the application
    // holds no pointer to a deleted translator.
    if (qtTranslator_)
        QCoreApplication::removeTranslator(qtTranslator_.get());
    qtTranslator_.reset();
    if (language == QLatin1String(kBaseLanguage) || !QCoreApplication::instance())
        return;
    // "qt_<language>" draws in the tables of every Qt module that has one.
    auto translator = std::make_unique<QTranslator>();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qt_") + language, dir)) {
        logLine(QStringLiteral("Qt's own texts in \"%1\" are not installed in %2; file dialogs "
                               "stay in English")
                    .arg(language, dir));
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    qtTranslator_ = std::move(translator);
}

void Localization::useSystemLanguage() {
    if (!setLanguage(QLocale::system().name()))
        setLanguage(QString::fromLatin1(kBaseLanguage));
}

QStringList Localization::availableLanguages() const {
    QStringList languages{QString::fromLatin1(kBaseLanguage)};
    const QString dir = translationsDirectory();
    if (dir.isEmpty())
        return languages;
    const auto files = QDir(dir).entryList({QStringLiteral("pellwick_*.qm")}, QDir::Files);
    for (const QString& file : files) {
        // Strips the 9-character "pellwick_" prefix and the 3-character ".qm" suffix, so
        // "pellwick_de.qm" gives "de".
        const QString language = file.mid(9, file.size() - 9 - 3);
        if (!languages.contains(language))
            languages.append(language);
    }
    // Sorting starts after the first entry, so "en" stays in front.
    std::sort(languages.begin() + 1, languages.end());
    return languages;
}

QString Localization::text(const QString& key) const {
    std::shared_ptr<QTranslator> translator;
    {
        QReadLocker locker(&lock_);
        // Copies the shared pointer under the read lock and translates after releasing it; a
        // concurrent setLanguage may replace translator_, but this copy keeps the old table alive
        // until the lookup ends.
        translator = translator_;
    }
    if (!translator || key.isEmpty())
        return key;
    const QString translated = translator->translate(kContext, key.toUtf8().constData());
    return translated.isEmpty() ? key : translated;
}

QString localized(const QString& key) {
    return Localization::instance().text(key);
}

} // namespace pellwick
