#include "platform/rtl/FileIo.h"

#include "platform/rtl/DataFolder.h"
#include "platform/rtl/ShareNotice.h"
#include "platform/rtl/ShareRules.h"
#include "platform/rtl/Sharing.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

// The largest offset a file may have.
constexpr std::uint64_t kLargestOffset = std::numeric_limits<off_t>::max();

} // namespace

void WriteBytesHere(int fd, const char* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Errore di scrittura del file", path, errno);
        if (n == 0) Fail("Errore di scrittura del file", path, "Scrittura incompleta.");
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void WriteBytesAt(int fd, const char* data, std::size_t size, std::uint64_t offset, const std::string& path) {
    if (offset > kLargestOffset || size > kLargestOffset - offset)
        Fail("Errore di scrittura del file", path, "Posizione oltre la dimensione massima di un file.");
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Errore di scrittura del file", path, errno);
        if (n == 0) Fail("Errore di scrittura del file", path, "Scrittura incompleta.");
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
}

std::size_t ReadBytesHere(int fd, char* data, std::size_t size, const std::string& path) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Errore di lettura del file", path, errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t ReadBytesAt(int fd, char* data, std::size_t size, std::uint64_t offset, const std::string& path) {
    std::size_t done = 0;
    while (done < size && offset < kLargestOffset) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kLargestOffset - offset));
        const ssize_t n = ::pread(fd, data + done, want, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("Errore di lettura del file", path, errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return done;
}

namespace {

// The stat of the folder `dir` with its writers; raises FileError(failure,
// path, ...) when it cannot be read.
StatWithWriters FolderWithWriters(int dir, std::string_view failure, const std::string& path) {
    StatWithWriters folder;
    if (!FstatWithWriters(dir, folder)) Fail(failure, path, errno);
    return folder;
}

// Where the folder `dir` lies, as the system names it.
std::string FolderPath(int dir) {
    std::string target(PATH_MAX, '\0');
    const std::string self = "/proc/self/fd/" + std::to_string(dir);
    const ssize_t n = ::readlink(self.c_str(), target.data(), target.size());
    if (n <= 0) return {};
    target.resize(static_cast<std::size_t>(n));
    return target;
}

// The data folder as the system names it (the target of a link, the
// mount of a share), without a trailing "/": what the commands of a notice
// work on.
std::string CanonicalDataFolder() {
    std::string data = DataFolderIfAny();
    const Fd opened(data.empty() ? -1 : ::open(data.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::string canonical = FolderPath(opened.Get());
    if (!canonical.empty()) return canonical;
    if (data.size() > 1 && data.back() == '/') data.pop_back();
    return data;
}

// The folder `dir` as the system names it, and, when it lies in the data
// folder, named from the data folder's canonical name: a folder reached
// through a link to the data folder or a second mount of it is named as
// through the data folder itself. It is found by going up from `dir`, one
// ".." at a time, to the data folder, and by looking for each folder's name
// in the one above it.
std::string CanonicalFolderPath(int dir) {
    const std::string plain = FolderPath(dir);
    struct stat top {};
    if (!DataFolderStat(top)) return plain;
    std::vector<std::string> names;
    Fd at(::openat(dir, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int level = 0; at.Get() >= 0 && level < 256; ++level) {
        struct stat here {};
        if (::fstat(at.Get(), &here) != 0) break;
        if (here.st_dev == top.st_dev && here.st_ino == top.st_ino) {
            std::string path = CanonicalDataFolder();
            for (auto name = names.rbegin(); name != names.rend(); ++name)
                path += "/" + *name;
            return path;
        }
        Fd up(::openat(at.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (up.Get() < 0 || ::fstat(up.Get(), &above) != 0 ||
            (above.st_dev == here.st_dev && above.st_ino == here.st_ino))
            break; // at "/": not in the data folder
        const int list = ::fcntl(up.Get(), F_DUPFD_CLOEXEC, 0);
        DIR* entries = list >= 0 ? ::fdopendir(list) : nullptr;
        if (!entries) {
            if (list >= 0) ::close(list);
            break;
        }
        std::string found;
        while (const dirent* e = ::readdir(entries)) {
            struct stat st {};
            const std::string name = e->d_name;
            if (name != "." && name != ".." &&
                ::fstatat(up.Get(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == here.st_dev &&
                st.st_ino == here.st_ino) {
                found = name;
                break;
            }
        }
        ::closedir(entries);
        if (found.empty()) break;
        names.push_back(found);
        at = std::move(up);
    }
    return plain;
}

// The name of the group `gid`, or "<gruppo>" when the system has none.
std::string GroupName(gid_t gid) {
    std::vector<char> buf(16384);
    group gr{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found) == 0 && found && found->gr_name)
        return found->gr_name;
    return "<gruppo>";
}

// The name of the account `uid`, or its number when the system has none.
std::string UserName(uid_t uid) {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

// Tells the user, once for each folder, that nothing can be made in the
// folder `dir` (what `folder` describes) until it is set up for sharing.
void TellUnshared(int dir, const struct stat& folder) {
    if (!MayTellShareNotice()) return;
    ShareNotice notice;
    notice.kind = ShareNotice::Kind::UnsharedFolder;
    notice.folder = CanonicalFolderPath(dir);
    if (!FirstTellingOfFolder(folder, notice.folder)) return;
    notice.dataFolder = CanonicalDataFolder();
    TellShareNotice(notice);
}

// Tells the user, once for each file and rule, that the rules refused the
// file `name` (what `st` describes) in the folder `dir` (what `folder`
// describes), when a command mends it.
void TellRefusal(const Refusal& refused, int dir, const struct stat& folder, const struct stat& st,
                 const std::string& name) {
    if (refused.mend == Mend::None || !MayTellShareNotice()) return;
    // Only a file that has this one name, when it was opened and still: a
    // file with a second name may be another account's link to a private
    // file, which no command over the share is advised for.
    struct stat now {};
    if (S_ISREG(st.st_mode) &&
        (st.st_nlink != 1 || ::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
         now.st_dev != st.st_dev || now.st_ino != st.st_ino || now.st_nlink != 1))
        return;
    if (!FirstTellingOfFile(st, refused.rule)) return;
    ShareNotice notice;
    notice.kind = ShareNotice::Kind::RefusedFile;
    notice.refusal = refused;
    notice.folder = CanonicalFolderPath(dir);
    notice.file =
        name == "." ? notice.folder : notice.folder + (notice.folder.ends_with('/') ? "" : "/") + name;
    notice.group = GroupName(folder.st_gid);
    if (st.st_uid != ThisProcess().uid) notice.owner = UserName(st.st_uid);
    notice.dataFolder = CanonicalDataFolder();
    TellShareNotice(notice);
}

} // namespace

void CheckUse(Use use, int dir, bool inside, const struct stat& st, std::string_view failure,
              const std::string& path, std::string_view name) {
    if (!inside) return;
    const StatWithWriters folder = FolderWithWriters(dir, failure, path);
    const Identity& me = ThisProcess();
    const std::optional<Refusal> refused = RefusalOf(use, folder, st, me, name);
    if (!refused) return;
    // A write refused in a folder where nothing may be made has that cause,
    // whatever rule refused it: the folder is not set up for sharing; so has
    // a read refused there for a file not of the share. Any other refusal
    // that a command mends is told with that command.
    const bool unshared = RefusalOf(Use::Make, folder, st, me).has_value();
    if (unshared && (use == Use::WriteInPlace || use == Use::Replace || refused->mend == Mend::ShareRecipe)) {
        TellUnshared(dir, folder.st);
        Fail(failure, path, refused->reason, Cause::Unshared);
    }
    TellRefusal(*refused, dir, folder.st, st,
                name.empty() ? path.substr(path.rfind('/') + 1) : std::string(name));
    Fail(failure, path, refused->reason, refused->cause);
}

void CheckRefusedOpen(Use use, int dir, bool inside, const std::string& name, std::string_view failure,
                      const std::string& path) {
    const int err = errno;
    if ((err == EACCES || err == EPERM) && inside && dir >= 0) {
        const Fd there(::openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (there.Get() >= 0 && ::fstat(there.Get(), &st) == 0 && S_ISREG(st.st_mode))
            CheckUse(use, dir, inside, st, failure, path, name);
    }
    errno = err;
}

bool MayMake(int dir, bool inside) {
    StatWithWriters folder;
    if (!inside || !FstatWithWriters(dir, folder)) return true; // a failure of the folder is the make's
    return !RefusalOf(Use::Make, folder, folder.st, ThisProcess());
}

namespace {

// CheckMake, and with `notGiven` RefuseNotGiven.
void CheckMaking(int dir, bool inside, std::string_view failure, const std::string& path, bool notGiven) {
    if (!inside) return;
    const StatWithWriters folder = FolderWithWriters(dir, failure, path);
    std::optional<Refusal> refused = RefusalOf(Use::Make, folder, folder.st, ThisProcess());
    // What was made could not take the folder's group or bits after all (a
    // group left meanwhile): refused as rule 6 refuses.
    if (!refused && notGiven) refused = NotGivenToTheShare();
    if (!refused) return;
    TellUnshared(dir, folder.st);
    Fail(failure, path, refused->reason, refused->cause);
}

} // namespace

void CheckMake(int dir, bool inside, std::string_view failure, const std::string& path) {
    CheckMaking(dir, inside, failure, path, false);
}

void RefuseNotGiven(int dir, bool inside, std::string_view failure, const std::string& path) {
    CheckMaking(dir, inside, failure, path, true);
}

int Become(int fd, const Becomes& wanted) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return errno;
    if (made.st_gid != wanted.group) {
        if (::fchown(fd, uid_t(-1), wanted.group) != 0 && wanted.groupRequired) return errno;
        if (::fstat(fd, &made) != 0) return errno;
    }
    if ((made.st_mode & 07777) != wanted.mode) {
        if (::fchmod(fd, wanted.mode) != 0) return errno;
        if (::fstat(fd, &made) != 0) return errno;
    }
    // The system may drop a bit, or keep a group, without a word.
    if ((made.st_gid != wanted.group && wanted.groupRequired) || (made.st_mode & 07777) != wanted.mode)
        return EPERM;
    return 0;
}

bool GiveToTheShare(int fd, int dir, bool inside) {
    if (!inside) return true;
    StatWithWriters folder;
    struct stat made {};
    if (!FstatWithWriters(dir, folder) || ::fstat(fd, &made) != 0) return false; // nothing to go by
    return Become(fd, MadeIn(folder, made, ThisProcess())) == 0;
}

void TakeBackMade(int dir, const std::string& name, int fd, bool folder) noexcept {
    struct stat mine {
    }, named{};
    if (::fstat(fd, &mine) != 0 || ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
        ::unlinkat(dir, name.c_str(), folder ? AT_REMOVEDIR : 0);
}

} // namespace rtl
