#pragma once
// The real program installed as the package installs it, in a folder of
// root's that nobody else may write, started by another account from its
// home: the data folder it takes (the machine's record, in a private /etc,
// or the default), the first-access store it makes, and its refusals. One
// check for any build of the program: the one the test build made, or the
// one extracted from the package.
#include "tests/support/Accounts.h"
#include "tests/support/Avviato.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"
#include "tests/support/MachineRecord.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ts {

// The first-access store: "DORNEVAL" scrambled, worked out apart from the
// code.
inline constexpr const char* kStorePrimoAccesso = "[Accesso]\r\nValore=52BE762D0660033F\r\n";

// Checks the program `program` (its file) copied into a folder of root's of
// mode 0755 and started as another account, with HOME set, in a private
// /etc (as root; skipped, saying why, otherwise):
// - without a machine's record, or with one of comments alone, it takes
//   ~/Dorneval and makes it, for the account alone, with the store;
// - with a record naming a folder, it takes that folder and gives it the
//   store; a folder with archives but no store is left as it is;
// - a record naming a folder of root's that everybody may write (mode 1777)
//   refuses the start, saying why and how to set the folder up for sharing,
//   never to reinstall; so does a record that is a link, and a record's
//   folder that root's group may write, whether the record is there or
//   not.
inline void ControllaProgrammaInstallato(const std::string& program) {
    namespace fs = std::filesystem;
    if (const std::string why = PrivateEtcRefused(); !why.empty()) GTEST_SKIP() << why;
    Accounts utenti(1);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
    if (const std::string why = UnreachableByOthers(base.path); !why.empty()) GTEST_SKIP() << why;
    const uid_t uid = utenti.User(0);
    const gid_t gid = utenti.Group();
    const std::string bin = base.path + "bin/", casa = base.path + "casa/",
                      condivisa = base.path + "condivisa/", archivi = base.path + "archivi/",
                      aperta = base.path + "aperta/";
    for (const std::string& f : {bin, casa, condivisa, archivi, aperta})
        fs::create_directories(f);
    ASSERT_EQ(::chmod(bin.c_str(), 0755), 0);
    fs::copy_file(program, bin + "dorneval");
    ASSERT_EQ(::chmod((bin + "dorneval").c_str(), 0755), 0);
    std::ofstream(archivi + "Parco_Automezzi.pro") << "archivio";
    for (const std::string& f : {casa, condivisa, archivi, archivi + "Parco_Automezzi.pro"})
        ASSERT_EQ(::chown(f.c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(aperta.c_str(), 01777), 0);
    const std::string rifiuto = "Dorneval non viene avviato: ";
    const std::string predefinita = casa + "Dorneval/";

    Bounded(
        [&] {
            ASSERT_TRUE(PrivateEtc());
            const struct {
                const char* caso;
                const char* record; // nullptr: none
                std::string cartella;
                bool parte;
            } casi[] = {
                {"no record", nullptr, predefinita, true},
                {"comments only", "# La cartella dei dati condivisa.\n\n", predefinita, true},
                {"naming a folder", "", condivisa, true},
                {"naming a folder with archives", "", archivi, true},
                {"naming a folder of mode 1777", "", aperta, false},
            };
            for (const auto& c : casi) {
                ::unlink(kMachineRecordPath);
                if (c.record) {
                    std::ofstream(kMachineRecordPath)
                        << (*c.record ? std::string(c.record)
                                      : "# La cartella dei dati.\n" + c.cartella + "\n");
                    ASSERT_EQ(::chmod(kMachineRecordPath, 0644), 0);
                }
                std::vector<std::string> env = {"HOME=" + casa};
                if (c.parte) env.push_back("QT_QPA_PLATFORM=offscreen");
                Avviato avviato({bin + "dorneval"}, uid, gid, casa, env);
                ASSERT_TRUE(avviato.Partito()) << c.caso;
                if (c.parte) {
                    const std::string maps = "/proc/" + std::to_string(avviato.Pid()) + "/maps";
                    const bool pronto = avviato.Attendi(
                        [&] { return Leggi(maps).find("libqoffscreen") != std::string::npos; });
                    EXPECT_TRUE(pronto) << c.caso << ": Qt's platform never loaded:\n" << avviato.Errori();
                    avviato.Ferma();
                    EXPECT_EQ(avviato.Errori().find(rifiuto), std::string::npos)
                        << c.caso << avviato.Errori();
                } else {
                    const std::optional<int> stato = avviato.Fine(std::chrono::seconds(60));
                    EXPECT_TRUE(stato && WIFEXITED(*stato) && WEXITSTATUS(*stato) == 1) << c.caso << ":\n"
                                                                                        << avviato.Errori();
                    const std::string& errori = avviato.Errori();
                    EXPECT_EQ(errori.rfind(rifiuto + "nella cartella dei dati \"" + c.cartella +
                                               "\" non può essere creato il file delle password",
                                           0),
                              0u)
                        << c.caso << ":\n"
                        << errori;
                    EXPECT_NE(errori.find("\nchgrp -R <gruppo> '" +
                                          c.cartella.substr(0, c.cartella.size() - 1) + "'\n"),
                              std::string::npos)
                        << errori;
                    EXPECT_EQ(errori.find("reinstall"), std::string::npos) << errori;
                }
            }
            // A record that is a link, whatever it leads to, names nothing.
            ::unlink(kMachineRecordPath);
            ASSERT_EQ(::symlink("/dev/null", kMachineRecordPath), 0);
            Avviato avviato({bin + "dorneval"}, uid, gid, casa, {"HOME=" + casa});
            const std::optional<int> stato = avviato.Fine(std::chrono::seconds(60));
            EXPECT_TRUE(stato && WIFEXITED(*stato) && WEXITSTATUS(*stato) == 1) << avviato.Errori();
            EXPECT_EQ(avviato.Errori().rfind(
                          rifiuto + "il programma \"" + bin +
                              "dorneval\" è installato, ma non sa quale sia la sua cartella "
                              "dei dati: il file \"" +
                              kMachineRecordPath + "\", che la indica, è un collegamento, non un file.\n\n",
                          0),
                      0u)
                << avviato.Errori();
            // A record's folder that root's group may write names nothing,
            // whether the record is there or not: its folder is named.
            for (const bool there : {true, false}) {
                ::unlink(kMachineRecordPath);
                if (there) {
                    std::ofstream(kMachineRecordPath) << condivisa << "\n";
                    ASSERT_EQ(::chmod(kMachineRecordPath, 0644), 0);
                }
                ASSERT_EQ(::chmod("/etc/dorneval", 0775), 0);
                Avviato aperta({bin + "dorneval"}, uid, gid, casa, {"HOME=" + casa});
                const std::optional<int> fine = aperta.Fine(std::chrono::seconds(60));
                EXPECT_TRUE(fine && WIFEXITED(*fine) && WEXITSTATUS(*fine) == 1) << aperta.Errori();
                EXPECT_EQ(aperta.Errori().rfind(rifiuto + "il programma \"" + bin +
                                                    "dorneval\" è installato, ma non sa quale sia la sua "
                                                    "cartella dei dati: il file \"" +
                                                    kMachineRecordPath +
                                                    "\", che la indica, si trova nella cartella "
                                                    "\"/etc/dorneval\", in cui possono scrivere anche altri "
                                                    "utenti.\n\n",
                                                0),
                          0u)
                    << there << ": " << aperta.Errori();
                ASSERT_EQ(::chmod("/etc/dorneval", 0755), 0);
            }
        },
        std::chrono::seconds(600));

    // The default, made for the account alone, and the folder named hold
    // the store; the folder with archives, and the one of mode 1777, are as
    // they were.
    struct stat st {};
    ASSERT_EQ(::stat(predefinita.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(Leggi(predefinita + "unins000.dll"), kStorePrimoAccesso);
    EXPECT_EQ(Leggi(condivisa + "unins000.dll"), kStorePrimoAccesso);
    EXPECT_EQ(Contenuto(archivi), (std::map<std::string, std::string>{{"Parco_Automezzi.pro", "archivio"}}));
    EXPECT_TRUE(Contenuto(aperta).empty());
    // Nothing of the machine changed.
    EXPECT_FALSE(fs::exists(kMachineRecordPath) &&
                 Leggi(kMachineRecordPath).find(condivisa) != std::string::npos);
}

} // namespace ts
