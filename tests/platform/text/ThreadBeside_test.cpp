// A thread moved beside its starter may run on every processor the process may use but the one
// the starter ran on, and where only one may be used it keeps that one. Work started beside the
// caller gives its result or its failure and is waited for before it goes away.
#include "platform/text/ThreadBeside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace rowquill {
namespace {

cpu_set_t processorsOf(std::thread& thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::pthread_getaffinity_np(thread.native_handle(), sizeof set, &set), 0);
    return set;
}

// Runs `check` with a waiting thread moved beside the caller.
template <typename Check> void withThreadMovedBeside(Check check) {
    std::atomic<bool> done{false};
    std::thread waiting([&] {
        while (!done.load())
            std::this_thread::yield();
    });
    moveBesideCaller(waiting);
    check(waiting);
    done = true;
    waiting.join();
}

TEST(ThreadBeside, TheThreadMayRunOnEveryOtherProcessor) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "this process may use only one processor";
    withThreadMovedBeside([&](std::thread& thread) {
        cpu_set_t moved = processorsOf(thread);
        // One processor fewer, all of them among those allowed.
        EXPECT_EQ(CPU_COUNT(&moved), CPU_COUNT(&allowed) - 1);
        cpu_set_t both;
        CPU_AND(&both, &moved, &allowed);
        EXPECT_TRUE(CPU_EQUAL(&both, &moved));
    });
}

TEST(ThreadBeside, WithOneProcessorTheThreadKeepsIt) {
    // Run on a thread of its own, pinned to one processor, so the test's own thread is untouched.
    std::thread pinned([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        withThreadMovedBeside([&](std::thread& thread) {
            cpu_set_t kept = processorsOf(thread);
            EXPECT_TRUE(CPU_EQUAL(&kept, &one));
        });
    });
    pinned.join();
}

// Threads that end at once, before their starter could have moved them, are moved all the same
// and leave their starter where it was: a thread that has ended cannot be moved, and moving it
// would move the starter instead.
TEST(ThreadBeside, ThreadsThatEndAtOnceLeaveTheirStarterWhereItWas) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "this process may use only one processor";
    for (int i = 0; i < 500; ++i) {
        // A starter that has run for a while lets a new thread run first, often to its end,
        // before the starter goes on to move it.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
             std::chrono::steady_clock::now() < until;) {
        }
        int processors = 0;
        std::thread thread = startThreadBeside([&processors] {
            cpu_set_t own;
            CPU_ZERO(&own);
            ::pthread_getaffinity_np(::pthread_self(), sizeof own, &own);
            processors = CPU_COUNT(&own);
        });
        thread.join();
        EXPECT_EQ(processors, CPU_COUNT(&allowed) - 1);
        cpu_set_t starter;
        CPU_ZERO(&starter);
        ASSERT_EQ(::sched_getaffinity(0, sizeof starter, &starter), 0);
        ASSERT_TRUE(CPU_EQUAL(&starter, &allowed)) << "after " << i + 1 << " threads";
    }
}

TEST(StartBeside, GivesTheResultOrTheFailure) {
    auto later = startBeside([] { return std::string("done"); });
    EXPECT_EQ(later.get(), "done");
    auto failing = startBeside([]() -> int { throw std::runtime_error("failed"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(StartBeside, WorkNeverAskedForIsWaitedForBeforeItGoesAway) {
    std::atomic<bool> done{false};
    {
        // The work outlasts the scope by far unless the scope waits for it.
        auto later = startBeside([&done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
            return 0;
        });
    }
    EXPECT_TRUE(done.load());
}

} // namespace
} // namespace rowquill
