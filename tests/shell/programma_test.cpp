// The real program started by hand, as a user starts it from a terminal: the
// data folder it takes when installed (the record beside it) or named
// (DORNEVAL_HOME), the folder it works in, and what it says, with no
// display, when it does not start. The program is a copy of the one the
// test build made, installed in a home of the test's own.
#include "tests/support/Accounts.h"
#include "tests/support/Avviato.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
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
        installazione = casa + ".local/share/dorneval/";
        dati = base.path + "dati/";
        altrove = base.path + "altrove/";
        for (const std::string& f : {installazione, dati, altrove})
            fs::create_directories(f);
        programma = Installa(installazione);
        record = installazione + "CartellaDati.txt";
    }

    // A copy of the program in `folder`, as the system resolves its path.
    static std::string Installa(const std::string& folder) {
        fs::copy_file(kProgramma, folder + "dorneval");
        return Risolto(folder + "dorneval");
    }

    void Registra(const std::string& text, mode_t mode = 0644) const {
        std::ofstream(record, std::ios::trunc) << text;
        ASSERT_EQ(::chmod(record.c_str(), mode), 0);
    }

    // The program `prog` started from `from` by this user, with HOME and
    // `env`: nothing else, so no display unless `env` names one.
    std::unique_ptr<Avviato> Avvia(const std::string& prog, const std::string& from,
                                   std::vector<std::string> env = {}) const {
        env.push_back("HOME=" + casa);
        return std::make_unique<Avviato>(std::vector<std::string>{prog}, ::geteuid(), ::getegid(), from, env);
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
    std::string casa, installazione, dati, altrove, programma, record;
};

} // namespace

// Installed by ./run.sh and started by hand from a terminal in another
// folder, without DORNEVAL_HOME: the program starts on the data folder that
// the record beside it names, and works in the home, not in the folder it
// was started from, once Qt's platform is loaded and on.
TEST_F(ProgrammaAvviato, InstalledStartedByHandTakesTheRecordsFolderAndWorksInTheHome) {
    Registra(dati + "\n");
    const auto avviato = Avvia(programma, altrove, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(avviato->Partito());
    const std::string processo = "/proc/" + std::to_string(avviato->Pid()) + "/";
    const bool pronto =
        avviato->Attendi([&] { return Leggi(processo + "maps").find("libqoffscreen") != std::string::npos; });
    ASSERT_TRUE(pronto) << "Qt's platform never loaded:\n" << avviato->Errori();
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(processo + "cwd", ec).string(), Risolto(casa)) << ec.message();
    EXPECT_EQ(avviato->Errori().find(kRifiuto), std::string::npos) << avviato->Errori();
    avviato->Ferma();
}

// An installed program without a record that serves does not start, and
// says why and what to do; nor does one whose data folder, named by the
// record or by DORNEVAL_HOME (a relative name counting from the folder it
// was started in, the record notwithstanding), is not there. With no
// display, each is said on the error stream only, with status 1.
TEST_F(ProgrammaAvviato, InstalledWithoutAUsableRecordSaysWhyAndDoesNotStart) {
    ts::Accounts utenti(1);
    const std::string installato =
        kRifiuto + "il programma \"" + programma +
        "\" è installato, ma non sa quale sia la sua cartella dei dati: il file \"" + Risolto(installazione) +
        "/CartellaDati.txt\", che la indica, ";
    const std::string rimedio = ".\n\nEseguire di nuovo ./run.sh, che scrive quel file, oppure indicare la "
                                "cartella dei dati in DORNEVAL_HOME.\n";
    std::ofstream(base.path + "vero") << dati << "\n";
    const struct {
        const char* caso;
        std::function<void()> prepara;
        std::vector<std::string> env;
        std::string errori;
    } casi[] = {
        {"missing", [] {}, {}, installato + "non esiste" + rimedio},
        {"a link",
         [&] { ASSERT_EQ(::symlink((base.path + "vero").c_str(), record.c_str()), 0); },
         {},
         installato + "è un collegamento, non un file" + rimedio},
        {"too large",
         [&] { Registra(dati + "\n" + std::string(8192, '\n')); },
         {},
         installato + "è troppo grande per indicare una cartella (più di 4 KiB)" + rimedio},
        {"writable by a shared group",
         [&] {
             Registra(dati + "\n", 0664);
             if (utenti.Made()) {
                 ASSERT_EQ(::chown(record.c_str(), 0, utenti.Group()), 0);
             }
         },
         {},
         installato + "può essere modificato anche da altri utenti" + rimedio},
        {"naming a folder that is not there",
         [&] { Registra(base.path + "nessuna/\n"); },
         {},
         kRifiuto + "la cartella dei dati \"" + base.path + "nessuna/\" indicata nel file \"" +
             Risolto(installazione) + "/CartellaDati.txt\" non esiste o non è raggiungibile.\n"},
        {"DORNEVAL_HOME naming, from where it started, a folder that is not there",
         [&] { Registra(dati + "\n"); },
         {"DORNEVAL_HOME=../nessuna"},
         kRifiuto + "la cartella dei dati \"" + base.path +
             "nessuna/\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile.\n"},
    };
    for (const auto& c : casi) {
        if (std::string(c.caso) == "writable by a shared group" && !utenti.Made()) continue;
        fs::remove(record);
        c.prepara();
        const auto avviato = Avvia(programma, altrove, c.env);
        EXPECT_EQ(FinitoConUno(*avviato, c.caso), c.errori) << c.caso;
    }
    if (!utenti.Made()) GTEST_SKIP() << "the record of a shared group was not tried: " << utenti.WhyNot();
}

// With no display at all, or one that cannot be opened, the program says so
// on the error stream and ends with status 1, never by Qt's abort: a copy
// kept with its data in a folder of its own (which starts on that folder),
// and an installed program that is refused, whose refusal comes first.
TEST_F(ProgrammaAvviato, WithoutADisplayEndsWithStatusOneSayingWhy) {
    const std::string chiavetta = base.path + "chiavetta/";
    fs::create_directories(chiavetta);
    const std::string copia = Installa(chiavetta);
    const std::string rifiuto =
        kRifiuto + "il programma \"" + programma +
        "\" è installato, ma non sa quale sia la sua cartella dei dati: il file \"" + Risolto(installazione) +
        "/CartellaDati.txt\", che la indica, non esiste.\n\nEseguire di nuovo ./run.sh, "
        "che scrive quel file, oppure indicare la cartella dei dati in DORNEVAL_HOME.\n";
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
        {"refused, no display", programma, {}, rifiuto, rifiuto},
        {"refused, a display not there", programma, {"DISPLAY=" + schermo}, rifiuto, kSchermoChiuso},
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
