#pragma once

#include <QObject>

#include <chrono>
#include <cstdio>

class QEvent;

namespace pellwick {

/// A log of the window's frames as the user gets them, for timing the program from outside.
/// One line a frame: the main thread's processor and wall time from the start of the frame's
/// drawing until Qt has painted it and put it on screen, what asked for the frame, and the
/// longest turn of the event loop since the frame before (the longest the window could not
/// answer), with the event that took most of that turn.
///
/// Off unless the environment variable PELLWICK_FRAME_LOG names a file (or is 1, for standard
/// error). Off, nothing of it runs: `active()` is null, and no event is looked at.
class FrameLog : public QObject {
public:
    /// The log, or null when it is off.
    static FrameLog* active() { return active_; }
    /// Starts the log that PELLWICK_FRAME_LOG asks for, if any, for the application's life.
    static void startFromEnvironment();

    /// Logs to `file` (not owned; flushed after every line) for as long as it lives, looking at
    /// every event of the main thread's loop. Needs an application; one log at a time.
    explicit FrameLog(std::FILE* file);
    ~FrameLog() override;

    /// Names what asks for frames while it lives, over the event being handled: a step of the
    /// running animations, a layout pass.
    class Cause {
    public:
        explicit Cause(const char* name)
            : previous_(active_ ? active_->scope_ : nullptr) {
            if (active_)
                active_->scope_ = name;
        }
        ~Cause() {
            if (active_)
                active_->scope_ = previous_;
        }
        Cause(const Cause&) = delete;
        Cause& operator=(const Cause&) = delete;

    private:
        const char* previous_;
    };

    /// The window asked for a frame: what is being handled now started it.
    void frameRequested();
    /// The window starts drawing a frame.
    void frameBegins();
    /// The frame begun has been drawn into the window's picture; drawn with nothing changed, it
    /// brings nothing to the screen and is no frame, unless one drawn before it is still to come.
    void frameDrawn(bool anything);
    /// Qt paints the window from its picture.
    void painted();
    /// Qt has handled a paint request of the window, putting what it painted on screen: a frame
    /// painted since it began ends here.
    void shown();
    /// Whether a frame has been drawn that Qt has not painted yet.
    bool awaitingPaint() const { return open_ && drawn_ && !painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Stamp {
        double cpuMs = 0;
        std::chrono::steady_clock::time_point wall;
        static Stamp now();
        double msSince(const Stamp& start, double* cpu) const;
    };
    void willWait();
    /// Starts timing a frame, unless one drawn before is still to reach the screen.
    void startFrame(const char* cause);
    void endPaintedFrame();
    void endStretch(const Stamp& now);
    void writeFrame(const Stamp& end);

    static inline FrameLog* active_ = nullptr;
    std::FILE* file_;
    Stamp started_ = Stamp::now(); // the log's start: frames are placed in time from it
    const char* scope_ = nullptr;  // a named cause, over the event being handled
    const char* event_ = "start";  // the latest event that can start a frame
    const char* requested_ = nullptr;
    // The frame being drawn or waiting for Qt's paint.
    bool open_ = false, drawn_ = false, painted_ = false;
    bool inPaintRequest_ = false; // Qt is painting the window and putting it on screen
    Stamp frameStart_;
    const char* frameCause_ = nullptr;
    int frames_ = 0;
    // The turn of the loop running now, and the longest since the last frame. A turn is named
    // after the event that took the most processor time in it.
    bool turning_ = false;
    Stamp turnStart_, stretchStart_;
    const char* stretchEvent_ = "other";
    const char* turnCause_ = "other";
    double turnLongestStretchCpuMs_ = 0;
    double longestMs_ = 0, longestCpuMs_ = 0;
    const char* longestCause_ = "-";
};

} // namespace pellwick
