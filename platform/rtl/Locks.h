#pragma once
// Advisory locks on whole files, which several workstations of a shared
// data folder take on the same file: an archive while it is written, the
// lock file beside a settings file or the password store.
#include <chrono>
#include <functional>

namespace rtl {

// Takes an advisory lock on the whole of an open file, shared or exclusive:
// an open file description lock, which also works over NFS, or flock where
// the file system or the descriptor refuses those; with `byFlock` true on
// entry, flock alone (which needs no write access for an exclusive lock).
// `byFlock` tells which was taken, for the release. A lock held elsewhere is
// tried again, without blocking, every few milliseconds for a few seconds on
// the calling thread (see SetLockWaitNotice), then Busy comes back: nothing
// of the wait outlives it. Failed (errno set) when no lock can be had.
enum class LockResult { Taken, Busy, Failed };
LockResult LockWholeFile(int fd, bool exclusive, bool& byFlock);
void UnlockWholeFile(int fd, bool byFlock) noexcept;

// While a lock held elsewhere is awaited, `notice(true)` is called before the
// wait and `notice(false)` after it: the user interface shows the wait cursor
// meanwhile. The notice runs only on the thread that set it (the user
// interface's); a wait on any other thread tells nothing. Empty: nothing is
// told.
void SetLockWaitNotice(std::function<void(bool waiting)> notice);

// For tests only: a lock held elsewhere is awaited `wait` before Busy comes
// back, until ResetLockWait().
void SetLockWaitForTesting(std::chrono::milliseconds wait);
void ResetLockWait();

} // namespace rtl
