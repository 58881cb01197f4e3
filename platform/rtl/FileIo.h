#pragma once
// Descriptor-level helpers shared by the file facilities, the INI files and
// the record files. Not for use outside platform/rtl.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/rtl/Errors.h"

namespace rtl {

// A failure as the user reads it: "<failure> \"<path>\"." and, on a second
// line, the reason ("Accesso negato.").
std::string FailureText(std::string_view failure, const std::string& path, std::string_view reason);
[[noreturn]] void Fail(std::string_view failure, const std::string& path, int err);
[[noreturn]] void Fail(std::string_view failure, const std::string& path, std::string_view reason);

// Writes every byte (at `offset`, or at the current position when negative);
// anything less raises FileError naming `path`.
void WriteAll(int fd, const char* data, std::size_t size, std::int64_t offset, const std::string& path);

// Reads until `size` bytes or the end of the file (at `offset`, or at the
// current position when negative) and returns the count; errors raise.
std::size_t ReadFully(int fd, char* data, std::size_t size, std::int64_t offset, const std::string& path);

// A descriptor, closed when it leaves scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~Fd() { Reset(); }
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// Where a file lies, reached by one walk: the folder it is in, opened (with
// O_PATH) and checked, and its name there. Every file of the data folder is
// reached this way, and then opened, created, renamed or removed relative to
// `dir` alone, so that nothing is looked up twice by name.
//
// The walk starts at the data folder's own descriptor (the data folder is
// taken as the system finds it: it may be a link, a mounted share) and opens
// each folder after it with O_NOFOLLOW. A link met on the way is opened
// itself, its owner, group and count of names read from that descriptor and
// its target read from the same descriptor. Inside the data folder it is
// followed only when it belongs to this user or to root, has one name (a
// hard link of a link, even of root's, is refused) and, in a folder that
// other accounts may write (OthersMayWrite), belongs to that folder's group;
// else the walk raises FileError (failure, path, "Il collegamento ..." and
// why). A link swapped in after that cannot redirect the walk: the target
// was read from the link that was checked, and the walk goes on from there
// one name at a time. Outside the data folder the same walk follows every
// link.
struct Place {
    Fd dir;                   // the folder; -1 when a folder on the way failed (err)
    std::string name;         // the file's name in it
    bool checked = false;     // inside the data folder: the rules of a shared folder apply
    bool throughLink = false; // the name is the target of a link at the path's end
    bool exists = false;      // something has this name (st tells what)
    struct stat st {};
    int err = 0; // why a folder on the way could not be opened (ENOENT: missing)
};
// With `followLast` false a link at the path's end is the place itself.
Place Reach(const std::string& path, std::string_view failure, bool followLast = true);

// Opens the file that `path` names, reached by Reach, with `flags`
// (O_NOFOLLOW and O_CLOEXEC added; with O_CREAT, mode 0666): a name swapped
// for a link between the walk and the open is walked again. Returns -1 with
// errno set when the open fails (ENOENT for a file or a folder on the way
// that is missing); `place` tells where the file lies.
int OpenReached(const std::string& path, std::string_view failure, int flags, Place& place);

// The data folder held by HoldDataFolder, as a descriptor opened with
// O_PATH; -1 when none is held.
int HeldDataFolder();

// The folder that `path` (outside the data folder) names, opened with O_PATH
// by a walk from "/" or the current folder that follows a link met in a
// folder other accounts may write only when it belongs to this user or to
// root. Raises FileError(failure, path, reason).
Fd OpenFolderOnTheWay(const std::string& path, std::string_view failure);

// The folder that `path` names, walked as Reach walks, opened with O_PATH;
// with `create`, missing folders are made on the way (see FollowFolder).
// Raises FileError(failure, path, reason).
Fd OpenFolder(const std::string& path, std::string_view failure, bool create);

// A file or folder just made in the place's folder, inside the data folder.
// In a folder that other accounts may write, a new one of another group than
// the folder's is given the folder's group where this user may give it (a
// member of it; a folder with the set-group-id bit gives it by itself).
// Then, when the folder grants its group write permission and the new one
// has the folder's group, it grants that group reading and writing too (and
// entering, for a folder), whatever the umask, so that every user of the
// share can go on with it; one of any other group keeps the umask's mode.
void FollowFolder(int fd, const Place& place);

// Inside the data folder an existing file with more than one name (a hard
// link, which another user may have made to a file of this user's) is never
// written: raises FileError(failure, path, ...).
void RefuseSeveralNames(const struct stat& st, const Place& place, std::string_view failure,
                        const std::string& path);

// What an existing file of the data folder is opened for.
enum class FileUse {
    Read,      // read only
    Replace,   // replaced by a new file, never read
    ReadWrite, // read and written in place
};

// Inside the data folder, in a folder that other accounts may write, an
// existing file is used only as the share may use it, else FileError(failure,
// path, ...) is raised before a byte of it is read or written:
// - written (in place, or replaced) only when it is a file of the share: it
//   belongs to the folder's group and, where the folder has the set-group-id
//   bit, that group may write it;
// - read (or read and written) only when those accounts may read it anyway:
//   others may read it, or it belongs to the folder's group and that group
//   may read it, so that nothing kept from the share is shown, exported or
//   written back into a file of the share.
// A private file of this user's that another account linked in is so
// refused. `st` is the stat of the descriptor opened, so no change of names
// between the open and the check can put another file in its place. A
// folder only its owner may write, or whose group is this user's alone,
// keeps no such rule.
void RefuseFileOutsideTheShare(const struct stat& st, const Place& place, FileUse use,
                               std::string_view failure, const std::string& path);

// Removes the temporary files of the program (".dorneval-<pid>-<n>.tmp")
// older than a day from the folder: what a writer stopped in the middle of
// a write (killed, a machine switched off) left behind. Every writer of a
// folder calls it. Only regular files of that exact name; nothing is said
// when one cannot be removed.
void RemoveStaleTemporaries(int dir);

// Replaces a file with what `fill` writes into a descriptor: a temporary file
// in the same folder, synced, closed and renamed over `path`. Any failure
// raises FileError and leaves `path` as it was. A link is written through to
// the file it names (inside the data folder, only a link the walk may
// follow: see Place); a link that leads nowhere (a share that is not
// mounted) is refused, never replaced by a file of its own. An existing file
// is replaced only as it could be written (RefuseSeveralNames,
// RefuseFileOutsideTheShare). The new file keeps the permission bits (0777:
// never set-user-id, set-group-id or sticky) and the group of the file it
// replaces; a new one follows its folder (FollowFolder).
void ReplaceFile(const std::string& path, const std::function<void(int fd)>& fill);

// Opens an existing file for reading without waiting on it: a FIFO or a
// device would hold the open (or the first read) until someone else writes.
// Anything that is not a regular file, a link the walk may not follow inside
// the data folder, and a file kept from the share (RefuseFileOutsideTheShare)
// are refused with FileError. Returns -1 with errno set when the
// open itself fails (a missing file).
int OpenForReading(const std::string& path);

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

} // namespace rtl
