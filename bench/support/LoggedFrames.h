#pragma once

#include <cstdio>
#include <memory>
#include <vector>

namespace pellwick {
class FrameLog;
}

namespace pellwick::bench {

/// The window's frames as the program's frame log gives them, for roads that run on the real
/// clock and event loop: each frame's main-thread processor time from its drawing until Qt has
/// put it on screen.
class LoggedFrames {
public:
    LoggedFrames();
    ~LoggedFrames();
    LoggedFrames(const LoggedFrames&) = delete;
    LoggedFrames& operator=(const LoggedFrames&) = delete;

    /// The processor time (ms) of each frame logged since the last call.
    std::vector<double> take();

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
    std::FILE* file_;
    std::unique_ptr<FrameLog> log_;
};

} // namespace pellwick::bench
