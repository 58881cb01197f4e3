// The real program started by hand, as a user starts it from a terminal: the
// data folder it takes as a copy kept with its data, named (DORNEVAL_HOME)
// or installed in root's folders (the machine's record or the default), the
// folder it works in, and what it says, with no display, when it does not
// start. The program is a copy of the one the test build made.
#include "tests/support/Accounts.h"
#include "tests/support/Avviato.h"
#include "tests/support/FolderContents.h"
#include "tests/support/ProgrammaInstallato.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ts::Avviato;
using ts::Leggi;

const std::string kProgramma = DORNEVAL_PROGRAM; // the program the test build made
const std::string kRifiuto = "Dorneval non viene avviato: ";
const std::string kSenzaSchermo =
    kRifiuto + "non c'è uno schermo su cui mostrarne le finestre (non ne indicano né DISPLAY "
               "né WAYLAND_DISPLAY). Avviarlo dalla sessione grafica del desktop.\n";
const std::string kSchermoChiuso =
    kRifiuto + "lo schermo su cui mostrarne le finestre non può essere aperto.\n";
const std::string kQtNonAvviato =
    kRifiuto + "la libreria grafica Qt non è riuscita ad avviarsi. Il suo messaggio:\n";

// What a path is as the system resolves it, without a trailing "/".
std::string Risolto(const std::string& path) {
    return fs::canonical(path).string();
}

// An X display that nothing serves here (no socket, named or abstract),
// empty when none is found.
std::string SchermoLibero() {
    const std::string unix = Leggi("/proc/net/unix");
    for (int n = 4711; n < 4811; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (!fs::exists(socket) && unix.find(socket + "\n") == std::string::npos)
            return ":" + std::to_string(n);
    }
    return {};
}

class ProgrammaAvviato : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(base.path.empty());
        casa = base.path + "casa/";
        chiavetta = base.path + "chiavetta/";
        altrove = base.path + "altrove/";
        for (const std::string& f : {casa, chiavetta, altrove})
            fs::create_directories(f);
        copia = Installa(chiavetta);
    }

    // A copy of the program in `folder`, as the system resolves its path.
    static std::string Installa(const std::string& folder) {
        fs::copy_file(kProgramma, folder + "dorneval");
        return Risolto(folder + "dorneval");
    }

    // The program `prog` started from `from` by this user, with HOME and
    // `env`: nothing else, so no display unless `env` names one.
    std::unique_ptr<Avviato> Avvia(const std::string& prog, const std::string& from,
                                   std::vector<std::string> env = {}, uid_t uid = ::geteuid(),
                                   gid_t gid = ::getegid()) const {
        env.push_back("HOME=" + casa);
        return std::make_unique<Avviato>(std::vector<std::string>{prog}, uid, gid, from, env);
    }

    // Waits for the program to end by itself, as it must, with status 1 and
    // not by an abort; what it wrote on its error stream.
    static std::string FinitoConUno(Avviato& avviato, const std::string& caso) {
        EXPECT_TRUE(avviato.Partito()) << caso;
        const std::optional<int> stato = avviato.Fine(std::chrono::seconds(60));
        EXPECT_TRUE(stato.has_value()) << caso << ": it did not end\n" << avviato.Errori();
        if (stato) {
            EXPECT_TRUE(WIFEXITED(*stato) && WEXITSTATUS(*stato) == 1)
                << caso << ": "
                << (WIFSIGNALED(*stato) ? "killed by signal " + std::to_string(WTERMSIG(*stato))
                                        : "ended with status " + std::to_string(WEXITSTATUS(*stato)))
                << "\n"
                << avviato.Errori();
        }
        return avviato.Errori();
    }

    ts::CartellaPrivata base;
    std::string casa, chiavetta, altrove, copia;
};

} // namespace

// A copy kept with its data (its folder holds the password store) in a
// folder of the user's, started by hand from a terminal in another folder without DORNEVAL_HOME, starts on
// its own folder and works in the home, not in the folder it was started
// from, once Qt's platform is loaded and on.
TEST_F(ProgrammaAvviato, ACopyKeptWithItsDataTakesItsOwnFolderAndWorksInTheHome) {
    std::ofstream(chiavetta + "unins000.dll") << "[Accesso]\r\nValore=\r\n";
    // As root, every folder the program may start from is root's alone, as
    // an installed program's: the copy is then another account's, in its
    // folders.
    ts::Accounts utenti(::geteuid() == 0 ? 1 : 0);
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (uid == 0) {
        if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
        ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
        if (const std::string why = ts::UnreachableByOthers(base.path); !why.empty()) GTEST_SKIP() << why;
        uid = utenti.User(0);
        gid = utenti.Group();
        for (const std::string& f : {casa, chiavetta, altrove, copia, chiavetta + "unins000.dll"})
            ASSERT_EQ(::chown(f.c_str(), uid, gid), 0);
    }
    const auto avviato = Avvia(copia, altrove, {"QT_QPA_PLATFORM=offscreen"}, uid, gid);
    ASSERT_TRUE(avviato->Partito());
    const std::string processo = "/proc/" + std::to_string(avviato->Pid()) + "/";
    const bool pronto =
        avviato->Attendi([&] { return Leggi(processo + "maps").find("libqoffscreen") != std::string::npos; });
    ASSERT_TRUE(pronto) << "Qt's platform never loaded:\n" << avviato->Errori();
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(processo + "cwd", ec).string(), Risolto(casa)) << ec.message();
    EXPECT_EQ(avviato->Errori().find(kRifiuto), std::string::npos) << avviato->Errori();
    avviato->Ferma();
    // Nothing of the default was made: the data folder is the copy's.
    EXPECT_FALSE(fs::exists(casa + "Dorneval"));
    EXPECT_EQ(ts::Contenuto(chiavetta).size(), 2u); // the program and its store
}

// A data folder named in DORNEVAL_HOME (a relative name counting from the
// folder the program was started in) must be there: it is never made. With
// no display, the refusal is said on the error stream only, with status 1.
TEST_F(ProgrammaAvviato, ADataFolderNamedThatIsNotThereIsRefusedAndNotMade) {
    const auto avviato = Avvia(copia, altrove, {"DORNEVAL_HOME=../nessuna"});
    EXPECT_EQ(FinitoConUno(*avviato, "named"),
              kRifiuto + "la cartella dei dati \"" + base.path +
                  "nessuna/\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile.\n");
    EXPECT_FALSE(fs::exists(base.path + "nessuna"));
}

// The program installed in a folder of root's (as the package installs it)
// takes, as another account, the default data folder or the one that the
// machine's record names, and gives a new folder the first-access store;
// where the store cannot be made it says why (as root).
TEST(ProgrammaInstallato, TakesTheDefaultOrTheMachineRecordsFolderAndMakesTheStore) {
    ts::ControllaProgrammaInstallato(kProgramma);
}

// The same for the program of the package the release build makes,
// extracted into a folder of root's. Without the package the test is
// skipped, saying so, but fails where CI is set: there the package is built
// before the tests.
TEST(ProgrammaInstallato, FromThePackageTakesTheDefaultOrTheMachineRecordsFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "the package's program is tried as root only";
    const std::string pacchetto = DORNEVAL_PACKAGE;
    if (!fs::exists(pacchetto)) {
        if (std::getenv("CI")) FAIL() << "the package was not built: " << pacchetto;
        GTEST_SKIP() << "the package was not built: " << pacchetto;
    }
    ts::CartellaPrivata estratto;
    ASSERT_FALSE(estratto.path.empty());
    ASSERT_EQ(::chmod(estratto.path.c_str(), 0755), 0);
    std::string errori;
    ASSERT_EQ(ts::RunProgram({"dpkg-deb", "-x", pacchetto, estratto.path}, &errori), 0) << errori;
    ts::ControllaProgrammaInstallato(estratto.path + "usr/bin/dorneval");
}

// With no display at all, or one that cannot be opened, the program says so
// on the error stream and ends with status 1, never by Qt's abort: a copy
// kept with its data in a folder of its own (which starts on that folder),
// and one whose data folder is refused, whose refusal comes first.
TEST_F(ProgrammaAvviato, WithoutADisplayEndsWithStatusOneSayingWhy) {
    std::ofstream(chiavetta + "unins000.dll") << "[Accesso]\r\nValore=\r\n";
    const std::string rifiuto = kRifiuto + "la cartella dei dati \"" + base.path +
                                "nessuna/\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile.\n";
    const std::string schermo = SchermoLibero();
    ASSERT_FALSE(schermo.empty()) << "every X display tried is served here";
    const struct {
        const char* caso;
        std::string prog;
        std::vector<std::string> env;
        std::string inizio, fine; // of what it writes, which is one of them when they are alike
    } casi[] = {
        {"a copy, no display", copia, {}, kSenzaSchermo, kSenzaSchermo},
        {"a copy, a display not there", copia, {"DISPLAY=" + schermo}, "", kSchermoChiuso},
        {"refused, no display", copia, {"DORNEVAL_HOME=../nessuna"}, rifiuto, rifiuto},
        {"refused, a display not there",
         copia,
         {"DORNEVAL_HOME=../nessuna", "DISPLAY=" + schermo},
         rifiuto,
         kSchermoChiuso},
    };
    for (const auto& c : casi) {
        const auto avviato = Avvia(c.prog, altrove, c.env);
        const std::string errori = FinitoConUno(*avviato, c.caso);
        if (c.inizio == c.fine) {
            EXPECT_EQ(errori, c.inizio) << c.caso;
        }
        EXPECT_EQ(errori.rfind(c.inizio, 0), 0u) << c.caso << ":\n" << errori;
        EXPECT_TRUE(errori.ends_with(c.fine)) << c.caso << ":\n" << errori;
    }

    // Any other failure of Qt's start (a platform that does not exist, even
    // beside a display) is told in Qt's own words, and names no display. A
    // Wayland display that is not there is the display's failure where Qt
    // has its Wayland platform, and a platform that does not exist where it
    // has not.
    const struct {
        const char* caso;
        std::vector<std::string> env;
        bool senzaPiattaforma; // the platform surely does not exist
    } altri[] = {
        {"a platform that does not exist", {"QT_QPA_PLATFORM=nessuna"}, true},
        {"a platform that does not exist, a display named",
         {"DISPLAY=" + schermo, "QT_QPA_PLATFORM=nessuna"},
         true},
        {"a Wayland display not there", {"WAYLAND_DISPLAY=nessuno", "QT_QPA_PLATFORM=wayland"}, false},
    };
    for (const auto& c : altri) {
        const auto avviato = Avvia(copia, altrove, c.env);
        const std::string errori = FinitoConUno(*avviato, c.caso);
        const bool senzaPiattaforma =
            errori.find("Could not find the Qt platform plugin") != std::string::npos;
        EXPECT_TRUE(senzaPiattaforma || !c.senzaPiattaforma) << c.caso << ":\n" << errori;
        if (!senzaPiattaforma) {
            EXPECT_TRUE(errori.ends_with(kSchermoChiuso)) << c.caso << ":\n" << errori;
            continue;
        }
        const std::size_t detto = errori.find(kQtNonAvviato);
        ASSERT_NE(detto, std::string::npos) << c.caso << ":\n" << errori;
        EXPECT_NE(errori.find("no Qt platform plugin could be initialized", detto), std::string::npos)
            << c.caso << ":\n"
            << errori;
        EXPECT_EQ(errori.find("schermo"), std::string::npos) << c.caso << ":\n" << errori;
    }
}
