/*
 * Tests for the manual clock's task queue, the Timer built on it, and dispatch between threads.
 * ManualClock runs due tasks in time order, breaks ties by scheduling order, and sets now() to
 * each task's own due time while it runs. advance() also runs tasks that are scheduled during the
 * advance, provided they come due inside the window.
 */
#include "platform/Clock.h"
#include "platform/Dispatch.h"
#include "platform/Timer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace pellwick;

TEST(ManualClock, RunsTasksInTimeOrderEachAtItsOwnTime) {
    ScopedManualClock clock;
    std::vector<std::pair<int, double>> runs;
    // Records each task's number together with the clock time at which it actually ran.
    auto record = [&](int n) { return [&, n] { runs.emplace_back(n, clock->now()); }; };
    clock->scheduleAfter(2.0, record(2));
    clock->scheduleAfter(1.0, record(1));
    const auto cancelled = clock->scheduleAfter(1.5, record(99));
    clock->scheduleAfter(1.0, record(11)); // same time: scheduling order
    clock->cancel(cancelled);
    clock->cancel(12345); // unknown ids are ignored

    // At 1.9, only the two tasks due at 1.0 have run, in scheduling order and each stamped 1.0;
    // the cancelled 1.5 task never runs.
    clock->advance(1.9);
    EXPECT_EQ(runs, (std::vector<std::pair<int, double>>{{1, 1.0}, {11, 1.0}}));
    EXPECT_DOUBLE_EQ(clock->now(), 1.9);
    clock->advance(0.1);
    EXPECT_EQ(runs.back(), std::make_pair(2, 2.0));
}

TEST(ManualClock, TasksScheduledWhileAdvancingRunWhenDueInsideTheWindow) {
    ScopedManualClock clock;
    int chained = 0;
    std::function<void()> again = [&] {
        if (++chained < 5)
            clock->scheduleAfter(0.25, again);
    };
    // The chain runs at 0.25, 0.5, 0.75 and 1.0, giving four runs inside advance(1.0); the fifth,
    // scheduled for 1.25, needs the next advance.
    clock->scheduleAfter(0.25, again);
    clock->advance(1.0);
    EXPECT_EQ(chained, 4);
    clock->advance(0.25);
    EXPECT_EQ(chained, 5);
}

TEST(Timer, RepeatsFollowsMovedFireDateAndStopsWhenInvalidatedInsideItsCallback) {
    ScopedManualClock clock;
    std::vector<double> fired;
    Timer timer(1.0, true, [&](Timer& t) {
        fired.push_back(clock->now());
        if (fired.size() == 3)
            t.invalidate();
    });
    clock->advance(1.0);
    // After the first fire at 1.0, moving the fire date to 1.5 makes the next fire at 1.5. The
    // interval then continues from there to 2.5, where the third fire invalidates the timer.
    timer.setFireDate(1.5);
    clock->advance(10.0);
    EXPECT_EQ(fired, (std::vector<double>{1.0, 1.5, 2.5}));
    EXPECT_FALSE(timer.isValid());
}

TEST(Timer, OwnerMayDestroyTheTimerFromItsCallback) {
    ScopedManualClock clock;
    int count = 0;
    std::unique_ptr<Timer> timer;
    timer = std::make_unique<Timer>(0.5, true, [&](Timer&) {
        ++count;
        timer.reset();
    });
    // The callback destroys the timer on its first fire at 0.5, so nothing fires again during the
    // rest of the five seconds.
    clock->advance(5.0);
    EXPECT_EQ(count, 1);
}

TEST(Dispatch, WorkFromAnotherThreadRunsOnTheMainThread) {
    bool ranOnMain = false;
    bool done = false;
    dispatchBackground([&] {
        EXPECT_FALSE(isMainThread());
        dispatchMain([&] {
            ranOnMain = isMainThread();
            done = true;
        });
    });
    // processEventsUntil pumps the main event loop until the flag is set, because dispatchMain
    // work runs only when the loop turns.
    ASSERT_TRUE(test::processEventsUntil([&] { return done; }));
    EXPECT_TRUE(ranOnMain);
}
