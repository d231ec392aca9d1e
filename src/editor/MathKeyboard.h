#pragma once

namespace pellwick {

class View;

/// An input view that types into an editor: the editor tells it when it becomes first responder
/// and when it is about to stop being one. `editor` is a view that adopts `KeyInput`.
class MathKeyboard {
public:
    virtual ~MathKeyboard() = default;

    virtual void startedEditing(View* editor) = 0;
    virtual void finishedEditing(View* editor) = 0;
};

} // namespace pellwick
