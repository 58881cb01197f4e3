/*
 * Tests the driver search window: each test builds a ts::Harness, seeds the driver archive with
 * dt::AggiungiConduttore, shows a TfrmTrovaAnagrafica and runs the search through Cerca. It then
 * checks the padded list lines, the count labels, the focus and the highlight rectangles. Each new
 * set of records is listed from a freshly built window. RecallTest adds a driver card, and a trip
 * sheet registered as frmFogli, then opens the search modally as a caller would. It checks which
 * of the two takes the double-clicked record, depending on the tag written into lblMemory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/TrovaAnagrafica.h"
#include "platform/report/Report.h"
#include "platform/rtl/Text.h"
#include "tests/drivers/DriverCard.h"
#include "tests/support/FileMessages.h"
#include "tests/support/Outputs.h"
#include "tripsheets/Fogli.h"

namespace {

// A column as the list shows it, padded by hand.
std::string Pad(std::string s, std::size_t width) {
    // resize pads with blanks or cuts to width, counting bytes: Pad("Fiat", 6) gives "Fiat  ".
    s.resize(width, ' ');
    return s;
}

// Sets each given edit in order, presses "Cerca" through the harness and returns the list lines;
// with no criteria, the search runs on whatever the edits already hold.
std::vector<std::string> Cerca(ts::Harness& h, TfrmTrovaAnagrafica& w,
                               const std::vector<std::pair<ui::Edit*, std::string>>& criteri = {}) {
    for (const auto& [edit, testo] : criteri)
        edit->SetText(testo);
    h.Click(w.btnCerca);
    return w.lstRecords.Items();
}

TEST(DriverSearch, LinesSortAndCountLine) {
    ts::Harness h;
    TfrmTrovaAnagrafica w(h.app);
    w.Show();
    EXPECT_EQ(w.Caption(), " Trova conduttori in archivio");
    EXPECT_EQ(w.Focused(), &w.txtConducente);
    EXPECT_TRUE(w.panAvvio.Visible());
    EXPECT_FALSE(w.panContainer.Visible());
    // A missing archive is created empty and lists nothing.
    EXPECT_TRUE(Cerca(h, w).empty());
    // The first search creates the missing archive file, swaps the start panel for the list and
    // moves focus to the find-next edit.
    EXPECT_TRUE(rtl::FileExists(h.DataFolder() + "Conducenti.pro"));
    EXPECT_EQ(w.lblTrovate.Text(), "Il presente elenco contiene 0 schede.");
    EXPECT_TRUE(w.panContainer.Visible());
    EXPECT_FALSE(w.panAvvio.Visible());
    EXPECT_EQ(w.Focused(), &w.txtTrova);

    // Arguments by position: name, mobile, make, model, plate, two flags, note; the note " da
    // sentire " comes out trimmed in the line.
    dt::AggiungiConduttore("Rossi Mario", "333 1234567", "Fiat", "Panda", "AB123CD", "No", "No",
                           " da sentire ");
    TfrmTrovaAnagrafica uno(h.app);
    uno.Show();
    const std::vector<std::string> righe = Cerca(h, uno);
    ASSERT_EQ(righe.size(), 1u);
    // Layout: name padded to 30, "  Cel. " and phone to 14, make and model joined by a blank to
    // 30, "  Targa: " and plate to 12, then "  Note: " and the note.
    EXPECT_EQ(righe[0], Pad("Rossi Mario", 30) + "  Cel. " + Pad("333 1234567", 14) + "  " +
                            Pad("Fiat Panda", 30) + "  Targa: " + Pad("AB123CD", 12) + "  Note: da sentire");
    EXPECT_EQ(uno.lblTrovate.Text(), "Il presente elenco contiene 1 schede.");

    // Long values are cut to their columns; an empty model leaves the make
    // alone; a to z sort as A to Z, accented letters by their codes.
    dt::AggiungiConduttore("Zanardi Alessandro Maria Giuseppe", "33312345678901234", "Alfa Romeo",
                           "Giulia Quadrifoglio Verde", "ABCDEFGHIJKLMN");
    // The two Bianchi cards differ only in case; the expected list puts "Bianchi" first although
    // it is added after "bianchi".
    dt::AggiungiConduttore("bianchi", "1", "Fiat", "", "X");
    dt::AggiungiConduttore("ÉMILE", "2", "", "", "");
    dt::AggiungiConduttore("Bianchi", "0", "Fiat", "", "X");
    TfrmTrovaAnagrafica tutti(h.app);
    tutti.Show();
    const std::vector<std::string> tutte = Cerca(h, tutti);
    // Zanardi's 33-character name is cut to 30, the 17 digits to 14, "Alfa Romeo Giulia
    // Quadrifoglio Verde" to 30 and the plate to 12. The ÉMILE line spells out 25 blanks rather
    // than going through Pad, which sizes by bytes.
    const std::vector<std::string> attese = {
        Pad("Bianchi", 30) + "  Cel. " + Pad("0", 14) + "  " + Pad("Fiat", 30) + "  Targa: " + Pad("X", 12) +
            "  Note: ",
        Pad("bianchi", 30) + "  Cel. " + Pad("1", 14) + "  " + Pad("Fiat", 30) + "  Targa: " + Pad("X", 12) +
            "  Note: ",
        Pad("Rossi Mario", 30) + "  Cel. " + Pad("333 1234567", 14) + "  " + Pad("Fiat Panda", 30) +
            "  Targa: " + Pad("AB123CD", 12) + "  Note: da sentire",
        "Zanardi Alessandro Maria Giuse  Cel. 33312345678901  Alfa Romeo Giulia Quadrifoglio  Targa: "
        "ABCDEFGHIJKL"
        "  Note: ",
        "ÉMILE" + std::string(25, ' ') + "  Cel. " + Pad("2", 14) + "  " + Pad("", 30) +
            "  Targa: " + Pad("", 12) + "  Note: ",
    };
    EXPECT_EQ(tutte, attese);
    EXPECT_EQ(tutti.lblTrovate.Text(), "Il presente elenco contiene 5 schede.");
}

// Each case fills one edit on a fresh window and compares the trimmed first columns. A criterion
// matches anywhere in its field, and only a to z fold, so "niccolò" misses "NICCOLÒ". A leading
// blank is kept, so " rossi" finds nothing, while an edit holding only blanks is no criterion.
TEST(DriverSearch, CriteriaMatchEveryGivenFieldIgnoringCaseOfAToZ) {
    ts::Harness h;
    dt::AggiungiConduttore({{"Conducente", "ROSSI MARIO"},
                            {"CodFisc", "RSSMRA85T10A562S"},
                            {"Citta", "Roma"},
                            {"Marca", "Fiat"},
                            {"Modello", "Panda 4x4"},
                            {"Targa", "AB123CD"}});
    dt::AggiungiConduttore({{"Conducente", "Rossi"},
                            {"Patenti", "B"},
                            {"Citta", "Forlì"},
                            {"Marca", "Fiat"},
                            {"Modello", "Punto"},
                            {"Veicolo", "Autovettura"},
                            {"Programma", "agosto"}});
    dt::AggiungiConduttore({{"Conducente", "NICCOLÒ Verdi"}, {"Note", "esperto"}, {"Marca", "Iveco"}});
    const struct {
        const char* edit;
        std::string testo;
        std::vector<std::string> nomi; // first column of the lines found
        // The number of criteria given, as lblConta shows it.
        int conta;
    } cases[] = {
        {"txtConducente", "rossi", {"Rossi", "ROSSI MARIO"}, 1},
        {"txtConducente", "niccolò", {}, 1},
        {"txtConducente", "NICCOLÒ", {"NICCOLÒ Verdi"}, 1},
        {"txtConducente", " rossi", {}, 1},
        {"txtConducente", "i m", {"ROSSI MARIO"}, 1},
        {"txtCodFisc", "a562", {"ROSSI MARIO"}, 1},
        {"txtPatenti", "b", {"Rossi"}, 1},
        {"txtCitta", "forl", {"Rossi"}, 1},
        {"txtVeicolo", "auto", {"Rossi"}, 1},
        {"txtTarga", "ab1", {"ROSSI MARIO"}, 1},
        {"txtMarca", "FIAT", {"Rossi", "ROSSI MARIO"}, 1},
        {"txtModello", "punto", {"Rossi"}, 1},
        {"txtProgramma", "AGO", {"Rossi"}, 1},
        {"txtNote", "esp", {"NICCOLÒ Verdi"}, 1},
        // Only blanks: no criterion given, every driver listed.
        {"txtModello", " ", {"NICCOLÒ Verdi", "Rossi", "ROSSI MARIO"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " = '" + c.testo + "'");
        TfrmTrovaAnagrafica w(h.app);
        w.Show();
        w.Get<ui::Edit>(c.edit).SetText(c.testo);
        const std::vector<std::string> righe = Cerca(h, w);
        std::vector<std::string> nomi;
        for (const std::string& r : righe)
            nomi.push_back(rtl::Trim(r.substr(0, r.find("  Cel. "))));
        EXPECT_EQ(nomi, c.nomi);
        EXPECT_EQ(w.lblConta.Text(), std::to_string(c.conta));
    }
    // A criterion of blanks is no criterion: it cannot make up for a plate
    // that does not match.
    TfrmTrovaAnagrafica b(h.app);
    b.Show();
    // The blank model is ignored; "zz" matches no plate, so the list is empty and one criterion is
    // counted.
    EXPECT_TRUE(Cerca(h, b, {{&b.txtModello, " "}, {&b.txtTarga, "zz"}}).empty());
    EXPECT_EQ(b.lblConta.Text(), "1");

    TfrmTrovaAnagrafica w(h.app);
    w.Show();
    // Every given criterion must match: "fiat" fits both Rossi cards, "roma" only ROSSI MARIO, so
    // one line is listed and two criteria are counted.
    const auto righe = Cerca(h, w, {{&w.txtMarca, "fiat"}, {&w.txtCitta, "roma"}});
    ASSERT_EQ(righe.size(), 1u);
    // rfind at position 0 checks that the line starts with the name.
    EXPECT_EQ(righe[0].rfind("ROSSI MARIO", 0), 0u);
    EXPECT_EQ(w.lblConta.Text(), "2");
    EXPECT_EQ(w.lblTrovate.Text(), "Il presente elenco contiene 1 schede.");
}

TEST(DriverSearch, EnterRingAndHighlight) {
    ts::Harness h;
    TfrmTrovaAnagrafica w(h.app);
    w.Show();
    // The order Return walks through; the last edit leads back to the first.
    const char* ring[] = {"Conducente", "CodFisc", "Patenti", "Citta",     "Veicolo",
                          "Targa",      "Marca",   "Modello", "Programma", "Note"};
    for (std::size_t i = 0; i < std::size(ring); ++i) {
        SCOPED_TRACE(ring[i]);
        ui::Edit& e = w.Get<ui::Edit>(std::string("txt") + ring[i]);
        ui::Rectangle& eff =
            w.Get<ui::Rectangle>("effCampo" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
        h.Focus(e);
        EXPECT_TRUE(eff.Visible());
        h.Press(w, ui::vk::Return);
        EXPECT_FALSE(eff.Visible());
        EXPECT_EQ(w.Focused(), w.FindControl(std::string("txt") + ring[(i + 1) % std::size(ring)]));
    }
    // The "wait" note shows as soon as the mouse goes down on "Cerca", and
    // goes when the window closes.
    ui::MouseEvent e;
    // The mouse-down handler is called directly with a default event, so the wait note can be
    // checked before the click's search runs.
    w.btnCerca.OnMouseDown(e);
    EXPECT_TRUE(w.lblAttendere.Visible());
    EXPECT_EQ(w.lblAttendere.Text(), "Ricerca schede in corso. Attendere...");
    h.Click(w.btnCerca);
    ui::Rectangle& effTrova = w.Get<ui::Rectangle>("effTrova");
    EXPECT_TRUE(effTrova.Visible());
    h.Press(w, ui::vk::Return);
    // Return in the find-next edit moves focus to btnTrova and hides its highlight.
    EXPECT_EQ(w.Focused(), &w.btnTrova);
    EXPECT_FALSE(effTrova.Visible());
    h.Click(w.btnChiudi);
    EXPECT_FALSE(w.lblAttendere.Visible());
    EXPECT_EQ(w.lstRecords.Count(), 0);
}

TEST(DriverSearch, FindNextAndPrint) {
    ts::Harness h;
    // Resets the captured output so the print count starts from zero.
    ts::GetHeadlessOutput() = ts::HeadlessOutput();
    TfrmTrovaAnagrafica vuota(h.app);
    vuota.Show();
    Cerca(h, vuota);
    // Focus is on the find-next edit after a search; with an empty list, find-next only shows the
    // message.
    h.Type(vuota, "x");
    h.ExpectShowMessage("Ricerca non applicabile: la lista non contiene nessuna voce.");
    h.Click(vuota.btnTrova);
    h.Verify();

    dt::AggiungiConduttore("Anna", "1", "Fiat", "Panda", "A", "No", "No", "turni di notte");
    dt::AggiungiConduttore("Bruno", "2", "Fiat", "Punto", "B");
    dt::AggiungiConduttore("Carla", "3", "Iveco", "Daily", "C", "No", "No", "notte");
    TfrmTrovaAnagrafica w(h.app);
    w.Show();
    Cerca(h, w);
    // Matching ignores case and wraps: "NOTTE" finds Anna (0), then Carla (2), then Anna again.
    h.Type(w, "NOTTE");
    h.Click(w.btnTrova);
    EXPECT_EQ(w.lstRecords.ItemIndex(), 0);
    h.Click(w.btnTrova);
    EXPECT_EQ(w.lstRecords.ItemIndex(), 2);
    h.Click(w.btnTrova);
    EXPECT_EQ(w.lstRecords.ItemIndex(), 0);
    w.txtTrova.SetText("punto");
    h.Click(w.btnTrova);
    // The search covers the model column too: "punto" finds Bruno at index 1.
    EXPECT_EQ(w.lstRecords.ItemIndex(), 1);

    h.Click(w.btnStampa);
    ASSERT_EQ(ts::GetHeadlessOutput().printed.size(), 1u);
    EXPECT_EQ(w.frxReport.GetMemo("txtTitolo").Text(), "Riepilogo conduttori in archivio");
    // The printed summary holds exactly the list lines.
    EXPECT_EQ(w.frxReport.GetMemo("txtRiepilogo").Lines(), w.lstRecords.Items());
}

// Rossi has a province, an IBAN, a set holiday flag, an empty travel flag and a second attachment;
// Verdi has the opposite flags.
class RecallTest : public dt::CardTest {
protected:
    TfrmFogli fogli{h.app};
    RecallTest() {
        // The trip sheet member is published as the global frmFogli for the search window to
        // reach.
        frmFogli = &fogli;
        dt::AggiungiConduttore({{"Conducente", "Rossi"},
                                {"TelCel", "333"},
                                {"Marca", "Fiat"},
                                {"Modello", "Panda"},
                                {"Targa", "AB123CD"},
                                {"Prov", "RM"},
                                {"Iban", "IT60"},
                                {"Ferie", "Sì"},
                                {"Trasferte", ""},
                                {"File02", "b.pdf"},
                                {"Desc02", "Libretto"}});
        dt::AggiungiConduttore({{"Conducente", "Verdi"},
                                {"TelCel", "444"},
                                {"Marca", "Iveco"},
                                {"Modello", "Daily"},
                                {"Targa", "ZZ999ZZ"},
                                {"Ferie", "No"},
                                {"Trasferte", "Sì"}});
    }
    // Clears the global before the member trip sheet is destroyed, so it never points at a dead
    // window.
    ~RecallTest() override { frmFogli = nullptr; }

    // Opens the search as `chiamante` opens it (its owner and its way back)
    // and recalls line `riga` (-1: none selected) under `tag`.
    template <class Chiamante> void Richiama(Chiamante& chiamante, const std::string& tag, int riga) {
        // The handler runs when the modal search shows: it tags the caller, searches,
        // double-clicks line riga (or the list with nothing selected) and checks that the window
        // has closed.
        h.OnModal<TfrmTrovaAnagrafica>([&](TfrmTrovaAnagrafica& w) {
            w.lblMemory.SetText(tag);
            Cerca(h, w);
            if (riga >= 0)
                h.DblClickItem(w.lstRecords, riga);
            else
                h.DblClick(w.lstRecords);
            EXPECT_FALSE(w.Visible());
        });
        // The caller is passed as both the owner and the way back.
        auto w = std::make_unique<TfrmTrovaAnagrafica>(h.app, &chiamante, &chiamante);
        w->ShowModal();
    }
    std::string Fogli(const char* edit) { return fogli.Get<ui::Edit>(edit).Text(); }
};

TEST_F(RecallTest, IntoTheDriverCard) {
    card.chkTrasferte.SetChecked(true);
    card.lblFile01.SetText("vecchio");
    Richiama(card, " anagrafica ", 0);
    EXPECT_EQ(card.txtConducente.Text(), "Rossi");
    EXPECT_EQ(card.txtProv.Text(), "RM");
    EXPECT_EQ(card.txtIban.Text(), "IT60");
    EXPECT_TRUE(card.chkFerie.Checked());
    // An empty flag leaves the box as it was, so the box checked beforehand stays checked.
    EXPECT_TRUE(card.chkTrasferte.Checked()); // an empty flag leaves the box
    // A record without a first attachment empties the label rather than keeping "vecchio".
    EXPECT_EQ(card.lblFile01.Text(), "");
    EXPECT_EQ(card.lblFile02.Text(), "b.pdf");
    EXPECT_EQ(card.lblDesc02.Text(), "Libretto");
    // lblPosizione holds the record's 1-based place in the archive.
    EXPECT_EQ(card.lblPosizione.Text(), "1");
    EXPECT_EQ(Fogli("txtConduttore"), "");

    Richiama(card, "anagrafica", 1);
    EXPECT_EQ(card.txtConducente.Text(), "Verdi");
    EXPECT_FALSE(card.chkFerie.Checked());
    EXPECT_EQ(card.lblPosizione.Text(), "2");
    // Edited and saved, the recalled record is rewritten.
    card.txtNote.SetText("nota");
    Save(dt::kModificata);
    // Saving rewrites the recalled record in place: the archive stays two records of 3206 bytes.
    EXPECT_EQ(dt::Archivio().size(), 2u * 3206u);
}

TEST_F(RecallTest, IntoTheTripSheet) {
    fogli.Get<ui::Edit>("txtDataApertura").SetText("01/02/2026");
    Richiama(fogli, "fogli", 0);
    EXPECT_EQ(Fogli("txtConduttore"), "Rossi");
    EXPECT_EQ(Fogli("txtTelCel"), "333");
    // The trip sheet gets make and model joined as one vehicle, while its opening date is left
    // alone.
    EXPECT_EQ(Fogli("txtVeicolo"), "Fiat Panda");
    EXPECT_EQ(Fogli("txtTarga"), "AB123CD");
    EXPECT_EQ(Fogli("txtDataApertura"), "01/02/2026");
    EXPECT_EQ(card.txtConducente.Text(), "");
    EXPECT_EQ(card.lblPosizione.Text(), "");
}

TEST_F(RecallTest, OtherTagsAndNoSelectionCopyNothing) {
    // Tags are case-sensitive: "Anagrafica" copies nothing, like the empty tag and the other
    // callers' tags.
    for (const char* tag : {"", "Anagrafica", "autoparco", "registro"}) {
        SCOPED_TRACE(tag);
        Richiama(card, tag, 0);
        Richiama(fogli, tag, 0);
        EXPECT_EQ(card.txtConducente.Text(), "");
        EXPECT_EQ(Fogli("txtConduttore"), "");
    }
    // A double click with no line selected closes the search and copies nothing.
    Richiama(card, "anagrafica", -1);
    EXPECT_EQ(card.txtConducente.Text(), "");
    EXPECT_EQ(card.lblPosizione.Text(), "");
}

TEST(DriverSearch, AnArchiveThatCannotBeReadIsReported) {
    ts::Harness h;
    // A folder at the archive's path makes the read fail.
    rtl::CreateFolders(h.DataFolder() + "Conducenti.pro");
    TfrmTrovaAnagrafica w(h.app);
    w.Show();
    h.ExpectShowMessage(ts::NonUnFile(ts::kAccessoArchivio, h.DataFolder() + "Conducenti.pro"));
    h.Click(w.btnCerca);
    h.Verify();
    // After the failure, the start panel stays and the wait note is gone.
    EXPECT_TRUE(w.panAvvio.Visible());
    EXPECT_FALSE(w.panContainer.Visible());
    EXPECT_FALSE(w.lblAttendere.Visible());
}

} // namespace
