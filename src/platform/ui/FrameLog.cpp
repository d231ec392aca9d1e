#include "platform/ui/FrameLog.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QtDebug>

#include <time.h>

#include <algorithm>
#include <iterator>

namespace pellwick {

namespace {

// The events that can start a frame or a turn of the loop, by the name the log gives them.
struct StartingEvent {
    QEvent::Type type;
    const char* name;
};
constexpr StartingEvent startingEvents[] = {
    {QEvent::MouseButtonPress, "mouse-press"},
    {QEvent::MouseButtonDblClick, "mouse-press"},
    {QEvent::MouseButtonRelease, "mouse-release"},
    {QEvent::MouseMove, "mouse-move"},
    {QEvent::TouchBegin, "touch"},
    {QEvent::TouchUpdate, "touch"},
    {QEvent::TouchEnd, "touch"},
    {QEvent::Wheel, "wheel"},
    {QEvent::ShortcutOverride, "key-press"},
    {QEvent::KeyPress, "key-press"},
    {QEvent::KeyRelease, "key-release"},
    {QEvent::Timer, "timer"},
    {QEvent::MetaCall, "queued-call"},
    {QEvent::SockAct, "socket"},
    {QEvent::Expose, "expose"},
    {QEvent::Resize, "resize"},
    {QEvent::Show, "show"},
    {QEvent::UpdateRequest, "qt-paint"},
};

const char* startingName(QEvent::Type type) {
    const auto* found = std::find_if(std::begin(startingEvents), std::end(startingEvents),
                                     [type](const StartingEvent& e) { return e.type == type; });
    return found == std::end(startingEvents) ? nullptr : found->name;
}

} // namespace

FrameLog::Stamp FrameLog::Stamp::now() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, std::chrono::steady_clock::now()};
}

double FrameLog::Stamp::msSince(const Stamp& start, double* cpu) const {
    *cpu = cpuMs - start.cpuMs;
    return std::chrono::duration<double, std::milli>(wall - start.wall).count();
}

void FrameLog::startFromEnvironment() {
    const QByteArray target = qgetenv("PELLWICK_FRAME_LOG");
    if (target.isEmpty())
        return;
    std::FILE* file = target == "1" ? stderr : std::fopen(target.constData(), "w");
    if (!file) {
        qWarning("PELLWICK_FRAME_LOG: cannot write %s", target.constData());
        return;
    }
    // The file stays open to the end: every line is flushed as it is written.
    new FrameLog(file);
}

FrameLog::FrameLog(std::FILE* file)
    : QObject(QCoreApplication::instance())
    , file_(file) {
    active_ = this;
    QCoreApplication::instance()->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &FrameLog::willWait, Qt::DirectConnection);
    std::fputs("# frame start_s cpu_ms wall_ms cause longest_turn_ms longest_turn_cpu_ms "
               "longest_turn_mostly\n",
               file_);
    std::fflush(file_);
}

FrameLog::~FrameLog() {
    if (active_ == this)
        active_ = nullptr;
}

bool FrameLog::eventFilter(QObject* watched, QEvent* event) {
    endPaintedFrame();
    if (event->type() == QEvent::UpdateRequest && qobject_cast<Window*>(watched))
        inPaintRequest_ = true; // until `shown`
    const char* name = startingName(event->type());
    if (name)
        event_ = name;
    // Time is told between the events that start things; what other events do (nested in
    // them, mostly) counts for the one before.
    if (turning_ && !name)
        return false;
    const Stamp now = Stamp::now();
    if (turning_) {
        endStretch(now);
    } else {
        turning_ = true;
        turnStart_ = now;
        turnLongestStretchCpuMs_ = -1;
    }
    stretchStart_ = now;
    stretchEvent_ = name ? name : "other";
    return false;
}

void FrameLog::endStretch(const Stamp& now) {
    // By processor time: wall time on a busy machine mostly tells what other programs did.
    double cpu = 0;
    now.msSince(stretchStart_, &cpu);
    if (cpu > turnLongestStretchCpuMs_) {
        turnLongestStretchCpuMs_ = cpu;
        turnCause_ = stretchEvent_;
    }
}

void FrameLog::endPaintedFrame() {
    // A frame that Qt painted outside a paint request of the window (an expose, a window that is
    // not top-level) is on screen once the next thing begins.
    if (open_ && painted_ && !inPaintRequest_)
        writeFrame(Stamp::now());
}

void FrameLog::willWait() {
    endPaintedFrame();
    const Stamp now = Stamp::now();
    if (!turning_)
        return;
    turning_ = false;
    endStretch(now);
    double cpu = 0;
    const double ms = now.msSince(turnStart_, &cpu);
    if (ms > longestMs_) {
        longestMs_ = ms;
        longestCpuMs_ = cpu;
        longestCause_ = turnCause_;
    }
}

void FrameLog::frameRequested() {
    requested_ = scope_ ? scope_ : event_;
}

void FrameLog::frameBegins() {
    startFrame(requested_ ? requested_ : (scope_ ? scope_ : event_));
    requested_ = nullptr;
}

void FrameLog::startFrame(const char* cause) {
    endPaintedFrame();
    if (open_)
        return; // the frame before is not on screen yet: both reach it in one paint
    open_ = true;
    drawn_ = painted_ = false;
    frameStart_ = Stamp::now();
    frameCause_ = cause;
}

void FrameLog::frameDrawn(bool anything) {
    if (anything)
        drawn_ = true;
    else if (open_ && !drawn_ && !painted_)
        open_ = false;
}

void FrameLog::painted() {
    // Qt paints when it likes too (an expose): that is a frame of its own, and the one asked
    // for keeps what asked for it.
    startFrame(scope_ ? scope_ : event_);
    painted_ = true;
}

void FrameLog::shown() {
    inPaintRequest_ = false;
    if (open_ && painted_)
        writeFrame(Stamp::now());
}

void FrameLog::writeFrame(const Stamp& end) {
    double cpu = 0;
    const double wall = end.msSince(frameStart_, &cpu);
    double unused = 0;
    const double at = frameStart_.msSince(started_, &unused) / 1e3;
    std::fprintf(file_, "%d %.3f %.3f %.3f %s %.3f %.3f %s\n", ++frames_, at, cpu, wall,
                 frameCause_, longestMs_, longestCpuMs_, longestCause_);
    std::fflush(file_);
    open_ = painted_ = drawn_ = false;
    longestMs_ = longestCpuMs_ = 0;
    longestCause_ = "-";
}

} // namespace pellwick
