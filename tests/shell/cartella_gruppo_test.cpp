// A data folder shared by the user accounts of one group, set up as the
// README says (a setgid folder the group may write), driven through the
// whole program: the files one user makes are written by the other, a
// co-user who swaps a folder for a link or plants a hard link (of a file or
// of root's link) leads nothing outside the folder, files made in a folder
// without the setgid bit keep out the accounts outside its group, and lock
// files that cannot serve are told in the message of their file.
#include "shell_fixture.h"

#include "common/Archive.h"
#include "common/ExportWindow.h"
#include "common/Records.h"
#include "planner/Planning.h"
#include "platform/image/Image.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/Drawing.h"
#include "tests/support/ExportFile.h"
#include "tests/support/FileMessages.h"
#include "tests/support/FolderContents.h"
#include "tests/support/KernelSetting.h"
#include "tests/support/PlannerMessages.h"
#include "tests/support/ShellMessages.h"
#include "tripsheets/FoglioRec.h"
#include "vehicles/AllegaCartella.h"
#include "vehicles/AllegaExcel.h"
#include "vehicles/Autoparco.h"
#include "vehicles/ExpAutoparco.h"

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using ts::kFotoNonSalvata;
using ts::kInserita;
using ts::kModificaPassword;
using ts::kModificata;
using ts::kSovrascrivi;

using ts::Contenuto;
using ts::Leggi;

namespace fs = std::filesystem;
using Campi = std::vector<std::pair<std::string, std::string>>;

struct stat Stat(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// The C library's English text of any error, found in `text`: empty when
// there is none.
std::string Inglese(const std::string& text) {
    for (int e = 1; e < 134; ++e) {
        const std::string english = std::strerror(e);
        if (english.rfind("Unknown error", 0) != 0 && text.find(english) != std::string::npos) return english;
    }
    return {};
}

void Invecchia(const std::string& path) {
    const timespec old[2] = {{std::time(nullptr) - 2 * 24 * 3600, 0},
                             {std::time(nullptr) - 2 * 24 * 3600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
}

// The temporary files of the program in a folder, by name.
std::vector<std::string> Temporanei(const std::string& folder) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".dorneval-")) nomi.push_back(e.path().filename());
    return nomi;
}

// The dialogs of the program, recorded instead of expected: what a test
// needs when it cannot know beforehand which ones a step shows. Every
// question is answered OK; a file dialog picks `file`.
class Registro : public ui::Services {
public:
    std::vector<std::string> messaggi;
    std::string file;
    std::optional<std::string> salva; // what a dialog to save picks
    ui::Answer Message(ui::DialogType, const std::string& text, ui::Buttons) override {
        messaggi.push_back(text);
        return ui::Answer::OK;
    }
    std::optional<std::string> OpenFile(const ui::FileDialogRequest&) override { return file; }
    std::optional<std::string> SaveFile(const ui::FileDialogRequest&) override { return salva; }
    void ShowWaitCursor(bool) override {}
};

// The kernel's rule fs.protected_hardlinks set to 0 for the test: a user may
// then link another user's file (as on some network file systems), and a
// link too. A process of the guard's puts the rule back when the test ends,
// also when it is killed, and tests that change the rule take turns.
struct CollegamentiLiberi {
    const ts::KernelSetting regola{"/proc/sys/fs/protected_hardlinks", "0\n"};
    const bool fatta = regola.Taken();
};

// A private file of `utente` (mode 600) holding `testo`, in `cartella`,
// which other users may pass through, as a home folder. Its group is one
// outside the share (Debian's "users"), whatever numbers the accounts got.
std::string Segreto(const ts::CartellaPrivata& cartella, uid_t utente, const std::string& testo) {
    constexpr gid_t kUsers = 100;
    const std::string segreto = cartella.path + "segreto";
    rtl::WriteWholeFile(segreto, testo);
    ::chown(segreto.c_str(), utente, kUsers);
    ::chmod(segreto.c_str(), 0600);
    ::chmod(cartella.path.c_str(), 0711);
    return segreto;
}

// What the program said in the messages recorded: empty when nothing.
std::string Detto(const std::vector<std::string>& messaggi) {
    std::string detto;
    for (const std::string& m : messaggi)
        detto += (detto.empty() ? "" : " | ") + m;
    return detto;
}

class CartellaGruppo : public CartellaDatiTest {
protected:
    std::string Planner() const { return Path("Prenotazioni veicolo targa AA111AA anno 2031.pln"); }

    // Why a co-user's hard links cannot be tried here: no accounts, a data
    // folder they cannot reach, or the kernel's rule that cannot be set
    // (empty when they can).
    std::string SenzaCollegamenti(const ts::Accounts& utenti, const CollegamentiLiberi& regola) const {
        if (!utenti.Made()) return utenti.WhyNot();
        if (std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) return why;
        if (!regola.fatta) return "fs.protected_hardlinks cannot be set to 0 here";
        return {};
    }

    void Compila(TfrmAutoparco& card, const std::string& targa) {
        card.txtTipo.SetText("Furgone");
        card.txtMarca.SetText("Iveco");
        card.txtModello.SetText("Daily");
        card.txtTarga.SetText(targa);
    }

    void Esporta() {
        TfrmExpAutoparco w(h.app);
        w.Show();
        h.ExpectMessage(ui::DialogType::Confirmation, ts::kDomandaEsportazione, ui::Answer::Yes);
        h.ExpectMessage(ui::DialogType::Confirmation, std::string(common::kMsgEsportazioneRiuscita),
                        ui::Answer::No);
        h.Click(w.cmdEsporta);
        h.Verify();
        w.Close();
    }

    void Allega(bool esiste) {
        h.OnModal<TfrmAllegaCartella>([&](TfrmAllegaCartella& w) {
            h.ExpectOpenFile(Path("documento.pdf"));
            if (esiste) h.ExpectMessage(ui::DialogType::Confirmation, kSovrascrivi, ui::Answer::Yes);
            h.Click(w.btnSfoglia01);
            h.Verify();
            h.Click(w.btnAnnulla);
        });
        h.Click(frmAutoparco->cmdFile);
    }

    void Prenota(const std::string& chi) {
        common::Record anno(common::TPlanningRec);
        anno.Set("Targa", "AA111AA");
        anno.Set(common::TPlanningRec.Field("Giorni", 3), chi);
        common::Archivio(Planner(), common::TPlanningRec).Scrivi("1", anno);
    }

    void Transito(const std::string& targa) {
        common::Record r(common::TVisitaRec);
        r.Set("DataEnt", "05/03/2031");
        r.Set("Targa", targa);
        common::Archivio(Path("2031.vis"), common::TVisitaRec).Scrivi("", r);
    }
};

// Two users of the group, both with the umask 022. The first makes every
// kind of file the program makes: the vehicle archive with its first save,
// the photo and its folder, an attachment and its folder, the export, the
// settings and their lock file, a planner year, a yearly archive, and a
// temporary file left by an export stopped halfway. Each comes out writable
// by the group, and the second user then writes each of them; the second
// user's writes also remove the temporary file once it is a day old.
TEST_F(CartellaGruppo, EveryNewFileIsWrittenByTheOtherUserOfTheGroup) {
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), Path("foto.jpg"));
    img::SaveJpeg(ts::Filled(8, 4, 0xFF996633), Path("altra.jpg"));
    rtl::WriteWholeFile(Path("documento.pdf"), "PDF");
    PerIlGruppo(utenti.Group());

    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group(), 022);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.ExpectOpenFile(Path("foto.jpg"));
        h.Click(card.btnCaricaFoto);
        Compila(card, "AA111AA");
        h.ExpectMessage(ui::DialogType::Information, kInserita);
        h.Click(card.cmdSalva);
        h.Verify();
        Allega(false);
        Esporta();
        tripsheets::ScriviInizioNumerazione("100");
        Prenota("Rossi");
        Transito("AA111AA");
        // An export stopped halfway (the process killed) leaves its
        // temporary file.
        std::fflush(nullptr);
        const pid_t fermato = ::fork();
        if (fermato == 0) {
            rtl::WriteFileInBlocks(Path("Parco_Automezzi.xls"), [](rtl::BlockWriter& w) {
                w.Write("parziale");
                ::raise(SIGKILL);
            });
            _exit(0);
        }
        ::waitpid(fermato, nullptr, 0);
    });
    const std::vector<std::string> temporanei = Temporanei(h.DataFolder());
    ASSERT_EQ(temporanei.size(), 1u);
    const std::vector<std::string> nuovi = {"Parco_Automezzi.pro",
                                            "Autoparco",
                                            "Autoparco/Scheda_Veicolo_1.jpg",
                                            "Documenti_Allegati",
                                            "Documenti_Allegati/documento.pdf",
                                            "Parco_Automezzi.xls",
                                            "Fogli_di_Marcia.ini",
                                            ".Fogli_di_Marcia.ini.lock",
                                            "Prenotazioni veicolo targa AA111AA anno 2031.pln",
                                            "2031.vis",
                                            temporanei[0]};
    for (const std::string& nome : nuovi) {
        const struct stat st = Stat(Path(nome));
        EXPECT_EQ(st.st_uid, utenti.User(0)) << nome;
        EXPECT_EQ(st.st_gid, utenti.Group()) << nome;
        EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 02775u : 0664u) << nome;
    }
    Invecchia(Path(temporanei[0]));

    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(1), utenti.Group(), 022);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.Click(card.cmdPrimo);
        h.ExpectOpenFile(Path("altra.jpg"));
        h.Click(card.btnCaricaFoto);
        card.txtColore.SetText("Rosso");
        h.ExpectMessage(ui::DialogType::Information, kModificata); // and no word of the photo
        h.Click(card.cmdSalva);
        h.Verify();
        Allega(true);
        Esporta();
        tripsheets::ScriviInizioNumerazione("200");
        Prenota("Bianchi");
        Transito("BB222BB");
    });
    EXPECT_EQ(Temporanei(h.DataFolder()), std::vector<std::string>{});
    EXPECT_EQ(tripsheets::InizioNumerazione(), "200");
    EXPECT_EQ(fs::file_size(Path("2031.vis")), 2 * common::TVisitaRec.size);
    common::Record anno(common::TPlanningRec);
    common::Archivio(Planner(), common::TPlanningRec).Leggi(1, anno);
    EXPECT_EQ(anno.Get(common::TPlanningRec.Field("Giorni", 3)), "Bianchi");
    common::Record veicolo(common::TAutomezzoRec);
    common::Archivio(Path("Parco_Automezzi.pro"), common::TAutomezzoRec).Leggi(1, veicolo);
    EXPECT_EQ(veicolo.Get("Colore"), "Rosso");
    for (const std::string nome : {"Autoparco/Scheda_Veicolo_1.jpg", "Parco_Automezzi.xls",
                                   "Fogli_di_Marcia.ini", "Documenti_Allegati/documento.pdf"}) {
        const struct stat st = Stat(Path(nome));
        EXPECT_EQ(st.st_uid, utenti.User(1)) << nome; // replaced by the second user
        EXPECT_EQ(st.st_gid, utenti.Group()) << nome;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << nome;
    }
}

// A co-user swaps the photo folder "Autoparco" for a link of theirs into a
// private folder of the user's, and back, in a loop, while the user saves
// 20 new vehicle cards with photos. Nothing lands in the private folder;
// every card is saved, and every card whose photo is not in the photo folder
// afterwards told so after its save.
TEST_F(CartellaGruppo, AFolderSwappedForALinkLeadsNoPhotoOutside) {
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    const uid_t estraneo = utenti.User(0), utente = utenti.User(1);
    rtl::CreateFolders(Path("Autoparco"));
    img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), Path("foto.jpg"));
    PerIlGruppo(utenti.Group());
    ts::CartellaPrivata cartella;
    ASSERT_FALSE(cartella.path.empty());
    const std::string privata = cartella.path + "foto";
    fs::create_directory(privata);
    for (const std::string& p : {cartella.path, privata})
        ::chown(p.c_str(), utente, utenti.Group());
    ::chmod(cartella.path.c_str(), 0700);
    ::chmod(privata.c_str(), 0700);

    const pid_t test = ::getpid();
    std::fflush(nullptr);
    const pid_t scambio = ::fork();
    if (scambio == 0) {
        ts::BecomeUser(estraneo, utenti.Group());
        ts::EndWithParent(test);
        const std::string vera = Path("Autoparco"), aside = Path("Autoparco.vera");
        for (;;) {
            if (::rename(vera.c_str(), aside.c_str()) != 0) continue;
            (void)::symlink(privata.c_str(), vera.c_str());
            ::unlink(vera.c_str());
            ::rename(aside.c_str(), vera.c_str());
        }
    }
    ASSERT_GT(scambio, 0);
    ts::Bounded([&] {
        ts::BecomeUser(utente, utenti.Group());
        Registro registro;
        registro.file = Path("foto.jpg");
        h.app.SetServices(&registro);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        std::vector<std::string> persa; // the cards whose save said the photo was lost
        for (int i = 1; i <= 20; ++i) {
            h.Click(card.cmdNuovo);
            h.Click(card.btnCaricaFoto);
            Compila(card, "AA" + std::to_string(100 + i) + "AA");
            registro.messaggi.clear();
            h.Click(card.cmdSalva);
            ASSERT_GE(registro.messaggi.size(), 1u);
            EXPECT_EQ(registro.messaggi[0], kInserita) << i;
            EXPECT_EQ(card.lblPosizione.Text(), std::to_string(i));
            // The photo's message names the folder or the photo in it, and
            // the cause the moment gave.
            const bool detto = registro.messaggi.size() == 2 &&
                               registro.messaggi[1].starts_with(std::string(kFotoNonSalvata) +
                                                                "\n\r\n\rFile: \"" + Path("Autoparco"));
            EXPECT_TRUE(registro.messaggi.size() == 1 || detto) << i << ": " << registro.messaggi.back();
            persa.push_back(detto ? "persa" : "salvata");
        }
        std::ofstream(Path("esito.txt")) << [&] {
            std::string s;
            for (const std::string& p : persa)
                s += p + "\n";
            return s;
        }();
        h.app.SetServices(&h);
    });
    ::kill(scambio, SIGKILL);
    ::waitpid(scambio, nullptr, 0);
    std::error_code ec;
    if (fs::is_symlink(Path("Autoparco"))) fs::remove(Path("Autoparco"), ec);
    if (!fs::exists(Path("Autoparco"))) fs::rename(Path("Autoparco.vera"), Path("Autoparco"), ec);

    EXPECT_EQ(Contenuto(cartella.path), (std::map<std::string, std::string>{{"foto", "<cartella>"}}));
    std::ifstream esito(Path("esito.txt"));
    int persi = 0;
    std::string riga;
    for (int i = 1; std::getline(esito, riga); ++i) {
        const bool salvata = fs::exists(Path("Autoparco/Scheda_Veicolo_" + std::to_string(i) + ".jpg")) ||
                             fs::exists(Path("Autoparco.vera/Scheda_Veicolo_" + std::to_string(i) + ".jpg"));
        // A photo the save did not mention is in the photo folder.
        if (riga == "salvata") {
            EXPECT_TRUE(salvata) << "card " << i;
        }
        persi += riga == "persa";
    }
    std::printf("cards whose photo was refused while the folder was a link: %d of 20\n", persi);
    for (const auto& e : fs::recursive_directory_iterator(h.DataFolder()))
        EXPECT_FALSE(e.path().filename().string().starts_with(".dorneval-")) << e.path();
}

// Where the kernel lets a user link another user's file (fs.protected_hardlinks
// set to 0, as on some network file systems), a co-user plants hard links to
// a private file of the user's in place of the vehicle archive, the settings
// and a gate year not made yet. The user's first save of each is refused with
// the message of its kind, and the private file keeps its bytes.
TEST_F(CartellaGruppo, AHardLinkPlantedByACoUserIsRefused) {
    ts::Accounts utenti(2);
    const CollegamentiLiberi regola;
    if (const std::string why = SenzaCollegamenti(utenti, regola); !why.empty()) GTEST_SKIP() << why;
    const uid_t estraneo = utenti.User(0), utente = utenti.User(1);
    PerIlGruppo(utenti.Group());
    ts::CartellaPrivata cartella;
    ASSERT_FALSE(cartella.path.empty());
    const std::string segreto = Segreto(cartella, utente, "SEGRETO DELL'UTENTE");
    const std::vector<std::string> nomi = {"Parco_Automezzi.pro", "Fogli_di_Marcia.ini", "2031.vis"};
    ts::Bounded([&] {
        ts::BecomeUser(estraneo, utenti.Group());
        for (const std::string& nome : nomi)
            ASSERT_EQ(::link(segreto.c_str(), Path(nome).c_str()), 0) << nome << ": " << std::strerror(errno);
    });
    ts::Bounded([&] {
        ts::BecomeUser(utente, utenti.Group());
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        Compila(card, "AA111AA");
        h.ExpectMessage(
            ui::DialogType::Error,
            ts::Fallito(ts::kAccessoArchivio, Path("Parco_Automezzi.pro"),
                        "Il file ha più di un nome (un collegamento fisico) e non è un file della "
                        "cartella condivisa: non viene letto.",
                        ts::kAlSuoPosto));
        h.Click(card.cmdSalva);
        h.Verify();
        EXPECT_THROW(tripsheets::ScriviInizioNumerazione("100"), rtl::FileError);
        EXPECT_THROW(Transito("AA111AA"), rtl::FileError);
    });
    EXPECT_EQ(Leggi(segreto), "SEGRETO DELL'UTENTE");
    EXPECT_EQ(Stat(segreto).st_nlink, 4u);
}

// Where the kernel lets a user link another user's file, a co-user takes
// away the name of the cost archive of vehicle 1, of a planner year and of
// the settings, and puts there a hard link to a private file of the user's
// (in a folder the co-user may pass through), over and over, while the user
// saves 200 times each through the cost sheet, the planner and the numbering
// start. No save changes the private file, and each is either done or
// refused with the message of its kind (a planner's opening, which reads the
// year, too): the count of the file's names, read once, may be one at that
// moment, and the refusal may then be told as that of a file not of the
// share. Both accounts have the same primary group, and so does the share:
// the README's folder with the set-group-id bit, where the private file has
// a group of its own and mode 600; and a folder without that bit, where the
// private file has that common group and mode 644, as the umask 022 makes
// it, so that only the group's lack of the right to write it keeps it out.
TEST_F(CartellaGruppo, AHardLinkSwappedInAndOutByACoUserNeverTakesASave) {
    ts::Accounts utenti(2);
    const CollegamentiLiberi regola;
    if (const std::string why = SenzaCollegamenti(utenti, regola); !why.empty()) GTEST_SKIP() << why;
    const uid_t estraneo = utenti.User(0), utente = utenti.User(1);
    const std::string kSegreto = "SEGRETO DELL'UTENTE";
    const std::string costi = Path("Costi_Veicolo_1.pro"), impostazioni = Path("Fogli_di_Marcia.ini");
    ts::CartellaPrivata cartella;
    ASSERT_FALSE(cartella.path.empty());
    const std::string segreto = Segreto(cartella, utente, kSegreto);

    using Esito = std::function<void(const std::string& detto)>;
    constexpr int kVolte = 200;
    const struct {
        const char* cosa;
        std::string file;
        std::vector<std::string> fatto;                  // what a save that is done says
        std::function<bool(const std::string&)> rifiuto; // whether it is the refusal of its kind
        std::function<void(Registro&, const Esito&)> salva;
    } salvataggi[] = {
        // A cost saved stays in the panel: the next save rewrites it.
        {"cost sheet",
         costi,
         {kInserita, kModificata},
         [&](const std::string& d) { return d.starts_with(ts::Fallito(ts::kAccessoArchivio, costi, "")); },
         [&](Registro& registro, const Esito& esito) {
             TfrmAutoparco& card = *frmAutoparco;
             card.Show();
             h.Click(card.cmdPrimo);
             h.OnModal<TfrmAllegaExcel>([&](TfrmAllegaExcel& w) {
                 for (int i = 0; i < kVolte; ++i) {
                     if (!w.panCosti.Visible()) h.Click(w.btnAggiungi); // else the cost refused
                     w.txtData.SetText("05/03/2031");
                     w.txtCausale.SetText("Tagliando " + std::to_string(i));
                     w.txtPagatore.SetText("Sede");
                     w.txtBeneficiario.SetText("Officina");
                     w.txtImporto.SetText("1,00");
                     registro.messaggi.clear();
                     h.Click(w.btnSalva);
                     esito(Detto(registro.messaggi));
                 }
                 h.Click(w.cmdClose);
             });
             h.Click(card.btnCosti);
         }},
        {"planner",
         Planner(),
         {""},
         [&](const std::string& d) {
             return d.starts_with(pt::NonSalvate(Planner(), "")) ||
                    d.starts_with(pt::NonAccessibile(Planner(), ""));
         },
         [&](Registro& registro, const Esito& esito) {
             // Every close saves; one that is refused leaves the planner
             // open, one that is done closes it, and it opens again. Its
             // opening reads the year, and is refused when the name leads
             // to the private file at that moment: that counts as a save
             // refused.
             TfrmPlanning& p = *frmPlanning;
             for (int i = 0; i < kVolte; ++i) {
                 registro.messaggi.clear();
                 if (!p.Visible()) {
                     p.ImpostaAnno("2031", "Furgone", "Fiat", "Ducato", "AA111AA", Planner());
                     p.Show();
                     if (!p.Visible()) {
                         esito(Detto(registro.messaggi));
                         continue;
                     }
                 }
                 p.ScriviGiorno(i % 300, "Bianchi " + std::to_string(i));
                 h.Click(p.cmdEsci);
                 esito(Detto(registro.messaggi));
             }
         }},
        {"settings",
         impostazioni,
         {""},
         [&](const std::string& d) {
             return d.rfind("Impossibile scrivere il file \"" + impostazioni + "\".\n", 0) == 0 &&
                    Inglese(d).empty();
         },
         [&](Registro&, const Esito& esito) {
             for (int i = 0; i < kVolte; ++i) {
                 std::string detto;
                 try {
                     tripsheets::ScriviInizioNumerazione(std::to_string(i));
                 } catch (const rtl::FileError& e) {
                     detto = e.what();
                 }
                 esito(detto);
             }
         }},
    };
    const struct {
        const char* nome;
        mode_t cartella; // the data folder's mode
        gid_t gruppo;    // the private file's group
        mode_t modo;     // and its mode
    } condivisioni[] = {{"set-group-id folder", 02775, gid_t(utente), 0600},
                        {"folder of the primary group", 0775, utenti.Group(), 0644}};
    for (const auto& c : condivisioni) {
        SCOPED_TRACE(c.nome);
        // Every name the co-user took over is a file of the share again.
        for (const auto& e : fs::directory_iterator(h.DataFolder()))
            fs::remove_all(e.path());
        tripsheets::ScriviInizioNumerazione("1");
        Prenota("Rossi");
        common::Record veicolo(common::TAutomezzoRec);
        veicolo.Set("Tipo", "Furgone");
        veicolo.Set("Marca", "Fiat");
        veicolo.Set("Modello", "Ducato");
        veicolo.Set("Targa", "AA111AA");
        common::Archivio(Path("Parco_Automezzi.pro"), common::TAutomezzoRec).Scrivi("", veicolo);
        common::Record costo(common::TCostoRec);
        costo.Set("Causale", "Bollo");
        common::Archivio(costi, common::TCostoRec).Scrivi("", costo);
        PerIlGruppo(utenti.Group());
        ::chmod(h.DataFolder().c_str(), c.cartella);
        ::chown(segreto.c_str(), utente, c.gruppo);
        ::chmod(segreto.c_str(), c.modo);
        for (const auto& s : salvataggi) {
            SCOPED_TRACE(s.cosa);
            std::ofstream(segreto, std::ios::binary | std::ios::trunc)
                << kSegreto; // the same file, as it was
            const pid_t test = ::getpid();
            std::fflush(nullptr);
            const pid_t scambio = ::fork();
            if (scambio == 0) {
                ts::BecomeUser(estraneo, utenti.Group());
                ts::EndWithParent(test);
                for (;;) {
                    ::unlink(s.file.c_str());
                    (void)::link(segreto.c_str(), s.file.c_str());
                }
            }
            ASSERT_GT(scambio, 0);
            ts::Bounded(
                [&] {
                    ts::BecomeUser(utente, utenti.Group());
                    Registro registro;
                    h.app.SetServices(&registro);
                    int fatti = 0, rifiutati = 0, scritti = 0;
                    std::string prima = kSegreto;
                    // At a moment when the name has one, the private file
                    // is refused as a file not of the share, which the
                    // refusal may first tell once.
                    const std::string avviso =
                        "Attenzione: Dorneval non può usare il file \"" + s.file + "\" nella cartella";
                    s.salva(registro, [&](std::string detto) {
                        const std::string dopo = Leggi(segreto);
                        scritti += dopo != prima;
                        prima = dopo;
                        if (detto.starts_with(avviso) && detto.find(" | ") != std::string::npos)
                            detto.erase(0, detto.find(" | ") + 3);
                        if (std::find(s.fatto.begin(), s.fatto.end(), detto) != s.fatto.end())
                            ++fatti;
                        else if (s.rifiuto(detto))
                            ++rifiutati;
                        else
                            ADD_FAILURE() << "save " << fatti + rifiutati + 1 << ": " << detto;
                    });
                    std::printf("%s, %s: %d saves done, %d refused, %d wrote into the private file\n", c.nome,
                                s.cosa, fatti, rifiutati, scritti);
                    EXPECT_EQ(scritti, 0);
                    h.app.SetServices(&h);
                },
                std::chrono::seconds(300));
            ::kill(scambio, SIGKILL);
            ::waitpid(scambio, nullptr, 0);
            EXPECT_EQ(Leggi(segreto), kSegreto);
        }
    }
}

// Where the kernel lets a user link another user's file, a co-user puts a
// hard link of a link of root's (as of /var/lock, root's link to /run/lock)
// in place of the photo folder "Autoparco". The link is root's, but it has
// two names and not the group of the share: the card is saved, its photo is
// not and the card says so, and nothing lands where the link leads.
TEST_F(CartellaGruppo, AHardLinkOfRootsLinkInPlaceOfThePhotoFolderIsRefused) {
    ts::Accounts utenti(2);
    const CollegamentiLiberi regola;
    if (const std::string why = SenzaCollegamenti(utenti, regola); !why.empty()) GTEST_SKIP() << why;
    img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), Path("foto.jpg"));
    PerIlGruppo(utenti.Group());
    // Root's: a folder every user may write, and a link to it.
    ts::CartellaPrivata radice;
    ASSERT_FALSE(radice.path.empty());
    const std::string lock = radice.path + "lock";
    fs::create_directory(lock);
    ::chmod(lock.c_str(), 01777);
    fs::create_symlink(lock, radice.path + "collegamento");
    ::chmod(radice.path.c_str(), 0755);
    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group());
        ASSERT_EQ(::link((radice.path + "collegamento").c_str(), Path("Autoparco").c_str()), 0)
            << std::strerror(errno);
    });
    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(1), utenti.Group());
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.ExpectOpenFile(Path("foto.jpg"));
        h.Click(card.btnCaricaFoto);
        Compila(card, "AA111AA");
        h.ExpectMessage(ui::DialogType::Information, kInserita);
        h.ExpectMessage(
            ui::DialogType::Warning,
            ts::Fallito(kFotoNonSalvata, Path("Autoparco"),
                        "Il collegamento \"Autoparco\" ha più di un nome (un collegamento fisico).",
                        ts::kRimuovereCollegamento));
        h.Click(card.cmdSalva);
        h.Verify();
        EXPECT_EQ(card.lblPosizione.Text(), "1");
    });
    EXPECT_EQ(Contenuto(lock), (std::map<std::string, std::string>{}));
    EXPECT_TRUE(fs::is_symlink(Path("Autoparco")));
}

// A folder the group may write, without the setgid bit. The user's primary
// group is "users", which accounts outside the share have too, and the user
// is a member of the folder's group; the umask is 077. Every file and folder
// the user makes there (the vehicle archive, the photo and its folder, the
// export, the settings and their lock file, a planner year) takes the
// folder's group with group write: a co-user of that group may write it, an
// account outside it whose group is "users" may not.
TEST_F(CartellaGruppo, FilesMadeInAFolderWithoutTheSetgidBitKeepOutAccountsOutsideItsGroup) {
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    constexpr gid_t kUsers = 100;   // Debian's group "users"
    constexpr uid_t kFuori = 61050; // an account of "users" outside the share
    PerIlGruppo(utenti.Group());
    ::chmod(h.DataFolder().c_str(), 0775);
    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), kUsers, 077, {utenti.Group()});
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        Compila(card, "AA111AA");
        h.ExpectMessage(ui::DialogType::Information, kInserita);
        h.Click(card.cmdSalva);
        h.Verify();
        Esporta();
        tripsheets::ScriviInizioNumerazione("100");
        Prenota("Rossi");
    });
    const std::vector<std::string> nuovi = {"Parco_Automezzi.pro",
                                            "Autoparco",
                                            "Autoparco/Scheda_Veicolo_1.jpg",
                                            "Parco_Automezzi.xls",
                                            "Fogli_di_Marcia.ini",
                                            ".Fogli_di_Marcia.ini.lock",
                                            "Prenotazioni veicolo targa AA111AA anno 2031.pln"};
    for (const std::string& nome : nuovi) {
        const struct stat st = Stat(Path(nome));
        EXPECT_EQ(st.st_uid, utenti.User(0)) << nome;
        EXPECT_EQ(st.st_gid, utenti.Group()) << nome;
        EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0770u : 0660u) << nome;
    }
    const struct {
        const char* chi;
        uid_t uid;
        gid_t gid;
        bool scrive;
    } account[] = {{"co-user", utenti.User(1), utenti.Group(), true}, {"outside", kFuori, kUsers, false}};
    for (const auto& a : account)
        ts::Bounded([&] {
            ts::BecomeUser(a.uid, a.gid);
            for (const std::string& nome : nuovi)
                EXPECT_EQ(::access(Path(nome).c_str(), W_OK) == 0, a.scrive) << a.chi << ": " << nome;
        });
}

// The lock files of the password store and of the settings are each a
// folder, a link, a FIFO, or a file this user may not read. The change of
// password says what a failed change of password says; a change of the
// settings fails with the message of the settings file, in Italian (the
// trip-sheet window shows that text), without the system's English words.
// The store and the settings keep what they hold.
TEST_F(CartellaGruppo, LockFilesThatCannotServeGiveTheMessageOfTheirFile) {
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    const std::string impostazioni = Path("Fogli_di_Marcia.ini");
    rtl::WriteWholeFile(Path("altro"), "");
    rtl::WriteWholeFile(impostazioni, "[Numerazione Fogli di Marcia]\r\nInizio=100\r\n");
    PerIlGruppo(utenti.Group());
    const std::string store = Leggi(StorePath());
    const struct {
        const char* cosa;
        std::function<void(const std::string& lock)> fai;
        const char* perche;       // why the lock file cannot serve
        std::string_view rimedio; // and what mends it
    } blocchi[] = {
        {"folder", [&](const std::string& lock) { fs::create_directory(lock); },
         "È una cartella, non un file.", ts::kAlSuoPosto},
        {"link",
         [&](const std::string& lock) { fs::create_symlink(Path("altro"), lock); },
         "È un collegamento, o il percorso passa per troppi collegamenti.",
         {}},
        {"FIFO", [&](const std::string& lock) { ::mkfifo(lock.c_str(), 0666); }, "Non è un file.",
         ts::kAlSuoPosto},
        {"unreadable",
         [&](const std::string& lock) {
             rtl::WriteWholeFile(lock, "");
             ::chown(lock.c_str(), utenti.User(0), utenti.Group());
             ::chmod(lock.c_str(), 0);
         },
         "Accesso negato.", ts::kChiedereAccesso},
    };
    for (const auto& b : blocchi) {
        SCOPED_TRACE(b.cosa);
        for (const char* lock : {".unins000.dll.lock", ".Fogli_di_Marcia.ini.lock"}) {
            std::error_code ec;
            fs::remove_all(Path(lock), ec);
            b.fai(Path(lock));
        }
        ts::Bounded([&] {
            ts::BecomeUser(utenti.User(1), utenti.Group(), 022);
            CambiaPassword(
                "DORNEVAL", "NUOVA",
                ts::Fallito(kModificaPassword, StorePath(),
                            std::string("Il suo file di blocco \".unins000.dll.lock\" non si può usare. ") +
                                b.perche,
                            b.rimedio));

            std::string messaggio = "nessun errore";
            try {
                tripsheets::ScriviInizioNumerazione("200");
            } catch (const rtl::FileError& e) {
                messaggio = e.what();
            }
            EXPECT_EQ(messaggio.rfind("Impossibile scrivere il file \"" + impostazioni + "\".\n", 0), 0u)
                << messaggio;
            EXPECT_EQ(Inglese(messaggio), "") << messaggio;
            EXPECT_EQ(tripsheets::InizioNumerazione(), "100");
        });
        EXPECT_EQ(Leggi(StorePath()), store);
        EXPECT_EQ(Leggi(impostazioni), "[Numerazione Fogli di Marcia]\r\nInizio=100\r\n");
    }
}

// An account copied its own data into a share set up as the README says
// (mode 2775, of the share's group): the files kept its own group and mode
// 644, the photo folder mode 755. Its first save of the card is refused: a
// notice names the archive, the reason and the share's commands, before
// the card says what it always says; a second save says only the latter.
// Once the administrator has run the commands the notice gives, every save
// of that account and of the other account of the share is done.
TEST_F(CartellaGruppo, CopiedDataAreRefusedWithTheCommandsThatMendThem) {
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    constexpr gid_t kUsers = 100; // Debian's group "users": the account's own
    const group* g = ::getgrgid(utenti.Group());
    ASSERT_NE(g, nullptr);
    const std::string cartella = h.DataFolder().substr(0, h.DataFolder().size() - 1);
    const std::string comandi = "chgrp -R " + std::string(g->gr_name) + " '" + cartella +
                                "'\nchmod -R g+rwX,o-w '" + cartella + "'\nfind '" + cartella +
                                "' -type d -exec chmod g+s,-t {} +";
    const std::string accesso =
        ts::Fallito(ts::kAccessoArchivio, Path("Parco_Automezzi.pro"),
                    "Il file non appartiene al gruppo della cartella condivisa.", ts::kFileDellaCondivisione);
    ts::CartellaPrivata fonti;
    ASSERT_FALSE(fonti.path.empty());
    ::chmod(fonti.path.c_str(), 0755);
    img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), fonti.path + "foto.jpg");
    img::SaveJpeg(ts::Filled(8, 4, 0xFF996633), fonti.path + "altra.jpg");

    // The account's data as it kept them: a vehicle with its photo, the
    // settings.
    ts::Bounded([&] {
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.ExpectOpenFile(fonti.path + "foto.jpg");
        h.Click(card.btnCaricaFoto);
        Compila(card, "AA111AA");
        h.ExpectMessage(ui::DialogType::Information, kInserita);
        h.Click(card.cmdSalva);
        h.Verify();
        tripsheets::ScriviInizioNumerazione("100");
    });
    // Copied into the share, with its own group and mode.
    for (const auto& e : fs::recursive_directory_iterator(h.DataFolder())) {
        ::lchown(e.path().c_str(), utenti.User(0), kUsers);
        ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
    }
    ::chown(h.DataFolder().c_str(), 0, utenti.Group());
    ::chmod(h.DataFolder().c_str(), 02775);

    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), kUsers, 022, {utenti.Group()});
        Registro registro;
        h.app.SetServices(&registro);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.Click(card.cmdPrimo);
        card.txtColore.SetText("Rosso");
        h.Click(card.cmdSalva);
        ASSERT_EQ(registro.messaggi.size(), 2u) << Detto(registro.messaggi);
        const std::string& avviso = registro.messaggi[0];
        EXPECT_EQ(avviso.rfind("Attenzione: Dorneval non può usare il file \"" + Path("Parco_Automezzi.pro") +
                                   "\" nella cartella condivisa dei dati.\nIl file non appartiene al gruppo "
                                   "della cartella condivisa.\n",
                               0),
                  0u)
            << avviso;
        EXPECT_TRUE(avviso.ends_with(":\n" + comandi)) << avviso;
        EXPECT_EQ(registro.messaggi[1], accesso);
        registro.messaggi.clear();
        h.Click(card.cmdSalva);
        EXPECT_EQ(registro.messaggi, std::vector<std::string>{accesso});
        h.app.SetServices(&h);
    });
    EXPECT_EQ(Stat(Path("Parco_Automezzi.pro")).st_gid, kUsers);

    // The administrator runs the commands the notice gave.
    std::string errori;
    ASSERT_EQ(ts::RunProgram({"sh", "-c", comandi}, &errori), 0) << errori;

    const struct {
        uid_t utente;
        gid_t gruppo;
        std::vector<gid_t> altri;
        const char* colore;
        const char* inizio;
    } turni[] = {
        {utenti.User(0), kUsers, {utenti.Group()}, "Verde", "200"},
        {utenti.User(1), utenti.Group(), {}, "Blu", "300"},
    };
    int nuove = 0;
    for (const auto& t : turni) {
        ++nuove;
        ts::Bounded([&] {
            ts::BecomeUser(t.utente, t.gruppo, 022, t.altri);
            Registro registro;
            h.app.SetServices(&registro);
            TfrmAutoparco& card = *frmAutoparco;
            card.Show();
            h.Click(card.cmdPrimo);
            registro.file = fonti.path + "altra.jpg";
            h.Click(card.btnCaricaFoto);
            card.txtColore.SetText(t.colore);
            h.Click(card.cmdSalva);
            EXPECT_EQ(registro.messaggi, std::vector<std::string>{kModificata});
            registro.messaggi.clear();
            h.Click(card.cmdNuovo);
            registro.file = fonti.path + "foto.jpg";
            h.Click(card.btnCaricaFoto);
            Compila(card, "BB" + std::to_string(100 + nuove) + "BB");
            h.Click(card.cmdSalva);
            EXPECT_EQ(registro.messaggi, std::vector<std::string>{kInserita});
            EXPECT_NO_THROW(tripsheets::ScriviInizioNumerazione(t.inizio));
            h.app.SetServices(&h);
        });
    }
    EXPECT_EQ(tripsheets::InizioNumerazione(), "300");
    common::Record veicolo(common::TAutomezzoRec);
    common::Archivio(Path("Parco_Automezzi.pro"), common::TAutomezzoRec).Leggi(1, veicolo);
    EXPECT_EQ(veicolo.Get("Colore"), "Blu");
    EXPECT_EQ(fs::file_size(Path("Parco_Automezzi.pro")), 3 * common::TAutomezzoRec.size);
    for (const std::string nome : {"Autoparco/Scheda_Veicolo_1.jpg", "Autoparco/Scheda_Veicolo_2.jpg",
                                   "Autoparco/Scheda_Veicolo_3.jpg", "Fogli_di_Marcia.ini"}) {
        const struct stat st = Stat(Path(nome));
        EXPECT_EQ(st.st_gid, utenti.Group()) << nome;
        EXPECT_EQ(st.st_mode & 07777, 0664u) << nome;
    }
}

// Root restores the vehicle archive and the settings of a share set up as
// the README says with a plain `cp` from a backup: the copies are root's,
// of the share's group, mode 644. A user of the group saves a card: the
// notice names the archive and gives the share's commands, which the
// administrator (root) runs, for a file that is not the user's; the card's
// message names the file and the cause, and gives the remedy of a file not
// of the share in place of the advice on privileges. The settings are
// refused alike. Once the commands have run, the save is done.
TEST_F(CartellaGruppo, AFileRestoredByRootWithAPlainCopyGetsTheNoticeWithTheCommands) {
    ts::Accounts utenti(1);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    const group* g = ::getgrgid(utenti.Group());
    ASSERT_NE(g, nullptr);
    const std::string cartella = h.DataFolder().substr(0, h.DataFolder().size() - 1);
    const std::string comandi = "chgrp -R " + std::string(g->gr_name) + " '" + cartella +
                                "'\nchmod -R g+rwX,o-w '" + cartella + "'\nfind '" + cartella +
                                "' -type d -exec chmod g+s,-t {} +";
    const std::string archivio = Path("Parco_Automezzi.pro"), impostazioni = Path("Fogli_di_Marcia.ini");
    const std::string perche =
        "Il gruppo della cartella condivisa non può scrivere il file: non viene scritto.";

    TfrmAutoparco& scheda = *frmAutoparco;
    scheda.Show();
    Compila(scheda, "AA111AA");
    h.ExpectMessage(ui::DialogType::Information, kInserita);
    h.Click(scheda.cmdSalva);
    h.Verify();
    scheda.Close();
    tripsheets::ScriviInizioNumerazione("100");
    PerIlGruppo(utenti.Group());
    // The backup, and the restore by root with the umask 022.
    ts::CartellaPrivata copia;
    ASSERT_FALSE(copia.path.empty());
    for (const std::string& file : {archivio, impostazioni}) {
        const std::string salvato = copia.path + fs::path(file).filename().string();
        fs::copy_file(file, salvato);
        fs::remove(file);
        std::string errori;
        ASSERT_EQ(ts::RunProgram({"sh", "-c", "umask 022 && cp \"$0\" \"$1\"", salvato, file}, &errori), 0)
            << errori;
        const struct stat st = Stat(file);
        ASSERT_EQ(st.st_uid, 0u) << file;
        ASSERT_EQ(st.st_gid, utenti.Group()) << file;
        ASSERT_EQ(st.st_mode & 07777, 0644u) << file;
    }

    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group(), 022);
        Registro registro;
        h.app.SetServices(&registro);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.Click(card.cmdPrimo);
        card.txtColore.SetText("Rosso");
        h.Click(card.cmdSalva);
        ASSERT_EQ(registro.messaggi.size(), 2u) << Detto(registro.messaggi);
        const std::string& avviso = registro.messaggi[0];
        EXPECT_EQ(avviso.rfind("Attenzione: Dorneval non può usare il file \"" + archivio +
                                   "\" nella cartella condivisa dei dati.\n" + perche + "\n",
                               0),
                  0u)
            << avviso;
        EXPECT_NE(avviso.find("Il file appartiene all'utente \"root\""), std::string::npos) << avviso;
        EXPECT_TRUE(avviso.ends_with("l'amministratore del sistema (root) esegua:\n" + comandi)) << avviso;
        EXPECT_EQ(registro.messaggi[1],
                  ts::Fallito(ts::kAccessoArchivio, archivio, perche, ts::kFileDellaCondivisione));
        EXPECT_EQ(registro.messaggi[1].find("privilegi"), std::string::npos);

        registro.messaggi.clear();
        try {
            tripsheets::ScriviInizioNumerazione("200");
            ADD_FAILURE() << "the settings were written";
        } catch (const rtl::FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Impossibile scrivere il file \"" + impostazioni + "\".\n" + perche);
            EXPECT_EQ(e.Cause(), rtl::Cause::NotOfTheShare);
        }
        ASSERT_EQ(registro.messaggi.size(), 1u) << Detto(registro.messaggi);
        EXPECT_EQ(
            registro.messaggi[0].rfind("Attenzione: Dorneval non può usare il file \"" + impostazioni, 0), 0u)
            << registro.messaggi[0];
        EXPECT_TRUE(registro.messaggi[0].ends_with(comandi)) << registro.messaggi[0];
        h.app.SetServices(&h);
    });
    EXPECT_EQ(Stat(archivio).st_uid, 0u);
    EXPECT_EQ(tripsheets::InizioNumerazione(), "100");

    // The administrator runs the commands the notice gave.
    std::string errori;
    ASSERT_EQ(ts::RunProgram({"sh", "-c", comandi}, &errori), 0) << errori;
    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group(), 022);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.Click(card.cmdPrimo);
        card.txtColore.SetText("Rosso");
        h.ExpectMessage(ui::DialogType::Information, kModificata);
        h.Click(card.cmdSalva);
        h.Verify();
        EXPECT_NO_THROW(tripsheets::ScriviInizioNumerazione("200"));
    });
    common::Record veicolo(common::TAutomezzoRec);
    common::Archivio(archivio, common::TAutomezzoRec).Leggi(1, veicolo);
    EXPECT_EQ(veicolo.Get("Colore"), "Rosso");
    EXPECT_EQ(tripsheets::InizioNumerazione(), "200");
}

// The copy of a vehicle's photo saved where the user picks it, in the data
// folder named another way: with a doubled slash, through a link to it, or
// through a second mount of it (a test of its own, which needs a mount).
// Each is decided as the data folder's own name: in a folder of mode 1777
// owned by root nothing is made and the notice names the data folder as the
// system names it; in a share set up as the README says, the copy of each of
// two accounts in turn is a file of the share (its group, mode 0664) that the
// other one replaces with its own.
class CartellaGruppoAltroNome : public CartellaGruppo, public ::testing::WithParamInterface<bool> {};

TEST_P(CartellaGruppoAltroNome, APhotoCopySavedThroughAnotherNameOfTheDataFolderKeepsItsRules) {
    const bool monta = GetParam();
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    if (monta) {
        if (const std::string why = ts::MountRefused(); !why.empty()) GTEST_SKIP() << why;
    }
    const std::string cartella = h.DataFolder().substr(0, h.DataFolder().size() - 1);
    ts::CartellaPrivata altrove;
    ASSERT_FALSE(altrove.path.empty());
    ::chmod(altrove.path.c_str(), 0755);
    img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), altrove.path + "foto.jpg");
    fs::create_symlink(cartella, altrove.path + "collegamento");
    fs::create_directory(altrove.path + "monta");
    std::string doppia = h.DataFolder();
    doppia.insert(doppia.find('/', 1), "/");
    const struct {
        const char* nome;
        std::string prefisso;
        bool monta;
    } nomi[] = {
        {"its name", h.DataFolder(), false},
        {"a doubled slash", doppia, false},
        {"a link", altrove.path + "collegamento/", false},
        {"a link and ..", altrove.path + "collegamento/Autoparco/../", false},
        {"a second mount", altrove.path + "monta/", true},
    };
    const struct {
        const char* nome;
        gid_t gruppo;
        mode_t modo;
        bool condivisa;
    } cartelle[] = {
        {"1777 of root", 0, 01777, false},
        {"README share", utenti.Group(), 02775, true},
    };
    for (const auto& c : cartelle) {
        SCOPED_TRACE(c.nome);
        fs::create_directories(Path("Autoparco"));
        for (const std::string& d : {cartella, Path("Autoparco")}) {
            ::chown(d.c_str(), 0, c.gruppo);
            ::chmod(d.c_str(), c.modo);
        }
        int n = 0;
        for (const auto& a : nomi) {
            SCOPED_TRACE(a.nome);
            if (a.monta != monta) continue;
            const std::string foto = "Foto" + std::to_string(n++) + ".jpg";
            for (const int chi : {0, 1, 0}) {
                ts::Bounded([&] {
                    if (a.monta) {
                        ASSERT_TRUE(ts::PrivateMounts());
                        ASSERT_EQ(::mount(cartella.c_str(), (altrove.path + "monta").c_str(), nullptr,
                                          MS_BIND, nullptr),
                                  0);
                    }
                    ts::BecomeUser(utenti.User(chi), utenti.Group(), 022);
                    Registro registro;
                    registro.file = altrove.path + "foto.jpg";
                    registro.salva = a.prefisso + foto;
                    h.app.SetServices(&registro);
                    TfrmAutoparco& card = *frmAutoparco;
                    card.Show();
                    h.Click(card.cmdNuovo);
                    h.Click(card.btnCaricaFoto);
                    h.Click(card.btnSalvaFoto);
                    if (c.condivisa) {
                        EXPECT_EQ(registro.messaggi, std::vector<std::string>{});
                    } else {
                        ASSERT_EQ(registro.messaggi.size(), 1u) << Detto(registro.messaggi);
                        EXPECT_EQ(registro.messaggi[0].rfind("Attenzione: la cartella \"" + cartella +
                                                                 "\" non è predisposta per essere condivisa",
                                                             0),
                                  0u)
                            << registro.messaggi[0];
                        EXPECT_NE(registro.messaggi[0].find("\nchgrp -R <gruppo> '" + cartella + "'\n"),
                                  std::string::npos)
                            << registro.messaggi[0];
                    }
                    h.app.SetServices(&h);
                });
                const struct stat st = Stat(Path(foto));
                if (!c.condivisa) {
                    EXPECT_FALSE(fs::exists(Path(foto)));
                    break;
                }
                EXPECT_EQ(st.st_uid, utenti.User(chi)) << foto;
                EXPECT_EQ(st.st_gid, utenti.Group()) << foto;
                EXPECT_EQ(st.st_mode & 07777, 0664u) << foto;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, CartellaGruppoAltroNome, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ASecondMount" : "NamesAndLinks";
                         });

} // namespace
