// The temporary folder that every test program takes at its start
// (TestMain.cpp): a folder of its own inside the temporary folder it was
// given, named by TMPDIR to the tests and the programs they start, open to
// others only for reading when the program runs as root, and gone when the
// program ends, also when it is killed with SIGKILL.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Names, in the test program run again as a child, the pipe on which it
// tells its temporary folder, and how it ends then; its input ends when the
// test has looked at the folder.
const char* const kHoldVariable = "DORNEVAL_HOLD_TEMPORARY";

// The child's side: tells its temporary folder, fills it as tests do (a
// file, a folder, a folder its owner may not write), waits until its input
// ends, then returns, for the program to end as usual, or waits to be
// killed.
void Hold(const std::string& how) {
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    std::ofstream(folder + "/file") << "x";
    fs::create_directories(folder + "/sub/locked");
    std::ofstream(folder + "/sub/locked/file") << "x";
    ::chmod((folder + "/sub/locked").c_str(), 0500);
    const int fd = std::atoi(how.c_str() + 1);
    const std::string line = folder + "\n";
    if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) _exit(2);
    ::close(fd);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    if (how[0] != 'e') _exit(3); // should have been killed by now
}

// Whether the program is killed, or else ends as usual.
class TemporaryFolder : public testing::TestWithParam<bool> {};

TEST_P(TemporaryFolder, IsTheProgramsOwnAndGoesWithIt) {
    if (const char* how = std::getenv(kHoldVariable)) return Hold(how);
    const std::string given = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ASSERT_FALSE(given.empty()) << "the test program names no temporary folder";

    int pipeFd[2], goOn[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    ASSERT_EQ(::pipe2(goOn, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        ::dup2(goOn[0], 0);
        const std::string how = std::string(GetParam() ? "k" : "e") + std::to_string(pipeFd[1]);
        ::setenv(kHoldVariable, how.c_str(), 1);
        const std::string filter =
            "--gtest_filter=" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
            testing::UnitTest::GetInstance()->current_test_info()->name();
        ::execl("/proc/self/exe", "test", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(pipeFd[1]);
    ::close(goOn[0]);
    // The child's input ends with this scope, however the test ends.
    struct Input {
        int fd;
        void End() {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
        ~Input() { End(); }
    } input{goOn[1]};
    std::string said;
    char buf[512];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0)
        said.append(buf, std::size_t(n));
    ::close(pipeFd[0]);
    ASSERT_FALSE(said.empty()) << "the child told no temporary folder";
    const fs::path held = said.substr(0, said.find('\n'));

    // A folder of its own, inside the one it was given.
    EXPECT_EQ(held.parent_path(), fs::path(given));
    struct stat st {};
    ASSERT_EQ(::lstat(held.c_str(), &st), 0) << held;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, ::geteuid() == 0 ? 0755u : 0700u) << held;

    if (GetParam())
        ::kill(child, SIGKILL);
    else
        input.End();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (GetParam()) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The guardian removes it once it learns of the death: waited for,
        // within a bound far above what it takes.
        for (int i = 0; i < 600 && fs::exists(held); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Removed by the program itself when it ends, before its parent sees it
    // end; by the guardian when it is killed.
    EXPECT_FALSE(fs::exists(held)) << held;
}

INSTANTIATE_TEST_SUITE_P(Ending, TemporaryFolder, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "KilledWithSigkill" : "ItsOwnEnd";
                         });

} // namespace
