// Large working arrays: blocks of every size range hold what is written in
// them independently of each other, freed memory serves the next request
// while a piece of work uses it, and goes back to the system when it ends.
#include "platform/rtl/BigMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace rtl;

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

TEST(BigMemory, BlocksOfEverySizeKeepTheirOwnBytes) {
    // Small (operator new), pieces sharing a 2 MiB block, whole blocks.
    const std::size_t sizes[] = {100,  kBigBytes - 1, kBigBytes, 700000,
                                 kMiB, 2 * kMiB - 1,  2 * kMiB,  5 * kMiB + 3};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (const std::size_t size : sizes) {
        auto* p = static_cast<unsigned char*>(AllocateBig(size));
        std::memset(p, int(blocks.size() + 1), size);
        blocks.emplace_back(p, size);
    }
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const auto [p, size] = blocks[k];
        EXPECT_EQ(p[0], k + 1) << sizes[k];
        EXPECT_EQ(p[size - 1], k + 1) << sizes[k];
    }
    for (const auto& [p, size] : blocks)
        FreeBig(p, size);
    FreeBig(nullptr, kMiB);
}

TEST(BigMemory, FreedMemoryServesTheNextRequestWhileInUse) {
    const BigMemoryUse use;
    for (const std::size_t size : {3 * kMiB, 3 * kMiB + 1}) {
        void* first = AllocateBig(size);
        FreeBig(first, size);
        void* again = AllocateBig(size);
        EXPECT_EQ(again, first) << size;
        FreeBig(again, size);
    }
    // A vector growing through blocks keeps its elements.
    BigVector<std::uint32_t> v;
    for (std::uint32_t i = 0; i < 3000000; ++i)
        v.push_back(i);
    EXPECT_EQ(v[0], 0u);
    EXPECT_EQ(v[2999999], 2999999u);
}

// Waits until no freed block is kept: a bound far above what it takes.
bool AllGivenBack() {
    for (int i = 0; i < 6000 && KeptBigBytes() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return KeptBigBytes() == 0;
}

// The idle time for one test, and the program's own again after it.
struct IdleTime {
    explicit IdleTime(std::chrono::milliseconds idle) { SetBigMemoryIdleForTesting(idle); }
    ~IdleTime() { SetBigMemoryIdleForTesting(std::chrono::seconds(3)); }
    IdleTime(const IdleTime&) = delete;
    IdleTime& operator=(const IdleTime&) = delete;
};

TEST(BigMemory, FreedBlocksGoBackAfterTheLastUseAndAnIdleTime) {
    // Nothing kept from before: an idle time of none gives it all back.
    const IdleTime idle(std::chrono::milliseconds(0));
    ASSERT_TRUE(AllGivenBack());
    // An idle time that no run reaches, so that what is kept after the use
    // does not depend on how fast the machine is.
    SetBigMemoryIdleForTesting(std::chrono::hours(1));
    // Outside any use a freed block is not kept.
    void* alone = AllocateBig(4 * kMiB);
    FreeBig(alone, 4 * kMiB);
    EXPECT_EQ(KeptBigBytes(), 0u);
    void* later = AllocateBig(2 * kMiB + 1);
    {
        const BigMemoryUse outer;
        void* a = AllocateBig(4 * kMiB);
        void* b = AllocateBig(6 * kMiB);
        {
            const BigMemoryUse inner; // nested: the outer one still holds
            FreeBig(a, 4 * kMiB);
        }
        EXPECT_EQ(KeptBigBytes(), 4 * kMiB);
        FreeBig(b, 6 * kMiB);
        EXPECT_EQ(KeptBigBytes(), 10 * kMiB);
        // Kept blocks never add up to more than about one large list.
        std::vector<void*> many;
        for (int i = 0; i < 70; ++i)
            many.push_back(AllocateBig(8 * kMiB));
        for (void* p : many)
            FreeBig(p, 8 * kMiB);
        EXPECT_LE(KeptBigBytes(), std::size_t(256) * kMiB);
        EXPECT_GT(KeptBigBytes(), 200 * kMiB);
    }
    // Kept a while after the use, also what is freed meanwhile (a list
    // dropped before its window builds it again)...
    FreeBig(later, 2 * kMiB + 1);
    EXPECT_GT(KeptBigBytes(), 200 * kMiB);
    // ...and given back once no use has come for the idle time: made short
    // now, it has passed.
    SetBigMemoryIdleForTesting(std::chrono::milliseconds(1));
    EXPECT_TRUE(AllGivenBack());
}

} // namespace
