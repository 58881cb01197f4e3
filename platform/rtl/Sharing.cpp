#include "platform/rtl/Sharing.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/acl.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rtl {

namespace {

// The identities read so far, by effective user, group and supplementary
// groups: the accounts they depend on are read once.
std::mutex identitiesMutex;
std::map<std::tuple<uid_t, gid_t, std::vector<gid_t>>, Identity> identities;

// The supplementary groups of this process.
std::vector<gid_t> Groups() {
    for (;;) {
        const int n = ::getgroups(0, nullptr);
        if (n <= 0) return {};
        std::vector<gid_t> groups(static_cast<std::size_t>(n));
        const int got = ::getgroups(n, groups.data());
        if (got < 0 && errno == EINVAL) continue; // grown meanwhile
        groups.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return groups;
    }
}

// The group of the user `me` alone, if any (Identity::privateGroup). Called
// under identitiesMutex: the list of the accounts is read by one thread at a
// time.
std::optional<gid_t> PrivateGroupOf(uid_t me) {
    std::vector<char> pwBuf(16384), grBuf(65536);
    passwd pw{};
    passwd* mine = nullptr;
    if (::getpwuid_r(me, &pw, pwBuf.data(), pwBuf.size(), &mine) != 0 || !mine) return std::nullopt;
    const gid_t gid = mine->pw_gid;
    const std::string myName = mine->pw_name;
    group gr{};
    group* found = nullptr;
    int err;
    while ((err = ::getgrgid_r(gid, &gr, grBuf.data(), grBuf.size(), &found)) == ERANGE &&
           grBuf.size() < (std::size_t(16) << 20))
        grBuf.resize(grBuf.size() * 2);
    if (err != 0 || !found) return std::nullopt; // a group the system does not know: anyone may be in it
    if (myName != found->gr_name) return std::nullopt;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (myName != *member) return std::nullopt;
    // No other account has it as its primary group.
    bool alone = true;
    ::setpwent();
    passwd entry{};
    passwd* next = nullptr;
    std::vector<char> entryBuf(16384);
    for (;;) {
        err = ::getpwent_r(&entry, entryBuf.data(), entryBuf.size(), &next);
        if (err == ERANGE && entryBuf.size() < (std::size_t(16) << 20)) {
            entryBuf.resize(entryBuf.size() * 2);
            continue;
        }
        if (err != 0 || !next) break;
        if (next->pw_gid == gid && next->pw_uid != me) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    if (err != 0 && err != ENOENT) alone = false; // the list could not be read to its end
    return alone ? std::optional<gid_t>(gid) : std::nullopt;
}

// Whom the entries of the ACL `acl` let write: its named users and groups
// and its owning group (with `masked`, only where its mask allows), and
// others.
StatWithWriters::Made WritersOf(acl_t acl, bool masked) {
    bool maskWrites = true;
    StatWithWriters::Made writers;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t perms;
        if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &perms) != 0) continue;
        const bool writes = acl_get_perm(perms, ACL_WRITE) == 1;
        if (tag == ACL_MASK) {
            maskWrites = writes;
        } else if (tag == ACL_GROUP_OBJ) {
            writers.group = writes;
        } else if (tag == ACL_OTHER) {
            writers.others = writes;
        } else if ((tag == ACL_USER || tag == ACL_GROUP) && writes) {
            void* qualifier = acl_get_qualifier(entry);
            if (!qualifier) continue;
            if (tag == ACL_USER)
                writers.users.push_back(*static_cast<uid_t*>(qualifier));
            else
                writers.groups.push_back(*static_cast<gid_t*>(qualifier));
            acl_free(qualifier);
        }
    }
    if (masked && !maskWrites) {
        writers.users.clear();
        writers.groups.clear();
        writers.group = false;
    }
    return writers;
}

} // namespace

const Identity& ThisProcess() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    std::vector<gid_t> groups = Groups();
    std::sort(groups.begin(), groups.end());
    auto key = std::make_tuple(uid, gid, groups);
    const std::lock_guard lock(identitiesMutex);
    const auto found = identities.find(key);
    if (found != identities.end()) return found->second;
    Identity identity{uid, gid, std::move(groups), PrivateGroupOf(uid)};
    return identities.emplace(std::move(key), std::move(identity)).first->second;
}

bool GroupOfThisUserAlone(gid_t gid, const Identity& identity) {
    return identity.privateGroup && *identity.privateGroup == gid;
}

bool FstatWithWriters(int fd, StatWithWriters& seen) {
    seen = StatWithWriters{};
    if (::fstat(fd, &seen.st) != 0) return false;
    if (S_ISLNK(seen.st.st_mode)) return true; // a link has no ACL of its own
    acl_t acl = acl_get_fd(fd);
    if (!acl && errno == EBADF) {
        // A descriptor opened with O_PATH: its ACL is read through its name
        // in /proc, which leads to that very file; a folder, where /proc is
        // not there, through the folder opened again for reading.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        acl = acl_get_file(self.c_str(), ACL_TYPE_ACCESS);
        if (!acl && errno == ENOENT && S_ISDIR(seen.st.st_mode)) {
            const int dir = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir < 0) return false;
            acl = acl_get_fd(dir);
            const int err = errno;
            ::close(dir);
            errno = err;
        }
    }
    if (!acl) return errno == ENOTSUP || errno == EOPNOTSUPP; // no ACLs on this file system
    StatWithWriters::Made writers = WritersOf(acl, true);
    acl_free(acl);
    seen.aclUsers = std::move(writers.users);
    seen.aclGroups = std::move(writers.groups);
    if (!S_ISDIR(seen.st.st_mode)) return true;
    // A folder's default ACL, read through its name in /proc, which leads
    // to that very folder. A folder without one has an empty one.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    acl = acl_get_file(self.c_str(), ACL_TYPE_DEFAULT);
    if (!acl) return errno == ENOTSUP || errno == EOPNOTSUPP;
    if (acl_entries(acl) > 0) seen.made = WritersOf(acl, false);
    acl_free(acl);
    return true;
}

bool OthersMayWrite(const StatWithWriters& seen, const Identity& identity) {
    const struct stat& st = seen.st;
    if (st.st_uid != identity.uid && st.st_uid != 0) return true;
    if (st.st_mode & S_IWOTH) return true;
    if ((st.st_mode & S_IWGRP) && !GroupOfThisUserAlone(st.st_gid, identity)) return true;
    // Root may write anything already: an entry of its own gives no one else
    // a way in.
    for (const uid_t user : seen.aclUsers)
        if (user != identity.uid && user != 0) return true;
    for (const gid_t group : seen.aclGroups)
        if (!GroupOfThisUserAlone(group, identity)) return true;
    return false;
}

bool OthersMayWriteWhatIsMade(const StatWithWriters& folder, const Identity& identity) {
    if (OthersMayWrite(folder, identity)) return true;
    const StatWithWriters::Made& made = folder.made;
    for (const uid_t user : made.users)
        if (user != identity.uid && user != 0) return true;
    for (const gid_t group : made.groups)
        if (!GroupOfThisUserAlone(group, identity)) return true;
    const gid_t group = (folder.st.st_mode & S_ISGID) ? folder.st.st_gid : identity.gid;
    return made.others || (made.group && !GroupOfThisUserAlone(group, identity));
}

bool OthersMayWriteOpened(int fd, const Identity& identity) {
    StatWithWriters seen;
    return !FstatWithWriters(fd, seen) || OthersMayWrite(seen, identity);
}

Exposure WritableByOthersOnTheWay(const std::string& path, const Identity& identity) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(path, ec);
    if (ec) return {path, ec.value()};
    std::filesystem::path at = file;
    for (int depth = 0;; ++depth) {
        const int fd = ::open(at.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return {at.string(), errno};
        StatWithWriters seen;
        const bool examined = FstatWithWriters(fd, seen);
        const int err = errno;
        ::close(fd);
        if (!examined) return {at.string(), err};
        const struct stat& st = seen.st;
        if (depth == 0 && S_ISDIR(st.st_mode)) depth = 1; // the file's own folder
        const bool stickyOfOurs = (st.st_mode & S_ISVTX) && (st.st_uid == identity.uid || st.st_uid == 0);
        if (OthersMayWrite(seen, identity) && !(depth >= 2 && S_ISDIR(st.st_mode) && stickyOfOurs))
            return {at.string()};
        if (at == at.root_path()) return {};
        at = at.parent_path();
    }
}

} // namespace rtl
