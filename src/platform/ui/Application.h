#pragma once

#include <memory>

namespace pellwick {

/// What the program does when the application starts. The delegate lives until the main loop
/// ends.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    /// Called once, on the main thread, before the main loop runs; false ends the program.
    virtual bool didFinishLaunching() = 0;
};

namespace detail {
int applicationMain(int argc, char** argv, std::unique_ptr<ApplicationDelegate> (*makeDelegate)());
} // namespace detail

/// Makes the application (names, language), then a `Delegate`, tells it that launching has
/// finished and runs the main loop until the last window closes. Gives the exit code.
template <typename Delegate>
int applicationMain(int argc, char** argv) {
    return detail::applicationMain(argc, argv, [] {
        return std::unique_ptr<ApplicationDelegate>(std::make_unique<Delegate>());
    });
}

} // namespace pellwick
