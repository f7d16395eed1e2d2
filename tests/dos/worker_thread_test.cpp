#include "dos/worker_thread.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <set>
#include <thread>

#include <gtest/gtest.h>

namespace luma::dos {
namespace {

struct Counts {
    std::atomic<bool> release{false};
    std::atomic<int> started{0}; // a thread counts itself once it has filled in its Seen
    std::atomic<int> ended{0};
};

struct Seen {
    Counts* counts = nullptr;
    std::uintptr_t stack = 0;
    bool signalsBlocked = false;
};

void* Watch(void* argument) {
    Seen& seen = *static_cast<Seen*>(argument);
    Counts& counts = *seen.counts;
    int local = 0;
    seen.stack = reinterpret_cast<std::uintptr_t>(&local);
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    seen.signalsBlocked = sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGWINCH) == 1;
    counts.started.fetch_add(1); // seen is not touched from here on
    while (!counts.release.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    counts.ended.fetch_add(1);
    return nullptr;
}

void AwaitCount(const std::atomic<int>& count, int want) {
    for (int i = 0; i < 20000 && count.load() != want; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ASSERT_EQ(count.load(), want);
}

// Threads that run at once each have a stack of their own, and start with
// every signal blocked.
TEST(WorkerThread, ThreadsRunningTogetherHaveStacksOfTheirOwn) {
    Counts counts;
    Seen seen[4];
    for (Seen& s : seen) {
        s.counts = &counts;
        ASSERT_TRUE(StartWorkerThread(Watch, &s));
    }
    AwaitCount(counts.started, 4);
    std::set<std::uintptr_t> stacks;
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.signalsBlocked);
        stacks.insert(s.stack / (64 * 1024)); // well inside one stack
    }
    EXPECT_EQ(stacks.size(), 4u);
    counts.release = true;
    AwaitCount(counts.ended, 4);
}

// A thread that has ended leaves its stack to the next one: a long run of
// workers, two at a time, needs only a few stacks.
TEST(WorkerThread, AnEndedThreadsStackServesTheNext) {
    Counts counts;
    counts.release = true;
    const std::size_t before = WorkerStacksMade();
    for (int round = 1; round <= 100; ++round) {
        Seen seen[2];
        for (Seen& s : seen) {
            s.counts = &counts;
            ASSERT_TRUE(StartWorkerThread(Watch, &s));
        }
        AwaitCount(counts.ended, 2 * round);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_LE(WorkerStacksMade() - before, 8u);
}

} // namespace
} // namespace luma::dos
