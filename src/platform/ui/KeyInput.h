#pragma once

#include <QString>

namespace pellwick {

/// The caret keys of a physical keyboard: the arrows and Home and End.
enum class CaretMove { Back, Forward, ToStart, ToEnd };

/// What a responder that takes key input adopts: the on-screen keyboard and the physical
/// keyboard both deliver text through these calls to the window's first responder.
class KeyInput {
public:
    virtual ~KeyInput() = default;

    virtual bool hasText() const = 0;
    virtual void insertText(const QString& text) = 0;
    virtual void deleteBackward() = 0;
    /// A caret key of the physical keyboard; a responder without a caret ignores it.
    virtual void moveCaret(CaretMove) {}
};

} // namespace pellwick
