// The data folder in each way it may be set up, through the windows: every
// kind of file the program makes there (an archive appended to and rewritten,
// a cost sheet, a vehicle photo, an attachment, an export, the settings with
// their lock file, a planner year) is made, then used in turn by other
// accounts and by the user again. In a folder the share may use, each use is
// done and leaves files of the folder's group that the group may write. In a
// folder that other accounts may write but where a new file could not belong
// to the share, each first save says once that the folder is not set up for
// sharing, then the window's own message, and nothing at all is made there;
// what such a folder already holds is still listed and shown.
#include "shell_fixture.h"

#include "common/Archive.h"
#include "common/ExportWindow.h"
#include "common/Records.h"
#include "planner/Planning.h"
#include "platform/image/Image.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/Drawing.h"
#include "tests/support/ExportFile.h"
#include "tests/support/FileMessages.h"
#include "tests/support/FolderContents.h"
#include "tests/support/PlannerMessages.h"
#include "tests/support/ShellMessages.h"
#include "tripsheets/Fogli.h"
#include "tripsheets/Numerazione.h"
#include "tripsheets/TrovaFogli.h"
#include "vehicles/AllegaCartella.h"
#include "vehicles/AllegaExcel.h"
#include "vehicles/Autoparco.h"
#include "vehicles/ExpAutoparco.h"
#include "vehicles/TrovaAutomezzi.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using ts::kInserita;
using ts::kModificata;
using ts::kSovrascrivi;

using ts::Contenuto;
using ts::Leggi;
namespace fs = std::filesystem;

constexpr gid_t kUsers = 100; // Debian's group "users", which accounts outside a share have too

// Why nothing may be made in such a folder: the second line of a failure.
const char* const kNonPredisposta =
    "La cartella, in cui possono scrivere anche altri utenti, non è predisposta per la condivisione: un "
    "file nuovo non apparterrebbe al suo gruppo e non potrebbe più essere modificato. Non viene creato "
    "alcun file.";
// A window's message for `file` refused there: its sentence, the file and
// that cause.
std::string Rifiutato(std::string_view frase, const std::string& file) {
    return ts::Fallito(frase, file, kNonPredisposta, ts::kPredisporre);
}
// The notice that a folder is not set up for sharing, as Registro writes it.
const char* const kAvviso = "W: <avviso>";

// The dialogs of the program, recorded as "<kind>: <text>"; the notice that
// the data folder is not set up for sharing, when its text begins and ends
// as it must, as kAvviso. A question is answered Yes, but the offer to open
// an export just made; a file dialog picks `file`.
class Registro : public ui::Services {
public:
    std::vector<std::string> detti;
    std::string file;
    std::string inizioAvviso, fineAvviso;

    ui::Answer Message(ui::DialogType type, const std::string& text, ui::Buttons buttons) override {
        static const char* const kTipi[] = {"P", "W", "E", "I", "C"};
        const bool avviso =
            type == ui::DialogType::Warning && text.starts_with(inizioAvviso) && text.ends_with(fineAvviso);
        detti.push_back(avviso ? kAvviso : std::string(kTipi[int(type)]) + ": " + text);
        if (buttons != ui::Buttons::YesNo) return ui::Answer::OK;
        return text == ts::kEsportazioneRiuscita ? ui::Answer::No : ui::Answer::Yes;
    }
    std::optional<std::string> OpenFile(const ui::FileDialogRequest&) override { return file; }
    void ShellOpen(const std::string& target, const std::function<void()>&) override {
        ADD_FAILURE() << "opened " << target;
    }
    void ShowWaitCursor(bool) override {}

    // What was said since the last call, against `atteso`; the notice is
    // expected once a run, where `atteso` names it first.
    void Detto(const std::vector<std::string>& atteso, const char* dove) {
        std::vector<std::string> attesi;
        for (const std::string& a : atteso)
            if (a != kAvviso || !avvisato_) attesi.push_back(a);
        EXPECT_EQ(detti, attesi) << dove;
        avvisato_ = avvisato_ || std::find(attesi.begin(), attesi.end(), kAvviso) != attesi.end();
        detti.clear();
    }

private:
    bool avvisato_ = false;
};

// One way the data folder may be set up, and the accounts that use it in
// turn. The groups of the user and of the two other accounts, in this order:
// 'g' the accounts' group, '+' "users" with the accounts' group besides, 'u'
// "users" alone. The turns: 'u' the user, 'a' and 'b' the other accounts; a
// capital letter for a turn whose uses are done, a small one for a turn whose
// saves are refused.
struct Riga {
    const char* nome;
    bool dellUtente; // the folder is the user's (else root's)
    bool delGruppo;  // its group is the accounts' group (else root's)
    mode_t modo;
    bool acl;           // the accounts' group may write it by an ACL entry alone
    bool condivisa;     // others may write it: the rules of a shared folder hold
    bool sottocartelle; // the photo and attachment folders are there, as the folder is
    const char* gruppi;
    const char* turni;
};

const Riga kRighe[] = {
    {"Aperta0777DiRoot", false, false, 0777, false, true, false, "ggg", "uabu"},
    {"Aperta1777DiRoot", false, false, 01777, false, true, false, "ggg", "uabu"},
    {"DelGruppoPerAclSoltanto", false, false, 0770, true, true, false, "ggg", "uabu"},
    {"DelGruppoConSetgid", false, true, 02775, false, true, false, "ggg", "UABU"},
    {"DelGruppoSenzaSetgid", false, true, 0775, false, true, false, "++g", "UABU"},
    // The user is not in the folder's group: what he makes belongs to it by
    // the set-group-id bit. What the group's umask 077 keeps for the group
    // he cannot use, so the group's accounts use it after him. The folders
    // inside are set up as the README's recipe leaves them.
    {"DiUnAltroGruppoConSetgid", true, true, 02775, false, true, true, "ugg", "UAB"},
    {"DiUnAltroGruppoSenzaSetgid", true, true, 0775, false, true, false, "ugg", "uABA"},
    {"Propria", true, true, 0755, false, false, false, "ggg", "UUU"},
};

void PrintTo(const Riga& r, std::ostream* os) {
    *os << r.nome;
}

class CartellaRegole : public CartellaDatiTest, public ::testing::WithParamInterface<Riga> {
protected:
    std::string Planner(const std::string& anno = "2031") const {
        return Path("Prenotazioni veicolo targa AA111AA anno " + anno + ".pln");
    }
    std::string Impostazioni() const { return Path("Fogli_di_Marcia.ini"); }
    // The data folder as the system names it, without the trailing slash.
    std::string Cartella() const { return h.DataFolder().substr(0, h.DataFolder().size() - 1); }

    struct stat Stat(const std::string& path) const {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st;
    }

    void Svuota() {
        for (const auto& e : fs::directory_iterator(h.DataFolder()))
            fs::remove_all(e.path());
    }

    // The data folder, as it is, set up as the row says; the photo and
    // attachment folders made as it is, where the row has them.
    void Predisponi(const Riga& r, const ts::Accounts& utenti) {
        const std::string d = Cartella();
        const uid_t proprietario = r.dellUtente ? utenti.User(0) : 0;
        const gid_t gruppo = r.delGruppo ? utenti.Group() : 0;
        std::vector<std::string> cartelle = {d};
        if (r.sottocartelle)
            for (const char* c : {"Autoparco", "Documenti_Allegati"})
                if (fs::create_directory(Path(c))) cartelle.push_back(Path(c));
        for (const std::string& c : cartelle) {
            ::chown(c.c_str(), proprietario, gruppo);
            ::chmod(c.c_str(), r.modo);
        }
        if (r.acl) {
            const group* g = ::getgrgid(utenti.Group());
            ASSERT_NE(g, nullptr);
            const std::string voce = std::string("g:") + g->gr_name + ":rwX";
            std::string errori;
            ASSERT_EQ(ts::RunProgram({"setfacl", "-m", voce, "-d", "-m", voce, d}, &errori), 0) << errori;
        }
    }

    // What the folder held before it was set up so: a vehicle with its
    // photo, a planner year, the settings, readable by all.
    void Riempi(const Riga& r, const ts::Accounts& utenti) {
        Svuota();
        common::Record veicolo(common::TAutomezzoRec);
        for (const auto& [campo, testo] :
             {std::pair{"Tipo", "Furgone"}, {"Marca", "Fiat"}, {"Modello", "Ducato"}, {"Targa", "AA111AA"}})
            veicolo.Set(campo, testo);
        common::Archivio(Path("Parco_Automezzi.pro"), common::TAutomezzoRec).Scrivi("", veicolo);
        fs::create_directory(Path("Autoparco"));
        img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), Path("Autoparco/Scheda_Veicolo_1.jpg"));
        common::Record anno(common::TPlanningRec);
        for (const auto& [campo, testo] : {std::pair{"Veicolo", "Furgone"},
                                           {"Marca", "Fiat"},
                                           {"Modello", "Ducato"},
                                           {"Targa", "AA111AA"}})
            anno.Set(campo, testo);
        anno.Set(common::TPlanningRec.Field("Giorni", 3), "Rossi");
        common::Archivio(Planner(), common::TPlanningRec).Scrivi("", anno);
        rtl::WriteWholeFile(Impostazioni(), "[Fogli di Marcia]\r\nUfficio Emittente=Sede\r\n"
                                            "[Numerazione Fogli di Marcia]\r\nInizio=100\r\n");
        for (const auto& e : fs::recursive_directory_iterator(h.DataFolder())) {
            ::chown(e.path().c_str(), 0, r.delGruppo ? utenti.Group() : 0);
            ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        }
        Predisponi(r, utenti);
    }

    void Diventa(const Riga& r, const ts::Accounts& utenti, int chi, mode_t maschera) {
        const gid_t g = utenti.Group();
        if (r.gruppi[chi] == 'g')
            ts::BecomeUser(utenti.User(chi), g, maschera);
        else if (r.gruppi[chi] == '+')
            ts::BecomeUser(utenti.User(chi), kUsers, maschera, {g});
        else
            ts::BecomeUser(utenti.User(chi), kUsers, maschera);
    }

    // The recorder of the dialogs of a run in the data folder.
    Registro Ascolta() {
        Registro registro;
        registro.inizioAvviso = "Attenzione: la cartella \"" + Cartella() +
                                "\" non è predisposta per essere condivisa tra più utenti.";
        registro.fineAvviso = "chgrp -R <gruppo> '" + Cartella() + "'\nchmod -R g+rwX,o-w '" + Cartella() +
                              "'\nfind '" + Cartella() + "' -type d -exec chmod g+s,-t {} +";
        return registro;
    }

    void Compila(TfrmAutoparco& card, const std::string& targa) {
        card.txtTipo.SetText("Furgone");
        card.txtMarca.SetText("Iveco");
        card.txtModello.SetText("Daily");
        card.txtTarga.SetText(targa);
    }

    // A cost of the vehicle shown in the card, saved in its cost sheet; the
    // sheet lists `elencati` costs on opening.
    void Costo(TfrmAutoparco& card, Registro& registro, std::size_t elencati,
               const std::vector<std::string>& atteso) {
        h.OnModal<TfrmAllegaExcel>([&](TfrmAllegaExcel& w) {
            EXPECT_EQ(w.lstRecords.Items().size(), elencati);
            registro.Detto({}, "cost sheet opened");
            h.Click(w.btnAggiungi);
            w.txtData.SetText("05/03/2031");
            w.txtCausale.SetText("Tagliando");
            w.txtPagatore.SetText("Sede");
            w.txtBeneficiario.SetText("Officina");
            w.txtImporto.SetText("1,00");
            h.Click(w.btnSalva);
            registro.Detto(atteso, "cost saved");
            h.Click(w.cmdClose);
        });
        h.Click(card.btnCosti);
    }

    // One turn of an account, in its own process: every kind of file used
    // through its window, each use said as it must be. `prima` turns were
    // done before this one, the last of them `ultimo` (-1: none).
    void Turno(Registro& registro, int turno, bool fatto, int prima, int ultimo) {
        TurnoImpostazioni(registro, turno, fatto, ultimo);
        TurnoPlanner(registro, turno, fatto, prima);
        TurnoScheda(registro, turno, fatto, prima);
    }

    // The settings: the numbering start, and the office at the close of
    // the trip-sheet window.
    void TurnoImpostazioni(Registro& registro, int turno, bool fatto, int ultimo) {
        const std::string t = std::to_string(turno);
        const std::string scrittura =
            "E: Impossibile scrivere il file \"" + Impostazioni() + "\".\n" + kNonPredisposta;
        frmFogli->ImpostaAnno("2031");
        frmFogli->Show();
        ASSERT_TRUE(frmFogli->Visible());
        registro.Detto({}, "trip sheets opened");
        EXPECT_EQ(frmFogli->txtUfficio.Text(), ultimo >= 0 ? "Ufficio " + std::to_string(ultimo) : "");
        h.OnModal<TfrmNumerazione>([&](TfrmNumerazione& d) {
            d.txtInizio.SetText(std::to_string(100 + turno));
            h.Click(d.btnApplica);
            if (d.Visible()) h.Click(d.btnAnnulla);
        });
        h.Click(frmFogli->cmdNumerazione);
        registro.Detto(fatto ? std::vector<std::string>{} : std::vector<std::string>{kAvviso, scrittura},
                       "numbering start");
        frmFogli->txtUfficio.SetText("Ufficio " + t);
        h.Click(frmFogli->cmdEsci);
        registro.Detto(fatto ? std::vector<std::string>{} : std::vector<std::string>{kAvviso, scrittura},
                       "office");
    }

    // A day booked in the planner, which shows the days of the turns before.
    void TurnoPlanner(Registro& registro, int turno, bool fatto, int prima) {
        const std::string t = std::to_string(turno);
        TfrmPlanning& p = *frmPlanning;
        p.ImpostaAnno("2031", "Furgone", "Iveco", "Daily", "AA111AA", Planner());
        p.Show();
        ASSERT_TRUE(p.Visible());
        registro.Detto({}, "planner opened");
        int prenotati = 0;
        for (int i = 0; i < turno; ++i)
            prenotati += !p.Cella(10 + i).mem.Text().empty();
        EXPECT_EQ(prenotati, prima) << "the days booked before";
        p.ScriviGiorno(10 + turno, "Turno " + t);
        h.Click(p.cmdEsci);
        registro.Detto(
            fatto ? std::vector<std::string>{}
                  : std::vector<std::string>{kAvviso, "W: " + pt::NonSalvate(Planner(), kNonPredisposta,
                                                                             ts::kPredisporre)},
            "planner");
        EXPECT_EQ(p.Visible(), !fatto);
        if (p.Visible()) {
            p.ScriviGiorno(10 + turno, ""); // nothing left to store
            h.Click(p.cmdEsci);
            EXPECT_FALSE(p.Visible());
        }
    }

    // The vehicle card: a new vehicle, the first one changed, a cost, an
    // attachment and the export.
    void TurnoScheda(Registro& registro, int turno, bool fatto, int prima) {
        const std::string t = std::to_string(turno);
        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        registro.Detto({}, "card opened");

        // A new vehicle with a photo: an archive appended to, a photo made.
        h.Click(card.cmdNuovo);
        registro.file = fonti_ + "foto" + std::to_string(turno % 2) + ".jpg";
        h.Click(card.btnCaricaFoto);
        Compila(card, "AA" + std::to_string(101 + turno) + "AA");
        h.Click(card.cmdSalva);
        registro.Detto(
            fatto ? std::vector<std::string>{std::string("I: ") + kInserita}
                  : std::vector<std::string>{kAvviso, "E: " + Rifiutato(ts::kAccessoArchivio,
                                                                        Path("Parco_Automezzi.pro"))},
            "new card");
        EXPECT_EQ(card.lblPosizione.Text(), fatto ? std::to_string(prima + 1) : "");

        // The first vehicle with another photo and colour: the archive
        // rewritten, the photo replaced; then a cost of it.
        if (fatto) h.Click(card.cmdPrimo);
        registro.file = fonti_ + "foto" + std::to_string((turno + 1) % 2) + ".jpg";
        h.Click(card.btnCaricaFoto);
        card.txtColore.SetText("Colore " + t);
        h.Click(card.cmdSalva);
        registro.Detto({fatto ? std::string("I: ") + kModificata
                              : "E: " + Rifiutato(ts::kAccessoArchivio, Path("Parco_Automezzi.pro"))},
                       "card changed");
        if (fatto) Costo(card, registro, std::size_t(prima), {std::string("I: ") + kInserita});

        // An attachment, of the same name each time.
        h.OnModal<TfrmAllegaCartella>([&](TfrmAllegaCartella& w) {
            registro.file = fonti_ + "documento.pdf";
            h.Click(w.btnSfoglia01);
            h.Click(w.btnAnnulla);
        });
        h.Click(card.cmdFile);
        registro.Detto(
            fatto ? (prima > 0 ? std::vector<std::string>{"C: " + std::string(kSovrascrivi)}
                               : std::vector<std::string>{})
                  : std::vector<std::string>{kAvviso,
                                             "W: " + Rifiutato(vehicles::kMsgCopiaAllegato,
                                                               // the folder first, where it is not there
                                                               GetParam().sottocartelle
                                                                   ? Path("Documenti_Allegati/documento.pdf")
                                                                   : Path("Documenti_Allegati/"))},
            "attachment");

        // The export of the vehicles.
        h.OnModal<TfrmExpAutoparco>([&](TfrmExpAutoparco& w) {
            h.Click(w.cmdEsporta);
            h.Click(w.cmdEsci);
        });
        h.Click(card.cmdEsporta);
        if (fatto)
            registro.Detto({"C: " + ts::kDomandaEsportazione, "C: " + ts::kEsportazioneRiuscita}, "export");
        else
            registro.Detto({"C: " + ts::kDomandaEsportazione, kAvviso,
                            "P: " + Rifiutato(ts::kEsportazione, Path("Parco_Automezzi.xls"))},
                           "export");
        card.Close();
    }

    // Everything the folder holds, shown to an account that may not save
    // there: the vehicle list, the card with its photo, a planner year, the
    // settings in the trip-sheet window and its numbering dialog; a missing
    // planner year, year of trip sheets and cost sheet show empty. The first
    // save, of a cost, tells that the folder is not set up for sharing; the
    // card's save is refused after it.
    void Consulta(Registro& registro) {
        {
            TfrmTrovaAutomezzi trova(h.app);
            trova.Show();
            h.Click(trova.btnCerca);
            EXPECT_EQ(trova.lstRecords.Items().size(), 1u);
        }
        frmFogli->ImpostaAnno("2031");
        frmFogli->Show();
        ASSERT_TRUE(frmFogli->Visible());
        EXPECT_EQ(frmFogli->txtUfficio.Text(), "Sede");
        h.OnModal<TfrmNumerazione>([&](TfrmNumerazione& d) {
            EXPECT_EQ(d.txtInizio.Text(), "100");
            h.Click(d.btnAnnulla);
        });
        h.Click(frmFogli->cmdNumerazione);
        h.Click(frmFogli->cmdEsci);
        {
            TfrmTrovaFogli trova(h.app);
            trova.ImpostaArchivio(rtl::DataPath("2031.fdm"));
            trova.Show();
            h.Click(trova.btnCerca);
            EXPECT_EQ(trova.lstRecords.Items().size(), 0u);
        }
        TfrmPlanning& p = *frmPlanning;
        for (const std::string anno : {"2031", "2032"}) {
            p.ImpostaAnno(anno, "Furgone", "Fiat", "Ducato", "AA111AA", Planner(anno));
            p.Show();
            ASSERT_TRUE(p.Visible()) << anno;
            EXPECT_EQ(p.Cella(3).mem.Text(), anno == "2031" ? "Rossi" : "") << anno;
            h.Click(p.cmdEsci);
            EXPECT_FALSE(p.Visible()) << anno;
        }
        registro.Detto({}, "lists, settings and planner shown");

        TfrmAutoparco& card = *frmAutoparco;
        card.Show();
        h.Click(card.cmdPrimo);
        EXPECT_EQ(card.txtTarga.Text(), "AA111AA");
        ASSERT_TRUE(card.imgFoto.Bitmap());
        EXPECT_EQ(card.imgFoto.Bitmap()->width, 8);
        registro.Detto({}, "card shown");
        Costo(card, registro, 0,
              {kAvviso, "W: " + Rifiutato(ts::kAccessoArchivio, Path("Costi_Veicolo_1.pro"))});
        card.txtColore.SetText("Rosso");
        h.Click(card.cmdSalva);
        // The archive is root's, which this account may not write: the
        // rules refuse it, in a folder not set up for sharing (told once).
        registro.Detto(
            {"E: " + ts::Fallito(ts::kAccessoArchivio, Path("Parco_Automezzi.pro"),
                                 "Il gruppo della cartella condivisa non può scrivere il file: non "
                                 "viene scritto.",
                                 ts::kPredisporre)},
            "card changed");
    }

    std::string fonti_; // the photos and the document picked, outside the data folder
};

// Each kind of file is made, or its save refused, by the first turn, then
// used by each turn after. A turn that is done leaves every file of the
// folder with the folder's group, which may write it (in the user's own
// folder, with his group and the umask's mode), and what it replaced is its
// account's; a turn that is refused changes nothing in the folder. Where a
// turn is refused, what the folder already held is then listed and shown to
// that account, and nothing more is made by its saves.
TEST_P(CartellaRegole, EveryFileIsAFileOfTheShareOrNothingIsMade) {
    const Riga& r = GetParam();
    if (r.acl && ts::RunProgram({"setfacl", "--version"}) != 0)
        GTEST_SKIP() << "setfacl is not installed (Debian's package acl)";
    ts::Accounts utenti(3);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    ts::CartellaPrivata fonti;
    ASSERT_FALSE(fonti.path.empty());
    fonti_ = fonti.path;
    img::SaveJpeg(ts::Filled(8, 4, 0xFF336699), fonti_ + "foto0.jpg");
    img::SaveJpeg(ts::Filled(8, 4, 0xFF996633), fonti_ + "foto1.jpg");
    ::chmod(fonti_.c_str(), 0755);
    const std::string turni = r.turni;
    const auto chi = [&](char turno) {
        return turno == 'a' || turno == 'A' ? 1 : turno == 'b' || turno == 'B' ? 2 : 0;
    };

    for (const mode_t maschera : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(maschera == 022 ? "umask 022" : "umask 077");
        Svuota();
        Predisponi(r, utenti);
        const struct stat cartella = Stat(Cartella());
        const auto predisposta = Contenuto(h.DataFolder());
        int fatti = 0, ultimo = -1;
        for (int turno = 0; turno < int(turni.size()); ++turno) {
            const int account = chi(turni[turno]);
            const bool fatto = std::isupper(static_cast<unsigned char>(turni[turno]));
            SCOPED_TRACE("turn " + std::to_string(turno));
            rtl::WriteWholeFile(fonti_ + "documento.pdf", "documento " + std::to_string(turno));
            ::chmod((fonti_ + "documento.pdf").c_str(), 0644);
            const auto prima = Contenuto(h.DataFolder());
            ts::Bounded([&] {
                Diventa(r, utenti, account, maschera);
                Registro registro = Ascolta();
                h.app.SetServices(&registro);
                Turno(registro, turno, fatto, fatti, ultimo);
                h.app.SetServices(&h);
            });
            const auto dopo = Contenuto(h.DataFolder());
            if (!fatto) {
                EXPECT_EQ(ts::Cambiati(prima, dopo), std::vector<std::string>{});
                continue;
            }
            ++fatti;
            ultimo = turno;
            std::set<std::string> nomi, attesi = {"Parco_Automezzi.pro",
                                                  "Costi_Veicolo_1.pro",
                                                  "Autoparco",
                                                  "Documenti_Allegati",
                                                  "Documenti_Allegati/documento.pdf",
                                                  "Parco_Automezzi.xls",
                                                  "Fogli_di_Marcia.ini",
                                                  ".Fogli_di_Marcia.ini.lock",
                                                  fs::path(Planner()).filename()};
            for (int i = 1; i <= fatti; ++i)
                attesi.insert("Autoparco/Scheda_Veicolo_" + std::to_string(i) + ".jpg");
            for (const auto& [nome, testo] : dopo)
                nomi.insert(nome);
            EXPECT_EQ(nomi, attesi);
            for (const std::string& nome : nomi) {
                const struct stat st = Stat(Path(nome));
                const bool dir = S_ISDIR(st.st_mode);
                mode_t modo = (dir ? 0777 : 0666) & ~maschera;
                if (r.condivisa) modo |= dir ? 0070 : 0060;
                if (dir && (cartella.st_mode & S_ISGID)) modo |= S_ISGID;
                EXPECT_EQ(st.st_gid, cartella.st_gid) << nome;
                if (!predisposta.contains(nome)) {
                    EXPECT_EQ(st.st_mode & 07777, modo) << nome;
                }
            }
            for (const std::string nome :
                 {"Fogli_di_Marcia.ini", "Parco_Automezzi.xls", "Documenti_Allegati/documento.pdf",
                  "Autoparco/Scheda_Veicolo_1.jpg"})
                EXPECT_EQ(Stat(Path(nome)).st_uid, utenti.User(account)) << nome;
            EXPECT_EQ(fs::file_size(Path("Parco_Automezzi.pro")),
                      std::uintmax_t(fatti) * common::TAutomezzoRec.size);
            EXPECT_EQ(fs::file_size(Path("Costi_Veicolo_1.pro")),
                      std::uintmax_t(fatti) * common::TCostoRec.size);
            EXPECT_EQ(Leggi(Path("Documenti_Allegati/documento.pdf")), "documento " + std::to_string(turno));
            EXPECT_NE(Leggi(Impostazioni()).find("Inizio=" + std::to_string(100 + turno) + "\r\n"),
                      std::string::npos);
        }

        const std::size_t rifiutato = turni.find_first_of("uab");
        if (rifiutato == std::string::npos) continue;
        SCOPED_TRACE("what the folder held");
        Riempi(r, utenti);
        const auto prima = Contenuto(h.DataFolder());
        ts::Bounded([&] {
            Diventa(r, utenti, chi(turni[rifiutato]), maschera);
            Registro registro = Ascolta();
            h.app.SetServices(&registro);
            Consulta(registro);
            h.app.SetServices(&h);
        });
        EXPECT_EQ(ts::Cambiati(prima, Contenuto(h.DataFolder())), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Cartelle, CartellaRegole, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& i) { return std::string(i.param.nome); });

} // namespace
