#include "platform/rtl/Sharing.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rtl {

namespace {

// The answer for each user and group, asked once: it does not change while
// the program runs. Keyed by the user too, since a process may become
// another user.
std::mutex groupsMutex;
std::map<std::pair<uid_t, gid_t>, bool> groupsAlone;

bool AskGroupAlone(uid_t me, gid_t gid) {
    std::vector<char> pwBuf(16384), grBuf(65536);
    passwd pw{};
    passwd* mine = nullptr;
    if (::getpwuid_r(me, &pw, pwBuf.data(), pwBuf.size(), &mine) != 0 || !mine) return false;
    if (mine->pw_gid != gid) return false;
    group gr{};
    group* found = nullptr;
    int err;
    while ((err = ::getgrgid_r(gid, &gr, grBuf.data(), grBuf.size(), &found)) == ERANGE &&
           grBuf.size() < (std::size_t(16) << 20))
        grBuf.resize(grBuf.size() * 2);
    if (err != 0 || !found) return false; // a group the system does not know: anyone may be in it
    const std::string myName = mine->pw_name;
    if (myName != found->gr_name) return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (myName != *member) return false;
    return true;
}

} // namespace

bool GroupOfThisUserAlone(gid_t gid) {
    const uid_t me = ::geteuid();
    const std::lock_guard lock(groupsMutex);
    const auto found = groupsAlone.find({me, gid});
    if (found != groupsAlone.end()) return found->second;
    const bool alone = AskGroupAlone(me, gid);
    groupsAlone.emplace(std::pair{me, gid}, alone);
    return alone;
}

bool OthersMayWrite(const struct stat& st) {
    const uid_t me = ::geteuid();
    if (st.st_uid != me && st.st_uid != 0) return true;
    if (st.st_mode & S_IWOTH) return true;
    return (st.st_mode & S_IWGRP) && !GroupOfThisUserAlone(st.st_gid);
}

Exposure WritableByOthersOnTheWay(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(path, ec);
    if (ec) return {path, ec.value()};
    const uid_t me = ::geteuid();
    std::filesystem::path at = file;
    for (int depth = 0;; ++depth) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return {at.string(), errno};
        if (depth == 0 && S_ISDIR(st.st_mode)) depth = 1; // the file's own folder
        const bool stickyOfOurs = (st.st_mode & S_ISVTX) && (st.st_uid == me || st.st_uid == 0);
        if (OthersMayWrite(st) && !(depth >= 2 && S_ISDIR(st.st_mode) && stickyOfOurs)) return {at.string()};
        if (at == at.root_path()) return {};
        at = at.parent_path();
    }
}

} // namespace rtl
