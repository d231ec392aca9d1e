/*
 * Maps PostScript font names to QFonts. registerFile adds a font file to the application font
 * database once per canonical path and records its PostScript name with its family and style, all
 * under one mutex. named looks that record up first and otherwise guesses a family, weight and
 * slant from the name's parts. Every size is set as a whole pixel size.
 */
#include "platform/ui/Fonts.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>

namespace pellwick {

namespace {

struct Registered {
    QString family;
    QString style;
};

QMutex& registryMutex() {
    static QMutex mutex;
    return mutex;
}
// Both maps are read and written only while registryMutex is held.
QHash<QString, Registered>& byPostScriptName() {
    static QHash<QString, Registered> fonts;
    return fonts;
}
QHash<QString, QString>& byPath() {
    static QHash<QString, QString> names;
    return names;
}

// The PostScript name (name id 6) from a font's 'name' table.
QString postScriptName(const QByteArray& table) {
    // The table starts with a record count at bytes 2 to 3 and the strings' offset at bytes 4 to
    // 5; 12-byte records follow from byte 6, each holding platform, name id, length and offset at
    // bytes 0, 6, 8 and 10.
    const auto* data = reinterpret_cast<const uchar*>(table.constData());
    const qsizetype size = table.size();
    if (size < 6)
        return {};
    const int count = qFromBigEndian<quint16>(data + 2);
    const int strings = qFromBigEndian<quint16>(data + 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (record + 12 > size)
            break;
        const int platform = qFromBigEndian<quint16>(data + record);
        const int nameId = qFromBigEndian<quint16>(data + record + 6);
        const int length = qFromBigEndian<quint16>(data + record + 8);
        const qsizetype offset = strings + qFromBigEndian<quint16>(data + record + 10);
        // A record whose string would run past the table's end is skipped.
        if (nameId != 6 || offset + length > size)
            continue;
        const QByteArray bytes(table.constData() + offset, length);
        // Platforms 0 and 3 store UTF-16 big-endian and platform 1 single bytes; a record of any
        // other platform is passed over and the search goes on.
        if (platform == 0 || platform == 3)
            return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
        if (platform == 1)
            return QString::fromLatin1(bytes);
    }
    return {};
}

// "HelveticaNeue" -> "Helvetica Neue".
QString spacedFamily(const QString& family) {
    QString out;
    for (qsizetype i = 0; i < family.size(); ++i) {
        // A space goes only between a lower-case letter and a capital, so "LMRoman10" stays as it
        // is.
        if (i > 0 && family[i].isUpper() && family[i - 1].isLower())
            out += u' ';
        out += family[i];
    }
    return out;
}

struct StyleWord {
    const char* word;
    QFont::Weight weight;
};

const StyleWord styleWeights[] = {
    {"Thin", QFont::Thin},
    {"UltraLight", QFont::ExtraLight},
    {"ExtraLight", QFont::ExtraLight},
    {"Light", QFont::Light},
    {"Medium", QFont::Medium},
    {"SemiBold", QFont::DemiBold},
    {"DemiBold", QFont::DemiBold},
    {"Bold", QFont::Bold},
    {"Heavy", QFont::ExtraBold},
    {"Black", QFont::Black},
};

} // namespace

std::optional<QString> Fonts::registerFile(const QString& path) {
    // Different spellings of one path share an entry; a file that does not exist gives an empty
    // path.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    QMutexLocker lock(&registryMutex());
    // A file registered before gives its recorded name without being added to the database again.
    if (auto it = byPath().constFind(canonical); it != byPath().constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFont(canonical);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A failure is not recorded, so a later call tries the file again.
    if (id < 0 || families.isEmpty())
        return std::nullopt;
    const QRawFont raw(canonical, 12);
    QString name = postScriptName(raw.fontTable("name"));
    // With no usable name record, "Foo.ttf" is recorded as "Foo".
    if (name.isEmpty())
        name = QFileInfo(canonical).completeBaseName();
    // The raw font's size only serves to read its tables.
    byPostScriptName().insert(name, {families.first(), raw.styleName()});
    byPath().insert(canonical, name);
    return name;
}

QFont Fonts::named(const QString& name, qreal size) {
    QFont font;
    {
        QMutexLocker lock(&registryMutex());
        if (auto it = byPostScriptName().constFind(name); it != byPostScriptName().constEnd()) {
            // The size 12 is replaced by setSize just below.
            font = QFontDatabase::font(it->family, it->style, 12);
            setSize(font, size);
            return font;
        }
    }
    // For example, "HelveticaNeue-Light" gives family "Helvetica Neue" and style "Light"; a name
    // with no dash has no style.
    const qsizetype dash = name.indexOf(u'-');
    const QString family = spacedFamily(dash < 0 ? name : name.left(dash));
    const QString style = dash < 0 ? QString() : name.mid(dash + 1);
    // When the spelled family is not installed, the font falls back to sans-serif.
    font.setFamilies({family, QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    // Every word is checked and a later match overrides an earlier one; with no match the default
    // weight stays, and "BoldItalic" gives Bold and italic.
    for (const auto& [word, weight] : styleWeights)
        if (style.startsWith(QLatin1String(word)))
            font.setWeight(weight);
    font.setItalic(style.contains(QLatin1String("Italic")) ||
                   style.contains(QLatin1String("Oblique")));
    setSize(font, size);
    return font;
}

QFont Fonts::system(qreal size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    setSize(font, size);
    return font;
}

void Fonts::setSize(QFont& font, qreal size) {
    // View coordinates are device-independent pixels, so a point of text is one pixel.
    font.setPixelSize(std::max(1, int(std::lround(size))));
}

} // namespace pellwick
