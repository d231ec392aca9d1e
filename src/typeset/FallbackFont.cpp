/*
 * Picks a raw font for a character that the maths font lacks. The candidates are Latin Modern
 * Roman and the system's general font, each kept only when Qt can make a valid raw font of it, and
 * they are built once per process under a mutex. Each lookup takes the first candidate that
 * supports the character, and otherwise the last candidate.
 */
#include "typeset/FallbackFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>
#include <vector>

namespace pellwick {

namespace {

std::vector<QRawFont> candidates() {
    std::vector<QRawFont> fonts;
    for (const QFont& font : {QFont(QStringLiteral("Latin Modern Roman")),
                              QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid())
            fonts.push_back(raw);
    }
    return fonts;
}

} // namespace

std::optional<QRawFont> FallbackFont::forCharacter(char32_t character, double pixelSize,
                                                   bool* found) {
    *found = false;
    // QRawFont::fromFont needs the font database, so a core-only application returns before the
    // shared list is ever built.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    static std::mutex mutex;
    static std::vector<QRawFont> fonts;
    static bool looked = false;
    std::vector<QRawFont> known;
    {
        const std::lock_guard lock(mutex);
        if (!looked) {
            fonts = candidates();
            looked = true;
        }
        // The list is copied while the lock is held, so the search below runs without holding the
        // lock.
        known = fonts;
    }
    if (known.empty())
        return std::nullopt;
    QRawFont chosen = known.back();
    for (const QRawFont& font : known) {
        if (font.supportsCharacter(uint(character))) {
            chosen = font;
            *found = true;
            break;
        }
    }
    chosen.setPixelSize(pixelSize);
    return chosen;
}

} // namespace pellwick
