// The guard of a kernel setting (ts::KernelSetting), on an ordinary file
// standing in for the setting: it holds the value while the test runs, puts
// the file back when the test ends, and also when the test is killed, alone
// or with every process it started, as a timeout kills it; two test programs
// that lower the same setting at once take turns and leave it as it was.
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"
#include "tests/support/KernelSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using ts::Leggi;

const char* const kHardLinks = "/proc/sys/fs/protected_hardlinks";
// Names the setting for the held test below, run again as a child.
const char* const kSettingVariable = "DORNEVAL_HELD_SETTING";

// Not a test of its own: what the tests below run in a child process, the
// test program again, with DORNEVAL_HELD_SETTING naming the setting. Sets it
// to 0 through the guard, starts a process that outlives the test unless its
// input ends (as a step of a test may), says "lowered", and holds the
// setting until its input ends.
TEST(KernelSettingHeld, LowersTheSettingUntilItsInputEnds) {
    const char* setting = std::getenv(kSettingVariable);
    if (!setting) GTEST_SKIP() << "run by the other tests of the guard, with " << kSettingVariable;
    const ts::KernelSetting held(setting, "0\n");
    ASSERT_TRUE(held.Taken()) << held.WhyNot();
    std::fflush(nullptr);
    const pid_t helper = ::fork();
    ASSERT_GE(helper, 0);
    char c;
    if (helper == 0) {
        while (::read(0, &c, 1) > 0) {
        }
        _exit(0);
    }
    std::printf("lowered\n");
    std::fflush(stdout);
    while (::read(0, &c, 1) > 0) {
    }
    ::waitpid(helper, nullptr, 0);
}

// The held test above, run in a child process: its output is read here, and
// its input ends when this side closes it.
class Held {
public:
    explicit Held(const std::string& setting) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        const std::string variable = std::string(kSettingVariable) + "=" + setting;
        std::vector<char*> env = {const_cast<char*>(variable.c_str())};
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        env.push_back(nullptr);
        char program[] = "/proc/self/exe", filter[] = "--gtest_filter=KernelSettingHeld.*";
        char* argv[] = {program, filter, nullptr};
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::execve(program, argv, env.data());
            _exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Held() {
        EndInput();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) ::close(out_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    pid_t Pid() const { return pid_; }
    // What its input and output are, as /proc names them ("pipe:[...]").
    std::vector<std::string> Pipes() const {
        std::vector<std::string> pipes;
        for (const int fd : {in_, out_})
            pipes.push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)));
        return pipes;
    }
    const std::string& Output() const { return output_; }

    // Whether the child said `word` within `limit`.
    bool Says(const std::string& word, seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (output_.find(word) == std::string::npos)
            if (!ReadMore(deadline)) return false;
        return true;
    }
    // Whether its output ended within `limit`: no process still holds it.
    bool OutputEnds(seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (ReadMore(deadline)) {
        }
        return ended_;
    }
    void EndInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    // Its exit status, once it has ended.
    int Wait() {
        int status = -1;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return status;
    }

private:
    // False at the end of the output or at the deadline.
    bool ReadMore(std::chrono::steady_clock::time_point deadline) {
        if (out_ < 0 || ended_) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[512];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        output_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool ended_ = false;
    std::string output_;
};

// The children of `pid` and theirs, as a timeout finds the process tree it
// kills.
std::vector<pid_t> Descendants(pid_t pid) {
    std::vector<pid_t> all;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return all;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::istringstream children(Leggi(tasks + "/" + e->d_name + "/children"));
        for (pid_t child; children >> child;) {
            all.push_back(child);
            for (const pid_t below : Descendants(child))
                all.push_back(below);
        }
    }
    ::closedir(dir);
    return all;
}

// What the descriptors of `pid` are open on, as /proc names them.
std::vector<std::string> OpenFiles(pid_t pid) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (const fs::path file = fs::read_symlink(fd.path(), ec); !ec) files.push_back(file);
    return files;
}

// The process that has the lock file of `setting` open: its guardian; -1
// when none has.
pid_t GuardianOf(const std::string& setting) {
    const std::string lock = ts::KernelSetting::LockFileOf(setting);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> files = OpenFiles(std::stoi(name));
        if (std::find(files.begin(), files.end(), lock) != files.end()) return std::stoi(name);
    }
    return -1;
}

// SIGKILL to `pid` and to every process below it, each stopped first so
// that it starts no other, as CTest kills a test that times out.
void KillTree(pid_t pid) {
    ::kill(pid, SIGSTOP);
    for (const pid_t child : Descendants(pid))
        KillTree(child);
    ::kill(pid, SIGKILL);
}

// Whether `path` holds `text` within `limit`.
bool Holds(const std::string& path, const std::string& text, seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Leggi(path) != text) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The held test lowers `setting`, which holds `original`, and is killed
// with SIGKILL: alone, or with its whole process tree. Its guardian is no
// descendant of it and keeps neither its input nor its output open; the
// setting is back within a few seconds, no process is left holding the
// test's output, and the next guard of the setting is not kept waiting.
void KilledWhileHeld(const std::string& setting, const std::string& original, bool tree) {
    Held held(setting);
    ASSERT_GT(held.Pid(), 0);
    ASSERT_TRUE(held.Says("lowered", seconds(60))) << held.Output();
    EXPECT_EQ(Leggi(setting), "0\n");
    const std::vector<pid_t> below = Descendants(held.Pid());
    EXPECT_FALSE(below.empty()) << "the held test's own process is missing";
    const pid_t guardian = GuardianOf(setting);
    ASSERT_GT(guardian, 0) << "no process holds the lock of " << setting;
    EXPECT_EQ(std::count(below.begin(), below.end(), guardian), 0)
        << "the guardian is a descendant of the test";
    for (const std::string& file : OpenFiles(guardian))
        for (const std::string& pipe : held.Pipes())
            EXPECT_NE(file, pipe) << "the guardian holds a pipe of the test";
    if (tree)
        KillTree(held.Pid());
    else
        ::kill(held.Pid(), SIGKILL);
    const int status = held.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << held.Output();
    EXPECT_TRUE(Holds(setting, original, seconds(5))) << "still " << Leggi(setting);
    held.EndInput(); // the held test's own process, when it was spared, ends with it
    EXPECT_TRUE(held.OutputEnds(seconds(10))) << "a process still holds the output of the killed test";
    ts::Bounded(
        [&] {
            const ts::KernelSetting next(setting, "0\n");
            EXPECT_TRUE(next.Taken()) << next.WhyNot();
        },
        seconds(20));
    EXPECT_EQ(Leggi(setting), original);
}

// A temporary folder with a file standing in for a kernel setting.
struct StandIn {
    ts::CartellaPrivata folder;
    std::string path = folder.path + "setting";
    explicit StandIn(const std::string& value) { std::ofstream(path, std::ios::binary) << value; }
};

// The test's end puts the value back, whatever its length: by the time the
// guard's end returns, and with no lock file left.
TEST(KernelSetting, HoldsTheValueUntilItsEndAndPutsTheFileBack) {
    for (const std::string original : {"1\n", "65536\n"}) {
        SCOPED_TRACE(original);
        const StandIn file(original);
        {
            const ts::KernelSetting setting(file.path, "0\n");
            ASSERT_TRUE(setting.Taken()) << setting.WhyNot();
            EXPECT_EQ(Leggi(file.path), "0\n");
            EXPECT_TRUE(fs::exists(ts::KernelSetting::LockFileOf(file.path)));
        }
        EXPECT_EQ(Leggi(file.path), original);
        EXPECT_FALSE(fs::exists(ts::KernelSetting::LockFileOf(file.path)));
    }
}

// A setting that cannot be read is not taken, says which, and is not made.
TEST(KernelSetting, ASettingThatCannotBeReadIsNotTaken) {
    const ts::CartellaPrivata folder;
    for (const std::string& path : {folder.path + "missing", folder.path}) {
        SCOPED_TRACE(path);
        const ts::KernelSetting setting(path, "0\n");
        EXPECT_FALSE(setting.Taken());
        EXPECT_NE(setting.WhyNot().find(path), std::string::npos) << setting.WhyNot();
    }
    EXPECT_FALSE(fs::exists(folder.path + "missing"));
}

// A setting on a read-only file system (as /proc/sys in a container) is not
// taken and keeps its value.
TEST(KernelSetting, AReadOnlySettingIsNotTaken) {
    if (const std::string why = ts::MountRefused(); !why.empty()) GTEST_SKIP() << why;
    const StandIn file("1\n");
    ts::Bounded([&] {
        ASSERT_TRUE(ts::PrivateMounts() && ts::MountReadOnly(file.folder.path));
        const ts::KernelSetting setting(file.path, "0\n");
        EXPECT_FALSE(setting.Taken());
        EXPECT_NE(setting.WhyNot().find("cannot be written"), std::string::npos) << setting.WhyNot();
    });
    EXPECT_EQ(Leggi(file.path), "1\n");
}

TEST(KernelSetting, IsPutBackWhenTheTestIsKilled) {
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "the whole process tree killed" : "the test process killed");
        const StandIn file("1\n");
        KilledWhileHeld(file.path, "1\n", tree);
    }
}

// The same on the machine's own rule, where it is on: the rule is off only
// while the test runs.
TEST(KernelSetting, TheMachinesHardLinkRuleIsPutBackWhenTheTestIsKilled) {
    if (::geteuid() != 0) GTEST_SKIP() << kHardLinks << " can be set only as root";
    if (Leggi(kHardLinks) != "1\n")
        GTEST_SKIP() << kHardLinks << " is not 1 on this machine, so a test that lowers it shows nothing";
    KilledWhileHeld(kHardLinks, "1\n", true);
}

// Two test programs lower the same setting: the second waits until the
// first has put it back, and so finds and puts back the original value, be
// the first ended or killed.
TEST(KernelSetting, TwoTestsThatLowerTheSameSettingTakeTurns) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the first killed" : "the first ended");
        const StandIn file("1\n");
        Held first(file.path);
        ASSERT_TRUE(first.Says("lowered", seconds(60))) << first.Output();
        Held second(file.path);
        ASSERT_TRUE(second.Says("waiting for the guardian", seconds(60))) << second.Output();
        EXPECT_EQ(second.Output().find("lowered"), std::string::npos) << "both held the setting at once";
        if (killed) {
            ::kill(first.Pid(), SIGKILL);
            first.EndInput();
        } else {
            first.EndInput();
            EXPECT_EQ(first.Wait(), 0) << first.Output();
        }
        ASSERT_TRUE(second.Says("lowered", seconds(60))) << second.Output();
        EXPECT_EQ(Leggi(file.path), "0\n");
        second.EndInput();
        EXPECT_EQ(second.Wait(), 0) << second.Output();
        EXPECT_EQ(Leggi(file.path), "1\n");
        EXPECT_TRUE(second.OutputEnds(seconds(10))) << "a process still holds the output of the test";
    }
}

} // namespace
