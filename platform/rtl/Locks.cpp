#include "platform/rtl/Locks.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <thread>

namespace rtl {

namespace {

std::function<void(bool)> lockWaitNotice;
std::thread::id noticeThread; // the user interface's thread: the one that set the notice
std::optional<std::chrono::milliseconds> lockWaitOverride;
constexpr std::chrono::milliseconds kLockWait{5000};

// One try at the lock, without waiting: 0 taken, 1 held elsewhere, -1
// failed with errno set.
int TryLock(int fd, bool exclusive, bool& byFlock) {
    int rc;
    if (!byFlock) {
        struct flock fl {};
        fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0;
        fl.l_len = 0; // the whole file, however long it grows
        do
            rc = ::fcntl(fd, F_OFD_SETLK, &fl);
        while (rc != 0 && errno == EINTR);
        if (rc == 0) return 0;
        if (errno == EAGAIN || errno == EACCES) return 1;
        // Open file description locks refused by the file system, or by a
        // descriptor not opened for the kind of lock asked for.
        if (errno != EINVAL && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS && errno != EBADF)
            return -1;
        byFlock = true;
    }
    do
        rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return 0;
    return errno == EWOULDBLOCK ? 1 : -1;
}

void Tell(bool waiting) {
    if (lockWaitNotice && std::this_thread::get_id() == noticeThread) lockWaitNotice(waiting);
}

} // namespace

LockResult LockWholeFile(int fd, bool exclusive, bool& byFlock) {
    int result = TryLock(fd, exclusive, byFlock);
    if (result == 0) return LockResult::Taken;
    if (result < 0) return LockResult::Failed;
    // Held elsewhere: tried again every few milliseconds, on this thread and
    // this descriptor, until the time allowed has passed. A workstation that
    // never lets go (a stalled machine or share) does not hold the program,
    // and nothing is left waiting behind the refusal.
    Tell(true);
    const auto end = std::chrono::steady_clock::now() + lockWaitOverride.value_or(kLockWait);
    std::chrono::milliseconds pause{5};
    int err = 0;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, end - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
        result = TryLock(fd, exclusive, byFlock);
        err = errno;
        if (result != 1) break;
    }
    Tell(false);
    if (result == 0) return LockResult::Taken;
    if (result < 0) {
        errno = err;
        return LockResult::Failed;
    }
    return LockResult::Busy;
}

void UnlockWholeFile(int fd, bool byFlock) noexcept {
    if (byFlock) {
        ::flock(fd, LOCK_UN);
        return;
    }
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

void SetLockWaitNotice(std::function<void(bool waiting)> notice) {
    lockWaitNotice = std::move(notice);
    noticeThread = std::this_thread::get_id();
}

void SetLockWaitForTesting(std::chrono::milliseconds wait) {
    lockWaitOverride = wait;
}

void ResetLockWait() {
    lockWaitOverride.reset();
}

} // namespace rtl
