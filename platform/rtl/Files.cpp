#include "platform/rtl/Files.h"

#include "platform/rtl/FileIo.h"
#include "platform/rtl/ShareNotice.h"
#include "platform/rtl/Temporaries.h"
#include "platform/rtl/Walk.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace rtl {

namespace {

// An old file at least this large is removed after it is replaced, off the
// caller's wait (see ReplaceFile): freeing a 16 MB export's blocks takes
// 2-5 ms, while a small settings file goes at once.
constexpr off_t kRemovedLater = off_t(1) << 20;

// Files being removed, each on a thread of its own; a program that ends
// normally waits for them. One that stops otherwise leaves the file under its
// temporary name, as any temporary file of a program that stopped.
class Removals {
public:
    // Removes `name` from the folder `dir` (a descriptor that the removal
    // closes).
    void Start(int dir, const std::string& name) {
        {
            const std::lock_guard lock(mutex_);
            ++running_;
        }
        try {
            std::thread([this, dir, name] {
                ::unlinkat(dir, name.c_str(), 0);
                ::close(dir);
                // Told under the lock: once it is released, the waiting
                // destructor may end and this object is gone.
                const std::lock_guard lock(mutex_);
                --running_;
                done_.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            ::unlinkat(dir, name.c_str(), 0); // no thread to be had: removed now
            ::close(dir);
            const std::lock_guard lock(mutex_);
            --running_;
        }
    }
    ~Removals() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return running_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int running_ = 0;
};

void RemoveLater(int dir, const std::string& name) {
    static Removals removals;
    const int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        ::unlinkat(dir, name.c_str(), 0);
        return;
    }
    removals.Start(copy, name);
}

constexpr std::string_view kLinkToNothing = "Il collegamento porta a un file che non esiste.";

} // namespace

namespace {

// Gives the complete file named `temp` in the folder `dir` the name `name`
// only where no name is: renamed without replacing anything, or where the
// file system cannot (some network file systems), linked under the name
// (which fails where a name is) and then removed as `temp`. False when a
// name is there; `temp` is cleared once it no longer names the file. Any
// other failure raises FileError naming `path`.
bool NameWhereNoneIs(int dir, std::string& temp, const std::string& name, const std::string& path) {
    if (::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) {
        temp.clear();
        return true;
    }
    if ((errno == EINVAL || errno == ENOSYS) && ::linkat(dir, temp.c_str(), dir, name.c_str(), 0) == 0) {
        ::unlinkat(dir, temp.c_str(), 0);
        temp.clear();
        return true;
    }
    if (errno == EEXIST) return false;
    Fail("Impossibile creare il file", path, errno);
}

// ReplaceFile's work, and WriteNewFile's with `onlyNew`: then a name that
// is there, or that another process places meanwhile, is left as it is,
// and the result is false.
bool PutFile(const std::string& path, const std::function<void(int fd)>& fill, bool onlyNew) {
    constexpr std::string_view failure = "Impossibile scrivere il file";
    // Where the file lies, and what it is: a file there is opened for
    // writing (relative to its checked folder, never through a link) to
    // learn whether this user may write it, and what its mode, group and
    // names are, before anything is made beside it.
    Place place;
    struct stat old {};
    for (int attempt = 0;; ++attempt) {
        place = Reach(path, failure);
        if (place.err != 0) Fail(failure, path, place.err);
        if (onlyNew && (place.exists || place.throughLink)) return false;
        if (!place.exists) {
            // A link that leads nowhere stays a link: writing a file in its
            // place would keep the data apart from the share it points to.
            if (place.throughLink) Fail(failure, path, kLinkToNothing, Cause::Missing);
            break;
        }
        if (!S_ISREG(place.st.st_mode)) Fail(failure, path, kNotAFile, Cause::NotAFile);
        const Fd file(
            ::openat(place.dir.Get(), place.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (file.Get() < 0 && errno == ELOOP && attempt < 3) continue; // a link put there meanwhile
        if (file.Get() < 0 && errno == ETXTBSY) {
            old = place.st; // a program running: replaced by the rename, never written into
        } else if (file.Get() < 0) {
            // Refused by the system: refused by the rules instead where they
            // refuse what is there (a file of the share brought in by root).
            CheckRefusedOpen(Use::Replace, place.dir.Get(), place.inside, place.name, failure, path);
            Fail(failure, path, errno);
        } else if (::fstat(file.Get(), &old) != 0) {
            Fail(failure, path, errno);
        }
        if (!S_ISREG(old.st_mode)) Fail(failure, path, kNotAFile, Cause::NotAFile);
        CheckUse(Use::Replace, place.dir.Get(), place.inside, old, failure, path, place.name);
        break;
    }
    const bool exists = place.exists;
    const int dir = place.dir.Get();
    if (!exists) CheckMake(dir, place.inside, failure, path);
    RemoveStaleTemporaries(dir);

    std::string temp;
    Fd out;
    for (;;) {
        temp = NewTemporaryName();
        out.Reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (out.Get() >= 0) break;
        if (errno != EEXIST) Fail(failure, path, errno);
    }
    std::string held;
    try {
        if (exists) {
            // The file keeps the group and the permission bits of the one
            // it replaces, whatever the folder's set-group-id bit gave it;
            // never a set-user-id, set-group-id or sticky bit. Where the
            // system refuses either, nothing is replaced: the new file would
            // be another group's to read, or the share's no more.
            const Becomes wanted = Replacing(old);
            if (Become(out.Get(), wanted) != 0) {
                struct stat made {};
                Fail(failure, path,
                     ::fstat(out.Get(), &made) != 0 || made.st_gid != wanted.group
                         ? "Il file nuovo non può mantenere il gruppo del file che sostituisce: non viene "
                           "scritto."
                         : "Il file nuovo non può mantenere i permessi del file che sostituisce: non viene "
                           "scritto.",
                     CauseOfRule(8));
            }
        } else if (!GiveToTheShare(out.Get(), dir, place.inside)) {
            RefuseNotGiven(dir, place.inside, failure, path);
        }
        fill(out.Get());
        if (::fsync(out.Get()) != 0) Fail("Errore di scrittura del file", path, errno);
        if (::close(out.Release()) != 0) Fail("Errore di scrittura del file", path, errno);
        // An old file of a MiB or more is removed after the replacement, off
        // the caller's wait: its removal (the release of every block, a
        // discard on some disks) takes a while. The new file and the old one
        // swap names at once, so that the old one is never seen under two
        // names (another writer would refuse it); where the folder's file
        // system cannot swap, the old one is given a second name of the
        // temporary kind before the rename, and where that fails too the
        // rename removes it, as a small file.
        if (exists && old.st_size >= kRemovedLater) {
            if (::renameat2(dir, temp.c_str(), dir, place.name.c_str(), RENAME_EXCHANGE) == 0) {
                held = temp; // the old file, now under the temporary's name
                temp.clear();
            } else if (errno == EINVAL || errno == ENOSYS) {
                // No swap on this file system. (A swap refused for want of
                // permission leaves the rename below to fail alike, and no
                // second name behind that this user might not remove.)
                for (;;) {
                    held = NewTemporaryName();
                    if (::linkat(dir, place.name.c_str(), dir, held.c_str(), 0) == 0) break;
                    if (errno != EEXIST) {
                        held.clear();
                        break;
                    }
                }
            }
        }
        if (onlyNew && !NameWhereNoneIs(dir, temp, place.name, path)) {
            ::unlinkat(dir, temp.c_str(), 0);
            return false;
        }
        if (!temp.empty() && ::renameat(dir, temp.c_str(), dir, place.name.c_str()) != 0)
            Fail("Impossibile sostituire il file", path, errno);
    } catch (...) {
        // No temporary file is left behind, whatever failed; the failure goes on.
        if (!temp.empty()) ::unlinkat(dir, temp.c_str(), 0);
        if (!held.empty()) ::unlinkat(dir, held.c_str(), 0);
        throw;
    }
    if (!held.empty()) RemoveLater(dir, held);
    return true;
}

} // namespace

void ReplaceFile(const std::string& path, const std::function<void(int fd)>& fill) {
    PutFile(path, fill, false);
}

int OpenForReading(const std::string& path) {
    // O_NONBLOCK: the open of a FIFO returns at once instead of waiting for
    // a writer; the check below then refuses it before anything is read.
    constexpr std::string_view failure = "Impossibile leggere il file";
    Place place;
    Fd fd(OpenReached(path, failure, O_RDONLY | O_NONBLOCK, place));
    if (fd.Get() < 0) {
        if (place.err == 0)
            CheckRefusedOpen(Use::Read, place.dir.Get(), place.inside, place.name, failure, path);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Fail(failure, path, errno);
    if (!S_ISREG(st.st_mode)) Fail(failure, path, kNotAFile, Cause::NotAFile);
    CheckUse(Use::Read, place.dir.Get(), place.inside, st, failure, path, place.name);
    // Plain blocking reads from here on, as for any regular file.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.Release();
}

namespace {
// What a path names, walked as every access walks it; nothing for a path
// that cannot be walked, as through a folder that is a link of another user.
// A link of another user in the file's own place is looked through, as the
// system would: the name is taken, though no access will use it.
std::optional<struct stat> Found(const std::string& path) {
    constexpr std::string_view failure = "Impossibile leggere il file";
    std::optional<Place> place;
    try {
        place = Reach(path, failure);
    } catch (const FileError&) {
        try {
            place = Reach(path, failure, false);
        } catch (const FileError&) {
            return std::nullopt;
        }
        if (place->err == 0 && place->exists &&
            ::fstatat(place->dir.Get(), place->name.c_str(), &place->st, 0) != 0)
            return std::nullopt;
    }
    if (place->err != 0 || !place->exists) return std::nullopt;
    return place->st;
}
} // namespace

bool FileExists(const std::string& path) {
    const auto st = Found(path);
    return st && S_ISREG(st->st_mode);
}

bool FolderExists(const std::string& path) {
    const auto st = Found(path);
    return st && S_ISDIR(st->st_mode);
}

void CreateFolders(const std::string& path) {
    OpenFolder(path, "Impossibile creare la cartella", true);
}

bool TryCreateFolders(const std::string& path) {
    const QuietUnsharedFolder quiet;
    try {
        CreateFolders(path);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

void CopyFile(const std::string& from, const std::string& to) {
    Fd in(OpenForReading(from));
    if (in.Get() < 0) Fail("Impossibile aprire il file", from, errno);
    struct stat src {};
    if (::fstat(in.Get(), &src) != 0) Fail("Impossibile leggere il file", from, errno);
    const auto dst = Found(to);
    if (dst && dst->st_dev == src.st_dev && dst->st_ino == src.st_ino) return;
    ReplaceFile(to, [&](int out) {
        std::string buf(1 << 20, '\0');
        for (;;) {
            const std::size_t n = ReadBytesHere(in.Get(), buf.data(), buf.size(), from);
            if (n == 0) break;
            WriteBytesHere(out, buf.data(), n, to);
        }
    });
}

namespace {
// A size as the user reads it, rounded down: "256 KiB", "191 MiB".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (std::size_t(1) << 20)) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (std::size_t(1) << 10)) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " byte";
}

// The bytes of an open file. One larger than `limit` is refused before a
// byte of it is read, and one that grows past it while it is read as soon as
// it does: never more than `limit` bytes are held.
std::string ReadOpened(const Fd& in, const std::string& path, std::size_t limit) {
    constexpr std::string_view failure = "Impossibile leggere il file";
    const auto tooLarge = [&] {
        Fail(failure, path,
             "Il file è troppo grande (oltre " + SizeText(limit) + ") per essere un file di questo tipo.",
             Cause::TooLarge);
    };
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0) Fail(failure, path, errno);
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > limit) tooLarge();
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    std::string buf(std::size_t(1) << 16, '\0');
    for (;;) {
        // One byte past the limit is asked for, to tell a file that grew.
        const std::size_t room = limit - content.size();
        const std::size_t n =
            ReadBytesHere(in.Get(), buf.data(), room < buf.size() ? room + 1 : buf.size(), path);
        if (n == 0) break;
        if (n > room) tooLarge();
        content.append(buf.data(), n);
    }
    return content;
}
} // namespace

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    const Fd in(OpenForReading(path));
    if (in.Get() < 0) Fail("Impossibile aprire il file", path, errno);
    return ReadOpened(in, path, limit);
}

std::optional<std::string> ReadFileIfExists(const std::string& path, std::size_t limit) {
    const Fd in(OpenForReading(path));
    if (in.Get() < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    if (in.Get() < 0) Fail("Impossibile aprire il file", path, errno);
    return ReadOpened(in, path, limit);
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    ReplaceFile(path, [&](int out) { WriteBytesHere(out, bytes.data(), bytes.size(), path); });
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
    return PutFile(
        path, [&](int out) { WriteBytesHere(out, bytes.data(), bytes.size(), path); }, true);
}

// The block being filled and the file it goes into, written on the calling
// thread. (A thread writing one block behind the filling gained nothing
// measurable: see bench/README.md, "Threads".)
class BlockWriter::Disk {
public:
    Disk(int fd, const std::string& path) : fd_(fd), path_(path) {}

    char* Block() { return block_.get(); }

    void Write(const char* data, std::size_t size) {
        WriteBytesHere(fd_, data, size, path_);
        written_ += size;
        // The bytes written so far are handed to the disk every few MiB,
        // and the writing goes on meanwhile: the flush that ends the file
        // then waits only for the last of them, not for the whole file. Two
        // such windows are on their way at a time: before a third is handed
        // over, the writing waits for the oldest to reach the disk and drops
        // it from the memory, so that written pages never pile up (a pile of
        // them makes the system hold up every writer at once, for seconds).
        // A failure to hand them over is reported by that flush.
        if (written_ - handed_ < kHandOver) return;
        ::sync_file_range(fd_, static_cast<off_t>(handed_), static_cast<off_t>(written_ - handed_),
                          SYNC_FILE_RANGE_WRITE);
        if (previous_ > onDisk_) {
            const auto from = static_cast<off_t>(onDisk_), length = static_cast<off_t>(previous_ - onDisk_);
            ::sync_file_range(fd_, from, length,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER);
            ::posix_fadvise(fd_, from, length, POSIX_FADV_DONTNEED);
            onDisk_ = previous_;
        }
        previous_ = handed_;
        handed_ = written_;
    }

private:
    // How much is written before it is handed to the disk.
    static constexpr std::size_t kHandOver = std::size_t(8) << 20;

    const int fd_;
    const std::string& path_;
    std::unique_ptr<char[]> block_ = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t written_ = 0;  // bytes that reached the file
    std::size_t handed_ = 0;   // of them, handed to the disk
    std::size_t previous_ = 0; // where the window handed last begins
    std::size_t onDisk_ = 0;   // of them, waited for and dropped from the memory
};

BlockWriter::BlockWriter(int fd, const std::string& path)
    : disk_(std::make_unique<Disk>(fd, path)), block_(disk_->Block()) {}

BlockWriter::~BlockWriter() = default;

void BlockWriter::Flush() {
    disk_->Write(block_, used_);
    used_ = 0;
}

void BlockWriter::Finish() {
    if (used_ > 0) Flush();
}

void BlockWriter::WriteLarge(std::string_view bytes) {
    while (!bytes.empty()) {
        if (used_ == kBlock) Flush();
        const std::size_t n = std::min(bytes.size(), kBlock - used_);
        std::memcpy(block_ + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
    }
}

void WriteFileInBlocks(const std::string& path, const std::function<void(BlockWriter&)>& fill) {
    ReplaceFile(path, [&](int out) {
        BlockWriter writer(out, path);
        fill(writer);
        writer.Finish();
    });
}

} // namespace rtl
