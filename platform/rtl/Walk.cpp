#include "platform/rtl/Walk.h"

#include "platform/rtl/DataFolder.h"
#include "platform/rtl/FileIo.h"
#include "platform/rtl/ShareRules.h"
#include "platform/rtl/Sharing.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

// The names of a path between its slashes, pushed so that the first comes
// off the back first.
void PushNames(std::vector<std::string>& names, std::string_view path) {
    std::vector<std::string> these;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) these.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    names.insert(names.end(), these.rbegin(), these.rend());
}

constexpr int kLinkLimit = 40;

// Makes the folder `name` in `dir`: 0 when made, else -1 with errno set.
// Inside a folder with the set-group-id bit that other accounts may write,
// the new folder inherits the bit and must grant its group writing; a user
// outside that group could add the group's bits afterwards only by a change
// of mode, which the system answers by dropping the bit. So for him the
// folder is made there with the group's bits kept from the umask, on a
// thread of its own whose umask (unshared from the process's) alone is
// changed.
int MakeFolderIn(int dir, const std::string& name, bool inside) {
    StatWithWriters folder;
    if (!inside || !FstatWithWriters(dir, folder) || !MadeWithTheGroupsBits(folder, ThisProcess()))
        return ::mkdirat(dir, name.c_str(), 0777);
    int rc = -1, err = 0;
    try {
        std::thread([&] {
            if (::unshare(CLONE_FS) == 0) {
                const mode_t mask = ::umask(0);
                ::umask(mask & ~mode_t(S_IRWXG));
            }
            rc = ::mkdirat(dir, name.c_str(), 0777);
            err = errno;
        }).join();
    } catch (const std::system_error&) {
        return ::mkdirat(dir, name.c_str(), 0777); // no thread to be had: the umask's mode
    }
    errno = err;
    return rc;
}

// One walk through the names of a path, from the folder it starts in.
//
// Whether the walk is inside the data folder is decided by the folders it
// reaches, never by the path's spelling: the data folder is known by its
// device and inode, and once a folder reached is the data folder every step
// below it is inside. A ".." out of the data folder itself leaves it; a
// link whose target is absolute starts again from "/", outside until it
// reaches the data folder again. So a doubled slash, a link to the data
// folder or a second mount of it are walked as its own name is.
class Walk {
public:
    Walk(const std::string& path, std::string_view failure) : path_(path), failure_(failure) {
        // Without a data folder (a run that does not start) nothing lies in it.
        const std::string folder = DataFolderIfAny();
        if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0) {
            // Spelled with the data folder's name: from the data folder as
            // the system finds it (it may be a link, a mounted share).
            dir_.Reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            struct stat st {};
            if (dir_.Get() >= 0 && ::fstat(dir_.Get(), &st) == 0) {
                dataFolder_ = FolderId{st.st_dev, st.st_ino};
                inside_ = true;
            }
            PushNames(namesLeft_, std::string_view(path).substr(folder.size()));
        } else {
            // Any other spelling: the data folder is known by what it is.
            if (struct stat st{}; DataFolderStat(st)) dataFolder_ = FolderId{st.st_dev, st.st_ino};
            dir_.Reset(
                ::open(!path.empty() && path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
            PushNames(namesLeft_, path);
            Arrived();
        }
        if (dir_.Get() < 0) err_ = errno;
    }

    // Whether the folder the walk is in is the data folder or one below it:
    // the rules of a shared folder apply there.
    bool Inside() const { return inside_; }
    int Err() const { return err_; }
    std::vector<std::string>& Names() { return namesLeft_; }
    Fd& Dir() { return dir_; }

    // Steps into the folders of the path, up to its last name (`keepLast`)
    // or through all of it; with `create`, a missing folder is made. Stops
    // with Err() set when a folder cannot be opened.
    void Through(bool keepLast, bool create) {
        while (err_ == 0 && namesLeft_.size() > (keepLast ? 1u : 0u)) {
            const std::string name = namesLeft_.back();
            if (name == ".") {
                namesLeft_.pop_back();
                continue;
            }
            const int fd = ::openat(dir_.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                dir_.Reset(fd);
                namesLeft_.pop_back();
                Stepped(name);
                continue;
            }
            const int e = errno;
            if (e == ENOENT && create) {
                MakeFolder(name);
                continue;
            }
            if (e == ENOTDIR || e == ELOOP) {
                Fd link(::openat(dir_.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
                struct stat st {};
                if (link.Get() >= 0 && ::fstat(link.Get(), &st) == 0 && S_ISLNK(st.st_mode)) {
                    namesLeft_.pop_back();
                    Follow(link, st, name);
                    continue;
                }
                // Not a folder, or gone meanwhile.
                err_ = link.Get() < 0 ? errno : ENOTDIR;
                break;
            }
            err_ = e;
        }
    }

    // The link `link` (its stat `st`, read from that descriptor), met as
    // `name` in the folder the walk is in: its target's names take its
    // place, when it may be followed.
    void Follow(const Fd& link, const struct stat& st, const std::string& name) {
        CheckUse(Use::FollowLink, dir_.Get(), inside_, st, failure_, path_, name);
        if (++linksFollowed_ > kLinkLimit) {
            err_ = ELOOP;
            return;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(link.Get(), "", target.data(), target.size());
        if (n <= 0 || n >= PATH_MAX) {
            err_ = n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG;
            return;
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.front() == '/') {
            dir_.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (dir_.Get() < 0) {
                err_ = errno;
                return;
            }
            inside_ = false;
            Arrived();
        }
        PushNames(namesLeft_, target);
    }

private:
    // A folder known by its device and number.
    struct FolderId {
        dev_t dev;
        ino_t ino;
    };

    // The walk has reached the folder `dir_` from outside the data folder:
    // inside from there on when it is the data folder.
    void Arrived() {
        struct stat st {};
        if (inside_ || !dataFolder_ || dir_.Get() < 0 || ::fstat(dir_.Get(), &st) != 0) return;
        if (st.st_dev == dataFolder_->dev && st.st_ino == dataFolder_->ino) {
            inside_ = true;
            depthBelowDataFolder_ = 0;
        }
    }

    // The walk has stepped into the folder `name` (".." included).
    void Stepped(const std::string& name) {
        if (inside_) {
            if (name != "..")
                ++depthBelowDataFolder_;
            else if (depthBelowDataFolder_ > 0)
                --depthBelowDataFolder_;
            else
                inside_ = false; // out of the data folder, above it
        }
        Arrived();
    }

    void MakeFolder(const std::string& name) {
        CheckMake(dir_.Get(), inside_, failure_, path_);
        if (MakeFolderIn(dir_.Get(), name, inside_) != 0) {
            // Made meanwhile by someone else: opened as it is, unless it
            // keeps coming and going.
            if (errno != EEXIST || ++madeMeanwhile_ > kLinkLimit) err_ = errno;
            return;
        }
        const Fd made(::openat(dir_.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (made.Get() >= 0 && !GiveToTheShare(made.Get(), dir_.Get(), inside_)) {
            TakeBackMade(dir_.Get(), name, made.Get(), true);
            RefuseNotGiven(dir_.Get(), inside_, failure_, path_);
        }
    }

    const std::string& path_;
    std::string_view failure_;
    std::optional<FolderId> dataFolder_; // none when the run has no data folder
    bool inside_ = false;                // the folder the walk is in lies in the data folder
    int depthBelowDataFolder_ = 0;       // while inside
    Fd dir_;
    std::vector<std::string> namesLeft_;
    int linksFollowed_ = 0;
    int madeMeanwhile_ = 0; // folders on the way that someone else made first
    int err_ = 0;
};

} // namespace

Place Reach(const std::string& path, std::string_view failure, bool followLast) {
    Walk walk(path, failure);
    Place place;
    for (;;) {
        walk.Through(true, false);
        if (walk.Err() == 0 && !walk.Names().empty() && walk.Names().back() == "..")
            walk.Through(false, false);
        if (walk.Err() != 0) {
            place.err = walk.Err();
            return place;
        }
        if (walk.Names().empty()) {
            // The path names a folder: the place is the folder itself.
            place.name = ".";
        } else {
            place.name = std::move(walk.Names().back());
            walk.Names().pop_back();
        }
        Fd last(::openat(walk.Dir().Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (last.Get() < 0) {
            if (errno != ENOENT) {
                place.err = errno;
                return place;
            }
            place.exists = false;
        } else if (::fstat(last.Get(), &place.st) != 0) {
            place.err = errno;
            return place;
        } else {
            place.exists = true;
            if (S_ISLNK(place.st.st_mode) && followLast) {
                walk.Follow(last, place.st, place.name);
                place.throughLink = true;
                place.exists = false;
                continue;
            }
        }
        // Inside when the folder reached is, whatever the path's spelling.
        place.inside = walk.Inside();
        place.dir = std::move(walk.Dir());
        return place;
    }
}

int OpenReached(const std::string& path, std::string_view failure, int flags, Place& place) {
    for (int attempt = 0;; ++attempt) {
        place = Reach(path, failure);
        if (place.err != 0) {
            errno = place.err;
            return -1;
        }
        if (!place.exists && !(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        const int fd = ::openat(place.dir.Get(), place.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
        // A link put in the name's place since the walk: walked again.
        if (fd < 0 && errno == ELOOP && attempt < 3) continue;
        return fd;
    }
}

Fd OpenFolder(const std::string& path, std::string_view failure, bool create) {
    Walk walk(path, failure);
    walk.Through(false, create);
    if (walk.Err() != 0) {
        if (create && walk.Err() == ENOTDIR) Fail(failure, path, ErrnoText(EEXIST));
        Fail(failure, path, walk.Err());
    }
    return std::move(walk.Dir());
}

} // namespace rtl
