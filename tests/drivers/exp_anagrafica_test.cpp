// The export of the driver archive: the grid, the file byte for byte, the
// questions, the failure message and the opening of the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drivers/ExpAnagrafica.h"
#include "platform/ui/Input.h"
#include "tests/drivers/DriverCard.h"
#include "tests/support/ExportFile.h"
#include "tests/support/ReadBack.h"
#include "tests/support/Spreadsheet.h"
#include "tests/support/Windows.h"

namespace {

// Aliases for the shared texts of the export question and the success message, used by each test's
// expected dialogs.
const std::string& kDomanda = ts::kDomandaEsportazione;
const std::string& kFatto = ts::kEsportazioneRiuscita;

// The file as the spreadsheet program reads it, written out by hand
// (windows-1252 bytes for the accented letters).
const std::pair<const char*, int> kIntestazioni[] = {{"Cognome e nome", 250},
                                                     {"Patenti di guida", 250},
                                                     {"Recapito preferenziale", 250},
                                                     {"Via e numero civico", 300},
                                                     {"Citt\xe0", 250},
                                                     {"Compensi pattuiti", 250},
                                                     {"Tel. casa", 200},
                                                     {"Tel. ufficio", 200},
                                                     {"Tel. cellulare", 200},
                                                     {"PEC", 250},
                                                     {"E-mail", 250},
                                                     {"Codice fiscale", 250},
                                                     {"Carta di credito n.", 250},
                                                     {"Data scadenza", 250},
                                                     {"Partita IVA", 250},
                                                     {"IBAN", 300},
                                                     {"Tipo veicolo", 250},
                                                     {"Marca e modello", 250},
                                                     {"Colore", 200},
                                                     {"Alimentazione", 200},
                                                     {"Targa", 200},
                                                     {"Programma ferie", 250},
                                                     {"Note", 400},
                                                     {"In ferie", 150},
                                                     {"Trasferte", 150}};

// Builds the exact expected file bytes from the sheet title, the 25 headings with their widths,
// and the given rows.
std::string FileAtteso(const std::vector<std::vector<std::string>>& righe) {
    return ts::FileEsportazione("Anagrafica Conduttori", kIntestazioni, righe);
}

// Reads the exported file back, capped at the test size limit.
std::string Xls(ts::Harness& h) {
    return rtl::ReadWholeFile(h.DataFolder() + "Conducenti.xls", ts::kTestFileLimit);
}

// The grid has 26 columns, a 1-based row number followed by the 25 exported fields. The file
// leaves the number out, so grid column c is file column c - 1.
TEST(DriverExport, GridAndFileHoldEveryDriver) {
    ts::Harness h;
    dt::AggiungiConduttore({{"Conducente", "Rossi Mario"},
                            {"Patenti", "B, C"},
                            {"Recapito", "casa"},
                            {"Via", "via Roma 1"},
                            {"Cap", "47121"},
                            {"Citta", "Forlì"},
                            {"Prov", "FC"},
                            {"Compensi", "100"},
                            {"TelCasa", "0543"},
                            {"TelUff", "0544"},
                            {"TelCel", "333"},
                            {"Fax", "r@pec.it"},
                            {"Email", "r@x.it"},
                            {"CodFisc", "RSSMRA85T10A562S"},
                            {"Carta", "4111"},
                            {"ScadeCarta", "12/28"},
                            {"PartitaIva", "12345670017"},
                            {"Iban", "IT60X0542811101000000123456"},
                            {"Veicolo", "Furgone"},
                            {"Marca", "Iveco"},
                            {"Modello", "Daily"},
                            {"Colore", "Bianco"},
                            {"Alimentazione", "Gasolio"},
                            {"Targa", "AB123CD"},
                            {"Programma", "agosto"},
                            {"Note", "a<b & c"},
                            {"Ferie", "Sì"},
                            {"Trasferte", "No"},
                            {"File01", "patente.pdf"}});
    // Drivers with few fields show how empty parts are joined in the grid.
    dt::AggiungiConduttore({{"Conducente", "Bianchi"}, {"Citta", "Roma"}, {"Marca", "Fiat"}});
    dt::AggiungiConduttore({{"Conducente", "Verdi"}});

    TfrmExpAnagrafica w(h.app);
    w.Show();
    EXPECT_EQ(w.Caption(), " Esporta archivio conduttori in Excel");
    ASSERT_EQ(w.grdRecords.RowCount(), 3);
    ASSERT_EQ(w.grdRecords.ColumnCount(), 26);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(w.grdRecords.Cell(0, r), std::to_string(r + 1));
    // Cap, Citta and Prov are joined with single spaces into one column. With only the city filled
    // in, Bianchi gets " Roma ", keeping both separators.
    EXPECT_EQ(w.grdRecords.Cell(5, 0), "47121 Forlì FC");
    EXPECT_EQ(w.grdRecords.Cell(5, 1), " Roma ");
    // Marca and Modello are joined with one space. Make alone gives "Fiat ", and neither gives "
    // ".
    EXPECT_EQ(w.grdRecords.Cell(18, 0), "Iveco Daily");
    EXPECT_EQ(w.grdRecords.Cell(18, 1), "Fiat ");
    EXPECT_EQ(w.grdRecords.Cell(18, 2), " ");
    EXPECT_EQ(w.grdRecords.Cell(24, 0), "Sì");
    EXPECT_EQ(w.grdRecords.Cell(25, 0), "No");

    // The first answer starts the export. Yes to the second opens the file, which is checked at
    // the end; the other tests answer No and nothing is opened.
    h.ExpectMessage(ui::DialogType::Confirmation, kDomanda, ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Confirmation, kFatto, ui::Answer::Yes);
    h.Click(w.cmdEsporta);
    // These are the file's bytes for the first row. ì is windows-1252 \xec, and the note's < and &
    // are written as entities. The Fax field is exported under the heading PEC. File01 has no
    // column.
    const std::vector<std::string> primo = {"Rossi Mario",
                                            "B, C",
                                            "casa",
                                            "via Roma 1",
                                            "47121 Forl\xec FC",
                                            "100",
                                            "0543",
                                            "0544",
                                            "333",
                                            "r@pec.it",
                                            "r@x.it",
                                            "RSSMRA85T10A562S",
                                            "4111",
                                            "12/28",
                                            "12345670017",
                                            "IT60X0542811101000000123456",
                                            "Furgone",
                                            "Iveco Daily",
                                            "Bianco",
                                            "Gasolio",
                                            "AB123CD",
                                            "agosto",
                                            "a&lt;b &amp; c",
                                            "S\xec",
                                            "No"};
    // For the sparse rows the file holds the joined fields trimmed: "Roma" and "Fiat", not " Roma
    // " and "Fiat ".
    std::vector<std::string> secondo(25), terzo(25);
    secondo[0] = "Bianchi";
    secondo[4] = "Roma";
    secondo[17] = "Fiat";
    terzo[0] = "Verdi";
    EXPECT_EQ(Xls(h), FileAtteso({primo, secondo, terzo}));
    ASSERT_EQ(h.ShellOpened().size(), 1u);
    EXPECT_EQ(h.ShellOpened()[0], h.DataFolder() + "Conducenti.xls");
}

// The spreadsheet program reads every cell back as it was written: numbers
// with leading zeros, signs and accents included.
TEST(DriverExport, SpreadsheetProgramReadsEveryCell) {
    ts::Harness h;
    dt::AggiungiConduttore({{"Conducente", "Rossi Niccolò"},
                            {"Cap", "00184"},
                            {"Citta", "Roma"},
                            {"Prov", "RM"},
                            {"TelCasa", "0543 123456"},
                            {"TelCel", "+39 333 1234567"},
                            {"Carta", "4111111111111111"},
                            {"PartitaIva", "01234567890"},
                            {"Note", "=1+1 & <più>"},
                            {"Ferie", "Sì"},
                            {"Trasferte", "No"}});
    TfrmExpAnagrafica w(h.app);
    w.Show();
    h.ExpectMessage(ui::DialogType::Confirmation, kDomanda, ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Confirmation, kFatto, ui::Answer::No);
    h.Click(w.cmdEsporta);
    // The reader returns the heading row and the single driver row.
    auto celle = ts::CelleFoglioDiCalcolo(h.DataFolder() + "Conducenti.xls");
    ASSERT_EQ(celle.size(), 2u);
    ASSERT_EQ(celle[0].size(), 25u);
    EXPECT_EQ(celle[0][3], "Via e numero civico");
    EXPECT_EQ(celle[0][24], "Trasferte");
    std::vector<std::string> attesa(25);
    attesa[0] = "Rossi Niccolò";
    attesa[4] = "00184 Roma RM";
    attesa[6] = "0543 123456";
    attesa[8] = "+39 333 1234567";
    attesa[12] = "4111111111111111";
    attesa[14] = "01234567890";
    attesa[22] = "=1+1 & <più>";
    attesa[23] = "Sì";
    attesa[24] = "No";
    // Padded to 25 so the comparison does not depend on how many trailing empty cells the reader
    // returns.
    celle[1].resize(25);
    EXPECT_EQ(celle[1], attesa);
}

TEST(DriverExport, CutShortLastRecordIsNotExported) {
    ts::Harness h;
    dt::AggiungiConduttore({{"Conducente", "Rossi"}});
    std::string file = dt::Archivio();
    // The archive is followed by a partial copy of its own first bytes, so a second record is cut
    // short.
    file += file.substr(0, 3000);
    rtl::WriteWholeFile(h.DataFolder() + "Conducenti.pro", file);
    TfrmExpAnagrafica w(h.app);
    w.Show();
    // Only the complete record becomes a row, and the grid still counts as complete and can be
    // exported. The file on disk is not rewritten.
    EXPECT_EQ(w.grdRecords.RowCount(), 1);
    EXPECT_TRUE(w.GrigliaCompleta());
    EXPECT_EQ(dt::Archivio(), file);
}

// With no records the grid shows 10 empty rows, and the file gets 10 rows of 25 empty cells. No to
// the second question means nothing is opened.
TEST(DriverExport, EmptyOrMissingArchiveWritesTenEmptyRows) {
    ts::Harness h;
    TfrmExpAnagrafica w(h.app);
    w.Show();
    // Opening the form creates the missing archive.
    EXPECT_TRUE(rtl::FileExists(h.DataFolder() + "Conducenti.pro"));
    EXPECT_EQ(w.grdRecords.RowCount(), 10);
    h.ExpectMessage(ui::DialogType::Confirmation, kDomanda, ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Confirmation, kFatto, ui::Answer::No);
    h.Click(w.cmdEsporta);
    EXPECT_EQ(Xls(h), FileAtteso(std::vector<std::vector<std::string>>(10, std::vector<std::string>(25))));
    EXPECT_TRUE(h.ShellOpened().empty());
}

// Typing into the two open columns reaches the file, never the archive; the
// other columns refuse typing.
TEST(DriverExport, OpenColumnsReachTheFileOnly) {
    ts::Harness h;
    dt::AggiungiConduttore({{"Conducente", "Rossi"}, {"Ferie", "No"}, {"Trasferte", "No"}});
    const std::string prima = dt::Archivio();
    TfrmExpAnagrafica w(h.app);
    w.Show();
    for (int col = 0; col < 26; ++col) {
        const std::string cella = w.grdRecords.Cell(col, 0);
        // Only grid columns 24 and 25, the holiday and transfer flags, accept typing. EditCell
        // reports whether the edit was taken.
        const bool aperta = col >= 24;
        EXPECT_EQ(ui::input::EditCell(w.grdRecords, col, 0, "Sì"), aperta) << col;
        EXPECT_EQ(w.grdRecords.Cell(col, 0), aperta ? "Sì" : cella) << col;
    }
    h.ExpectMessage(ui::DialogType::Confirmation, kDomanda, ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Confirmation, kFatto, ui::Answer::No);
    h.Click(w.cmdEsporta);
    std::vector<std::string> riga(25);
    riga[0] = "Rossi";
    // The typed flags land in file columns 23 and 24, one to the left of the grid's, as
    // windows-1252 bytes.
    riga[23] = riga[24] = "S\xec";
    EXPECT_EQ(Xls(h), FileAtteso({riga}));
    // The archive itself is not touched by editing or exporting.
    EXPECT_EQ(dt::Archivio(), prima);
}

TEST(DriverExport, NoKeepsTheEarlierFileAndFailuresAreReported) {
    ts::Harness h;
    rtl::WriteWholeFile(h.DataFolder() + "Conducenti.xls", "precedente");
    {
        TfrmExpAnagrafica w(h.app);
        w.Show();
        // Answering No ends the export after the first question, and the earlier file stays as it
        // was.
        h.ExpectMessage(ui::DialogType::Confirmation, kDomanda, ui::Answer::No);
        h.Click(w.cmdEsporta);
        EXPECT_EQ(Xls(h), "precedente");
    }
    // The failure text as shown, including its \n\r\n\r line breaks.
    const std::string kFallita = "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                                 "Accertarsi che il file di Excel non sia già aperto.";
    {
        // An archive that cannot be read leaves an incomplete grid, which is
        // not exported; the archive is neither re-created nor changed.
        std::remove((h.DataFolder() + "Conducenti.pro").c_str());
        rtl::CreateFolders(h.DataFolder() + "Conducenti.pro");
        TfrmExpAnagrafica w(h.app);
        w.Show();
        // An archive that cannot be read leaves the grid marked incomplete.
        EXPECT_FALSE(w.GrigliaCompleta());
        h.ExpectMessage(ui::DialogType::Confirmation, kDomanda, ui::Answer::Yes);
        h.ExpectShowMessage(kFallita);
        // After Yes, the incomplete grid gives the failure message instead of a file. The earlier
        // file survives and the window stays open.
        h.Click(w.cmdEsporta);
        EXPECT_EQ(Xls(h), "precedente");
        EXPECT_TRUE(w.Visible());
    }
    // Neither the refused nor the failed export opened a file.
    EXPECT_TRUE(h.ShellOpened().empty());
}

TEST(DriverExport, HintsAndHelp) {
    ts::Harness h;
    TfrmExpAnagrafica w(h.app);
    w.Show();
    ts::VerificaSuggerimentiEsportazione(h, w);
    // Opens the help from the help button and returns its title and text.
    const auto [titolo, testo] = ts::ApriGuida(h, w.cmdGuida);
    EXPECT_EQ(titolo, "Esportazione archivio conduttori in Excel");
    // rfind with position 0 checks only that the text starts with this sentence.
    EXPECT_EQ(
        testo.rfind("Il pulsante Esporta archivio consente di esportare tutte le schede dei conduttori", 0),
        0u);
    // The exit button closes the window.
    h.Click(w.cmdEsci);
    EXPECT_FALSE(w.Visible());
}

} // namespace
