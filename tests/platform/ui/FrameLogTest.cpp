#include "platform/ui/FrameLog.h"

#include "platform/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/TouchResponder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace pellwick {
namespace {

// A view that turns its colour when touched, and moves its child when laid out.
struct Responsive : View, TouchResponder {
    using View::View;
    View* child = nullptr;
    void touchesBegan(const TouchSet&, const TouchEvent&) override {
        setBackgroundColor(Qt::darkRed);
    }
    void layoutSubviews() override { child->setFrame(child->frame().translated(3, 0)); }
};

// Spends `ms` of this thread's processor time.
void spin(double ms) {
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    const double end = cpu() + ms;
    while (cpu() < end) {
    }
}

// The event loop has run what was queued and is about to wait for more.
void loopWaits() {
    Q_EMIT QAbstractEventDispatcher::instance()->aboutToBlock();
}

// A window at 2x on screen, its frames logged to memory.
class FrameLogTest : public ::testing::Test {
protected:
    FrameLogTest() {
        window.setScale(2);
        root->child = new View(QRectF(20, 20, 40, 40));
        root->child->setBackgroundColor(Qt::darkBlue);
        root->addSubview(root->child);
        window.setRootView(root.get());
        window.show();
        settle();
    }
    ~FrameLogTest() override {
        window.setRootView(nullptr);
        log.reset();
        std::fclose(file);
        std::free(buffer);
    }
    void settle() {
        clock->advance(1);
        QCoreApplication::processEvents();
        test::drainMainQueue();
    }
    // The log's frame lines, each split into its fields.
    QList<QStringList> frames() const {
        std::fflush(file);
        QList<QStringList> lines;
        for (const QString& line : QString::fromUtf8(buffer, qsizetype(size)).split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                lines << line.split(' ');
        return lines;
    }
    // Brings the frame due at the next refresh to the window, as Qt paints it.
    void nextFrame() {
        clock->advance(window.refreshInterval());
        test::drainMainQueue();
    }

    ScopedManualClock clock;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    std::unique_ptr<FrameLog> log = std::make_unique<FrameLog>(file);
    Window window;
    TouchDriver touch{window};
    std::unique_ptr<Responsive> root = std::make_unique<Responsive>(QRectF(0, 0, 390, 844));
};

// Fields of a frame line.
enum Field { Number, Start, Cpu, Wall, Cause, LongestTurn, LongestTurnCpu, LongestTurnMostly };

TEST_F(FrameLogTest, AFrameIsLoggedOnceQtHasPaintedItWithWhatAskedForIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* cause;
    };
    const Case cases[] = {
        {"a touch",
         [this] {
             touch.tap(root.get(), {200, 300});
         },
         "mouse-press"},
        {"a queued call",
         [this] {
             QMetaObject::invokeMethod(
                 qApp, [this] { root->child->setAlpha(0.5); }, Qt::QueuedConnection);
             test::drainMainQueue();
         },
         "queued-call"},
        {"a layout pass",
         [this] {
             root->setNeedsLayout();
             test::drainMainQueue();
         },
         "layout"},
        {"a running animation",
         [this] {
             View::animate(1, [this] { root->child->setAlpha(1); });
             nextFrame(); // the animation's first frame
         },
         "animation"},
    };
    for (const Case& c : cases) {
        settle();
        c.change();
        const qsizetype before = frames().size();
        clock->advance(window.refreshInterval());
        EXPECT_EQ(frames().size(), before) << c.what << ": drawn, but not painted by Qt yet";
        test::drainMainQueue();
        const QList<QStringList> lines = frames();
        ASSERT_EQ(lines.size(), before + 1) << c.what;
        EXPECT_EQ(lines.last().value(Cause), c.cause) << c.what;
        EXPECT_GT(lines.last().value(Cpu).toDouble(), 0) << c.what;
        EXPECT_GT(lines.last().value(Wall).toDouble(), 0) << c.what;
    }
}

TEST_F(FrameLogTest, AFrameThatDrawsNothingIsNoFrame) {
    const qsizetype before = frames().size();
    window.setNeedsRepaint(); // nothing changed
    nextFrame();
    nextFrame();
    EXPECT_EQ(frames().size(), before);
}

// The longest turn of the loop since the frame before comes with each frame, and only once.
TEST_F(FrameLogTest, TheLongestTurnComesWithTheNextFrame) {
    loopWaits(); // the window's first showing is a turn of its own, reported with this frame
    root->child->setAlpha(0.9);
    nextFrame();
    loopWaits();
    QMetaObject::invokeMethod(
        qApp, [] { spin(30); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        qApp, [this] { root->child->setAlpha(0.3); }, Qt::QueuedConnection);
    test::drainMainQueue();
    loopWaits();
    nextFrame();
    QList<QStringList> lines = frames();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_GE(lines.last().value(LongestTurnCpu).toDouble(), 30);
    // Wall time is read beside processor time, not with it: a busy machine can put a little
    // of one outside the other.
    EXPECT_GT(lines.last().value(LongestTurn).toDouble(), 20);
    EXPECT_EQ(lines.last().value(LongestTurnMostly), "queued-call");

    root->child->setAlpha(0.6);
    nextFrame();
    lines = frames();
    EXPECT_LT(lines.last().value(LongestTurnCpu).toDouble(), 30) << "reported once";
}

} // namespace
} // namespace pellwick
