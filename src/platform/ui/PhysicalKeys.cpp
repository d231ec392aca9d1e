#include "platform/ui/PhysicalKeys.h"

#include "platform/ui/KeyInput.h"

#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace pellwick {

namespace {

struct CaretKey {
    int key;
    CaretMove move;
};
constexpr std::array<CaretKey, 4> caretKeys{{
    {Qt::Key_Left, CaretMove::Back},
    {Qt::Key_Right, CaretMove::Forward},
    {Qt::Key_Home, CaretMove::ToStart},
    {Qt::Key_End, CaretMove::ToEnd},
}};

// Typed characters that stand for a key of the maths keyboard: a desktop keyboard has no ×.
struct TypedAs {
    char16_t typed;
    char16_t key;
};
constexpr std::array<TypedAs, 1> typedAs{{
    {u'*', u'\u00D7'},
}};

// Swaps each character listed as typed for its key, so "2*3" becomes "2×3"; other characters pass
// unchanged.
QString keyText(QString text) {
    for (QChar& c : text)
        for (const auto& [typed, key] : typedAs)
            if (c == typed)
                c = key;
    return text;
}

} // namespace

bool sendKeyPress(const QKeyEvent& event, KeyInput& input) {
    const int key = event.key();
    if (key == Qt::Key_Backspace) {
        input.deleteBackward();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        input.insertText(QStringLiteral("\n"));
        return true;
    }
    for (const auto& [caretKey, move] : caretKeys) {
        if (key == caretKey) {
            input.moveCaret(move);
            return true;
        }
    }
    const QString text = event.text();
    // Control, Alt or Meta makes the press a shortcut for the window, even when it carries
    // printable text.
    const bool command =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Surrogates count as printable, so characters sent as pairs are inserted. Empty text, from a
    // bare modifier or function key, is refused.
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isPrint() || c.isSurrogate();
    });
    if (command || !printable)
        return false;
    input.insertText(keyText(text));
    return true;
}

} // namespace pellwick
