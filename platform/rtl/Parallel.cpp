#include "platform/rtl/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace rtl {

namespace {
// The count forced by a test: SetWorkersForTesting, or DORNEVAL_TEST_WORKERS
// in the environment (a whole test program run with 1 or 4 workers).
unsigned FromEnvironment() {
    const char* v = std::getenv("DORNEVAL_TEST_WORKERS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? std::min(unsigned(n), kMaxWorkers) : 0;
}
std::atomic<unsigned> forced{FromEnvironment()};
std::atomic<std::size_t> started{0};
} // namespace

unsigned Workers() {
    if (const unsigned n = forced.load(std::memory_order_relaxed)) return n;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return unsigned(std::clamp(CPU_COUNT(&set), 1, int(kMaxWorkers)));
}

void SetWorkersForTesting(unsigned n) {
    forced.store(std::clamp(n, 1u, kMaxWorkers), std::memory_order_relaxed);
}

void ResetWorkers() {
    forced.store(FromEnvironment(), std::memory_order_relaxed);
}

std::size_t WorkerThreadsStarted() {
    return started.load(std::memory_order_relaxed);
}

void InParallel(std::size_t parts, const std::function<void(std::size_t part)>& work) {
    const std::size_t workers = std::min<std::size_t>(Workers(), parts);
    if (workers < 2) {
        for (std::size_t p = 0; p < parts; ++p)
            work(p);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::size_t failedPart = parts;
    std::exception_ptr failure;
    const auto run = [&] {
        for (;;) {
            if (stop.load(std::memory_order_acquire)) return;
            const std::size_t p = next.fetch_add(1, std::memory_order_relaxed);
            if (p >= parts) return;
            try {
                work(p);
            } catch (...) {
                // Kept for the calling thread, which throws it again: the
                // lowest part's failure, as a run in order would meet it.
                const std::lock_guard lock(mutex);
                if (p < failedPart) {
                    failedPart = p;
                    failure = std::current_exception();
                }
                stop.store(true, std::memory_order_release);
            }
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(workers - 1);
        while (threads.size() < workers - 1) {
            threads.emplace_back(run);
            started.fetch_add(1, std::memory_order_relaxed);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the parts left run on those there are.
    }
    run();
    for (std::thread& t : threads)
        t.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace rtl
