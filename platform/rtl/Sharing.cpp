#include "platform/rtl/Sharing.h"

#include <filesystem>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

// The answer for each group, asked once: the account database is read in
// full (getpwent) and the answer does not change while the program runs.
std::mutex groupsMutex;
std::map<gid_t, bool> groupsAlone;

bool AskGroupAlone(gid_t gid) {
    const uid_t me = ::geteuid();
    const passwd* mine = ::getpwuid(me);
    if (!mine) return false;
    const std::string myName = mine->pw_name;
    if (const group* gr = ::getgrgid(gid)) {
        for (char** member = gr->gr_mem; member && *member; ++member)
            if (myName != *member) return false;
    } else {
        return false; // a group the system does not know: nothing tells who is in it
    }
    bool alone = true;
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
        if (pw->pw_gid == gid && pw->pw_uid != me) {
            alone = false;
            break;
        }
    }
    ::endpwent();
    return alone;
}

} // namespace

bool GroupOfThisUserAlone(gid_t gid) {
    const std::lock_guard lock(groupsMutex);
    const auto found = groupsAlone.find(gid);
    if (found != groupsAlone.end()) return found->second;
    const bool alone = AskGroupAlone(gid);
    groupsAlone.emplace(gid, alone);
    return alone;
}

bool OthersMayWrite(const struct stat& st) {
    const uid_t me = ::geteuid();
    if (st.st_uid != me && st.st_uid != 0) return true;
    if (st.st_mode & S_IWOTH) return true;
    return (st.st_mode & S_IWGRP) && !GroupOfThisUserAlone(st.st_gid);
}

std::string WritableByOthersOnTheWay(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(path, ec);
    if (ec) return path;
    const uid_t me = ::geteuid();
    std::filesystem::path at = file;
    for (int depth = 0;; ++depth) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return at.string();
        if (depth == 0 && S_ISDIR(st.st_mode)) depth = 1; // the file's own folder
        const bool stickyOfOurs = (st.st_mode & S_ISVTX) && (st.st_uid == me || st.st_uid == 0);
        if (OthersMayWrite(st) && !(depth >= 2 && S_ISDIR(st.st_mode) && stickyOfOurs)) return at.string();
        if (at == at.root_path()) return {};
        at = at.parent_path();
    }
}

} // namespace rtl
