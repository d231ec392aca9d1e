/*
 * Builds one shared click sound the first time play or isAudible runs, then reuses it. On an
 * offscreen or minimal platform, with no default output device, or with no click file in the
 * bundle, the shared pointer stays null. In that case play does nothing and isAudible is false for
 * the rest of the process.
 */
#include "editor/InputClick.h"

#include "platform/ui/Bundle.h"

#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace pellwick {

namespace {

QSoundEffect* makeEffect() {
    // A headless run has nobody to hear it, and asking for devices there only costs time.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
        QGuiApplication::platformName() == QLatin1String("minimal"))
        return nullptr;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return nullptr;
    const QString path =
        Bundle::main().pathForResource(QStringLiteral("sounds/click"), QStringLiteral("wav"));
    if (path.isEmpty())
        return nullptr;
    // Parented to the application object, which then owns and deletes it.
    auto* effect = new QSoundEffect(output, qApp);
    effect->setSource(QUrl::fromLocalFile(path));
    effect->setVolume(0.4f);
    return effect;
}

QSoundEffect* effect() {
    // A function-local static is built only once, so a null result is never retried.
    static QSoundEffect* made = makeEffect();
    return made;
}

} // namespace

void InputClick::play() {
    if (QSoundEffect* e = effect())
        e->play();
}

bool InputClick::isAudible() {
    return effect() != nullptr;
}

} // namespace pellwick
