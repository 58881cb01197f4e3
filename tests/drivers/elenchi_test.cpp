// The three driver lists: drivers available for transfers, on holiday, in
// service.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drivers/Ferie.h"
#include "drivers/Servizio.h"
#include "drivers/Trasferte.h"
#include "platform/report/Report.h"
#include "tests/drivers/DriverCard.h"
#include "tests/support/FileMessages.h"
#include "tests/support/Outputs.h"

using dt::CardTest;

namespace {

// resize() pads with spaces up to width or cuts off whatever is longer. For example, Pad("333",
// 14) is "333" followed by 11 spaces, and a 31-character name padded to 30 loses its last letter.
// The expected lines are built this way because the lists print fixed-width columns.
std::string Pad(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// Each list as its card command opens it: the list's lines, its caption and
// the title of its printed list.
struct Elenco {
    // Name of the picture on the card that Apri clicks to open this list.
    const char* comando;
    // Class name of the list form. OnModal catches it under this name and ModalCount counts its
    // openings.
    const char* classe;
    // Expected window caption. It starts with a space, unlike titolo, which is compared with the
    // printed report's title memo.
    std::string caption;
    std::string titolo;
};
// Only the command, class, caption and title differ between the three lists. They share one form
// type, drivers::ElencoConduttori.
const Elenco kTrasferte = {"cmdTrasferte", "TfrmTrasferte", " Riepilogo conduttori disponibili per trasferte",
                           "Riepilogo conduttori disponibili per trasferte"};
const Elenco kFerie = {"cmdFerie", "TfrmFerie", " Riepilogo conduttori in ferie",
                       "Riepilogo conduttori in ferie"};
const Elenco kServizio = {"cmdServizio", "TfrmServizio", " Riepilogo conduttori in servizio",
                          "Riepilogo conduttori in servizio"};

class ListTest : public CardTest {
protected:
    // Resets the captured output so each test starts with no print jobs.
    // FindNextPrintAndTheFindField relies on this when it asserts exactly one.
    ListTest() { ts::GetHeadlessOutput() = ts::HeadlessOutput(); }

    // Opens the list from the card and runs `fai` on it while it is shown.
    void Apri(const Elenco& e, const std::function<void(drivers::ElencoConduttori&)>& fai) {
        // The handler is registered before the click so that it runs while the list is shown
        // modally. Every check on the open list therefore has to happen inside fai.
        h.OnModal(e.classe, [&](ui::Form& f) {
            auto& w = dynamic_cast<drivers::ElencoConduttori&>(f);
            EXPECT_EQ(w.Caption(), e.caption);
            // The list must be owned by the card it was opened from.
            EXPECT_EQ(w.Owner(), &card);
            fai(w);
        });
        h.Click(card.Get<ui::Picture>(e.comando));
        // aperture_ keeps this test's own count of openings per class. Each call raises the
        // expected total by one, which proves that the click opened exactly one more list of that
        // class.
        EXPECT_EQ(h.ModalCount(e.classe), ++aperture_[e.classe]);
    }
    // Copies the items while the list is open and returns them after it has closed.
    std::vector<std::string> Righe(const Elenco& e) {
        std::vector<std::string> righe;
        Apri(e, [&](drivers::ElencoConduttori& w) { righe = w.lstRecords.Items(); });
        return righe;
    }

private:
    // Openings per list class, keyed by Elenco::classe, used by Apri.
    std::map<std::string, int> aperture_;
};

// The arguments are name, mobile, make, model, plate, holiday flag, transfer flag, note and
// holiday programme. A driver joins a list only on an exact "Sì" or "No", so Neri ("si", "SI") and
// Gialli (empty) appear in none.
TEST_F(ListTest, EachListFiltersAndEndsItsLines) {
    dt::AggiungiConduttore("Rossi Mario", "333", "Fiat", "Panda", "AB123CD", "Sì", "Sì", "note R", "agosto");
    dt::AggiungiConduttore("Bianchi", "444", "Iveco", "Daily", "ZZ999ZZ", "No", "No", "note B", "luglio");
    dt::AggiungiConduttore("Verdi Giuseppe Alessandro Maria", "555", "Alfa Romeo",
                           "Giulia Quadrifoglio Verde", "CD456EF", "No", "Sì", "note V", "mai");
    dt::AggiungiConduttore("Neri", "666", "Fiat", "Uno", "X", "si", "SI", "", ""); // neither Sì nor No
    dt::AggiungiConduttore("Gialli", "777", "Fiat", "Uno", "Y", "", "", "", "");

    // Trasferte takes the drivers whose transfer flag is "Sì" (Rossi and Verdi). It uses
    // 30-character name and vehicle columns and ends with the note. Verdi's 31-character name is
    // cut to "...Mari", and "Alfa Romeo Giulia Quadrifoglio Verde" is cut to its first 30
    // characters.
    EXPECT_EQ(
        Righe(kTrasferte),
        (std::vector<std::string>{
            Pad("Rossi Mario", 30) + "  Cel. " + Pad("333", 14) + "  " + Pad("Fiat Panda", 30) +
                "  Targa: " + Pad("AB123CD", 12) + "  Note: note R",
            "Verdi Giuseppe Alessandro Mari  Cel. " + Pad("555", 14) + "  Alfa Romeo Giulia Quadrifoglio" +
                "  Targa: " + Pad("CD456EF", 12) + "  Note: note V",
        }));
    // Ferie takes the holiday flag "Sì" (only Rossi). It uses 26-character columns and ends with
    // the holiday programme instead of the note.
    EXPECT_EQ(Righe(kFerie), (std::vector<std::string>{
                                 Pad("Rossi Mario", 26) + "  Cel. " + Pad("333", 14) + "  " +
                                     Pad("Fiat Panda", 26) + "  Targa: " + Pad("AB123CD", 12) + "  agosto",
                             }));
    // Servizio takes the holiday flag "No" (Bianchi and Verdi), with the same 26-character layout.
    // At 26 characters Verdi's name is cut to "Verdi Giuseppe Alessandro " and the vehicle to
    // "Alfa Romeo Giulia Quadrifo".
    EXPECT_EQ(Righe(kServizio),
              (std::vector<std::string>{
                  Pad("Bianchi", 26) + "  Cel. " + Pad("444", 14) + "  " + Pad("Iveco Daily", 26) +
                      "  Targa: " + Pad("ZZ999ZZ", 12) + "  luglio",
                  "Verdi Giuseppe Alessandro   Cel. " + Pad("555", 14) + "  Alfa Romeo Giulia Quadrifo" +
                      "  Targa: " + Pad("CD456EF", 12) + "  mai",
              }));
}

// The whole line is the sort key, with only a to z compared as upper case. "bruno" and "BRUNO"
// therefore tie, and È is not folded, so Èva is expected after carla.
TEST_F(ListTest, SortedByLineWithAToZReadAsUpperCase) {
    // Holiday "No" and transfer "Sì" put every driver in Servizio.
    for (const char* nome : {"bruno", "Anna", "Èva", "BRUNO", "carla"})
        dt::AggiungiConduttore(nome, "1", "Fiat", "Panda", "X", "No", "Sì");
    std::vector<std::string> nomi;
    // The names have no spaces, so the text before the first space is the name.
    for (const std::string& r : Righe(kServizio))
        nomi.push_back(r.substr(0, r.find(' ')));
    // Lines equal but for the case of a to z keep the order of the file.
    EXPECT_EQ(nomi, (std::vector<std::string>{"Anna", "bruno", "BRUNO", "carla", "Èva"}));
}

TEST_F(ListTest, RecallFillsTheCardEvenWithACutName) {
    dt::AggiungiConduttore("Uno", "1", "Fiat", "Panda", "A", "No", "Sì");
    dt::AggiungiConduttore("Verdi Giuseppe Alessandro Maria", "555", "Alfa Romeo", "Giulia", "CD456EF", "No",
                           "Sì", "nota");
    // Text placed in the field so that the check below proves the recall overwrote it.
    card.txtConducente.SetText("prima");
    Apri(kTrasferte, [&](drivers::ElencoConduttori& w) {
        ASSERT_EQ(w.lstRecords.Count(), 2);
        // Sorted, "Uno" comes before "Verdi...", so item 1 is Verdi. The full 31-character name
        // comes back even though the line shows only 30, so the recall reads the record and not
        // the line text.
        h.DblClickItem(w.lstRecords, 1);
        EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(card.txtConducente.Text(), "Verdi Giuseppe Alessandro Maria");
    EXPECT_EQ(card.txtNote.Text(), "nota");
    EXPECT_FALSE(card.chkFerie.Checked());
    EXPECT_TRUE(card.chkTrasferte.Checked());
    // The position shown is the record's place in the archive: Verdi was added second.
    EXPECT_EQ(card.lblPosizione.Text(), "2");

    // A double click without a selected line copies nothing.
    h.Click(card.cmdNuovo);
    // cmdNuovo has just cleared the card, so the empty fields below show that the double click
    // with nothing selected closed the list without copying anything.
    Apri(kServizio, [&](drivers::ElencoConduttori& w) {
        h.DblClick(w.lstRecords);
        EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(card.txtConducente.Text(), "");
    EXPECT_EQ(card.lblPosizione.Text(), "");
}

// The address (Recapito) is not part of a Ferie line, so the two records give identical lines.
// Item 1 must still recall the second record, as the address "secondo" and position "2" show.
TEST_F(ListTest, EqualLinesRecallTheLaterDriver) {
    dt::AggiungiConduttore({{"Conducente", "Rossi"}, {"Ferie", "Sì"}, {"Recapito", "primo"}});
    dt::AggiungiConduttore({{"Conducente", "Rossi"}, {"Ferie", "Sì"}, {"Recapito", "secondo"}});
    Apri(kFerie, [&](drivers::ElencoConduttori& w) {
        ASSERT_EQ(w.lstRecords.Count(), 2);
        EXPECT_EQ(w.lstRecords.Items()[0], w.lstRecords.Items()[1]);
        h.DblClickItem(w.lstRecords, 1);
    });
    EXPECT_EQ(card.txtRecapito.Text(), "secondo");
    EXPECT_EQ(card.lblPosizione.Text(), "2");
}

TEST_F(ListTest, FindNextPrintAndTheFindField) {
    dt::AggiungiConduttore("Anna", "1", "Fiat", "Panda", "A", "Sì", "No", "", "notte");
    dt::AggiungiConduttore("Bruno", "2", "Fiat", "Punto", "B", "Sì", "No", "", "giorno");
    dt::AggiungiConduttore("Carla", "3", "Fiat", "Uno", "C", "Sì", "No", "", "NOTTE");
    Apri(kFerie, [&](drivers::ElencoConduttori& w) {
        // When the list opens, focus is in the find field and its highlight is on.
        EXPECT_EQ(w.Focused(), &w.txtTrova);
        EXPECT_TRUE(w.Get<ui::Rectangle>("effTrova").Visible());
        h.Type(w, "notte");
        // Enter only moves focus to the find button and hides the highlight. It selects nothing.
        h.Press(w, ui::vk::Return);
        EXPECT_EQ(w.Focused(), &w.btnTrova);
        EXPECT_FALSE(w.Get<ui::Rectangle>("effTrova").Visible());
        EXPECT_EQ(w.lstRecords.ItemIndex(), -1); // Enter does not search
        // Each click searches on from the current selection and ignores case. The first click
        // stops on Anna ("notte"); the second skips Bruno ("giorno") and stops on Carla ("NOTTE").
        h.Click(w.btnTrova);
        EXPECT_EQ(w.lstRecords.ItemIndex(), 0);
        h.Click(w.btnTrova);
        EXPECT_EQ(w.lstRecords.ItemIndex(), 2);
        h.Click(w.btnStampa);
        ASSERT_EQ(ts::GetHeadlessOutput().printed.size(), 1u);
        EXPECT_EQ(w.frxReport.GetMemo("txtTitolo").Text(), "Riepilogo conduttori in ferie");
        // The printed report's body holds exactly the list's lines, in order.
        EXPECT_EQ(w.frxReport.GetMemo("txtRiepilogo").Lines(), w.lstRecords.Items());
        h.Click(w.btnChiudi);
        // Closing empties the list.
        EXPECT_EQ(w.lstRecords.Count(), 0);
    });
    // Every driver here is on holiday with transfers "No", so neither Trasferte nor Servizio has
    // any lines.
    for (const Elenco* e : {&kTrasferte, &kServizio}) {
        Apri(*e, [&](drivers::ElencoConduttori& w) {
            EXPECT_EQ(w.lstRecords.Count(), 0);
            h.Type(w, "x");
            // On an empty list, searching shows a message instead of selecting.
            h.ExpectShowMessage("Ricerca non applicabile: la lista non contiene nessuna voce.");
            h.Click(w.btnTrova);
            h.Verify();
            h.Click(w.btnStampa);
            // Printing an empty list still sets that list's own title.
            EXPECT_EQ(w.frxReport.GetMemo("txtTitolo").Text(), e->titolo);
        });
    }
}

// A missing archive is created and lists nothing; one that cannot be read
// is said so, never shown as an empty list in silence.
TEST_F(ListTest, MissingAndUnreadableArchives) {
    // The first opening creates a missing archive and lists nothing.
    EXPECT_TRUE(Righe(kFerie).empty());
    EXPECT_TRUE(rtl::FileExists(rtl::DataPath("Conducenti.pro")));
    // A folder is put at the archive's path in place of the file, so opening it for reading fails.
    std::remove(rtl::DataPath("Conducenti.pro").c_str());
    rtl::CreateFolders(rtl::DataPath("Conducenti.pro"));
    for (const Elenco* e : {&kTrasferte, &kFerie, &kServizio}) {
        SCOPED_TRACE(e->classe);
        // Every list reports the failed access with the path and shows no lines.
        h.ExpectShowMessage(ts::NonUnFile(ts::kAccessoArchivio, rtl::DataPath("Conducenti.pro")));
        EXPECT_TRUE(Righe(*e).empty());
        h.Verify();
    }
}

// A damaged archive: a cut-short last record is not listed, and nothing is
// written.
TEST_F(ListTest, CutShortLastRecordIsNotListed) {
    dt::AggiungiConduttore("Uno", "1", "Fiat", "Panda", "A", "Sì", "No");
    dt::AggiungiConduttore("Due", "2", "Fiat", "Panda", "B", "Sì", "No");
    std::string file = dt::Archivio();
    // The two-record archive is cut short at a fixed length, so its last record is incomplete.
    file.resize(3206 + 1700);
    rtl::WriteWholeFile(rtl::DataPath("Conducenti.pro"), file);
    EXPECT_EQ(Righe(kFerie).size(), 1u);
    // Reading leaves the damaged file exactly as it was written and does not repair it.
    EXPECT_EQ(dt::Archivio(), file);
}

} // namespace
