#pragma once
// Memory for large working arrays: the entries and sort keys of long lists,
// the read blocks of whole-archive passes. A block of at least kBigBytes is
// mapped on its own, in small pages (never the system's transparent huge
// pages, whose first touch is the slower: see Map); blocks under 2 MiB are
// cut from shared 2 MiB blocks. Smaller blocks come from operator new.
// Freed blocks are kept for the next large request while a list uses them
// (a BigMemoryUse: a list's build, its sort, the lines of a list shown) and
// for 3 s after the last such use ends, up to 256 MiB in all (about one list
// of a million records): a list built again, as a search is repeated, finds
// its memory ready, already faulted in (a fresh page costs microseconds to
// touch, on a virtual machine tens). Then every kept block goes back to the
// system, by a thread that only waits for that idle time: a window that
// closes drops its list, and its memory goes back 3 s later. Nothing else
// readies or holds memory ahead of its use.
#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

namespace rtl {

inline constexpr std::size_t kBigBytes = std::size_t(64) << 10;

// Throws std::bad_alloc when the memory cannot be had. FreeBig takes the
// size given to AllocateBig.
void* AllocateBig(std::size_t bytes);
void FreeBig(void* p, std::size_t bytes) noexcept;

// While one is alive, freed blocks are kept for the next request (see
// above); when the last one has ended for the idle time, the kept blocks
// are given back. Held by the work or the list that needs it.
class BigMemoryUse {
public:
    BigMemoryUse();
    ~BigMemoryUse();
    BigMemoryUse(const BigMemoryUse&) = delete;
    BigMemoryUse& operator=(const BigMemoryUse&) = delete;
};

// The bytes of freed blocks kept mapped (for tests).
std::size_t KeptBigBytes();
// For tests: the idle time after which kept blocks go back.
void SetBigMemoryIdleForTesting(std::chrono::milliseconds idle);

template <class T> struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <class U> BigAllocator(const BigAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBig(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBig(p, n * sizeof(T)); }
    template <class U> bool operator==(const BigAllocator<U>&) const noexcept { return true; }
};

template <class T> using BigVector = std::vector<T, BigAllocator<T>>;

// An array of `n` elements left as they come (the caller writes each before
// reading it).
template <class T> class BigArray {
public:
    BigArray() = default;
    explicit BigArray(std::size_t n)
        : data_(n ? static_cast<T*>(AllocateBig(n * sizeof(T))) : nullptr), n_(n) {}
    BigArray(BigArray&& o) noexcept : data_(std::exchange(o.data_, nullptr)), n_(std::exchange(o.n_, 0)) {}
    BigArray& operator=(BigArray&& o) noexcept {
        if (this != &o) {
            Release();
            data_ = std::exchange(o.data_, nullptr);
            n_ = std::exchange(o.n_, 0);
        }
        return *this;
    }
    ~BigArray() { Release(); }

    T* data() const { return data_; }
    std::size_t size() const { return n_; }
    T& operator[](std::size_t i) const { return data_[i]; }

private:
    void Release() {
        if (data_) FreeBig(data_, n_ * sizeof(T));
        data_ = nullptr;
        n_ = 0;
    }
    T* data_ = nullptr;
    std::size_t n_ = 0;
};

} // namespace rtl
