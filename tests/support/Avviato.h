#pragma once
// A program started by a test as a user would start it, in a folder and with
// an environment of the test's choice, and what it writes on its error
// stream:
//
//   ts::Avviato avviato({programma}, uid, gid, cartella, {"HOME=" + casa});
//   avviato.Attendi([&] { return avviato.Errori().find("...") != std::string::npos; });
//   const std::optional<int> stato = avviato.Fine();   // as waitpid gives it
#include "tests/support/Accounts.h"
#include "tests/support/CartellaCustodita.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ts {

class Avviato {
public:
    // Starts `argv` as the user `uid` of the group `gid` (the test's own
    // user stays as it is), in `folder`, with only the environment `env`
    // (and the sanitizers' options and PATH of the test, and a run-time
    // folder of its own).
    Avviato(const std::vector<std::string>& argv, uid_t uid, gid_t gid, const std::string& folder,
            std::vector<std::string> env) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "PATH"})
            if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
        // Qt keeps its run-time files in XDG_RUNTIME_DIR, and without one
        // makes runtime-<user> in the temporary folder and leaves it there:
        // unless the test names one, the program gets a folder of its user's
        // that goes with this object.
        const bool named = std::any_of(
            env.begin(), env.end(), [](const std::string& v) { return v.starts_with("XDG_RUNTIME_DIR="); });
        if (!named && !runtime_.path.empty() && ::chown(runtime_.path.c_str(), uid, gid) == 0 &&
            ::chmod(runtime_.path.c_str(), 0700) == 0)
            env.push_back("XDG_RUNTIME_DIR=" + runtime_.path.substr(0, runtime_.path.size() - 1));
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (uid != ::geteuid() || gid != ::getegid()) ts::BecomeUser(uid, gid, 022);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(fds[1], 2);
            if (::chdir(folder.c_str()) != 0) _exit(126);
            std::vector<char*> args, vars;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            for (const std::string& v : env)
                vars.push_back(const_cast<char*>(v.c_str()));
            vars.push_back(nullptr);
            ::execve(args[0], args.data(), vars.data());
            _exit(127);
        }
        ::close(fds[1]);
        err_ = fds[0];
    }
    ~Avviato() {
        Ferma();
        if (err_ >= 0) ::close(err_);
    }
    Avviato(const Avviato&) = delete;
    Avviato& operator=(const Avviato&) = delete;

    bool Partito() const { return pid_ > 0 || status_.has_value(); }
    // The process while it runs; -1 once it has ended.
    pid_t Pid() const { return pid_; }

    // Waits until `fatto` holds, the program ends or `limit` has passed,
    // reading the error stream meanwhile; whether it held.
    bool Attendi(const std::function<bool()>& fatto, std::chrono::seconds limit = std::chrono::seconds(90)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!fatto()) {
            const bool ended = Ended();
            if (ended || std::chrono::steady_clock::now() > end) {
                while (Leggi(0)) {
                }
                return fatto();
            }
            Leggi(50);
        }
        return true;
    }

    // Waits for the program to end by itself, at most `limit`, and gives its
    // status as waitpid gives it; nothing when it did not end (it is then
    // ended).
    std::optional<int> Fine(std::chrono::seconds limit = std::chrono::seconds(90)) {
        Attendi([&] { return pid_ <= 0; }, limit);
        const bool ended = pid_ <= 0;
        Ferma();
        if (!ended) return std::nullopt;
        return status_;
    }

    // Ends the program, if it still runs.
    void Ferma() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        while (Leggi(0)) {
        }
    }

    const std::string& Errori() const { return errors_; }

private:
    // Whether the program has ended, keeping its status.
    bool Ended() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        status_ = status;
        pid_ = -1;
        return true;
    }

    // Reads what is there within `ms`; false at the end of the stream.
    bool Leggi(int ms) {
        pollfd p{err_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        const ssize_t n = ::read(err_, buf, sizeof buf);
        if (n <= 0) return false;
        errors_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    CartellaCustodita runtime_; // the program's XDG_RUNTIME_DIR
    pid_t pid_ = -1;
    std::optional<int> status_;
    int err_ = -1;
    std::string errors_;
};

} // namespace ts
