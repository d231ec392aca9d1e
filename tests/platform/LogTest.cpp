/*
 * Checks that a LogCapture records every logLine made while it exists, from any thread, and none
 * made before it. Captures nest: the outer one sees the inner one's 200 lines plus the one logged
 * after, 201 in all, and clear() empties it.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace pellwick;

namespace {

TEST(LogTest, CapturesSeeTheLinesOfTheirLifetimeFromEveryThread) {
    logLine("before any capture");
    LogCapture outer;
    {
        LogCapture inner;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < 50; ++i)
                    logLine(QStringLiteral("thread %1 line %2").arg(t).arg(i));
            });
        for (auto& thread : threads)
            thread.join();
        // Four threads each log 50 lines, giving 200.
        EXPECT_EQ(inner.lines().size(), 200);
        EXPECT_TRUE(inner.contains("thread 3 line 49"));
    }
    logLine("after the inner capture");
    EXPECT_EQ(outer.lines().size(), 201);
    EXPECT_FALSE(outer.contains("before any capture"));
    EXPECT_EQ(outer.lines().last(), "after the inner capture");
    outer.clear();
    EXPECT_TRUE(outer.lines().isEmpty());
}

} // namespace
