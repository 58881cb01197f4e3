// The first start on a data folder: the default folder made, a new or empty
// folder given the first-access store, a folder with archives left as it is,
// and a folder where the store cannot be made refused with the reason.
#include "shell/PrimoAvvio.h"

#include "platform/rtl/Errors.h"
#include "shell/Avvio.h"
#include "shell/Posto.h"
#include "shell_fixture.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FileMessages.h"
#include "tests/support/FolderContents.h"
#include "tests/support/ShellMessages.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kRifiuto = "Dorneval non viene avviato: ";
// "DORNEVAL" scrambled, worked out apart from the code.
const std::string kStore = "[Accesso]\r\nValore=52BE762D0660033F\r\n";

rtl::DataFolderChoice Scelta(rtl::DataFolderOrigin origin, const std::string& folder) {
    rtl::DataFolderChoice c;
    c.origin = origin;
    c.folder = folder;
    return c;
}

std::string Leggi(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder but the lock files of the program.
std::vector<std::string> Nomi(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (!e.path().filename().string().starts_with(".")) // the login's lock file
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The first start as the program makes it, on `dati` as the run's data
// folder; the message it returns.
std::string Avvio(const rtl::DataFolderChoice& dati) {
    rtl::SetDataFolderForTesting(dati.folder);
    std::string motivo = MotivoRifiutoAvvio("/usr/bin/env", dati);
    if (motivo.empty()) motivo = PrimoAvvio(dati);
    rtl::ResetDataFolder();
    return motivo;
}

using PrimoAvvioLogin = ShellTest;

} // namespace

// A first start makes the default folder when it is missing, for the user
// alone, with the first-access store, as it does for an empty folder named;
// the login then takes DORNEVAL. A folder that holds the store, or archives,
// settings, photo and attachment folders without it, is left as it was: the
// login says that the store is missing and is restored from a backup, and
// the password is never reset.
TEST_F(PrimoAvvioLogin, GivesANewFolderTheStoreAndLeavesAFolderWithData) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string casa = base.path + "casa/";
    fs::create_directories(casa);
    const std::string predefinita = casa + "Dorneval/";
    const std::string vuota = base.path + "vuota/";
    const std::string archivi = base.path + "archivi/";
    const std::string propria = base.path + "propria/";
    const std::string impostazioni = base.path + "impostazioni/";
    fs::create_directories(vuota);
    fs::create_directories(archivi);
    fs::create_directories(propria);
    fs::create_directories(impostazioni + "Autoparco");
    fs::create_directories(impostazioni + "Documenti_Allegati");
    std::ofstream(archivi + "Parco_Automezzi.pro") << "archivio";
    std::ofstream(archivi + "2024.vis") << "visite";
    std::ofstream(impostazioni + "Fogli_di_Marcia.ini") << "[Fogli di Marcia]\r\nUfficio Emittente=Sede\r\n";
    const std::string mia = "[Accesso]\r\nValore=" + EncodePassword("MIA") + "\r\n";
    std::ofstream(propria + "unins000.dll") << mia;
    using O = rtl::DataFolderOrigin;
    const struct {
        const char* caso;
        rtl::DataFolderChoice dati;
        std::vector<std::string> nomi; // what the folder holds after
        std::string password;          // that the login takes; empty: the store is missing
    } casi[] = {
        {"the default, missing", Scelta(O::Default, predefinita), {"unins000.dll"}, "DORNEVAL"},
        {"the default, there", Scelta(O::Default, predefinita), {"unins000.dll"}, "DORNEVAL"},
        {"an empty folder named", Scelta(O::Named, vuota), {"unins000.dll"}, "DORNEVAL"},
        {"archives without a store", Scelta(O::Named, archivi), {"2024.vis", "Parco_Automezzi.pro"}, ""},
        {"settings, photo and attachment folders without a store",
         Scelta(O::MachineRecord, impostazioni),
         {"Autoparco", "Documenti_Allegati", "Fogli_di_Marcia.ini"},
         ""},
        {"a store of its own", Scelta(O::MachineRecord, propria), {"unins000.dll"}, "MIA"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Avvio(c.dati), "") << c.caso;
        EXPECT_EQ(Nomi(c.dati.folder), c.nomi) << c.caso;
        rtl::SetDataFolderForTesting(c.dati.folder);
        frmPassword->MostraVuota();
        h.Type(*frmPassword, c.password.empty() ? "DORNEVAL" : c.password);
        // A folder with data and no store: the store is lost, and restored
        // from a backup.
        if (c.password.empty())
            h.ExpectShowMessage(ts::Fallito(ts::kLetturaPassword, c.dati.folder + "unins000.dll",
                                            "Il file o la cartella non esiste.",
                                            ts::RipristinoStore(c.dati.folder)));
        h.Click(frmPassword->cmdOK);
        h.Verify();
        EXPECT_EQ(frmAvvio->Visible(), !c.password.empty()) << c.caso;
        frmAvvio->Hide();
        rtl::SetDataFolderForTesting(h.DataFolder());
    }
    EXPECT_EQ(Leggi(predefinita + "unins000.dll"), kStore);
    EXPECT_EQ(Leggi(vuota + "unins000.dll"), kStore);
    EXPECT_EQ(Leggi(propria + "unins000.dll"), mia);
    struct stat st {};
    ASSERT_EQ(::stat(predefinita.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// Anything the program keeps in a data folder, alone, keeps the first start
// from giving the folder a store: a folder that holds it has held data, and
// a store made there would reset a password that a lost store had.
TEST(PrimoAvvio, AFolderWithAnythingTheProgramKeepsGetsNoStore) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const char* const tenuti[] = {"Conducenti.pro",
                                  "2031.fdm",
                                  "2031.vis",
                                  "Prenotazioni veicolo targa AA111AA anno 2031.pln",
                                  "Fogli_di_Marcia.ini",
                                  "Autoparco/",
                                  "Documenti_Allegati/",
                                  "Parco_Automezzi.xls",
                                  "Conducenti.xls",
                                  "Fogli_di_Marcia.xls",
                                  "Ingressi_e_Uscite_Veicoli.xls"};
    int n = 0;
    for (const std::string tenuto : tenuti) {
        const std::string cartella = base.path + std::to_string(++n) + "/";
        fs::create_directories(cartella);
        if (tenuto.ends_with('/'))
            fs::create_directories(cartella + tenuto);
        else
            std::ofstream(cartella + tenuto) << "dati";
        EXPECT_EQ(Avvio(Scelta(rtl::DataFolderOrigin::Named, cartella)), "") << tenuto;
        EXPECT_FALSE(fs::exists(cartella + "unins000.dll")) << tenuto;
    }
}

// Only the default folder is ever made, and only in a home that is there; a
// folder named that is not there is refused before anything is made.
TEST(PrimoAvvio, MakesNoFolderButTheDefaultInAHomeThatIsThere) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string senzaCasa = base.path + "nessuna/Dorneval/";
    const std::string nominata = base.path + "nominata/";
    const std::string collegata = base.path + "collegata/Dorneval/";
    fs::create_directories(base.path + "collegata");
    fs::create_symlink(base.path + "altrove", base.path + "collegata/Dorneval");
    const struct {
        rtl::DataFolderChoice dati;
        std::string motivo;
    } casi[] = {
        {Scelta(rtl::DataFolderOrigin::Default, senzaCasa), kRifiuto + "la cartella dei dati \"" + senzaCasa +
                                                                "\" non esiste e non può essere creata.\n" +
                                                                rtl::ErrnoText(ENOENT)},
        {Scelta(rtl::DataFolderOrigin::Named, nominata),
         kRifiuto + "la cartella dei dati \"" + nominata +
             "\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile."},
        {Scelta(rtl::DataFolderOrigin::Default, collegata),
         kRifiuto + "la cartella dei dati \"" + collegata +
             "\", la cartella predefinita, non esiste o non è raggiungibile."},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Avvio(c.dati), c.motivo) << c.dati.folder;
    EXPECT_EQ(Nomi(base.path), (std::vector<std::string>{"collegata"}));
    EXPECT_FALSE(fs::exists(base.path + "altrove"));
}

// A folder of root's that everybody may write (mode 1777) is not set up for
// sharing: the store cannot be a file of the share there, so the start is
// refused, saying the folder, the reason and the commands that set it up,
// and never to reinstall. In a share made as the README says (a group, the
// set-group-id bit) the store is made, as a file of the share (as root, with
// accounts of the test's own).
TEST(PrimoAvvio, AFolderNotSetUpForSharingIsRefusedAndAShareGetsTheStore) {
    ts::Accounts utenti(1);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
    if (const std::string why = ts::UnreachableByOthers(base.path); !why.empty()) GTEST_SKIP() << why;
    const std::string aperta = base.path + "aperta/";
    const std::string condivisa = base.path + "condivisa/";
    fs::create_directories(aperta);
    fs::create_directories(condivisa);
    ASSERT_EQ(::chmod(aperta.c_str(), 01777), 0);
    ASSERT_EQ(::chown(condivisa.c_str(), 0, utenti.Group()), 0);
    ASSERT_EQ(::chmod(condivisa.c_str(), 02770), 0);
    const std::string nome = "'" + aperta.substr(0, aperta.size() - 1) + "'";
    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group(), 077);
        const std::string motivo = Avvio(Scelta(rtl::DataFolderOrigin::Named, aperta));
        EXPECT_EQ(motivo.rfind(kRifiuto + "nella cartella dei dati \"" + aperta +
                                   "\" non può essere creato il file delle password \"unins000.dll\", con "
                                   "la password del primo accesso.\n",
                               0),
                  0u)
            << motivo;
        EXPECT_TRUE(motivo.ends_with(
            "\n\nPer predisporre la cartella alla condivisione, l'amministratore del sistema inserisca in un "
            "gruppo gli utenti che la usano ed esegua, indicando quel gruppo:\n"
            "chgrp -R <gruppo> " +
            nome + "\nchmod -R g+rwX,o-w " + nome + "\nfind " + nome + " -type d -exec chmod g+s,-t {} +"))
            << motivo;
        EXPECT_EQ(motivo.find("reinstall"), std::string::npos) << motivo;
        EXPECT_EQ(Avvio(Scelta(rtl::DataFolderOrigin::MachineRecord, condivisa)), "");
    });
    EXPECT_TRUE(Nomi(aperta).empty());
    ASSERT_EQ(Nomi(condivisa), (std::vector<std::string>{"unins000.dll"}));
    struct stat st {};
    ASSERT_EQ(::stat((condivisa + "unins000.dll").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, utenti.User(0));
    EXPECT_EQ(st.st_gid, utenti.Group());
    EXPECT_EQ(st.st_mode & 0070, 0060u); // the group reads and writes it, whatever the umask
    EXPECT_EQ(Leggi(condivisa + "unins000.dll"), kStore);
}

// A folder of the user's own whose default ACL lets another account write
// what is made there would give the store that entry: the other account
// could set every password. The start is refused, with the reason and the
// commands that set the folder up, and no store is made (any account; where
// the file system has ACLs).
TEST(PrimoAvvio, AFolderWhoseDefaultAclLetsAnotherAccountWriteGetsNoStore) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string cartella = base.path + "dati/";
    fs::create_directories(cartella);
    ASSERT_EQ(::chmod(cartella.c_str(), 0700), 0);
    const std::string voci = "u::rwx,g::---,o::---,u:" + std::to_string(::geteuid() + 4242) + ":rwx,m::rwx";
    acl_t acl = acl_from_text(voci.c_str());
    ASSERT_NE(acl, nullptr);
    const int fatto = acl_set_file(cartella.c_str(), ACL_TYPE_DEFAULT, acl);
    const int err = errno;
    acl_free(acl);
    if (fatto != 0 && (err == ENOTSUP || err == EOPNOTSUPP)) GTEST_SKIP() << "no ACLs on this file system";
    ASSERT_EQ(fatto, 0);
    const std::string motivo = Avvio(Scelta(rtl::DataFolderOrigin::Named, cartella));
    EXPECT_EQ(motivo.rfind(kRifiuto + "nella cartella dei dati \"" + cartella +
                               "\" non può essere creato il file delle password \"unins000.dll\"",
                           0),
              0u)
        << motivo;
    EXPECT_NE(motivo.find("ACL predefinita"), std::string::npos) << motivo;
    EXPECT_NE(motivo.find("\nchgrp -R <gruppo> '" + cartella.substr(0, cartella.size() - 1) + "'\n"),
              std::string::npos)
        << motivo;
    EXPECT_TRUE(fs::is_empty(cartella));
}
