// The installation by an account whose primary group holds other accounts
// (made with useradd -g <group>, as the accounts that share a data folder
// often are): the built installer, run as that account, leaves the co-user
// nothing to change in what starts the program, whatever the umask; refuses,
// writing nothing, a place the group may change; and is led nowhere else by
// the co-user's links in the data folder, nor by the data folder swapped for
// a link while it works. Run as root (CI is), with accounts of the test's
// own; skipped, saying why, where they cannot be made.
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ts::Contenuto;
using ts::Leggi;

const std::string kInstaller = DORNEVAL_INSTALLER; // the installer the test build made

// The names an older installation left in its data folder, with the store.
const char* const kVecchi[] = {"dorneval", "Guida.pdf", "dorneval.png"};

// How a run of the installer ended.
struct Esito {
    int stato = -1;
    std::string errori;
};

mode_t Modo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

class InstallazioneGruppo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
        ASSERT_FALSE(base.path.empty());
        ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
        for (const std::string& place : {base.path, kInstaller})
            if (const std::string why = ts::UnreachableByOthers(place); !why.empty()) GTEST_SKIP() << why;
        utente = utenti.User(0);
        collega = utenti.User(1);
        gruppo = utenti.Group();
        casa = base.path + "casa";
        fs::create_directory(casa);
        Dai(casa, utente, 0755);
        // The installer writes the manual, and the font configuration keeps
        // its caches for the life of the process: in a sanitizer build the
        // leak checker is told so, and still checks everything else.
        soppressioni = base.path + "lsan.supp";
        std::ofstream(soppressioni) << "leak:libfontconfig.so\n";
        fs::create_directory(base.path + "compilato");
        compilato = base.path + "compilato/dorneval";
        std::ofstream(compilato) << "#!/bin/sh\necho Dorneval\n";
        ASSERT_EQ(::chmod(compilato.c_str(), 0755), 0);
        programma = casa + "/.local/share/dorneval/";
        applicazioni = casa + "/.local/share/applications/";
        voce = applicazioni + "dorneval.desktop";
        privata = casa + "/privata/";
        fs::create_directory(privata);
        for (const std::string nome : {"unins000.dll", "dorneval", "Guida.pdf", "dorneval.png"})
            std::ofstream(privata + nome) << "mio " << nome;
        Dai(privata, utente, 0700);
    }

    // `path` given to `uid` and the group, with the mode `mode`.
    void Dai(const std::string& path, uid_t uid, mode_t mode) {
        ASSERT_EQ(::lchown(path.c_str(), uid, gruppo), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }

    // The folders of `path` from the home folder down made by root, each
    // given to the user with the mode `mode`.
    void Cartelle(const std::string& path, mode_t mode) {
        fs::create_directories(path);
        for (fs::path at = fs::path(path).lexically_normal(); at.string().size() > casa.size();
             at = at.parent_path())
            if (!at.empty() && at.has_filename()) Dai(at.string(), utente, mode);
    }

    // The built installer run as the user, with the umask `mask`, in the home
    // folder, with HOME naming it and no XDG_DATA_HOME.
    Esito Installa(const std::string& dati, mode_t mask = 022, const std::string& built = {}) {
        Esito esito;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return esito;
        const std::string programma = built.empty() ? compilato : built;
        std::fflush(nullptr);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            ts::BecomeUser(utente, gruppo, mask);
            setenv("HOME", casa.c_str(), 1);
            unsetenv("XDG_DATA_HOME");
            unsetenv("DORNEVAL_HOME");
            setenv("LSAN_OPTIONS", ("print_suppressions=0:suppressions=" + soppressioni).c_str(), 1);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(fds[1], 2);
            if (::chdir(casa.c_str()) != 0) _exit(126);
            ::execl(kInstaller.c_str(), kInstaller.c_str(), programma.c_str(), dati.c_str(), nullptr);
            _exit(127);
        }
        ::close(fds[1]);
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            esito.errori.append(buf, std::size_t(n));
        ::close(fds[0]);
        int status = 0;
        if (figlio > 0 && ::waitpid(figlio, &status, 0) == figlio && WIFEXITED(status))
            esito.stato = WEXITSTATUS(status);
        return esito;
    }

    // `step` run as the co-user, with the umask of a shared group.
    void ComeCollega(const std::function<void()>& step) {
        ts::Bounded([&] {
            ts::BecomeUser(collega, gruppo, 002);
            step();
        });
    }

    ts::Accounts utenti{2};
    ts::CartellaPrivata base;
    uid_t utente = 0, collega = 0;
    gid_t gruppo = 0;
    std::string casa, compilato, programma, applicazioni, voce, privata, soppressioni;
};

} // namespace

// Under the umask of a shared group (002) or a strict one (077), over files
// that an older installation left writable by the group or not: the program,
// the manual, the icon, the record of the data folder and the menu entry,
// and the folders that hold them, are the user's alone, and the co-user of
// his primary group can neither write nor rename nor add any of them.
TEST_F(InstallazioneGruppo, NoCoUserOfThePrimaryGroupChangesWhatStartsTheProgram) {
    const std::string dati = casa + "/Dorneval/";
    const std::string file[] = {programma + "Guida.pdf", programma + "dorneval.png",
                                programma + "CartellaDati.txt", voce};
    const std::string cartelle[] = {casa + "/.local", casa + "/.local/share", programma, applicazioni};
    const struct {
        mode_t mask;
        mode_t vecchi; // the mode of the files of an older installation; 0: none
    } casi[] = {{002, 0}, {077, 0}, {002, 0664}};
    for (const auto& c : casi) {
        SCOPED_TRACE("umask " + std::to_string(c.mask) + ", older files " + std::to_string(c.vecchi));
        fs::remove_all(casa + "/.local");
        fs::remove_all(dati);
        if (c.vecchi != 0) {
            Cartelle(programma, 0755);
            Cartelle(applicazioni, 0755);
            for (const std::string& f : file) {
                std::ofstream(f) << "più vecchio";
                Dai(f, utente, c.vecchi);
            }
            std::ofstream(programma + "dorneval") << "più vecchio";
            Dai(programma + "dorneval", utente, c.vecchi | 0111);
        }
        const Esito esito = Installa(dati, c.mask);
        ASSERT_EQ(esito.stato, 0) << esito.errori;
        EXPECT_EQ(esito.errori, "");
        EXPECT_EQ(Leggi(programma + "dorneval"), Leggi(compilato));
        EXPECT_EQ(Modo(programma + "dorneval"), 0755u);
        for (const std::string& f : file)
            EXPECT_EQ(Modo(f), 0644u) << f;
        for (const std::string& d : cartelle)
            EXPECT_EQ(Modo(d), 0755u) << d;
        EXPECT_EQ(Leggi(programma + "CartellaDati.txt"), dati + "\n");

        ComeCollega([&] {
            for (const std::string& f : {programma + "dorneval", file[0], file[1], file[2], file[3]}) {
                EXPECT_EQ(::open(f.c_str(), O_WRONLY), -1) << f;
                EXPECT_NE(::rename(f.c_str(), (f + ".vera").c_str()), 0) << f;
                EXPECT_NE(::unlink(f.c_str()), 0) << f;
            }
            for (const std::string& d : cartelle) {
                EXPECT_EQ(::open((d + "/suo").c_str(), O_WRONLY | O_CREAT, 0666), -1) << d;
                EXPECT_NE(::chmod(d.c_str(), 0777), 0) << d;
            }
        });
    }
}

// Where the group may change what the installation would write, or the
// program it would install, the installer says so with status 1 and writes
// nothing, the co-user's program put over the built one included.
TEST_F(InstallazioneGruppo, RefusesWhatTheGroupMayChangeWritingNothing) {
    const std::string dati = casa + "/Dorneval/";
    const std::string clone = base.path + "condivisa/dorneval/build/release/";
    // A clone on a folder of the group, built by the user; the co-user may
    // then rename his own program over the one built.
    const auto clona = [&](bool sostituito) {
        fs::create_directories(clone);
        for (fs::path at = clone; at.string().size() > base.path.size(); at = at.parent_path())
            if (at.has_filename()) Dai(at.string(), utente, 02775);
        fs::copy_file(compilato, clone + "dorneval");
        Dai(clone + "dorneval", utente, 0755);
        if (!sostituito) return;
        ComeCollega([&] {
            std::ofstream(clone + "suo") << "#!/bin/sh\necho suo\n";
            ASSERT_EQ(::chmod((clone + "suo").c_str(), 0755), 0);
            ASSERT_EQ(::rename((clone + "suo").c_str(), (clone + "dorneval").c_str()), 0);
        });
    };
    const struct {
        const char* caso;
        std::function<void()> prepara;
        std::string built; // empty: the fixture's
        std::string detto;
    } casi[] = {
        {"the applications folder that the group may write",
         [&] {
             Cartelle(applicazioni, 0755);
             Dai(applicazioni, utente, 02775);
         },
         "",
         "other accounts may change " + applicazioni.substr(0, applicazioni.size() - 1) +
             ", so they could rewrite the desktop's menu entry"},
        {"the program's folder that the group may write",
         [&] {
             Cartelle(programma, 0755);
             Dai(programma, utente, 0775);
         },
         "",
         "other accounts may change " + programma.substr(0, programma.size() - 1) +
             ", so they could replace the program"},
        {"a built program in a folder of the group", [&] { clona(false); }, clone + "dorneval",
         "other accounts may change " + clone.substr(0, clone.size() - 1) +
             ", so they could have put their own program in the place of " + clone + "dorneval"},
        {"a built program in a folder of the group, replaced by the co-user's", [&] { clona(true); },
         clone + "dorneval",
         "other accounts may change " + clone + "dorneval, so they could have put their own program"},
        {"a built program that the group may write", [&] { Dai(compilato, utente, 0775); }, "",
         "other accounts may change " + compilato + ", so they could have put their own program"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        fs::remove_all(casa + "/.local");
        fs::remove_all(base.path + "condivisa");
        ASSERT_EQ(::chown(compilato.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(compilato.c_str(), 0755), 0);
        c.prepara();
        const auto prima = Contenuto(base.path);
        const Esito esito = Installa(dati, 002, c.built);
        EXPECT_EQ(esito.stato, 1);
        EXPECT_EQ(esito.errori.rfind("dorneval_install: " + c.detto, 0), 0u) << esito.errori;
        EXPECT_EQ(Contenuto(base.path), prima);
    }
}

// A shared data folder (the group's, set-group-id) where the co-user put his
// links in place of the password store and of what an older installation
// left: the installation follows none of them and touches nothing outside
// the folder; a store it cannot place is said, and the program, the record
// and the menu entry are installed all the same. The co-user's files in a
// sticky folder, which only he may remove, are left and said so.
TEST_F(InstallazioneGruppo, LinksOfACoUserInTheDataFolderLeadNowhereElse) {
    const std::string dati = base.path + "condivisa/";
    const std::string store = "[Accesso]\r\nValore=57\r\n";
    const auto collegamenti = [&](std::vector<std::string> nomi, const std::string& verso) {
        return [this, nomi, verso, dati] {
            ComeCollega([&] {
                for (const std::string& nome : nomi)
                    ASSERT_EQ(
                        ::symlink((verso.empty() ? privata + nome : verso).c_str(), (dati + nome).c_str()),
                        0);
            });
        };
    };
    const auto storeDelGruppo = [&] {
        std::ofstream(dati + "unins000.dll") << store;
        Dai(dati + "unins000.dll", utente, 0664);
    };
    const struct {
        const char* caso;
        mode_t modo; // the data folder's
        std::function<void()> prepara;
        std::vector<std::string> avvisi;  // the beginnings of the warnings, in order
        std::vector<std::string> restano; // what the data folder holds afterwards
    } casi[] = {
        {"links in place of the store and of the old files",
         02775,
         collegamenti({"unins000.dll", "dorneval", "Guida.pdf", "dorneval.png"}, ""),
         {"no password store placed in " + dati + ", and nothing removed there: "},
         {"Guida.pdf", "dorneval", "dorneval.png", "unins000.dll"}},
        {"a link that leads nowhere in place of the store",
         02775,
         collegamenti({"unins000.dll"}, privata + "nuovo.dll"),
         {"no password store placed in " + dati + ", and nothing removed there: "},
         {"unins000.dll"}},
        {"the store of the share, links in place of the old files",
         02775,
         [&] {
             storeDelGruppo();
             collegamenti({"dorneval", "Guida.pdf", "dorneval.png"}, "")();
         },
         {},
         {"unins000.dll"}},
        {"the co-user's old files in a sticky folder",
         03775,
         [&] {
             storeDelGruppo();
             for (const char* nome : kVecchi) {
                 std::ofstream(dati + nome) << "vecchio";
                 Dai(dati + nome, collega, 0664);
             }
         },
         {"cannot remove " + dati + "dorneval, left by an older installation",
          "cannot remove " + dati + "Guida.pdf, left by an older installation",
          "cannot remove " + dati + "dorneval.png, left by an older installation"},
         {"Guida.pdf", "dorneval", "dorneval.png", "unins000.dll"}},
    };
    const auto privati = Contenuto(privata);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        fs::remove_all(casa + "/.local");
        fs::remove_all(dati);
        fs::create_directory(dati);
        ASSERT_EQ(::chown(dati.c_str(), 0, gruppo), 0);
        ASSERT_EQ(::chmod(dati.c_str(), c.modo), 0);
        c.prepara();
        const Esito esito = Installa(dati, 002);
        EXPECT_EQ(esito.stato, 0) << esito.errori;
        std::vector<std::string> righe;
        for (std::size_t at = 0, end; (end = esito.errori.find('\n', at)) != std::string::npos; at = end + 1)
            righe.push_back(esito.errori.substr(at, end - at));
        ASSERT_EQ(righe.size(), c.avvisi.size()) << esito.errori;
        for (std::size_t i = 0; i < righe.size(); ++i)
            EXPECT_EQ(righe[i].rfind("dorneval_install: " + c.avvisi[i], 0), 0u) << righe[i];
        std::vector<std::string> restano;
        for (const auto& [nome, testo] : Contenuto(dati))
            restano.push_back(nome);
        EXPECT_EQ(restano, c.restano);
        EXPECT_EQ(Contenuto(privata), privati);
        EXPECT_TRUE(fs::exists(voce));
        EXPECT_EQ(Leggi(programma + "CartellaDati.txt"), dati + "\n");
        EXPECT_EQ(Leggi(programma + "dorneval"), Leggi(compilato));
    }
}

// The data folder of an older installation, a subfolder of the group's
// folder, is swapped by the co-user for his link to a private folder of the
// user's, and back, in a loop, while the user installs again and again.
// Nothing in the private folder is removed or written; every installation
// ends well and writes the menu entry.
TEST_F(InstallazioneGruppo, ADataFolderSwappedForALinkLeadsNothingElsewhere) {
    const std::string condivisa = base.path + "condivisa/";
    const std::string dati = condivisa + "Dorneval/";
    fs::create_directory(condivisa);
    ASSERT_EQ(::chown(condivisa.c_str(), 0, gruppo), 0);
    ASSERT_EQ(::chmod(condivisa.c_str(), 02775), 0);
    fs::create_directory(dati);
    Dai(dati, utente, 02775);
    std::ofstream(dati + "unins000.dll") << "[Accesso]\r\nValore=57\r\n";
    Dai(dati + "unins000.dll", utente, 0664);
    for (const char* nome : kVecchi) {
        std::ofstream(dati + nome) << "vecchio";
        Dai(dati + nome, utente, 0664);
    }
    const auto privati = Contenuto(privata);
    const std::string vera = condivisa + "Dorneval", collegamento = condivisa + "collegamento";
    ComeCollega([&] { ASSERT_EQ(::symlink(privata.c_str(), collegamento.c_str()), 0); });

    const pid_t test = ::getpid();
    std::fflush(nullptr);
    const pid_t scambio = ::fork();
    if (scambio == 0) {
        ts::BecomeUser(collega, gruppo, 002);
        ts::EndWithParent(test);
        // The folder and the link trade names: the data folder's name is
        // never missing, and is the link half of the time.
        for (;;)
            ::renameat2(AT_FDCWD, vera.c_str(), AT_FDCWD, collegamento.c_str(), RENAME_EXCHANGE);
    }
    ASSERT_GT(scambio, 0);
    int avvisati = 0;
    for (int i = 0; i < 12; ++i) {
        fs::remove(voce);
        const Esito esito = Installa(dati, 002);
        EXPECT_EQ(esito.stato, 0) << esito.errori;
        EXPECT_TRUE(fs::exists(voce)) << i;
        avvisati += !esito.errori.empty();
    }
    ::kill(scambio, SIGKILL);
    ::waitpid(scambio, nullptr, 0);
    std::printf("installations that could not hold the data folder: %d of 12\n", avvisati);
    EXPECT_EQ(Contenuto(privata), privati);
}
