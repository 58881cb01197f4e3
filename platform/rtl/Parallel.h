#pragma once
// The one way the program runs work on several threads: a long list read
// and filtered in parts, or its lines sorted in buckets. Every worker it starts runs only the work it is
// given (no user-interface object, no Qt), and the calling thread waits for
// all of them.
#include <cstddef>
#include <functional>

namespace rtl {

// The most worker threads a piece of work is shared among.
inline constexpr unsigned kMaxWorkers = 4;

// How many threads a piece of work is shared among: the processors this
// process may run on (its affinity: `taskset`, a container's CPU set), at
// most kMaxWorkers; 1 when they cannot be told. Not the machine's count:
// four threads on two allowed processors only wait for each other.
unsigned Workers();

// Runs `work(part)` for every part from 0 to `parts` - 1 and returns when all
// have ended. With fewer than two workers (Workers()) or parts, every part
// runs on the calling thread, in order, and no thread is started; otherwise
// the calling thread and up to Workers() - 1 threads started for this call
// take the parts in order, each part on one thread. When a part throws, no
// part is begun after it and the failure of the lowest part that failed is
// thrown here once every thread has ended. When no thread can be had, the
// calling thread runs the parts left.
void InParallel(std::size_t parts, const std::function<void(std::size_t part)>& work);

// For tests and the benchmark: Workers() returns `n` (1 to kMaxWorkers)
// whatever the processors, until ResetWorkers(). A test program started
// with DORNEVAL_TEST_WORKERS=n in its environment runs all of it so.
void SetWorkersForTesting(unsigned n);
void ResetWorkers();

// The worker threads InParallel has started in this process so far.
std::size_t WorkerThreadsStarted();

} // namespace rtl
