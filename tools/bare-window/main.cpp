// The yardstick of tools/frame-times: a bare Qt window of the program's size, filled with a new
// colour and put on screen whole at every refresh, each frame's cost written as the program's
// frame log writes its own (PELLWICK_FRAME_LOG): the main thread's processor and wall time from
// the refresh's timer until Qt has put the frame on screen.
// Usage: pellwick-bare-window [FRAMES]   (180 by default; lines go to standard output)
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class BareWindow : public QWidget {
public:
    explicit BareWindow(int frames)
        : frames_(frames) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            cpuStart_ = cpuMs();
            wall_.start();
            update();
        });
        std::puts("# frame start_s cpu_ms wall_ms cause longest_turn_ms longest_turn_cpu_ms "
                  "longest_turn_mostly");
    }
    void start() {
        since_.start();
        timer_.start(16);
    }

protected:
    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        // The frame is on screen once Qt's paint request has been handled.
        if (event->type() == QEvent::UpdateRequest && wall_.isValid()) {
            std::printf("%d %.3f %.3f %.3f timer 0 0 -\n", ++frame_,
                        double(since_.nsecsElapsed()) / 1e9, cpuMs() - cpuStart_,
                        double(wall_.nsecsElapsed()) / 1e6);
            wall_.invalidate();
            if (frame_ >= frames_)
                QApplication::quit();
        }
        return handled;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromHsv(frame_ * 7 % 360, 40, 250));
    }

private:
    int frames_, frame_ = 0;
    double cpuStart_ = 0;
    QElapsedTimer wall_, since_;
    QTimer timer_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 180;
    BareWindow window(frames);
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(390, 844);
    window.show();
    // The first showing is the windowing system's; frames are timed from the next refresh on.
    QTimer::singleShot(500, &window, &BareWindow::start);
    return app.exec();
}
