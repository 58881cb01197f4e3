#pragma once
// A kernel setting, such as /proc/sys/fs/protected_hardlinks, set to a value
// for as long as the object lives, and put back however the test ends: at
// the object's end, or when the test process dies, even killed with SIGKILL
// together with every process it started.
//
//   const ts::KernelSetting links("/proc/sys/fs/protected_hardlinks", "0\n");
//   if (!links.Taken()) GTEST_SKIP() << links.WhyNot();
//
// A guardian process does the work. It is started through a second fork in
// a session of its own, so that it is no descendant of the test: a timeout
// kills the test's process tree, and the guardian must outlive it. It takes
// an exclusive lock named after the setting's path (LockFileOf), so that
// test programs that run in parallel and change the same setting take
// turns; then it reads the setting, writes the value, tells the test whether
// it took, and waits for the object's end or the test process's (a pidfd).
// Then it writes back what it read and ends, which frees the lock. The
// object's end waits for that, so the next test finds the setting as it was.
//
// The path is a parameter, so that a test may give an ordinary file in
// place of a real setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace ts {

class KernelSetting {
public:
    KernelSetting(std::string path, std::string value)
        : path_(std::move(path)), value_(std::move(value)), lock_(LockFileOf(path_)) {
        Start();
    }
    ~KernelSetting() { Finish(); }
    KernelSetting(const KernelSetting&) = delete;
    KernelSetting& operator=(const KernelSetting&) = delete;

    // Whether the setting holds the value now; WhyNot says why it does not.
    bool Taken() const { return why_.empty(); }
    const std::string& WhyNot() const { return why_; }

    // The lock file of a setting: one under /tmp for each path, there only
    // while a guardian holds it.
    static std::string LockFileOf(const std::string& path) {
        std::string name = path;
        for (char& c : name)
            if (c == '/') c = '_';
        if (name.size() > 200) { // too long for a file name: a hash of it
            unsigned long long h = 14695981039346656037ull;
            for (const char c : path)
                h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            name = "_" + std::to_string(h);
        }
        return "/tmp/dorneval-setting" + name + ".lock";
    }

private:
    // What the guardian tells the test: a code and the error behind it.
    struct Word {
        char code;
        int error;
    };
    // Codes of the first word: the value taken, or why not.
    static constexpr char kTaken = 'T', kNoLock = 'L', kNoRead = 'R', kNoWrite = 'W', kOtherValue = 'V';
    // Codes of the last word: the setting put back or not.
    static constexpr char kBack = 'B', kNotBack = 'N';
    // The most bytes of a setting.
    static constexpr std::size_t kMost = 256;

    void Start() {
        if (value_.size() >= kMost) {
            why_ = "the value for " + path_ + " is too long";
            return;
        }
        int report[2], end[2];
        if (::pipe2(report, O_CLOEXEC) != 0) {
            why_ = std::string("pipe: ") + std::strerror(errno);
            return;
        }
        // A socket, so that a word to a guardian that has ended raises no
        // SIGPIPE in the test.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, end) != 0) {
            why_ = std::string("socketpair: ") + std::strerror(errno);
            ::close(report[0]);
            ::close(report[1]);
            return;
        }
        const pid_t test = ::getpid();
        // Opened here, before the test can end, so that it names this
        // process and no later one with its number; -1 on a kernel without
        // pidfds, where the guardian asks kill(test, 0) instead.
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, test, 0));
        std::fflush(nullptr);
        const pid_t launcher = ::fork();
        if (launcher == 0) {
            ::setsid();
            const pid_t self = ::getpid();
            const pid_t guardian = ::fork();
            if (guardian == 0) Guardian(self, test, pidfd, end[0], report[1]);
            _exit(guardian > 0 ? 0 : 1);
        }
        ::close(report[1]);
        ::close(end[0]);
        if (pidfd >= 0) ::close(pidfd);
        if (launcher < 0) {
            why_ = std::string("fork: ") + std::strerror(errno);
            ::close(report[0]);
            ::close(end[1]);
            return;
        }
        while (::waitpid(launcher, nullptr, 0) < 0 && errno == EINTR) {
        }
        report_ = report[0];
        end_ = end[1];

        Word word{};
        if (!Read(word, 1000)) {
            std::fprintf(stderr, "waiting for the guardian of %s (another test may hold it)\n",
                         path_.c_str());
            Read(word, -1);
        }
        const std::string why = word.error ? std::string(": ") + std::strerror(word.error) : "";
        switch (word.code) {
        case kTaken:
            return;
        case kNoLock:
            why_ = "the lock " + lock_ + " cannot be taken" + why;
            break;
        case kNoRead:
            why_ = path_ + " cannot be read" + why;
            break;
        case kNoWrite:
            why_ = path_ + " cannot be written" + why;
            break;
        case kOtherValue:
            why_ = path_ + " does not take the value " + value_;
            break;
        default:
            why_ = "the guardian of " + path_ + " ended without a word";
            break;
        }
        Finish();
    }

    // Tells the guardian that the test is over, and waits until it has put
    // the setting back and ended.
    void Finish() {
        if (report_ < 0) return;
        if (::send(end_, "e", 1, MSG_NOSIGNAL) != 1) {
        } // the guardian ends also when the socket closes
        ::close(end_);
        end_ = -1;
        Word word{};
        if (Taken() && (!Read(word, 60000) || word.code != kBack))
            ADD_FAILURE() << path_ << " may not have been put back"
                          << (word.error ? std::string(": ") + std::strerror(word.error) : "");
        char rest;
        while (Read(rest, 60000)) {
        }
        ::close(report_);
        report_ = -1;
    }

    // Reads one whole object from the guardian within `ms` milliseconds
    // (-1: no limit); false at its end or when the time is up.
    template <class T> bool Read(T& object, int ms) {
        char* into = reinterpret_cast<char*>(&object);
        std::size_t got = 0;
        while (got < sizeof object) {
            pollfd p{report_, POLLIN, 0};
            const int ready = ::poll(&p, 1, ms);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            const ssize_t n = ::read(report_, into + got, sizeof object - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The guardian, in a forked copy of a test that may have had threads:
    // system calls only, no allocation, no gtest, and _exit. It holds no
    // descriptor but its own, lest it keep open a pipe that someone reads
    // to its end (CTest reads the test's output so).
    [[noreturn]] void Guardian(pid_t launcher, pid_t test, int pidfd, int endFd, int reportFd) const {
        // Only the end of the test ends it, SIGKILL aside.
        for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
            ::signal(s, SIG_IGN);
        if (::chdir("/") != 0) {
        }
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(null, fd);
        int keep[] = {pidfd, endFd, reportFd};
        std::sort(std::begin(keep), std::end(keep));
        unsigned from = 3;
        for (const int fd : keep) {
            if (fd < 0) continue;
            if (static_cast<unsigned>(fd) > from) ::close_range(from, static_cast<unsigned>(fd) - 1, 0);
            from = static_cast<unsigned>(fd) + 1;
        }
        ::close_range(from, ~0u, 0);

        // Nothing is changed before the launcher has ended: from then on
        // the guardian is no descendant of the test.
        while (::getppid() == launcher)
            ::poll(nullptr, 0, 1);

        const auto say = [&](char code, int error) {
            const Word word{code, error};
            if (::write(reportFd, &word, sizeof word) != sizeof word) {
            } // the test has ended
        };
        const auto testOver = [&](int ms) {
            pollfd p[2] = {{endFd, POLLIN, 0}, {pidfd, POLLIN, 0}};
            if (pidfd < 0 && ms < 0) ms = 200;
            const int ready = ::poll(p, pidfd >= 0 ? 2 : 1, ms);
            if (ready > 0) return true;
            return pidfd < 0 && ::kill(test, 0) != 0 && errno == ESRCH;
        };

        int lock = -1;
        for (;;) {
            lock = ::open(lock_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (lock < 0) {
                say(kNoLock, errno);
                _exit(0);
            }
            while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    say(kNoLock, errno);
                    _exit(0);
                }
                if (testOver(100)) _exit(0); // it ended waiting: nothing to do
            }
            // The holder before removes the file as it ends: a lock of a
            // file no longer named so is no lock, and is tried again.
            struct stat held {
            }, named{};
            if (::fstat(lock, &held) == 0 && ::lstat(lock_.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                break;
            ::close(lock);
        }
        const auto release = [&] {
            ::unlink(lock_.c_str());
            ::close(lock);
        };
        // Only a file of its own, with no other name, serves as the lock: it
        // is in a folder that every user may write.
        struct stat held {};
        if (::fstat(lock, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid() ||
            held.st_nlink != 1) {
            ::close(lock);
            say(kNoLock, EPERM);
            _exit(0);
        }

        char before[kMost], now[kMost];
        const ssize_t size = ReadSetting(before);
        if (size < 0) {
            release();
            say(kNoRead, static_cast<int>(-size));
            _exit(0);
        }
        if (const int error = WriteSetting(value_.data(), value_.size())) {
            release();
            say(kNoWrite, error);
            _exit(0);
        }
        const ssize_t nowSize = ReadSetting(now);
        if (nowSize < 0 || !Same(now, static_cast<std::size_t>(nowSize), value_.data(), value_.size())) {
            WriteSetting(before, static_cast<std::size_t>(size));
            release();
            say(kOtherValue, 0);
            _exit(0);
        }
        say(kTaken, 0);

        while (!testOver(-1)) {
        }
        int error = 0;
        bool back = false;
        for (int attempt = 0; attempt < 5 && !back; ++attempt) {
            error = WriteSetting(before, static_cast<std::size_t>(size));
            const ssize_t n = ReadSetting(now);
            back = error == 0 && n >= 0 &&
                   Same(now, static_cast<std::size_t>(n), before, static_cast<std::size_t>(size));
        }
        release();
        say(back ? kBack : kNotBack, error);
        _exit(0);
    }

    // The bytes of the setting, or minus the error.
    ssize_t ReadSetting(char (&into)[kMost]) const {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return -errno;
        ssize_t got = 0, n;
        while ((n = ::read(fd, into + got, kMost - static_cast<std::size_t>(got))) > 0)
            got += n;
        const int error = n < 0 ? errno : got == static_cast<ssize_t>(kMost) ? EOVERFLOW : 0;
        ::close(fd);
        return error ? -error : got;
    }

    // 0, or the error of the write.
    int WriteSetting(const char* bytes, std::size_t size) const {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return errno;
        int error = 0;
        for (std::size_t done = 0; done < size && !error;) {
            const ssize_t n = ::write(fd, bytes + done, size - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n == 0 || errno != EINTR)
                error = n == 0 ? EIO : errno;
        }
        if (::close(fd) != 0 && !error) error = errno;
        return error;
    }

    // Whether two values are the same but for the white space at their end
    // (the kernel ends what it reads out with a new line).
    static bool Same(const char* a, std::size_t as, const char* b, std::size_t bs) {
        const auto trim = [](const char* s, std::size_t n) {
            while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == ' ' || s[n - 1] == '\t'))
                --n;
            return n;
        };
        as = trim(a, as);
        bs = trim(b, bs);
        return as == bs && std::memcmp(a, b, as) == 0;
    }

    std::string path_, value_, lock_;
    std::string why_;
    int report_ = -1; // the guardian's words; its end when the guardian has ended
    int end_ = -1;    // closed, with a word, when the test is over
};

} // namespace ts
