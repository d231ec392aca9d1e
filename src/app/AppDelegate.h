#pragma once

#include "platform/Settings.h"
#include "platform/ui/Application.h"

#include <memory>

namespace pellwick {

class ViewController;
class Window;

/// Starts the program: reads the settings, reports each missing or malformed one by name on
/// the console, hands the OCR credentials to the OCR client and shows the splash screen of the
/// "Main" storyboard, which goes on to "MainNav". A missing setting does not stop the start: what
/// needs it reports it again when used.
class AppDelegate : public ApplicationDelegate {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool didFinishLaunching() override;

    /// The program's window; none before launching has finished.
    Window* window() const { return window_.get(); }

private:
    static void reportSettingsProblems(const Settings& settings);
    /// The splash screen, or an empty screen when the storyboard cannot be read.
    static ViewController* firstScreen();

    std::unique_ptr<ViewController> rootController_;
    std::unique_ptr<Window> window_; // after the root controller: goes first and lets go of it
};

} // namespace pellwick
