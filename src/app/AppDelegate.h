#pragma once

#include "platform/Settings.h"
#include "platform/ui/Application.h"

#include <memory>

namespace pellwick {

class View;
class Window;

/// Starts the program: reads the settings, reports each missing or malformed one by name on
/// the console, hands the OCR credentials to the OCR client and shows the first screen.
/// A missing setting does not stop the start: what needs it reports it again when used.
class AppDelegate : public ApplicationDelegate {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool didFinishLaunching() override;

    /// The program's window; none before launching has finished.
    Window* window() const { return window_.get(); }

private:
    static void reportSettingsProblems(const Settings& settings);

    std::unique_ptr<View> rootView_;
    std::unique_ptr<Window> window_; // after the root view: goes first and lets go of it
};

} // namespace pellwick
