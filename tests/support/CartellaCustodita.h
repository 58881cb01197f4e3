#pragma once
// A private folder in the temporary folder ($TMPDIR, else /tmp), or in the
// folder given, that no run leaves behind: removed with its content at the
// object's end, and, when the test process dies otherwise (killed, even with
// SIGKILL), by a guardian process that waits for that death. The guardian is
// started through a second fork in a session of its own, so that a kill of
// the test's process group or tree does not reach it; it learns of the
// test's end when the pipe the test alone holds is closed, and it only execs
// a shell, so that it does nothing unsafe in a forked copy of a test that may
// have threads. A folder inside that its owner may not write (a test's
// read-only folder) is opened to its owner first, so that the removal does
// not stop there.
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ts {

struct CartellaCustodita {
    std::string path; // with its trailing "/"; empty when it could not be made

    explicit CartellaCustodita(const std::string& in = {}) {
        std::error_code ec;
        const std::filesystem::path parent =
            in.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(in);
        std::string modello = (parent / "dorneval-custodita-XXXXXX").string();
        if (ec || !::mkdtemp(modello.data())) return;
        int fine[2];
        if (::pipe2(fine, O_CLOEXEC) != 0) {
            ::rmdir(modello.c_str());
            return;
        }
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            ::setsid();
            const pid_t guardiano = ::fork();
            if (guardiano != 0) _exit(guardiano > 0 ? 0 : 1);
            const int nulla = ::open("/dev/null", O_RDWR);
            if (::dup2(fine[0], 0) < 0 || nulla < 0 || ::dup2(nulla, 1) < 0 || ::dup2(nulla, 2) < 0) _exit(1);
            ::close_range(3, ~0U, 0);
            if (::chdir("/") != 0) _exit(1);
            ::execl("/bin/sh", "sh", "-c",
                    "cat >/dev/null; find \"$1\" -type d ! -perm -u=rwx -exec chmod u+rwx {} \\; 2>/dev/null;"
                    " rm -rf -- \"$1\"",
                    "sh", modello.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fine[0]);
        int stato = 0;
        while (figlio > 0 && ::waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
        }
        if (figlio < 0 || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
            ::close(fine[1]);
            ::rmdir(modello.c_str());
            return;
        }
        fine_ = fine[1];
        path = modello + "/";
    }
    ~CartellaCustodita() {
        if (!path.empty()) Rimuovi(path);
        if (fine_ >= 0) ::close(fine_);
    }
    CartellaCustodita(const CartellaCustodita&) = delete;
    CartellaCustodita& operator=(const CartellaCustodita&) = delete;

    // Removes `folder` with everything in it, opening to its owner first any
    // folder inside that it may not write or enter. Links are not followed.
    static void Rimuovi(const std::string& folder) {
        std::error_code ec;
        if (std::filesystem::remove_all(folder, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
        ApriAlProprietario(folder);
        std::filesystem::remove_all(folder, ec);
    }

private:
    static void ApriAlProprietario(const std::string& folder) {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
        if ((st.st_mode & S_IRWXU) != S_IRWXU) ::chmod(folder.c_str(), st.st_mode | S_IRWXU);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec))
            ApriAlProprietario(e.path().string());
    }

    int fine_ = -1; // the guardian's pipe: closed, it removes the folder
};

} // namespace ts
