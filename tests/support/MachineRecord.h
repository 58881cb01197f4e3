#pragma once
// The machine's record of the data folder for the tests of an installed
// program, which reads /etc/dorneval/CartellaDati.txt: in a child process
// with a mount namespace of its own, /etc becomes an overlay of the real one
// whose changes lie in memory, so that the record is written there alone and
// nothing of the machine changes, even when the test is killed.
#include "tests/support/Accounts.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ts {

inline constexpr const char* kMachineRecordPath = "/etc/dorneval/CartellaDati.txt";

// In a child process, as root: a mount namespace of its own (PrivateMounts)
// in which /etc is the real one with every change kept in memory, and
// /etc/dorneval a folder of root's (mode 0755) without the record. False
// when refused.
inline bool PrivateEtc() {
    if (!PrivateMounts()) return false;
    std::error_code ec;
    std::string s = (std::filesystem::temp_directory_path(ec) / "dorneval-etc-XXXXXX").string();
    if (ec || !::mkdtemp(s.data())) return false;
    const char* const scratch = s.c_str();
    const std::string options = "lowerdir=/etc,upperdir=" + s + "/up,workdir=" + s + "/work";
    bool ok = ::mount("tmpfs", scratch, "tmpfs", 0, "size=4m,mode=0700") == 0 &&
              ::mkdir((s + "/up").c_str(), 0755) == 0 && ::mkdir((s + "/work").c_str(), 0755) == 0 &&
              ::mount("overlay", "/etc", "overlay", 0, options.c_str()) == 0;
    // The overlay keeps the memory it writes into; the folder that held it
    // goes at once, so that nothing is left in the temporary folder.
    ::umount2(scratch, MNT_DETACH);
    ::rmdir(scratch);
    if (!ok) return false;
    ::mkdir("/etc/dorneval", 0755);
    ::unlink(kMachineRecordPath);
    struct stat st {};
    return ::stat("/etc/dorneval", &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == 0 &&
           ::chmod("/etc/dorneval", 0755) == 0;
}

// Why a test cannot make a private /etc (empty when it can): tried in a
// child.
inline std::string PrivateEtcRefused() {
    if (::geteuid() != 0) return "a private /etc needs root";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) _exit(PrivateEtc() ? 0 : 1);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "this machine refuses an overlay over /etc in a private mount namespace";
    return {};
}

} // namespace ts
