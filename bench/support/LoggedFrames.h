#pragma once

#include <cstdio>
#include <memory>

namespace pellwick {
class FrameLog;
}

namespace pellwick::bench {

class FrameSamples;

/// The window's frames as the program's frame log gives them, for roads that run on the real
/// clock and event loop: each frame's main-thread processor and wall time from its drawing
/// until Qt has put it on screen. Only frames that Qt painted are logged.
class LoggedFrames {
public:
    LoggedFrames();
    ~LoggedFrames();
    LoggedFrames(const LoggedFrames&) = delete;
    LoggedFrames& operator=(const LoggedFrames&) = delete;

    /// Adds the frames logged since the last call to `samples`, the first `firstShowing` of them
    /// as first showings (what was just presented comes into sight in them).
    void take(FrameSamples& samples, int firstShowing = 0);
    /// `take`, once the window has settled: a frame drawn and not painted by Qt by now was
    /// never painted.
    void finish(FrameSamples& samples, int firstShowing = 0);
    /// Forgets the frames logged since the last call.
    void skip();

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t read_ = 0;
    std::FILE* file_;
    std::unique_ptr<FrameLog> log_;
};

} // namespace pellwick::bench
