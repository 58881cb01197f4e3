// The vehicle search: criteria, the list line and its order, the count line,
// find-next, print, and the recall into the three callers.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Archive.h"
#include "common/Records.h"
#include "drivers/Anagrafica.h"
#include "gate/Registro.h"
#include "platform/image/Image.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"
#include "tests/support/CardFixture.h"
#include "tests/support/Drawing.h"
#include "tests/support/FileMessages.h"
#include "tests/support/Harness.h"
#include "tests/support/Outputs.h"
#include "vehicles/Autoparco.h"
#include "vehicles/TrovaAutomezzi.h"

namespace {

using Campi = std::vector<std::pair<std::string, std::string>>;

// Each Campi lists only the fields to set; AggiungiRecord adds one record per entry, so record
// numbers follow the order of the vector.
void ScriviVeicoli(const std::vector<Campi>& veicoli) {
    for (const Campi& v : veicoli) {
        ts::AggiungiRecord(rtl::DataPath("Parco_Automezzi.pro"), common::TAutomezzoRec, v);
    }
}

// Three vehicles built for matching: Fiat and FIAT differ only in case, autovettura and
// Autovettura likewise, and Rossi appears in two owners, Mario Rossi and Carlo Rossini. Only the
// first has Autista, Colore, Alimentazione and Note.
const std::vector<Campi> kFlotta = {
    {{"Tipo", "Furgone"},
     {"Marca", "Fiat"},
     {"Modello", "Ducato Maxi"},
     {"Targa", "AA111AA"},
     {"Proprietario", "Mario Rossi"},
     {"Anno", "2019"},
     {"Chilometri", "80000"},
     {"Autista", "Luca Bianchi"},
     {"Colore", "Bianco"},
     {"Alimentazione", "Gasolio"},
     {"Note", "gancio traino"}},
    {{"Tipo", "autovettura"},
     {"Marca", "FIAT"},
     {"Modello", "Panda"},
     {"Targa", "BB222BB"},
     {"Proprietario", "Anna Verdi"},
     {"Anno", "2021"}},
    {{"Tipo", "Autovettura"},
     {"Marca", "Alfa Romeo"},
     {"Modello", "Giulia"},
     {"Targa", "CC333CC"},
     {"Proprietario", "Carlo Rossini"}},
};

// Sets each edit named in criteri, runs the search and returns the list lines; empty criteri leave
// every edit as it is, which lists the whole archive on a fresh form.
std::vector<std::string> Cerca(ts::Harness& h, TfrmTrovaAutomezzi& w,
                               const std::vector<std::pair<ui::Edit*, std::string>>& criteri) {
    for (const auto& [edit, testo] : criteri)
        edit->SetText(testo);
    h.Click(w.btnCerca);
    return w.lstRecords.Items();
}

TEST(VehicleSearch, LineColumnsOrderAndCountLine) {
    ts::Harness h;
    ScriviVeicoli(kFlotta);
    TfrmTrovaAutomezzi w(h.app);
    w.Show();
    EXPECT_EQ(w.Focused(), &w.txtTipo);
    const std::vector<std::string> righe = Cerca(h, w, {});
    ASSERT_EQ(righe.size(), 3u);
    // lblConta counts the criteria filled in, here none, while lblTrovate gives the number of
    // lines.
    EXPECT_EQ(w.lblConta.Text(), "0");
    EXPECT_EQ(w.lblTrovate.Text(), "Il presente riepilogo contiene 3 schede");
    EXPECT_TRUE(w.panContainer.Visible());
    EXPECT_FALSE(w.panAvvio.Visible());
    // The search switches from the criteria panel to the result panel and puts the focus in the
    // find box.
    EXPECT_EQ(w.Focused(), &w.txtTrova);
    // Sorted with a-z read as A-Z: both Autovettura lines come before Furgone.
    EXPECT_EQ(righe[0].substr(0, 11), "Autovettura");
    EXPECT_EQ(righe[1].substr(0, 11), "autovettura");
    // Columns are padded and joined by two blanks: type to 20, make and model to 30, the plate to
    // 12 after Targa:, the owner to 30 after Titolare:, the year to 10 after Anno:; the kilometres
    // end the line unpadded.
    const std::string furgone = "Furgone" + std::string(13, ' ') + "  Fiat Ducato Maxi" +
                                std::string(14, ' ') + "  Targa: AA111AA     " + "  Titolare: Mario Rossi" +
                                std::string(19, ' ') + "  Anno: 2019      " + "  Km: 80000";
    EXPECT_EQ(righe[2], furgone);
}

TEST(VehicleSearch, EveryGivenCriterionMustMatchIgnoringCaseOfAToZ) {
    struct Criterio {
        const char* edit;
        std::string testo;
    };
    struct Prova {
        std::vector<Criterio> criteri;
        std::vector<std::string> targhe;
        std::string conta;
    };
    // fiat finds both Fiat and FIAT, the autovettura first; FIAT with Rossi keeps only Mario
    // Rossi's Furgone; rossi also finds Rossini, matching part of a word; a blank before Fiat
    // finds nothing, since no make has one; traino and aa1 must both hold. conta is the number of
    // criteria given.
    const std::vector<Prova> prove = {
        {{{"txtMarca", "fiat"}}, {"BB222BB", "AA111AA"}, "1"},
        {{{"txtMarca", "FIAT"}, {"txtProprietario", "Rossi"}}, {"AA111AA"}, "2"},
        {{{"txtProprietario", "rossi"}}, {"CC333CC", "AA111AA"}, "1"},
        {{{"txtMarca", " Fiat"}}, {}, "1"}, // a leading blank must be matched too
        {{{"txtNote", "traino"}, {"txtTarga", "aa1"}}, {"AA111AA"}, "2"},
        {{{"txtAutista", "nessuno"}}, {}, "1"},
    };
    for (const Prova& p : prove) {
        // A fresh harness and archive for each case, so no criterion carries over.
        ts::Harness h;
        ScriviVeicoli(kFlotta);
        TfrmTrovaAutomezzi w(h.app);
        w.Show();
        for (const Criterio& c : p.criteri)
            w.Get<ui::Edit>(c.edit).SetText(c.testo);
        h.Click(w.btnCerca);
        std::vector<std::string> targhe;
        for (const std::string& r : w.lstRecords.Items())
            targhe.push_back(r.substr(r.find("Targa: ") + 7, 7));
        EXPECT_EQ(targhe, p.targhe) << p.criteri.front().testo;
        EXPECT_EQ(w.lblConta.Text(), p.conta);
        EXPECT_EQ(w.lblTrovate.Text(),
                  "Il presente riepilogo contiene " + std::to_string(p.targhe.size()) + " schede");
    }
}

TEST(VehicleSearch, CriteriaHighlightAndEnterRing) {
    ts::Harness h;
    TfrmTrovaAutomezzi w(h.app);
    w.Show();
    // effCampo09 is the highlight of txtMarca and effCampo04 that of txtNote; only the focused
    // edit's highlight is visible.
    auto& eff = w.Get<ui::Rectangle>("effCampo09");
    EXPECT_FALSE(eff.Visible());
    h.Focus(w.txtMarca);
    EXPECT_TRUE(eff.Visible());
    // Return walks the ten criteria edits in this order and comes back to txtMarca from
    // txtDestinazione.
    const std::vector<ui::Edit*> anello = {&w.txtMarca,   &w.txtModello,      &w.txtTarga,        &w.txtStato,
                                           &w.txtAutista, &w.txtMeccanico,    &w.txtProprietario, &w.txtNote,
                                           &w.txtTipo,    &w.txtDestinazione, &w.txtMarca};
    for (std::size_t i = 1; i < anello.size(); ++i) {
        h.Press(w, ui::vk::Return);
        EXPECT_EQ(w.Focused(), anello[i]) << i;
    }
    h.Focus(w.txtNote);
    EXPECT_FALSE(eff.Visible());
    EXPECT_TRUE(w.Get<ui::Rectangle>("effCampo04").Visible());
}

TEST(VehicleSearch, AccessFailureKeepsTheCriteriaPanel) {
    ts::Harness h;
    rtl::CreateFolders(h.DataFolder() + "Parco_Automezzi.pro"); // a folder where the archive should be
    TfrmTrovaAutomezzi w(h.app);
    w.Show();
    // With a folder in the archive's place the search reports the access failure and stays on the
    // criteria panel instead of showing an empty result.
    h.ExpectShowMessage(ts::NonUnFile(ts::kAccessoArchivio, h.DataFolder() + "Parco_Automezzi.pro"));
    h.Click(w.btnCerca);
    EXPECT_TRUE(w.panAvvio.Visible());
    EXPECT_FALSE(w.panContainer.Visible());
}

TEST(VehicleSearch, FindNextAndPrint) {
    ts::Harness h;
    ts::GetHeadlessOutput().printed.clear();
    ScriviVeicoli(kFlotta);
    TfrmTrovaAutomezzi w(h.app);
    w.Show();
    Cerca(h, w, {});
    // The focus is in the find box after the search, so the typed text goes there, and Return
    // moves the focus to the find button.
    h.Type(w, "rossi");
    h.Press(w, ui::vk::Return);
    EXPECT_EQ(w.Focused(), &w.btnTrova);
    h.Click(w.btnTrova);
    EXPECT_EQ(w.lstRecords.ItemIndex(), 0); // Carlo Rossini
    h.Click(w.btnTrova);
    EXPECT_EQ(w.lstRecords.ItemIndex(), 2); // Mario Rossi
    h.Click(w.btnStampa);
    ASSERT_EQ(ts::GetHeadlessOutput().printed.size(), 1u);
    EXPECT_EQ(w.frxReport.GetMemo("txtTitolo").Text(), "Riepilogo schede veicoli in archivio");
    // The printout carries the list lines unchanged.
    EXPECT_EQ(w.frxReport.GetMemo("txtRiepilogo").Lines(), w.lstRecords.Items());
}

TEST(VehicleSearch, RecallFillsTheVisitCard) {
    ts::Harness h;
    ScriviVeicoli({{{"Marca", "Fiat"}, {"Modello", "Panda"}, {"Targa", "AB123CD"}, {"Autista", "Luca"}},
                   {{"Marca", "Iveco"}, {"Targa", "ZZ999ZZ"}}});
    TfrmRegistro registro(h.app);
    registro.txtVeicolo.SetText("vecchio");
    // The vehicle field gets make and model joined by a blank, so the Iveco with no model ends in
    // one; an empty Autista clears the driver, and vecchio is replaced each time.
    for (const auto& [riga, veicolo, targa, autista] :
         {std::tuple{0, "Fiat Panda", "AB123CD", "Luca"}, std::tuple{1, "Iveco ", "ZZ999ZZ", ""}}) {
        TfrmTrovaAutomezzi w(h.app, &registro, &registro);
        // lblMemory names the form the choice goes to; registro sends it to the visit card.
        w.lblMemory.SetText("registro");
        w.Show();
        Cerca(h, w, {});
        h.DblClickItem(w.lstRecords, riga);
        EXPECT_FALSE(w.Visible());
        EXPECT_EQ(registro.txtVeicolo.Text(), veicolo);
        EXPECT_EQ(registro.txtTarga.Text(), targa);
        EXPECT_EQ(registro.txtConduttore.Text(), autista);
    }
}

TEST(VehicleSearch, RecallFillsTheDriverCardVehicleOnly) {
    ts::Harness h;
    ScriviVeicoli(kFlotta);
    TfrmAnagrafica anagrafica(h.app);
    anagrafica.Get<ui::Edit>("txtConducente").SetText("Giovanni");
    TfrmTrovaAutomezzi w(h.app, &anagrafica, &anagrafica);
    // Blanks around the tag do not stop it from being recognised.
    w.lblMemory.SetText(" anagrafica ");
    w.Show();
    Cerca(h, w, {{&w.txtTarga, "AA111AA"}});
    h.DblClickItem(w.lstRecords, 0);
    // Here the vehicle field gets the type, and only vehicle fields are written, so txtConducente
    // keeps Giovanni.
    const Campi attesi = {{"txtVeicolo", "Furgone"},     {"txtMarca", "Fiat"},
                          {"txtModello", "Ducato Maxi"}, {"txtTarga", "AA111AA"},
                          {"txtColore", "Bianco"},       {"txtAlimentazione", "Gasolio"},
                          {"txtConducente", "Giovanni"}};
    for (const auto& [controllo, testo] : attesi)
        EXPECT_EQ(anagrafica.Get<ui::Edit>(controllo).Text(), testo) << controllo;
}

TEST(VehicleSearch, RecallLoadsTheWholeVehicleIntoTheCard) {
    ts::Harness h;
    ScriviVeicoli(kFlotta);
    {
        // Record 1 is read, given an attachment and a bollo deadline, and written back at position
        // 1; the block ends this Archivio before the forms read the file.
        common::Archivio a(rtl::DataPath("Parco_Automezzi.pro"), common::TAutomezzoRec);
        common::Record r(common::TAutomezzoRec);
        a.Leggi(1, r);
        r.Set("File02", "libretto.pdf");
        r.Set("Desc02", "Libretto");
        r.Set("ScadBollo", "31/12/2026");
        a.Scrivi("1", r);
    }
    rtl::CreateFolders(h.DataFolder() + "Autoparco");
    img::SaveJpeg(ts::Filled(40, 20, 0xFF3366CC), h.DataFolder() + "Autoparco/Scheda_Veicolo_1.jpg");
    TfrmAutoparco card(h.app);
    TfrmTrovaAutomezzi w(h.app, &card, &card);
    w.lblMemory.SetText("autoparco");
    w.Show();
    // Both criteria must hold: fiat and ducato together match only the Furgone, record 1.
    Cerca(h, w, {{&w.txtMarca, "fiat"}, {&w.txtModello, "ducato"}});
    ASSERT_EQ(w.lstRecords.Count(), 1u);
    h.DblClickItem(w.lstRecords, 0);
    EXPECT_EQ(card.lblPosizione.Text(), "1");
    ASSERT_NE(card.imgFoto.Bitmap(), nullptr);
    // The recall loads the record into the card, photo included, and empty fields come through as
    // empty text.
    EXPECT_EQ(card.imgFoto.Bitmap()->width, 40); // the vehicle's own photo
    const Campi attesi = {{"txtTipo", "Furgone"},        {"txtModello", "Ducato Maxi"},
                          {"txtNote", "gancio traino"},  {"txtScadBollo", "31/12/2026"},
                          {"lblFile02", "libretto.pdf"}, {"lblDesc02", "Libretto"},
                          {"txtDestinazione", ""},       {"lblFile01", ""}};
    for (const auto& [controllo, testo] : attesi)
        EXPECT_EQ(card.Get<ui::Control>(controllo).Text(), testo) << controllo;

    // A second recall, to record 2, replaces every field, so the Furgone's note and photo do not
    // linger.
    TfrmTrovaAutomezzi altra(h.app, &card, &card);
    altra.lblMemory.SetText("autoparco");
    altra.Show();
    Cerca(h, altra, {{&altra.txtTarga, "BB222BB"}});
    h.DblClickItem(altra.lstRecords, 0);
    EXPECT_EQ(card.lblPosizione.Text(), "2");
    EXPECT_EQ(card.txtNote.Text(), "");
    EXPECT_EQ(card.imgFoto.Bitmap(), card.imgBianco.Bitmap()); // no photo: the placeholder
}

// A vehicle that cannot be read at the choice is dropped without a word and
// the search closes; a fault of the program while it is handed back is no
// failure of the archive and reaches the standard error box.
TEST(VehicleSearch, RecallDropsOnlyAnUnreadableArchive) {
    {
        ts::Harness h;
        ScriviVeicoli(kFlotta);
        TfrmRegistro registro(h.app);
        TfrmTrovaAutomezzi w(h.app, &registro, &registro);
        w.lblMemory.SetText("registro");
        w.Show();
        Cerca(h, w, {});
        // The archive gives way to a folder between the search and the choice.
        ASSERT_EQ(std::remove(rtl::DataPath("Parco_Automezzi.pro").c_str()), 0);
        rtl::CreateFolders(rtl::DataPath("Parco_Automezzi.pro"));
        h.DblClickItem(w.lstRecords, 0);
        EXPECT_FALSE(w.Visible());
        // The search still closes, and nothing reaches the visit card.
        EXPECT_EQ(registro.txtTarga.Text(), "");
    }
    {
        // Its callback throws a logic_error, which the search does not treat as an archive
        // failure: the error box shows the exception's text.
        struct RitornoGuasto : RitornoTrovaAutomezzi {
            void VeicoloVisitaRichiamato(const VeicoloVisita&) override {
                throw std::logic_error("campo sconosciuto: Autista");
            }
        } ritorno;
        ts::Harness h;
        ScriviVeicoli(kFlotta);
        ui::Form owner(h.app);
        // The owner form and the return object are separate here, so the callback goes to ritorno.
        TfrmTrovaAutomezzi w(h.app, &owner, &ritorno);
        w.lblMemory.SetText("registro");
        w.Show();
        Cerca(h, w, {});
        h.ExpectMessage(ui::DialogType::Error, "campo sconosciuto: Autista");
        h.DblClickItem(w.lstRecords, 0);
    }
}

TEST(VehicleSearch, UnknownTagOrNoSelectionCopiesNothing) {
    ts::Harness h;
    ScriviVeicoli(kFlotta);
    TfrmRegistro registro(h.app);
    // An unknown tag and an empty tag both close the search on a double-click without copying
    // anything.
    for (const char* tag : {"fogli", ""}) {
        TfrmTrovaAutomezzi w(h.app, &registro, &registro);
        w.lblMemory.SetText(tag);
        w.Show();
        Cerca(h, w, {});
        h.DblClickItem(w.lstRecords, 0);
        EXPECT_FALSE(w.Visible());
    }
    TfrmTrovaAutomezzi w(h.app, &registro, &registro);
    w.lblMemory.SetText("registro");
    w.Show();
    Cerca(h, w, {});
    // With no line selected, a double-click copies nothing into the visit card.
    w.lstRecords.SetItemIndex(-1);
    h.DblClick(w.lstRecords);
    EXPECT_EQ(registro.txtTarga.Text(), "");
    EXPECT_EQ(registro.txtVeicolo.Text(), "");
}

} // namespace
