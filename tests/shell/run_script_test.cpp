// ./run.sh and tools/install-deps.sh for a newcomer, each run from a scratch
// copy in a temporary clone whose other tools (the package step, cmake,
// apt-get) are stand-ins that only record that they were called: run.sh
// stops at once, saying what to run instead, when started through sudo for
// another account or in a clone or build folder of another account;
// install-deps.sh, run by an account other than root, names the one command
// that installs the missing packages and installs nothing.
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSorgenti = DORNEVAL_SOURCE_DIR; // the sources' folder, holding the real scripts

// The account "nobody" of Debian: another account than the test's.
constexpr uid_t kNessuno = 65534;

class Script : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(cartella.path.empty());
        ASSERT_EQ(::chmod(cartella.path.c_str(), 0755), 0);
        clone = cartella.path + "clone/";
        fs::create_directories(clone + "tools");
        fs::create_directories(cartella.path + "bin");
        chiamate = cartella.path + "chiamate";
        std::ofstream(chiamate).close();
        ASSERT_EQ(::chmod(chiamate.c_str(), 0666), 0);
        for (const char* tool : {"cmake", "apt-get"})
            StandIn(cartella.path + "bin/" + tool);
    }

    // A stand-in at `path` that records its call and fails.
    void StandIn(const std::string& path, int status = 1) {
        std::ofstream(path) << "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" << chiamate << "'\nexit "
                            << status << "\n";
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    }

    // A copy of the real script `name` (from the sources' folder) in the
    // clone.
    void Copia(const std::string& name) {
        fs::copy_file(kSorgenti + "/" + name, clone + name, fs::copy_options::overwrite_existing);
        ASSERT_EQ(::chmod((clone + name).c_str(), 0755), 0);
    }

    // Runs `script` of the clone with only `env` (and PATH with the
    // stand-ins first) set; its status, and its error stream in `errors`.
    int Esegui(const std::string& script, const std::vector<std::string>& env, std::string& errors) {
        std::vector<std::string> argv = {"/usr/bin/env", "-i", "PATH=" + cartella.path + "bin:/usr/bin:/bin",
                                         "HOME=" + cartella.path};
        argv.insert(argv.end(), env.begin(), env.end());
        argv.insert(argv.end(), {"bash", clone + script});
        return ts::RunProgram(argv, &errors);
    }

    ts::CartellaPrivata cartella;
    std::string clone, chiamate;
};

// The clone's own package step: a stand-in that records its call and fails,
// so that a run.sh that goes on stops there.
class RunScript : public Script {
protected:
    void SetUp() override {
        Script::SetUp();
        Copia("run.sh");
        StandIn(clone + "tools/install-deps.sh");
    }
};

} // namespace

// Started through sudo for another account (root, or one named with -u),
// run.sh stops before anything else, saying to run it as oneself and which
// one command needs root; started through sudo by the account it runs as, it
// goes on to the package step.
TEST_F(RunScript, StartedThroughSudoForAnotherAccountStopsAtOnce) {
    const std::string me = std::to_string(::geteuid());
    const std::string other = std::to_string(::geteuid() == 0 ? 1000 : 0);
    const struct {
        const char* caso;
        std::vector<std::string> env;
        bool fermato;
    } casi[] = {
        {"sudo by another account", {"SUDO_USER=anna", "SUDO_UID=" + other}, true},
        {"sudo without the account's number", {"SUDO_USER=anna"}, true},
        {"sudo by the same account", {"SUDO_USER=io", "SUDO_UID=" + me}, false},
        {"no sudo", {}, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        std::ofstream(chiamate).close();
        std::string errors;
        EXPECT_EQ(Esegui("run.sh", c.env, errors), 1) << errors;
        if (c.fermato) {
            EXPECT_NE(errors.find("run.sh: started through sudo by anna, it would build and install Dorneval "
                                  "for the account "),
                      std::string::npos)
                << errors;
            EXPECT_NE(
                errors.find("Run it as yourself, without sudo: ./run.sh (only the missing packages need "
                            "root: sudo ./tools/install-deps.sh)."),
                std::string::npos)
                << errors;
            EXPECT_EQ(ts::Leggi(chiamate), "");
        } else {
            EXPECT_EQ(errors, "");
            EXPECT_EQ(ts::Leggi(chiamate), "install-deps.sh \n");
        }
    }
}

// In a clone, or a build folder, of another account (root's run in a
// user's clone, a build/ that root made), run.sh stops before anything else,
// saying what to run instead.
TEST_F(RunScript, AForeignCloneOrBuildFolderStopsAtOnce) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the clone to another account needs root";
    const std::string nome = clone.substr(0, clone.size() - 1);
    const struct {
        const char* caso;
        std::string altrui; // given to another account; empty: none
        std::string detto;
    } casi[] = {
        {"the clone of another account", nome,
         "run.sh: this clone, " + nome +
             ", belongs to the account nobody, not to root. Each account runs "
             "./run.sh as itself in a clone of its own, kept in a folder of its own: git clone "},
        {"build/ of another account", clone + "build",
         "run.sh: " + nome +
             "/build belongs to the account nobody, not to root: another account built "
             "there. Have it removed (sudo rm -rf " +
             nome + "/build), then run ./run.sh again as yourself."},
        {"build/release of another account", clone + "build/release",
         "run.sh: " + nome + "/build/release belongs to the account nobody, not to root"},
        {"build/ of one's own", "", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        std::ofstream(chiamate).close();
        ASSERT_EQ(::chown(nome.c_str(), 0, 0), 0);
        fs::remove_all(clone + "build");
        fs::create_directories(clone + "build/release");
        if (!c.altrui.empty()) {
            ASSERT_EQ(::chown(c.altrui.c_str(), kNessuno, kNessuno), 0);
        }
        std::string errors;
        EXPECT_EQ(Esegui("run.sh", {}, errors), 1) << errors;
        if (c.detto.empty()) {
            EXPECT_EQ(errors, "");
            EXPECT_EQ(ts::Leggi(chiamate), "install-deps.sh \n");
        } else {
            EXPECT_EQ(errors.rfind(c.detto, 0), 0u) << errors;
            EXPECT_EQ(ts::Leggi(chiamate), "");
        }
    }
}

// Packages missing and not run as root (as "nobody" when the test runs as
// root): install-deps.sh names them and the one command that installs them,
// and calls no apt-get.
TEST_F(Script, PackagesMissingNeedOneCommandAsRoot) {
    Copia("tools/install-deps.sh");
    StandIn(cartella.path + "bin/dpkg-query"); // every package is missing
    ts::Bounded([&] {
        if (::geteuid() == 0) ts::BecomeUser(kNessuno, kNessuno);
        std::string errors;
        EXPECT_EQ(Esegui("tools/install-deps.sh", {}, errors), 1) << errors;
        EXPECT_EQ(errors.rfind("These Debian packages are missing: build-essential cmake ", 0), 0u) << errors;
        EXPECT_NE(errors.find("Installing them needs root, once for the machine. In " +
                              clone.substr(0, clone.size() - 1) +
                              ", run:\n  sudo ./tools/install-deps.sh\nthen run ./run.sh (or ./test.sh) "
                              "again as yourself.\n"),
                  std::string::npos)
            << errors;
    });
    std::string calls = ts::Leggi(chiamate);
    EXPECT_EQ(calls.find("apt-get"), std::string::npos) << calls;
}
