/*
 * Exercises SchedaArchivio, an archive card bound to a form built from a text layout. It covers
 * saving, browsing, duplicating, storing check boxes, and how failures become messages. The Card
 * helper builds a ConfigScheda with the archive path, the cost record type, the two required
 * fields and their warnings, the focus mode, and hooks that count shows and saves and can throw on
 * demand. The lblPosizione label holds the record number, empty for a card not yet stored. The
 * commands read it to choose between appending and rewriting and to find where to move. Each
 * expected message is registered before the command that shows it, and the archive file is read
 * back raw to check field bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "common/Card.h"
#include "common/Records.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Layout.h"
#include "tests/support/FileMessages.h"
#include "tests/support/Harness.h"
#include "tests/support/ReadBack.h"

using namespace common;

namespace {

// A cost card: five edits, a check-box-free record, the number label and the
// hidden focus button.
constexpr std::string_view kLayout = R"(form TfrmProva caption="Prova" client=400x300
edit txtData bounds=0,0,100,20
edit txtCausale bounds=0,20,100,20
edit txtPagatore bounds=0,40,100,20
edit txtBeneficiario bounds=0,60,100,20
edit txtImporto bounds=0,80,100,20
label lblPosizione bounds=0,100,100,20
button btnFocus bounds=0,0,1,1 visible=no
button btnComando bounds=0,120,100,20
)";

// Builds the form from kLayout, gives the card its configuration and shows it. With no path given,
// it uses "Costi_Veicolo_1.pro" in the data folder.
struct Card {
    explicit Card(ts::Harness& h, std::string path = "",
                  ConfigScheda::Focus focus = ConfigScheda::Focus::Nessuno)
        : form(h.app) {
        ui::LoadLayout(form, kLayout);
        if (path.empty()) path = rtl::DataPath("Costi_Veicolo_1.pro");
        ConfigScheda c;
        // The path is captured by value, so the lambda stays valid after the constructor returns.
        c.archivio = [path] { return path; };
        c.record = &TCostoRec;
        // Salva checks these fields in this order: with both empty it warns about the date first.
        c.obbligatori = {
            {&GetEdit("txtData"), "Attenzione: per salvare la scheda è necessario indicare la data."},
            {&GetEdit("txtCausale"), "Attenzione: per salvare la scheda è necessario indicare la causale."}};
        c.primoCampo = &GetEdit("txtData");
        c.quandoFocus = focus;
        // The hidden 1x1 button is where the card parks the focus when it saves, before or after
        // its checks depending on quandoFocus.
        c.btnFocus = &form.Get<ui::Control>("btnFocus");
        // With this setting, an access failure in Primo shows as a Warning, while the other
        // commands show an Error.
        c.errori.primo = ui::DialogType::Warning;
        // Every hook calls Guasto, so a test can make any command throw from inside its own step.
        c.dopoNuovo = [this] { Guasto(); };
        c.dopoMostra = [this] {
            ++shown;
            Guasto();
        };
        c.dopoSalva = [this] {
            ++saved;
            Guasto();
        };
        c.passiDuplica = [this] { Guasto(); };
        // The configuration is moved in whole, so c must not be used after this line.
        scheda = std::make_unique<SchedaArchivio>(form, form.Get<ui::Label>("lblPosizione"), std::move(c));
        form.Show();
    }
    ui::Edit& GetEdit(const char* name) { return form.Get<ui::Edit>(name); }
    std::string Pos() { return form.Get<ui::Label>("lblPosizione").Text(); }
    void SetPos(const std::string& p) { form.Get<ui::Label>("lblPosizione").SetText(p); }
    void Guasto() {
        if (guasto) guasto();
    }

    // Declared before scheda, so it is built first and destroyed last. The card never outlives the
    // form it uses.
    ui::Form form;
    std::unique_ptr<SchedaArchivio> scheda;
    int shown = 0, saved = 0;
    // Thrown from the window's own steps, when set.
    std::function<void()> guasto;
};

// Stores one new card with the given date and cause, appending one record and expecting the insert
// message.
void SaveCost(ts::Harness& h, Card& c, const std::string& data, const std::string& causale) {
    c.scheda->Nuovo();
    c.GetEdit("txtData").SetText(data);
    c.GetEdit("txtCausale").SetText(causale);
    h.ExpectMessage(ui::DialogType::Information, std::string(kMsgSchedaInserita));
    c.scheda->Salva();
}

} // namespace

TEST(Card, SaveAppendsThenRewritesAndChecksRequiredFieldsInOrder) {
    ts::Harness h;
    Card c(h);
    c.scheda->Nuovo();
    h.ExpectMessage(ui::DialogType::Warning,
                    "Attenzione: per salvare la scheda è necessario indicare la data.");
    c.scheda->Salva();
    EXPECT_EQ(c.form.Focused(), &c.GetEdit("txtData"));
    c.GetEdit("txtData").SetText("01/02/2024");
    // A cause of spaces only counts as missing, so the second warning comes and no file is
    // created.
    c.GetEdit("txtCausale").SetText("   ");
    h.ExpectMessage(ui::DialogType::Warning,
                    "Attenzione: per salvare la scheda è necessario indicare la causale.");
    c.scheda->Salva();
    EXPECT_EQ(c.form.Focused(), &c.GetEdit("txtCausale"));
    EXPECT_FALSE(rtl::FileExists(rtl::DataPath("Costi_Veicolo_1.pro")));

    c.GetEdit("txtCausale").SetText(" Gomme ");
    c.GetEdit("txtImporto").SetText("12,50");
    h.ExpectMessage(ui::DialogType::Information, "La scheda corrente è stata inserita in archivio.");
    c.scheda->Salva();
    EXPECT_EQ(c.Pos(), "1");
    EXPECT_EQ(c.saved, 1);
    // The stored bytes: Data at 0, Causale at 11, Importo at 106.
    const std::string raw = rtl::ReadWholeFile(rtl::DataPath("Costi_Veicolo_1.pro"), ts::kTestFileLimit);
    // One record fills the whole file: 122 bytes.
    ASSERT_EQ(raw.size(), 122u);
    // Each field is a length byte followed by the text. 0x0A is 10, the length of "01/02/2024", so
    // Causale starts at 11. " Gomme " is stored trimmed, with length 5.
    EXPECT_EQ(raw.substr(0, 11), "\x0A"
                                 "01/02/2024");
    EXPECT_EQ(raw.substr(11, 6), "\x05Gomme");
    EXPECT_EQ(raw.substr(106, 6), "\x05"
                                  "12,50");

    // The label now reads "1", so this save rewrites record 1 in place instead of appending.
    c.GetEdit("txtCausale").SetText("Freni");
    h.ExpectMessage(ui::DialogType::Information,
                    "Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
    c.scheda->Salva();
    EXPECT_EQ(c.Pos(), "1");
    EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Costi_Veicolo_1.pro"), ts::kTestFileLimit).substr(11, 6),
              "\x05"
              "Freni");

    // Save on a new card appends even an identical record.
    c.SetPos("");
    h.ExpectMessage(ui::DialogType::Information, "La scheda corrente è stata inserita in archivio.");
    c.scheda->Salva();
    EXPECT_EQ(c.Pos(), "2");
}

TEST(Card, BrowseOnEmptyOneAndThreeRecordArchives) {
    const std::string empty = std::string(kMsgArchivioVuoto);
    enum Cmd { First, Prev, Next, Last };
    // One case: the records stored first, the label before the command, the command, the label
    // expected after, and whether the empty-archive message shows.
    struct Case {
        int records;
        const char* before;
        Cmd cmd;
        const char* after;
        bool emptyMessage;
    } cases[] = {
        {0, "", First, "", true},
        {0, "", Prev, "", true},
        {0, "", Next, "", true},
        {0, "", Last, "", true},
        {0, "7", First, "7", true},
        {0, "7", Next, "", true},
        {1, "", Next, "1", false},
        {1, "", Prev, "1", false},
        {1, "1", Next, "1", false},
        {1, "1", Prev, "1", false},
        {1, "", Last, "1", false},
        {3, "2", First, "1", false},
        {3, "2", Last, "3", false},
        {3, "2", Next, "3", false},
        {3, "2", Prev, "1", false},
        {3, "3", Next, "3", false},
        {3, "3", Prev, "2", false},
        {3, "", Next, "1", false},
        {3, "", Prev, "1", false},
        {3, "1", Prev, "1", false},
        // Next looks at the number only when there is a record to go to.
        {0, "x", Next, "", true},
        {3, "0", Next, "1", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.records << " records, from \"" << k.before << "\", command " << k.cmd);
        ts::Harness h;
        Card c(h);
        // Record i gets the cause "Voce i", so the cause shown proves which record was loaded.
        for (int i = 1; i <= k.records; ++i)
            SaveCost(h, c, "0" + std::to_string(i) + "/01/2024", "Voce " + std::to_string(i));
        // Nuovo clears the fields, and shown is reset, so only a load done by the command itself
        // shows up below.
        c.scheda->Nuovo();
        c.SetPos(k.before);
        c.shown = 0;
        if (k.emptyMessage) h.ExpectMessage(ui::DialogType::Information, empty);
        switch (k.cmd) {
        case First:
            c.scheda->Primo();
            break;
        case Prev:
            c.scheda->Indietro();
            break;
        case Next:
            c.scheda->Avanti();
            break;
        case Last:
            c.scheda->Ultimo();
            break;
        }
        h.Verify();
        EXPECT_EQ(c.Pos(), k.after);
        // The card counts as moved when the label changed or started empty. E.g. with 1 record,
        // from "" Next gives "1" and loads "Voce 1", while from "1" it loads nothing.
        const bool moved = std::string(k.after) != k.before || std::string(k.before).empty();
        if (!k.emptyMessage && moved) {
            EXPECT_EQ(c.GetEdit("txtCausale").Text(), "Voce " + std::string(k.after));
            EXPECT_EQ(c.shown, 1);
        } else {
            EXPECT_EQ(c.shown, 0);
            EXPECT_EQ(c.GetEdit("txtCausale").Text(), "");
        }
        // Expected for every case, also with no record saved, so browsing alone leaves the archive
        // file in place.
        EXPECT_TRUE(rtl::FileExists(rtl::DataPath("Costi_Veicolo_1.pro")));
    }
}

TEST(Card, AccessFailuresShowTheWindowsDialogKind) {
    ts::Harness h;
    // A folder that cannot hold the archive: its path runs through a file.
    { std::ofstream(rtl::DataPath("file")) << "x"; }
    Card c(h, rtl::DataPath("file/Costi.pro"));
    EXPECT_EQ(kMsgAccessoArchivio,
              "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
              "Accertarsi di possedere i privilegi di scrittura nella cartella dei dati del programma.");
    const std::string msg = ts::Fallito(ts::kAccessoArchivio, rtl::DataPath("file/Costi.pro"),
                                        "Una parte del percorso non è una cartella.");
    // With no number, Primo fails as a Warning, and Avanti fails as an Error that leaves the label
    // empty.
    c.SetPos("");
    h.ExpectMessage(ui::DialogType::Warning, msg); // this card reports First as a warning
    c.scheda->Primo();
    h.ExpectMessage(ui::DialogType::Error, msg);
    c.scheda->Avanti();
    EXPECT_EQ(c.Pos(), ""); // the working "0" of Next never shows
    // With a number, the label stays "4" through Indietro, Ultimo and a failed Salva, and no save
    // is counted.
    c.SetPos("4");
    h.ExpectMessage(ui::DialogType::Error, msg);
    c.scheda->Indietro();
    h.ExpectMessage(ui::DialogType::Error, msg);
    c.scheda->Ultimo();
    EXPECT_EQ(c.Pos(), "4");
    c.GetEdit("txtData").SetText("x");
    c.GetEdit("txtCausale").SetText("y");
    h.ExpectMessage(ui::DialogType::Error, msg);
    c.scheda->Salva();
    EXPECT_EQ(c.Pos(), "4");
    EXPECT_EQ(c.saved, 0);
}

// Only a failure of the data is the command's access message. A fault of
// the program, or memory run out, is no archive failure: it reaches the
// standard error box with its own text.
TEST(Card, OnlyDataFailuresBecomeTheAccessMessage) {
    // A command paired with the dialog kind this card uses for its access message.
    struct Comando {
        const char* nome;
        void (SchedaArchivio::*esegui)();
        ui::DialogType accesso; // the dialog kind of its access message in this card
    };
    const Comando comandi[] = {{"Nuovo", &SchedaArchivio::Nuovo, ui::DialogType::Error},
                               {"Salva", &SchedaArchivio::Salva, ui::DialogType::Error},
                               {"Primo", &SchedaArchivio::Primo, ui::DialogType::Warning},
                               {"Duplica", &SchedaArchivio::Duplica, ui::DialogType::Error}};
    // A fault thrown from a hook. Data faults expect the access message, and program faults expect
    // the standard error box with their own text.
    struct Guasto {
        std::function<void()> lancia;
        std::string erroreStandard; // empty: the access message
        std::string accesso;        // that message
    };
    // A file error adds the file and reason to the access message, a record failure gives the
    // plain one, and a logic error or out-of-memory passes its what() text to the error box.
    const Guasto guasti[] = {
        {[] { throw rtl::FileError("Errore di scrittura: disco pieno", "Costi_Veicolo_1.pro"); }, "",
         ts::Fallito(ts::kAccessoArchivio, "Costi_Veicolo_1.pro", "Errore di scrittura: disco pieno")},
        {[] { throw common::AccessoArchivio("record 9 assente"); }, "", std::string(kMsgAccessoArchivio)},
        {[] { throw std::logic_error("campo sconosciuto: Targa"); }, "campo sconosciuto: Targa", ""},
        {[] { throw std::bad_alloc(); }, std::bad_alloc().what(), ""},
    };
    for (const Comando& comando : comandi) {
        for (const Guasto& guasto : guasti) {
            SCOPED_TRACE(std::string(comando.nome) + " " + guasto.erroreStandard);
            ts::Harness h;
            Card c(h);
            // A stored card, so Primo has a record to show and Duplica is allowed to reach its own
            // steps.
            SaveCost(h, c, "01/01/2024", "Uno"); // a stored card, for Primo and Duplica
            c.guasto = guasto.lancia;
            // The command runs from a button click, so the exception takes the same path as one
            // caused by a user's click.
            c.form.Get<ui::Button>("btnComando").OnClick = [&] { (c.scheda.get()->*comando.esegui)(); };
            if (guasto.erroreStandard.empty())
                h.ExpectMessage(comando.accesso, guasto.accesso);
            else
                h.ExpectMessage(ui::DialogType::Error, guasto.erroreStandard);
            h.Click(c.form.Get<ui::Button>("btnComando"));
            h.Verify();
        }
    }
}

TEST(Card, BadRecordNumbersFailWithoutWriting) {
    ts::Harness h;
    Card c(h);
    SaveCost(h, c, "01/01/2024", "Uno");
    const std::string before = rtl::ReadWholeFile(rtl::DataPath("Costi_Veicolo_1.pro"), ts::kTestFileLimit);
    // With one record stored, a non-number, zero, a number past the end and a negative number each
    // fail before writing. The label and the file bytes stay as they were.
    for (const char* bad : {"abc", "0", "3", "-1"}) {
        SCOPED_TRACE(bad);
        c.SetPos(bad);
        h.ExpectMessage(ui::DialogType::Error, std::string(kMsgAccessoArchivio));
        c.scheda->Salva();
        EXPECT_EQ(c.Pos(), bad);
        EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Costi_Veicolo_1.pro"), ts::kTestFileLimit), before);
    }
    // With a record to go to, Avanti reads the number and fails on "x". With an empty archive, the
    // browse table above shows the same "x" passing.
    c.SetPos("x");
    h.ExpectMessage(ui::DialogType::Error, std::string(kMsgAccessoArchivio));
    c.scheda->Avanti();
    EXPECT_EQ(c.Pos(), "x");
}

TEST(Card, FocusMovesToHiddenButtonBeforeOrAfterTheChecks) {
    // The field being typed in fills the date when it loses the focus: only
    // a card that moves the focus before its checks sees the date.
    for (auto focus : {ConfigScheda::Focus::PrimaDeiControlli, ConfigScheda::Focus::DopoIControlli}) {
        const bool before = focus == ConfigScheda::Focus::PrimaDeiControlli;
        SCOPED_TRACE(before ? "before" : "after");
        ts::Harness h;
        Card c(h, "", focus);
        c.scheda->Nuovo();
        // The test wires txtImporto's OnExit to fill the date, so the date exists only once
        // txtImporto loses the focus.
        c.GetEdit("txtImporto").OnExit = [&] { c.GetEdit("txtData").SetText("01/01/2024"); };
        c.GetEdit("txtCausale").SetText("c");
        c.GetEdit("txtImporto").SetFocus();
        // Moving the focus before the checks runs that OnExit first, so the save passes at once.
        if (before) {
            h.ExpectMessage(ui::DialogType::Information, std::string(kMsgSchedaInserita));
            c.scheda->Salva();
            EXPECT_EQ(c.Pos(), "1");
            EXPECT_EQ(c.form.Focused(), &c.form.Get<ui::Control>("btnFocus"));
        } else {
            // With the focus moved after the checks, the date is still empty and the save is
            // refused. The warning's move to the date triggers OnExit, which lets the next save
            // pass.
            h.ExpectMessage(ui::DialogType::Warning,
                            "Attenzione: per salvare la scheda è necessario indicare la data.");
            c.scheda->Salva();
            EXPECT_EQ(c.Pos(), "");
            // The warning took the focus to the date; the next save passes
            // the checks and then leaves the focus on the hidden button.
            h.ExpectMessage(ui::DialogType::Information, std::string(kMsgSchedaInserita));
            c.scheda->Salva();
            EXPECT_EQ(c.form.Focused(), &c.form.Get<ui::Control>("btnFocus"));
        }
    }
}

TEST(Card, DuplicateNeedsAStoredCardAndEmptiesTheNumber) {
    ts::Harness h;
    Card c(h);
    c.scheda->Nuovo();
    c.GetEdit("txtData").SetText("01/01/2024");
    // A card with no number has not been stored, so Duplica only warns.
    h.ExpectMessage(ui::DialogType::Warning, std::string(kMsgDuplicaNonSalvata));
    c.scheda->Duplica();
    SaveCost(h, c, "01/01/2024", "Uno");
    EXPECT_EQ(c.Pos(), "1");
    h.ExpectMessage(ui::DialogType::Information,
                    "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                    "Al termine premere Salva per inserire la scheda in archivio.");
    c.scheda->Duplica();
    // Duplica keeps the fields, empties the number and puts the focus on the date, so the next
    // Salva appends record 2.
    EXPECT_EQ(c.Pos(), "");
    EXPECT_EQ(c.GetEdit("txtCausale").Text(), "Uno");
    EXPECT_EQ(c.form.Focused(), &c.GetEdit("txtData"));
    h.ExpectMessage(ui::DialogType::Information, std::string(kMsgSchedaInserita));
    c.scheda->Salva();
    EXPECT_EQ(c.Pos(), "2");
}

namespace {
// Each field is a length byte plus its capacity: Nome takes 21 bytes and Ferie 3, so a record is
// 24 bytes, Ferie sits at offset 21 and record 2's Ferie at 24 + 21.
constexpr FieldDef kFlagFields[] = {{"Nome", 20}, {"Ferie", 2}};
constexpr RecordType kFlagRec = MakeRecordType("TProvaRec", kFlagFields);
constexpr std::string_view kFlagLayout = R"(form TfrmFlag caption="Flag" client=300x200
edit txtNome bounds=0,0,100,20
checkbox chkFerie bounds=0,20,100,20 text="In ferie"
label lblPosizione bounds=0,40,100,20
)";
} // namespace

TEST(Card, CheckBoxFieldsStoreSiOrNoAndLoadOnlyThose) {
    ts::Harness h;
    ui::Form form(h.app);
    ui::LoadLayout(form, kFlagLayout);
    ConfigScheda c;
    const std::string path = rtl::DataPath("Prova.pro");
    c.archivio = [path] { return path; };
    c.record = &kFlagRec;
    SchedaArchivio scheda(form, form.Get<ui::Label>("lblPosizione"), std::move(c));
    form.Show();
    auto& chk = form.Get<ui::CheckBox>("chkFerie");

    form.Get<ui::Edit>("txtNome").SetText("Rossi");
    chk.SetChecked(true);
    h.ExpectMessage(ui::DialogType::Information, std::string(kMsgSchedaInserita));
    scheda.Salva();
    chk.SetChecked(false);
    form.Get<ui::Label>("lblPosizione").SetText("");
    h.ExpectMessage(ui::DialogType::Information, std::string(kMsgSchedaInserita));
    scheda.Salva();
    // Record 3 written by another program, with an empty flag.
    std::string raw = rtl::ReadWholeFile(path, ts::kTestFileLimit);
    // A ticked box is stored as a two-byte text and a cleared one as "No", each behind the length
    // byte 2.
    EXPECT_EQ(raw.substr(21, 3), "\x02S\xEC");
    EXPECT_EQ(raw.substr(24 + 21, 3), "\x02No");
    // A hand-written record 3 of 24 bytes: length 5 and the five letters, 15 zero bytes to fill
    // Nome's 21, then 3 zero bytes for an empty Ferie.
    raw += std::string("\x05"
                       "Bruno",
                       6) +
           std::string(15, '\0') + std::string(3, '\0');
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << raw; }

    struct Step {
        void (SchedaArchivio::*cmd)();
        bool before;
        bool after;
    } steps[] = {
        {&SchedaArchivio::Primo, false, true},  // "Sì" ticks
        {&SchedaArchivio::Avanti, true, false}, // "No" clears
        {&SchedaArchivio::Avanti, true, true},  // empty leaves the box as it was
        {&SchedaArchivio::Indietro, true, false},
    };
    for (const Step& s : steps) {
        chk.SetChecked(s.before);
        (scheda.*s.cmd)();
        EXPECT_EQ(chk.Checked(), s.after) << "at record " << form.Get<ui::Label>("lblPosizione").Text();
    }
    // A new card starts with the box cleared.
    scheda.Nuovo();
    EXPECT_FALSE(chk.Checked());
}
