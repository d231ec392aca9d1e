#pragma once

class QKeyEvent;

namespace pellwick {

class KeyInput;

/// Hands a key press of the physical keyboard to a responder that takes key input: text as
/// text, Backspace, Return and the caret keys as what they do. Answers false for a key that is
/// none of these (a shortcut, a function key), which the window then handles itself.
bool sendKeyPress(const QKeyEvent& event, KeyInput& input);

} // namespace pellwick
