// The parallel helper: sized by the processors the process may use, every
// part run once, the lowest part's failure carried back, and no thread at
// all on one processor.
#include "platform/rtl/Parallel.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace rtl;

namespace {

// Pins the process to the first `n` of the processors it may use, and
// gives the old set back at the end of the test.
class Pinned {
public:
    explicit Pinned(int n) {
        ::sched_getaffinity(0, sizeof old_, &old_);
        cpu_set_t set;
        CPU_ZERO(&set);
        int taken = 0;
        for (int c = 0; c < CPU_SETSIZE && taken < n; ++c)
            if (CPU_ISSET(c, &old_)) {
                CPU_SET(c, &set);
                ++taken;
            }
        ok_ = taken == n && ::sched_setaffinity(0, sizeof set, &set) == 0;
    }
    ~Pinned() { ::sched_setaffinity(0, sizeof old_, &old_); }
    bool Ok() const { return ok_; }

private:
    cpu_set_t old_;
    bool ok_ = false;
};

struct Forced {
    explicit Forced(unsigned n) { SetWorkersForTesting(n); }
    ~Forced() { ResetWorkers(); }
};

TEST(Parallel, WorkersFollowTheProcessorsAllowedUpToFour) {
    ResetWorkers();
    if (std::getenv("DORNEVAL_TEST_WORKERS")) GTEST_SKIP() << "worker count forced for the whole program";
    {
        const Pinned one(1);
        ASSERT_TRUE(one.Ok());
        EXPECT_EQ(Workers(), 1u);
    }
    {
        const Pinned two(2);
        if (!two.Ok()) GTEST_SKIP() << "fewer than two processors allowed";
        EXPECT_EQ(Workers(), 2u);
    }
    cpu_set_t set;
    ::sched_getaffinity(0, sizeof set, &set);
    EXPECT_EQ(Workers(), unsigned(std::min(CPU_COUNT(&set), 4)));
    const Forced four(4);
    const Pinned one(1);
    EXPECT_EQ(Workers(), 4u) << "a forced count holds whatever the processors";
}

TEST(Parallel, EveryPartRunsOnceOnAsManyThreads) {
    for (const unsigned workers : {1u, 2u, 4u}) {
        const Forced forced(workers);
        for (const std::size_t parts : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(50)}) {
            std::vector<std::atomic<int>> runs(parts);
            const std::size_t before = WorkerThreadsStarted();
            InParallel(parts, [&](std::size_t p) { runs[p].fetch_add(1); });
            for (std::size_t p = 0; p < parts; ++p)
                EXPECT_EQ(runs[p].load(), 1) << workers << " workers, part " << p << " of " << parts;
            const std::size_t threads = parts < 2 ? 0 : std::min<std::size_t>(workers, parts) - 1;
            EXPECT_EQ(WorkerThreadsStarted() - before, threads)
                << workers << " workers, " << parts << " parts";
        }
    }
}

TEST(Parallel, TheLowestFailingPartsFailureReachesTheCaller) {
    for (const unsigned workers : {1u, 4u}) {
        const Forced forced(workers);
        std::atomic<int> ran{0};
        std::vector<std::atomic<int>> runs(40);
        try {
            InParallel(40, [&](std::size_t p) {
                ran.fetch_add(1);
                runs[p].fetch_add(1);
                if (p == 7) throw std::runtime_error("part 7");
                if (p == 9) throw std::logic_error("part 9");
            });
            ADD_FAILURE() << "no failure thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "part 7");
        } catch (const std::exception& e) {
            // Part 9 may fail first on another thread; part 7 is still the
            // lowest, and its failure the one thrown.
            ADD_FAILURE() << "thrown: " << e.what();
        }
        // Every part below the failing one ran, once.
        for (std::size_t p = 0; p <= 7; ++p)
            EXPECT_EQ(runs[p].load(), 1) << workers << " workers, part " << p;
        // Parts are taken in order and none begins after a failure is known:
        // on one worker exactly the parts up to the failing one run. On
        // several, how many others began before the failure was known
        // depends on the scheduler, so it is not asserted.
        if (workers == 1) {
            EXPECT_EQ(ran.load(), 8);
        }
    }
}

TEST(Parallel, OnOneProcessorEveryPartRunsOnTheCallingThread) {
    ResetWorkers();
    if (std::getenv("DORNEVAL_TEST_WORKERS")) GTEST_SKIP() << "worker count forced for the whole program";
    const Pinned one(1);
    ASSERT_TRUE(one.Ok());
    const std::size_t before = WorkerThreadsStarted();
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    InParallel(6, [&](std::size_t p) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back(int(p));
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(WorkerThreadsStarted(), before);
}

} // namespace
