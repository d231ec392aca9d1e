#pragma once

#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

namespace pellwick {

/// The program's localised texts. Keys are the English texts (or, for a few alerts, short
/// identifiers that the English table turns into text). Translation tables are the compiled
/// `pellwick_<language>.qm` files in the `translations` folder beside the program.
///
/// Qt's own texts (file dialogs, standard buttons) follow the same language, from Qt's
/// translations where they are installed.
///
/// One instance per process; `text` may be called from any thread, the rest from the main thread.
class Localization : public QObject {
    Q_OBJECT
public:
    static Localization& instance();

    /// The language of the texts, e.g. "en" or "de".
    QString language() const;
    /// Switches to `language` ("de", or a locale name such as "de_DE") and announces the change.
    /// Returns false, keeping the current language, when no table exists for it. English, the
    /// base language, is always available.
    bool setLanguage(const QString& language);
    /// Chooses the system's language when a table exists for it, English otherwise.
    void useSystemLanguage();
    /// "en" followed by every language that has a table, sorted.
    QStringList availableLanguages() const;

    /// The localised text of `key`; the key itself when the table has no entry for it.
    QString text(const QString& key) const;

    /// The folder the tables are read from; empty when none was found.
    static QString translationsDirectory();

signals:
    /// Sent after every change of language; labels and buttons re-apply their texts.
    void languageChanged(const QString& language);

private:
    Localization();
    ~Localization() override;
    std::shared_ptr<QTranslator> load(const QString& language) const;
    void useQtTexts(const QString& language);

    mutable QReadWriteLock lock_;
    QString language_;
    std::shared_ptr<QTranslator> translator_;
    // Installed in the application while a language other than English is in use.
    std::unique_ptr<QTranslator> qtTranslator_;
};

/// `Localization::instance().text(key)`.
QString localized(const QString& key);

} // namespace pellwick
