/*
 * Names the program's temporary files and clears old ones. NewTemporaryName joins a prefix, the
 * process id, a dash, a count and a suffix. RemoveStaleTemporaries reads a folder and uses
 * IsTemporaryName to spot those names in it.
 */
#include "platform/rtl/Temporaries.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

constexpr std::string_view kPrefix = ".dorneval-";
constexpr std::string_view kSuffix = ".tmp";

bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` follows the pattern of NewTemporaryName, for any process.
bool IsTemporaryName(std::string_view name) {
    // The size test asks for at least one character between prefix and suffix. The dash split then
    // needs digits on both sides, so ".dorneval-12-3.tmp" passes and ".dorneval-12-.tmp" fails.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && Digits(name.substr(0, dash)) && Digits(name.substr(dash + 1));
}

} // namespace

std::string NewTemporaryName() {
    // The count is atomic, so two threads never draw the same number; the pid keeps processes
    // apart.
    static std::atomic<unsigned> counter{0};
    return std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
           std::string(kSuffix);
}

void RemoveStaleTemporaries(int dir) {
    // A second descriptor for the folder, since closedir closes it while the caller's `dir` stays
    // open.
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* list = ::fdopendir(fd);
    if (!list) {
        ::close(fd);
        return;
    }
    const std::time_t dayAgo = std::time(nullptr) - 24 * 60 * 60;
    while (const dirent* e = ::readdir(list)) {
        if (!IsTemporaryName(e->d_name)) continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW judges a link by itself, so S_ISREG skips it. A failed unlinkat is
        // ignored.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime < dayAgo)
            ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(list);
}

} // namespace rtl
