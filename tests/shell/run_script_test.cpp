// ./run.sh and tools/install-deps.sh for a newcomer, each run from a scratch
// copy in a temporary clone whose other tools (install-deps.sh for run.sh,
// cmake, apt-get, dpkg-query) are stand-ins that only record that they were
// called: run.sh stops at once, saying what to run instead, when started
// through sudo for another account or in a clone or build folder of another
// account; otherwise it builds the program and starts it from the home
// folder, naming no data folder of its own, after removing, with a word, an
// older installation of the account (its data folder left as it was, and
// whatever a link leads to or another account owns named and left);
// install-deps.sh installs the group asked for, waiting for the package lock,
// and, run by an account other than root, names the one command that
// installs the missing packages and installs nothing.
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

    // A stand-in at `path` that records its call and ends with `status`.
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

    // Runs `script` of the clone with its arguments `args`, in the folder
    // `from` (the test's own when empty), with only `env` (and PATH with the
    // stand-ins first, and HOME) set; its status, and its error stream in
    // `errors`.
    int Esegui(const std::string& script, const std::vector<std::string>& env, std::string& errors,
               const std::vector<std::string>& args = {}, const std::string& from = "") {
        std::vector<std::string> argv = {"/usr/bin/env", "-i"};
        if (!from.empty()) argv.insert(argv.end(), {"-C", from});
        argv.insert(argv.end(), {"PATH=" + cartella.path + "bin:/usr/bin:/bin", "HOME=" + casa});
        argv.insert(argv.end(), env.begin(), env.end());
        argv.insert(argv.end(), {"bash", clone + script});
        argv.insert(argv.end(), args.begin(), args.end());
        return ts::RunProgram(argv, &errors);
    }

    ts::CartellaPrivata cartella;
    std::string clone, chiamate;
    std::string casa = cartella.path + "casa"; // the home folder, named as HOME names it
};

// The clone's own package step: a stand-in that records its call and fails,
// so that a run.sh that goes on stops there.
class RunScript : public Script {
protected:
    void SetUp() override {
        Script::SetUp();
        Copia("run.sh");
        StandIn(clone + "tools/install-deps.sh");
        fs::create_directories(casa);
    }
};

// The clone's tools succeed: the build (cmake) leaves build/release/dorneval,
// a stand-in for the program that records the folder it was started in and
// the data folder named to it ("unset" when none), and ends.
class RunScriptBuilds : public RunScript {
protected:
    void SetUp() override {
        RunScript::SetUp();
        avviato = cartella.path + "avviato";
        StandIn(clone + "tools/install-deps.sh", 0);
        const std::string programma = cartella.path + "programma";
        std::ofstream(programma)
            << "#!/bin/sh\n{ echo \"in=$(pwd)\"; echo \"home=${DORNEVAL_HOME-unset}\"; } > '" << avviato
            << "'\n";
        std::ofstream(cartella.path + "bin/cmake")
            << "#!/bin/sh\necho \"cmake $*\" >> '" << chiamate << "'\n"
            << "if [ \"$1\" = --build ]; then\n"
            << "  mkdir -p build/release && cp '" << programma << "' build/release/dorneval &&\n"
            << "  chmod 755 build/release/dorneval\n"
            << "fi\n";
        ASSERT_EQ(::chmod((cartella.path + "bin/cmake").c_str(), 0755), 0);
    }

    // An older installation in `place`, made through whatever links lie on
    // the way: its program, manual, icon and record naming ~/Dorneval, and
    // the menu entry that starts it.
    void Installata(const std::string& place) {
        const std::string old = place + "/dorneval/";
        fs::create_directories(old);
        fs::create_directories(place + "/applications");
        for (const char* f : {"dorneval", "Guida.pdf", "dorneval.png"})
            std::ofstream(old + f) << "vecchio " << f;
        std::ofstream(old + "CartellaDati.txt") << casa << "/Dorneval/\n";
        std::ofstream(place + "/applications/dorneval.desktop")
            << "[Desktop Entry]\nType=Application\nName=Dorneval\nExec=\"" << old << "dorneval\"\n";
    }

    // What run.sh says after removing `removed` of an installation made by
    // Installata.
    std::string Rimossa(const std::string& removed) const {
        return "run.sh: removed " + removed + ": Dorneval now starts from " + clone +
               "build/release/dorneval (or, installed from its Debian package, from the menu).\n"
               "run.sh: its data folder, " +
               casa +
               "/Dorneval/, was not touched. The program that ./run.sh builds works on it unless "
               "DORNEVAL_HOME names another folder; the program installed from the Debian package, "
               "started from the menu, works on the folder that /etc/dorneval/CartellaDati.txt names "
               "when it names one, else on this one.\n";
    }

    std::string avviato;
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
            EXPECT_NE(errors.find("run.sh: started through sudo by anna, it would build and start Dorneval "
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
            EXPECT_EQ(ts::Leggi(chiamate), "install-deps.sh --run\n");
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
            EXPECT_EQ(ts::Leggi(chiamate), "install-deps.sh --run\n");
        } else {
            EXPECT_EQ(errors.rfind(c.detto, 0), 0u) << errors;
            EXPECT_EQ(ts::Leggi(chiamate), "");
        }
    }
}

// Packages missing and not run as root (as "nobody" when the test runs as
// root): install-deps.sh names those of the groups asked for and the one
// command that installs them, and calls no apt-get. ./run.sh's groups
// (run-time and build, the default) hold no test tool; ./test.sh's hold all.
TEST_F(Script, PackagesMissingNeedOneCommandAsRoot) {
    Copia("tools/install-deps.sh");
    StandIn(cartella.path + "bin/dpkg-query"); // every package is missing
    const struct {
        std::vector<std::string> args;
        std::string command, then;
        bool tests;
    } casi[] = {
        {{}, "sudo ./tools/install-deps.sh", "./run.sh", false},
        {{"--run"}, "sudo ./tools/install-deps.sh", "./run.sh", false},
        {{"--test"}, "sudo ./tools/install-deps.sh --test", "./test.sh", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.command);
        ts::Bounded([&] {
            if (::geteuid() == 0) ts::BecomeUser(kNessuno, kNessuno);
            std::string errors;
            EXPECT_EQ(Esegui("tools/install-deps.sh", {}, errors, c.args), 1) << errors;
            EXPECT_EQ(errors.rfind("These Debian packages are missing: libqt6core6 ", 0), 0u) << errors;
            const std::string missing = errors.substr(0, errors.find('\n')) + " ";
            for (const char* p :
                 {" qt6-qpa-plugins ", " xdg-utils ", " build-essential ", " libacl1-dev ", " dpkg-dev "})
                EXPECT_NE(missing.find(p), std::string::npos) << p;
            for (const char* p :
                 {" lintian ", " libgtest-dev ", " clang ", " libreoffice-calc-nogui ", " cups "})
                EXPECT_EQ(missing.find(p) != std::string::npos, c.tests) << p;
            EXPECT_NE(errors.find("Installing them needs root, once for the machine. In " +
                                  clone.substr(0, clone.size() - 1) + ", run:\n  " + c.command +
                                  "\nthen run " + c.then + " again as yourself.\n"),
                      std::string::npos)
                << errors;
        });
    }
    std::string calls = ts::Leggi(chiamate);
    EXPECT_EQ(calls.find("apt-get"), std::string::npos) << calls;
}

// As root, the missing packages are installed by apt-get, which waits for
// the package lock (held by automatic updates on a fresh machine) instead of
// failing; an unknown argument installs nothing.
TEST_F(Script, AptGetWaitsForThePackageLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "install-deps.sh calls apt-get only as root";
    Copia("tools/install-deps.sh");
    StandIn(cartella.path + "bin/dpkg-query"); // every package is missing
    StandIn(cartella.path + "bin/apt-get", 0);
    std::string errors;
    EXPECT_EQ(Esegui("tools/install-deps.sh", {}, errors, {"--nessuno"}), 2) << errors;
    EXPECT_EQ(ts::Leggi(chiamate), "");
    EXPECT_EQ(Esegui("tools/install-deps.sh", {}, errors, {"--run"}), 0) << errors;
    const std::string calls = ts::Leggi(chiamate);
    // After the look-ups of the packages (dpkg-query's stand-in records them
    // too), the two calls of apt-get.
    const std::string apt =
        "apt-get -o DPkg::Lock::Timeout=600 update -q\n"
        "apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends libqt6core6 ";
    const std::size_t at = calls.find("apt-get ");
    ASSERT_NE(at, std::string::npos) << calls;
    EXPECT_EQ(calls.substr(at, apt.size()), apt) << calls;
}

// Built, the program starts from the home folder with no data folder named
// by run.sh: the user's own DORNEVAL_HOME passes through, a relative one
// counted from where run.sh was called.
TEST_F(RunScriptBuilds, StartsTheBuiltProgramFromTheHomeFolder) {
    const std::string altrove = cartella.path + "altrove";
    fs::create_directories(altrove);
    const struct {
        const char* caso;
        std::vector<std::string> env;
        std::string home;
    } casi[] = {
        {"no DORNEVAL_HOME", {}, "unset"},
        {"an absolute DORNEVAL_HOME", {"DORNEVAL_HOME=/srv/dati dorneval"}, "/srv/dati dorneval"},
        {"a relative DORNEVAL_HOME", {"DORNEVAL_HOME=dati"}, altrove + "/dati"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        std::ofstream(chiamate).close();
        fs::remove(avviato);
        std::vector<std::string> env = c.env;
        env.push_back("QT_QPA_PLATFORM=offscreen");
        std::string errors;
        EXPECT_EQ(Esegui("run.sh", env, errors, {}, altrove), 0) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(ts::Leggi(avviato), "in=" + casa + "\nhome=" + c.home + "\n");
        const std::string calls = ts::Leggi(chiamate);
        EXPECT_EQ(calls.rfind(
                      "install-deps.sh --run\ncmake --preset release\ncmake --build --preset release -j ", 0),
                  0u)
            << calls;
        EXPECT_NE(calls.find(" --target dorneval\n"), std::string::npos) << calls;
    }
    // Nothing is installed into the account.
    EXPECT_EQ(ts::Contenuto(casa), (std::map<std::string, std::string>{}));
}

// Without a display it builds, then says how to start under a virtual one,
// and starts nothing.
TEST_F(RunScriptBuilds, WithoutADisplaySaysToUseXvfbRun) {
    std::string errors;
    EXPECT_EQ(Esegui("run.sh", {}, errors), 1) << errors;
    EXPECT_EQ(errors,
              "No display found: start Dorneval under a virtual display with: xvfb-run -a ./run.sh\n");
    EXPECT_FALSE(fs::exists(avviato));
    EXPECT_NE(ts::Leggi(chiamate).find(" --target dorneval\n"), std::string::npos);
}

// An older installation of the account (the program, its manual, icon and
// record in $XDG_DATA_HOME/dorneval or ~/.local/share/dorneval, and the menu
// entry that starts it) is removed with a word that names its data folder
// and, when that is not ~/Dorneval, how to keep working on it; the data
// folder stays byte for byte, and so do a file of the user's in the old
// folder and a menu entry that starts something else.
TEST_F(RunScriptBuilds, AnOlderInstallationIsRemovedAndItsDataFolderKept) {
    const std::string condivisa = cartella.path + "condivisa dati/";
    const struct {
        const char* caso;
        std::string place; // holds dorneval/ and applications/
        std::vector<std::string> env;
        std::string data; // the record's folder; empty: no record
        bool entryStartsIt, userFile;
        std::string said;
    } casi[] = {
        {"the default place, on ~/Dorneval",
         casa + "/.local/share",
         {},
         casa + "/Dorneval/",
         true,
         false,
         "run.sh: its data folder, " + casa +
             "/Dorneval/, was not touched. The program that ./run.sh builds works on it unless "
             "DORNEVAL_HOME names another folder; the program installed from the Debian package, "
             "started from the menu, works on the folder that /etc/dorneval/CartellaDati.txt names "
             "when it names one, else on this one.\n"},
        {"XDG_DATA_HOME, on a shared folder",
         cartella.path + "xdg",
         {"XDG_DATA_HOME=" + cartella.path + "xdg"},
         condivisa,
         true,
         true,
         "run.sh: its data folder, " + condivisa +
             ", was not touched. To keep working on it, name it: "
             "DORNEVAL_HOME=" +
             cartella.path +
             "condivisa\\ dati/ ./run.sh, or have the administrator write it in "
             "/etc/dorneval/CartellaDati.txt for every account of the workstation (the program "
             "installed from the Debian package reads it).\n"},
        {"no record, an entry of something else",
         casa + "/.local/share",
         {},
         "",
         false,
         false,
         "run.sh: its data folder is not known (no record of it was left); it was not touched.\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        fs::remove_all(casa);
        fs::create_directories(casa);
        fs::remove_all(cartella.path + "xdg");
        fs::remove_all(condivisa);
        const std::string old = c.place + "/dorneval/";
        const std::string entry = c.place + "/applications/dorneval.desktop";
        fs::create_directories(old);
        fs::create_directories(c.place + "/applications");
        for (const char* f : {"dorneval", "Guida.pdf", "dorneval.png"})
            std::ofstream(old + f) << "vecchio " << f;
        if (!c.data.empty()) std::ofstream(old + "CartellaDati.txt") << c.data << "\n";
        if (c.userFile) std::ofstream(old + "appunti.txt") << "miei";
        std::ofstream(entry)
            << "[Desktop Entry]\nType=Application\nName=Dorneval\nExec=/usr/bin/env \"DORNEVAL_HOME="
            << c.data << "\" \"" << (c.entryStartsIt ? old : "/opt/altro/") << "dorneval\"\n";
        const std::string data = c.data.empty() ? casa + "/Dorneval/" : c.data;
        fs::create_directories(data + "allegati");
        std::ofstream(data + "unins000.dll") << "[Accesso]\r\nValore=57\r\n";
        std::ofstream(data + "Automezzi.pro") << std::string(300, '\x01');
        std::ofstream(data + "allegati/libretto.pdf") << "%PDF-1.4";
        const auto before = ts::Contenuto(data);

        std::string errors;
        std::vector<std::string> env = c.env;
        env.push_back("QT_QPA_PLATFORM=offscreen");
        EXPECT_EQ(Esegui("run.sh", env, errors), 0) << errors;
        const std::string removed = c.entryStartsIt
                                        ? old.substr(0, old.size() - 1) + " and its menu entry " + entry
                                        : old.substr(0, old.size() - 1);
        EXPECT_EQ(errors, "run.sh: removed the older installation of Dorneval in " + removed +
                              ": Dorneval now starts from " + clone +
                              "build/release/dorneval (or, installed "
                              "from its Debian package, from the menu).\n" +
                              c.said);
        EXPECT_EQ(ts::Contenuto(data), before);
        for (const char* f : {"dorneval", "Guida.pdf", "dorneval.png", "CartellaDati.txt"})
            EXPECT_FALSE(fs::exists(old + f)) << f;
        EXPECT_EQ(fs::exists(old), c.userFile);
        if (c.userFile) {
            EXPECT_EQ(ts::Leggi(old + "appunti.txt"), "miei");
        }
        EXPECT_EQ(fs::exists(entry), !c.entryStartsIt);
        EXPECT_EQ(ts::Leggi(avviato), "in=" + casa + "\nhome=unset\n");

        // Run again, there is nothing left to remove and nothing to say.
        EXPECT_EQ(Esegui("run.sh", env, errors), 0) << errors;
        EXPECT_EQ(errors, "");
    }
}

// The clean-up follows no link (one may lead to another account's files, in
// a share say): with the installation's folder, the menu's folder, ~/.local
// or a folder of XDG_DATA_HOME a link to a folder elsewhere, what lies there
// stays byte for byte and each file is named; what lies in real folders
// goes as before.
TEST_F(RunScriptBuilds, TheCleanUpLeavesFilesReachedThroughALink) {
    const std::string altrove = cartella.path + "altrove";
    const std::string share = casa + "/.local/share";
    const std::string xdg = cartella.path + "xdg/share";
    const struct {
        const char* caso;
        std::string link; // a link to `altrove`
        std::string place;
        std::vector<std::string> env;
        bool oldThrough, entryThrough; // the installation, the menu entry reached through the link
    } casi[] = {
        {"the installation's folder", share + "/dorneval", share, {}, true, false},
        {"the menu's folder", share + "/applications", share, {}, false, true},
        {"~/.local", casa + "/.local", share, {}, true, true},
        {"a folder of XDG_DATA_HOME", cartella.path + "xdg", xdg, {"XDG_DATA_HOME=" + xdg}, true, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        for (const std::string& f : {casa, altrove, cartella.path + "xdg"})
            fs::remove_all(f);
        fs::create_directories(casa);
        fs::create_directories(altrove);
        fs::create_directories(fs::path(c.link).parent_path());
        fs::create_directory_symlink(altrove, c.link);
        Installata(c.place);
        const auto before = ts::Contenuto(altrove);
        const std::string old = c.place + "/dorneval";
        const std::string entry = c.place + "/applications/dorneval.desktop";

        std::string errors;
        std::vector<std::string> env = c.env;
        env.push_back("QT_QPA_PLATFORM=offscreen");
        EXPECT_EQ(Esegui("run.sh", env, errors), 0) << errors;
        const auto left = [&](const std::string& file) {
            return "run.sh: left " + file +
                   " of an older installation of Dorneval: it is reached through the link " + c.link + ".\n";
        };
        std::string said;
        if (c.entryThrough) said += left(entry);
        if (c.oldThrough) {
            for (const char* f : {"dorneval", "Guida.pdf", "dorneval.png", "CartellaDati.txt"})
                said += left(old + "/" + f);
            if (!c.entryThrough) said += Rimossa(entry + " of the older installation of Dorneval in " + old);
        } else {
            said += Rimossa("the older installation of Dorneval in " + old);
        }
        EXPECT_EQ(errors, said);
        EXPECT_EQ(ts::Contenuto(altrove), before);
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::exists(old), c.oldThrough);
        EXPECT_EQ(fs::exists(entry), c.entryThrough);
    }
}

// A file of the installation that belongs to another account (one that root
// copied in, say) is named and left, with its folder; the account's own
// files go.
TEST_F(RunScriptBuilds, TheCleanUpLeavesAnotherAccountsFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
    const std::string share = casa + "/.local/share";
    const std::string old = share + "/dorneval";
    Installata(share);
    ASSERT_EQ(::chown((old + "/Guida.pdf").c_str(), kNessuno, kNessuno), 0);

    std::string errors;
    EXPECT_EQ(Esegui("run.sh", {"QT_QPA_PLATFORM=offscreen"}, errors), 0) << errors;
    EXPECT_EQ(errors, "run.sh: left " + old +
                          "/Guida.pdf of an older installation of Dorneval: it belongs to the account "
                          "nobody, not to root.\n" +
                          Rimossa("the older installation of Dorneval in " + old + " and its menu entry " +
                                  share + "/applications/dorneval.desktop"));
    EXPECT_EQ(ts::Contenuto(old), (std::map<std::string, std::string>{{"/Guida.pdf", "vecchio Guida.pdf"}}));
    struct stat st {};
    ASSERT_EQ(::lstat((old + "/Guida.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNessuno);
}
