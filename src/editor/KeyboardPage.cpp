/*
 * Turns key presses on a maths keyboard page into edits of textView_. Most actions insert a fixed
 * text through the KeyInput interface, delete backward, or make the editor resign first responder.
 * Most actions also play the input click first. Shift flips isLowerCase_ through setCase, which
 * retitles the letter keys and the Greek keys. awakeFromNib puts the once-registered keyboard font
 * on the variable keys and resets the case flag.
 */
#include "editor/KeyboardPage.h"

#include "editor/InputClick.h"
#include "platform/Log.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Label.h"
#include "typeset/FontLocator.h"
#include "typeset/MathSymbols.h"

#include <mutex>

namespace pellwick {

PELLWICK_INTERFACE_CLASS(KeyboardPage);

namespace {

// Shift switches each Greek key between two letters, not between the cases of one.
struct GreekKey {
    // A pointer to member lets one static table serve any page through this->*key.
    QPointer<Button> KeyboardPage::*key;
    const char16_t* lower;
    const char16_t* upper;
};
// Each entry holds a key, the title it shows in the lower state, and the title it shows in the
// upper state.
const GreekKey greekKeys[] = {
    {&KeyboardPage::alphaRho, u"\u03B1", u"\u03C3"},
    {&KeyboardPage::sigmaPhi, u"\u03B2", u"\u03A6"},
    {&KeyboardPage::lambdaBeta, u"\u03B3", u"\u03C4"},
    {&KeyboardPage::deltaOmega, u"\u03B4", u"\u03BB"},
    {&KeyboardPage::muNu, u"\u03BC", u"\u03BD"},
};

} // namespace

KeyboardPage::KeyboardPage(const QRectF& frame)
    : View(frame) {}

KeyboardPage::~KeyboardPage() = default;

// This is null when no editor is set, when the editor has been destroyed (QPointer clears itself),
// or when the view does not take key input. Callers then do nothing.
KeyInput* KeyboardPage::input() const {
    return dynamic_cast<KeyInput*>(textView_.data());
}

void KeyboardPage::insert(const QString& text) const {
    if (KeyInput* editor = input())
        editor->insertText(text);
}

// Unlike the custom keys, this action plays no click.
void KeyboardPage::keyPressed(Button* sender) {
    // A key without a title inserts nothing.
    if (sender && !sender->title().isEmpty())
        insert(sender->title());
}

void KeyboardPage::enterPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(QStringLiteral("\n"));
}

void KeyboardPage::backspacePressed(QObject*) {
    playClickForCustomKeyTap();
    if (KeyInput* editor = input())
        editor->deleteBackward();
}

// This action only clicks and leaves the formula unchanged.
void KeyboardPage::resetPressed() {
    playClickForCustomKeyTap();
}

void KeyboardPage::dismissPressed(QObject*) {
    playClickForCustomKeyTap();
    if (textView_)
        textView_->resignFirstResponder();
}

// This action plays no click. Both bars go in as one text, and the editor's typing rules decide
// the result.
void KeyboardPage::absValuePressed(QObject*) {
    insert(QStringLiteral("||"));
}

void KeyboardPage::fractionPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(MathSymbols::fractionSlash.toString());
}

void KeyboardPage::exponentPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(QStringLiteral("^"));
}

void KeyboardPage::subscriptPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(QStringLiteral("_"));
}

void KeyboardPage::parensPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(QStringLiteral("()"));
}

void KeyboardPage::squareRootPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(MathSymbols::squareRoot.toString());
}

void KeyboardPage::rootWithPowerPressed(QObject*) {
    playClickForCustomKeyTap();
    insert(MathSymbols::cubeRoot.toString());
}

void KeyboardPage::logWithBasePressed(QObject*) {
    playClickForCustomKeyTap();
    // Each insert looks up the editor again, so when there is none, both inserts do nothing.
    insert(QStringLiteral("log"));
    insert(QStringLiteral("_"));
}

void KeyboardPage::shiftPressed(QObject*) {
    if (isLowerCase_)
        shiftUpKeyboard();
    else
        shiftDownKeyboard();
}

void KeyboardPage::shiftUpKeyboard() {
    setCase(false);
}

void KeyboardPage::shiftDownKeyboard() {
    setCase(true);
}

// Letter keys take their new title from the label's current text, for example "x" becomes "X" when
// lower is false. Greek keys instead take a fixed title from the table. Null and destroyed keys
// are skipped.
void KeyboardPage::setCase(bool lower) {
    for (const auto& key : letters) {
        if (!key)
            continue;
        const QString shown = key->titleLabel()->text();
        key->setTitle(lower ? shown.toLower() : shown.toUpper());
    }
    for (const auto& [key, lowerTitle, upperTitle] : greekKeys)
        if (Button* button = this->*key)
            button->setTitle(QString::fromUtf16(lower ? lowerTitle : upperTitle));
    // The flag is set last, so the next shiftPressed picks the opposite case.
    isLowerCase_ = lower;
}

static void enableAll(const KeyboardPage::Buttons& buttons, bool enabled) {
    for (const auto& button : buttons)
        if (button)
            button->setEnabled(enabled);
}

void KeyboardPage::setNumbersState(bool enabled) {
    enableAll(numbers, enabled);
}

void KeyboardPage::setOperatorState(bool enabled) {
    enableAll(operators, enabled);
}

void KeyboardPage::setVariablesState(bool enabled) {
    enableAll(variables, enabled);
}

void KeyboardPage::awakeFromNib() {
    const QString name = registerAndGetFontName();
    // Without the font file the variable keys keep the font they have.
    if (!name.isEmpty())
        for (const auto& key : variables)
            if (key)
                key->setFont(Fonts::named(name, std::max(1, key->font().pixelSize())));
    // Only the flag is reset here, and the key titles stay as loaded.
    isLowerCase_ = true;
}

QString KeyboardPage::registerAndGetFontName() {
    // The static name and once flag make a failed lookup or registration final, leaving the name
    // empty for every later call.
    static QString name;
    static std::once_flag once;
    std::call_once(once, [] {
        QString problem;
        const QString path = FontLocator::locate(QStringLiteral("keyboard"), &problem);
        if (path.isEmpty()) {
            logLine(QStringLiteral("Error registering font: %1").arg(problem));
            return;
        }
        // An empty optional means Qt could not read the file as a font.
        if (auto registered = Fonts::registerFile(path))
            name = *registered;
        else
            logLine(QStringLiteral("Error registering font: %1 is not a font file Qt can read")
                        .arg(path));
        // A registration that yields an empty name logs nothing.
        if (!name.isEmpty())
            logLine(QStringLiteral("Registered fontName: %1").arg(name));
    });
    return name;
}

void KeyboardPage::playClickForCustomKeyTap() {
    InputClick::play();
}

} // namespace pellwick
