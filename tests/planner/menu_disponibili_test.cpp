// The planner menu: the vehicle list, the choice, the refusals of "Apri",
// the planner file's name and the route back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlannerTest.h"
#include "common/Guida.h"
#include "tests/support/FolderContents.h"

namespace {

using namespace pt;

const char* const kAnno = "Attenzione: indicare l'anno solare utilizzando quattro cifre.";
const char* const kVuoto = "Attenzione: l'elenco dei veicoli non contiene nessuna voce.\n\r\n\r"
                           "Per poter utilizzare il planner delle prenotazioni è necessario registrare "
                           "almeno un veicolo nel parco automezzi.";
const char* const kSeleziona =
    "Attenzione: selezionare un veicolo dall'elenco prima di premere il pulsante Apri.";
const char* const kTarga =
    "Attenzione: la targa del veicolo contiene caratteri non ammessi nel nome di un file.\n\r\n\r"
    "Per poter utilizzare il planner delle prenotazioni è necessario correggere la targa nel parco "
    "automezzi.";

class Menu : public PlannerTest {};

// Records without a plate are dropped, and the expected order shows that the sort ignores case:
// "autocarro" comes before "Autovettura", which a plain byte order would reverse.
TEST_F(Menu, ListsPlatedVehiclesSortedWithTheirColumns) {
    ScriviVeicoli({
        {"Autovettura", "ABCDEFGHIJKLMNOPQRST", "UVWXYZ123456789", "AB123CD12345", "5", "Benzina verde"},
        {"Furgone", "Fiat", "Ducato", "", "3", "Gasolio"}, // no plate: not listed
        {"  autocarro ", " Iveco ", " Daily ", " ZZ999ZZ ", " 3 ", " Metano "},
        {"Tipologia lunga oltre venti", "", "", "X1", "", ""},
    });
    MostraMenu();
    ASSERT_EQ(menu.lstRecords.Count(), 3u);
    // Fields are trimmed before they are padded: " autocarro " becomes "autocarro" padded to a
    // 22-character column, and " Iveco " and " Daily " are joined with a single space.
    EXPECT_EQ(menu.lstRecords.Item(0), "autocarro             Iveco Daily                     Targa: ZZ999ZZ "
                                       "        Posti: 3             Alim. Metano");
    // Brand and model are cut together at 30 characters ("ABCDEFGHIJKLMNOPQRST UVWXYZ123") and
    // then padded to 32; the 12-character plate fills its 16-character column with 4 blanks.
    EXPECT_EQ(menu.lstRecords.Item(1), "Autovettura           ABCDEFGHIJKLMNOPQRST UVWXYZ123  Targa: "
                                       "AB123CD12345    Posti: 5             Alim. Benzina verde");
    // The type is cut at 20 characters. Empty fields still keep their labels and their padding.
    EXPECT_EQ(menu.lstRecords.Item(2), "Tipologia lunga oltr                                  Targa: X1      "
                                       "        Posti:               Alim. ");
    // 22 (type) + 32 (brand and model) + 7 ("Targa: ") + 16 (plate) + 7 ("Posti: ") + 14 (seats) +
    // 6 ("Alim. ") = 104, so a line keeps its full width even when most of its fields are empty.
    EXPECT_EQ(menu.lstRecords.Item(2).size(), 104u);
    EXPECT_EQ(menu.lstRecords.ItemWidth(), 910);
    // A fixed-pitch font is what keeps the padded columns lined up under one another.
    EXPECT_EQ(menu.lstRecords.ItemFont().family, "Courier New");
    EXPECT_EQ(menu.lstRecords.ItemFont().size, 12);
    // No line is selected right after showing, so "Apri" has nothing to open until the user
    // chooses.
    EXPECT_EQ(menu.lstRecords.ItemIndex(), -1);
}

TEST_F(Menu, ShowingForgetsTheChoiceAndPresetsTheYearAndTheRoute) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", "AB123CD"}});
    MostraMenu();
    h.Select(menu.lstRecords, 0);
    EXPECT_EQ(menu.lblTarga.Text(), "AB123CD");
    // These values from a previous visit are the ones that Show must overwrite.
    menu.txtAnnoFatture.SetText("1999");
    menu.lblMemory.SetText("planning");
    menu.Hide();
    menu.Show();
    for (ui::Label* l : {&menu.lblVeicolo, &menu.lblMarca, &menu.lblModello, &menu.lblTarga})
        EXPECT_EQ(l->Text(), "");
    EXPECT_FALSE(menu.icoMano.Visible());
    // The year box is preset again on each showing, whatever the user typed before.
    EXPECT_EQ(menu.txtAnnoFatture.Text(), "2026");
    EXPECT_EQ(menu.lblMemory.Text(), "avvio");
    EXPECT_EQ(menu.Focused(), &menu.txtAnnoFatture);
    // The box takes at most four characters, so only shorter years reach the four-character check.
    EXPECT_EQ(menu.txtAnnoFatture.MaxLength(), 4);
}

TEST_F(Menu, ClickOrKeyboardChoosesTheLinesOwnRecord) {
    // Equal lines (the models differ beyond the column's 30 characters):
    // each line keeps its own vehicle.
    ScriviVeicoli({
        {"Furgone", "Mercedes-Benz", "Sprinter 316 CDI passo lungo A", "AA111AA"},
        {"Autovettura", "Alfa", "Giulia", "BB222BB"},
        {"Furgone", "Mercedes-Benz", "Sprinter 316 CDI passo lungo B", "AA111AA"},
    });
    MostraMenu();
    ASSERT_EQ(menu.lstRecords.Count(), 3u);
    // The two lines are identical text, so the expected labels at 82 and 85 can only come from
    // choosing by position, not by looking up the text.
    ASSERT_EQ(menu.lstRecords.Item(1), menu.lstRecords.Item(2));
    h.Select(menu.lstRecords, 2);
    EXPECT_EQ(menu.lblModello.Text(), "Sprinter 316 CDI passo lungo B");
    // The hand icon appears once a line is chosen and is hidden again by Show.
    EXPECT_TRUE(menu.icoMano.Visible());
    h.Select(menu.lstRecords, 1);
    EXPECT_EQ(menu.lblModello.Text(), "Sprinter 316 CDI passo lungo A");
    h.Focus(menu.lstRecords);
    h.Press(menu, ui::vk::Up);
    EXPECT_EQ(menu.lstRecords.ItemIndex(), 0);
    EXPECT_EQ(menu.lblVeicolo.Text(), "Autovettura");
    EXPECT_EQ(menu.lblMarca.Text(), "Alfa");
    EXPECT_EQ(menu.lblModello.Text(), "Giulia");
    EXPECT_EQ(menu.lblTarga.Text(), "BB222BB");
}

TEST_F(Menu, YearMustHaveFourCharacters) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", "AB123CD"}});
    MostraMenu();
    h.Select(menu.lstRecords, 0);
    // The empty, three-character and one-character years are all refused alike.
    for (const char* anno : {"", "202", "2"}) {
        menu.txtAnnoFatture.SetText(anno);
        // The focus is moved away first, so the check below proves that the refusal sends it back
        // to the year box.
        h.Focus(menu.lstRecords);
        h.ExpectMessage(ui::DialogType::Warning, kAnno);
        h.Click(menu.btnApriFatture);
        h.Verify();
        EXPECT_EQ(menu.Focused(), &menu.txtAnnoFatture) << anno;
        EXPECT_TRUE(menu.Visible());
        EXPECT_FALSE(planning.Visible());
    }
    // "0000" opens: only the number of characters is checked, not the value.
    Apri(0, "0000");
    EXPECT_TRUE(planning.Visible());
    EXPECT_EQ(planning.txtAnno.Text(), "0000");
}

TEST_F(Menu, YearBoxTakesDigitsAndEnterMovesToApriWhereEnterOpens) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", "AB123CD"}, {"Autovettura", "Alfa", "Giulia", "BB222BB"}});
    MostraMenu();
    menu.txtAnnoFatture.SetText("");
    h.Focus(menu.txtAnnoFatture);
    // Characters that are not digits are dropped as they are typed, which leaves "2027".
    h.Type(menu, "2a0-2.7");
    EXPECT_EQ(menu.txtAnnoFatture.Text(), "2027");
    // Enter moves to "Apri" without pressing it (no check runs); Enter there
    // presses it, with its checks: no vehicle chosen yet.
    h.Press(menu, ui::vk::Return, U'\r');
    EXPECT_EQ(menu.Focused(), &menu.btnApriFatture);
    EXPECT_TRUE(menu.Visible());
    h.ExpectMessage(ui::DialogType::Warning,
                    "Attenzione: selezionare un veicolo dall'elenco prima di premere il pulsante Apri.");
    h.Press(menu, ui::vk::Return, U'\r');
    h.Verify();
    EXPECT_TRUE(menu.Visible());
    EXPECT_FALSE(planning.Visible());
    // Chosen, then the year and Enter, Enter.
    h.Select(menu.lstRecords, 0);
    h.Focus(menu.txtAnnoFatture);
    h.Press(menu, ui::vk::Return, U'\r');
    EXPECT_EQ(menu.Focused(), &menu.btnApriFatture);
    EXPECT_FALSE(planning.Visible());
    h.Press(menu, ui::vk::Return, U'\r');
    ASSERT_TRUE(planning.Visible());
    EXPECT_EQ(planning.txtTarga.Text(), "BB222BB");
    EXPECT_EQ(planning.txtAnno.Text(), "2027");
    h.CloseWindow(planning);
    // Showing again presets the year, so it has to be set to "2027" once more.
    MostraMenu();
    menu.txtAnnoFatture.SetText("2027");
    // A line chosen by keyboard in the list, then Enter there.
    h.Focus(menu.lstRecords);
    h.Press(menu, ui::vk::Down);
    h.Press(menu, ui::vk::Return, U'\r');
    EXPECT_FALSE(menu.Visible());
    ASSERT_TRUE(planning.Visible());
    // The test compares the plate with the label instead of a fixed plate, so it holds whichever
    // line Down lands on from no selection.
    EXPECT_EQ(planning.txtTarga.Text(), menu.lblTarga.Text());
    EXPECT_EQ(planning.txtAnno.Text(), "2027");

    // A double click on a line opens it as well.
    h.CloseWindow(planning);
    MostraMenu();
    h.DblClickItem(menu.lstRecords, 1);
    EXPECT_FALSE(menu.Visible());
    ASSERT_TRUE(planning.Visible());
    EXPECT_EQ(planning.txtTarga.Text(), menu.lblTarga.Text());
    // The double click keeps the year that Show preset, because the box was not changed.
    EXPECT_EQ(planning.txtAnno.Text(), "2026");
}

TEST_F(Menu, EmptyListRefusesWhetherTheArchiveIsMissingOrHasNoPlates) {
    // No vehicles were written, so the archive is missing at this point. Showing the menu creates
    // it as an empty file.
    MostraMenu();
    EXPECT_TRUE(rtl::FileExists(Archivio()));
    EXPECT_EQ(Leggi(Archivio()).size(), 0u);
    h.Focus(menu.lstRecords);
    h.ExpectMessage(ui::DialogType::Warning, kVuoto);
    h.Click(menu.btnApriFatture);
    h.Verify();
    EXPECT_EQ(menu.Focused(), &menu.btnApriFatture); // the focus stays where the click put it

    // A plate made only of blanks counts as no plate, so neither record is listed.
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", ""}, {"Auto", "Alfa", "Mito", "   "}});
    // The list is built only when the window is shown, so it is hidden and shown again to read the
    // new records.
    menu.Hide();
    menu.Show();
    EXPECT_EQ(menu.lstRecords.Count(), 0u);
    h.ExpectMessage(ui::DialogType::Warning, kVuoto);
    h.Click(menu.btnApriFatture);
    h.Verify();
    EXPECT_FALSE(planning.Visible());
}

TEST_F(Menu, UnreadableArchiveIsNotAnArchiveWithoutVehicles) {
    // A folder at the archive's path makes reading fail, which is reported differently from an
    // archive with no vehicles.
    std::filesystem::create_directory(Archivio());
    MostraMenu();
    EXPECT_EQ(menu.lstRecords.Count(), 0u);
    EXPECT_EQ(menu.txtAnnoFatture.Text(), "2026"); // the rest of the showing ran
    EXPECT_EQ(menu.lblMemory.Text(), "avvio");
    // The message names the archive and the access failure, not the empty-list warning.
    h.ExpectMessage(ui::DialogType::Warning, ts::NonUnFile(ts::kAccessoArchivio, Archivio()));
    h.Click(menu.btnApriFatture);
    h.Verify();
}

TEST_F(Menu, ApriRefusesWithoutAChosenVehicle) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", "AB123CD"}});
    MostraMenu();
    h.ExpectMessage(ui::DialogType::Warning, kSeleziona);
    h.Click(menu.btnApriFatture);
    h.Verify();
    EXPECT_EQ(menu.Focused(), &menu.btnApriFatture);
    // A line whose record lost its plate since the list was built.
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", ""}});
    h.Select(menu.lstRecords, 0);
    h.ExpectMessage(ui::DialogType::Warning, kSeleziona);
    h.Click(menu.btnApriFatture);
    h.Verify();
    // A refused "Apri" creates no planner file; only the archive stays in the data folder.
    EXPECT_EQ(ts::FileNames(h.DataFolder()), std::vector<std::string>{"Parco_Automezzi.pro"});
}

TEST_F(Menu, PlateThatCannotNameAFileIsRefused) {
    // Each plate holds one character that cannot appear in a file name: a separator, a drive
    // colon, a wildcard, a quote, an angle bracket, a pipe, a tab or a control byte.
    for (const char* targa : {"AB/12", "AB\\12", "C:12", "A*B", "A?B", "A\"B", "A<B", "A>B", "A|B", "A\tB",
                              "A\x7f"
                              "B"}) {
        ScriviVeicoli({{"Furgone", "Fiat", "Ducato", targa}});
        // Hiding first lets MostraMenu show the window again and rebuild the list from the archive
        // just rewritten.
        menu.Hide();
        MostraMenu();
        h.Select(menu.lstRecords, 0);
        h.ExpectMessage(ui::DialogType::Warning, kTarga);
        h.Click(menu.btnApriFatture);
        h.Verify();
        EXPECT_TRUE(menu.Visible()) << targa;
        EXPECT_EQ(menu.lblMemory.Text(), "avvio");
        EXPECT_EQ(ts::FileNames(h.DataFolder()), std::vector<std::string>{"Parco_Automezzi.pro"}) << targa;
        // The entries are also counted with the standard iterator, independently of the FileNames
        // helper.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.DataFolder()), {}), 1) << targa;
    }
}

TEST_F(Menu, ApriHandsTheVehicleAndTheFileToThePlanner) {
    // The plate as stored, trimmed, blanks inside and accented letters kept.
    ScriviVeicoli({{" Furgone ", " Fiat ", " Ducato ", " M\xdc 12 3 "}});
    MostraMenu();
    Apri(0, "2024");
    // The file name uses the trimmed plate and keeps its inner blanks.
    const std::string file = PercorsoPlanner("MÜ 12 3", "2024");
    EXPECT_EQ(menu.lblFile.Text(), file);
    // The route label now points to the planner instead of the start menu.
    EXPECT_EQ(menu.lblMemory.Text(), "planning");
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(planning.Visible());
    EXPECT_FALSE(avvio.Visible());
    EXPECT_EQ(planning.Caption(), " Dorneval - Planner prenotazioni anno 2024");
    EXPECT_EQ(planning.txtAnno.Text(), "2024");
    EXPECT_EQ(planning.txtVeicolo.Text(), "Furgone");
    EXPECT_EQ(planning.txtMarca.Text(), "Fiat");
    EXPECT_EQ(planning.txtModello.Text(), "Ducato");
    EXPECT_EQ(planning.txtTarga.Text(), "MÜ 12 3");
    ASSERT_TRUE(rtl::FileExists(file));
    // Opening a year that has no file creates it empty.
    EXPECT_EQ(Leggi(file).size(), 0u);
}

TEST_F(Menu, EsciAndTheCloseButtonReturnToTheStartMenu) {
    // A plate with "/" lets the second half of the test get a refused "Apri".
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", "AB/1"}});
    MostraMenu();
    h.Click(menu.imgEsci);
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(avvio.Visible());
    // After a refused "Apri" the window's own close button still goes back.
    MostraMenu();
    h.Select(menu.lstRecords, 0);
    h.ExpectMessage(ui::DialogType::Warning, kTarga);
    h.Click(menu.btnApriFatture);
    // Closing the window after the refusal still leads back to the start menu and never to the
    // planner.
    h.CloseWindow(menu);
    EXPECT_FALSE(menu.Visible());
    EXPECT_TRUE(avvio.Visible());
    EXPECT_FALSE(planning.Visible());
}

TEST_F(Menu, HelpSharesThePlannersTopic) {
    MostraMenu();
    std::string testo;
    // The handler is registered before the click because the guide opens as a modal window.
    h.OnModal<TfrmGuida>([&](TfrmGuida& g) {
        EXPECT_EQ(g.lblTitolo.Text(), "App Planner Prenotazioni");
        testo = g.txtGuida.Text();
        h.Click(g.btnChiudi);
    });
    h.Click(menu.imgGuida);
    // rfind with position 0 matches only at the start, so this checks that the text begins with
    // this sentence.
    ASSERT_EQ(testo.rfind("L'app Planner Prenotazioni mette a disposizione un planning annuale", 0), 0u);
    EXPECT_NE(
        testo.find("indicare il nome del cliente e premere Applica e chiudi.\r\n\r\nE' possibile registrare"),
        std::string::npos);
    EXPECT_NE(testo.find("Tale riepilogo può essere stampato all'occorrenza.\r\n\r\nIl planning annuale"),
              std::string::npos);
}

} // namespace
