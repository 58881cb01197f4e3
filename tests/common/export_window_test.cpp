/*
 * Tests Esportazione, which fills a string grid from an archive of TVisitaRec records as a
 * ConfigEsportazione describes and, after a confirmation, writes the grid as an HTML table to a
 * windows-1252 .xls file. The ExportWindow fixture loads the layout, builds the export on its grid
 * and fills it once, while the Export helper answers the two confirmation questions in order
 * before calling Esporta. The file is compared byte for byte with kHead, Row and the closing tags.
 * The tests cover empty archives, a No answer, a grid that failed to fill, writes cut off by a
 * file size limit, an archive shortened after the fill, and output several blocks long. In each
 * failure case the earlier file must stay as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "common/Archive.h"
#include "common/ExportWindow.h"
#include "common/Records.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Layout.h"
#include "tests/support/ExportFile.h"
#include "tests/support/FileMessages.h"
#include "tests/support/Harness.h"
#include "tests/support/ReadBack.h"
#include "tests/support/Spreadsheet.h"

using namespace common;

namespace {

// Ten layout rows are what an empty archive leaves in the grid; colNum holds row numbers, and the
// other two columns match the two export columns of the config.
constexpr std::string_view kLayout = R"(form TfrmExpProva caption="Esporta" client=862x560
grid grdRecords bounds=0,0,800,400 rows=10 rowheight=21 alternating=yes
column grdRecords colNum "N." width=60 readonly=yes
column grdRecords colVeicolo "Veicolo" width=200 readonly=yes
column grdRecords colNote "Note" width=200 readonly=yes
)";

// The file is compared as bytes, so the second title, given to the config in UTF-8, is spelled
// here in its windows-1252 bytes.
const std::string kHead = ts::InizioFileEsportazione("Ingressi e Uscite") +
                          ts::IntestazioneEsportazione("Marca e modello", 250) +
                          ts::IntestazioneEsportazione("Note e citt\xE0", 300) + "</tr>";
// Cells go in already escaped and in the file's encoding, which is why the tests pass text such as
// &amp; and windows-1252 bytes.
std::string Row(const std::string& a, const std::string& b) {
    return "<tr>" + ts::CellaEsportazione(a) + ts::CellaEsportazione(b) + "</tr>";
}

struct ExportWindow {
    // With no path given, the visits archive in the data folder is used; the config's archive is a
    // callable returning the captured path.
    explicit ExportWindow(ts::Harness& h, std::string archivio = "") : form(h.app) {
        ui::LoadLayout(form, kLayout);
        if (archivio.empty()) archivio = rtl::DataPath("2024.vis");
        ConfigEsportazione c;
        c.archivio = [archivio] { return archivio; };
        c.record = &TVisitaRec;
        c.file = "Prova.xls";
        c.foglio = "Ingressi e Uscite";
        // The first export column joins Veicolo and Targa with one space, so "Fiat Punto" and
        // "AB123CD" become "Fiat Punto AB123CD"; an empty Targa leaves a trailing blank in the
        // grid, which the file trims.
        c.colonne = {{{"Veicolo", "Targa"}, {"Marca e modello", 250}},
                     {{"Note"}, {"Note e citt\xC3\xA0", 300}}};
        esportazione = std::make_unique<Esportazione>(Grid(), std::move(c));
        form.Show();
        // The grid is filled only here; later changes to the archive are seen only when Esporta
        // reads the records again.
        esportazione->RiempiGriglia();
    }
    ui::StringGrid& Grid() { return form.Get<ui::StringGrid>("grdRecords"); }
    ui::Form form;
    std::unique_ptr<Esportazione> esportazione;
};

// Appends one visit through Archivio with an empty key, leaving all other fields at their
// defaults.
void AddVisit(const std::string& veicolo, const std::string& targa, const std::string& note) {
    Record r(TVisitaRec);
    r.Set("Veicolo", veicolo);
    r.Set("Targa", targa);
    r.Set("Note", note);
    Archivio(rtl::DataPath("2024.vis"), TVisitaRec).Scrivi("", r);
}

// Queues Yes to the export question and then `open` to the offer to open the file; Yes makes the
// harness record a shell open.
void Export(ts::Harness& h, ExportWindow& w, ui::Answer open = ui::Answer::No) {
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgEsportazioneRiuscita), open);
    w.esportazione->Esporta();
}

} // namespace

TEST(ExportWindow, FileIsByteExactInWindows1252OnOneLine) {
    ts::Harness h;
    AddVisit("Fiat Punto", "AB123CD", "Documenti lasciati: patente & libretto");
    AddVisit("Citroën C3", "", "a<b >c <!--");
    AddVisit("", "", "");
    ExportWindow w(h);
    // Three records fill three rows; the number column counts from 1, so the second row shows "2".
    ASSERT_EQ(w.Grid().RowCount(), 3);
    EXPECT_EQ(w.Grid().Cell(0, 1), "2");
    EXPECT_EQ(w.Grid().Cell(1, 1), "Citroën C3 ");
    EXPECT_EQ(w.Grid().Cell(1, 2), " ");

    Export(h, w, ui::Answer::Yes);
    const std::string file = rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit);
    // Markup characters are escaped, the ë goes out as its windows-1252 byte, the trailing blank
    // is trimmed, and the empty record gives two empty cells.
    EXPECT_EQ(file, kHead + Row("Fiat Punto AB123CD", "Documenti lasciati: patente &amp; libretto") +
                        Row("Citro\xEBn C3", "a&lt;b &gt;c &lt;!--") + Row("", "") +
                        "</table></body></html>");
    // The whole file is one line, with no CR or LF anywhere.
    EXPECT_EQ(file.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(h.ShellOpened(), std::vector<std::string>{rtl::DataPath("Prova.xls")});

    // "Sì" on a desktop with no spreadsheet program: a word about it.
    h.SetDesktopOpens(false);
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgEsportazioneRiuscita), ui::Answer::Yes);
    h.ExpectMessage(ui::DialogType::Warning, "Attenzione: nessun programma ha potuto aprire il file \"" +
                                                 rtl::DataPath("Prova.xls") +
                                                 "\".\n\r\n\rPer aprirlo è necessario installare un "
                                                 "programma adatto a questo tipo di file.");
    w.esportazione->Esporta();
    h.Verify();
}

TEST(ExportWindow, EmptyArchiveExportsTenEmptyRows) {
    ts::Harness h;
    ExportWindow w(h);
    // An empty archive leaves the grid's ten layout rows, and every one of them is exported as an
    // empty row.
    EXPECT_EQ(w.Grid().RowCount(), 10);
    Export(h, w);
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += Row("", "");
    EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit),
              kHead + rows + "</table></body></html>");
    // The answer to opening was No, so nothing is opened.
    EXPECT_TRUE(h.ShellOpened().empty());
}

TEST(ExportWindow, NoLeavesTheEarlierFileAndAFailedGridIsNeverExported) {
    ts::Harness h;
    { std::ofstream(rtl::DataPath("Prova.xls")) << "earlier export"; }
    {
        ExportWindow w(h);
        h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::No);
        w.esportazione->Esporta();
        // Answering No to the question writes nothing, so the earlier file keeps its bytes.
        EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit), "earlier export");
    }
    { std::ofstream(rtl::DataPath("file")) << "x"; }
    // A regular file named "file" sits where a folder would be, so the archive path below it
    // cannot be read and the fill reports the grid as incomplete.
    ExportWindow broken(h, rtl::DataPath("file/2024.vis"));
    EXPECT_FALSE(broken.esportazione->GrigliaCompleta());
    // The question is still asked; after Yes, the failure is shown and the earlier file is not
    // touched.
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::Yes);
    h.ExpectShowMessage("Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
                        "Accertarsi che il file di Excel non sia già aperto.");
    broken.esportazione->Esporta();
    EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit), "earlier export");
}

// A write that breaks off half-way (the disk full, here a file size limit)
// leaves the earlier export whole and reports the failure.
TEST(ExportWindow, BrokenWriteKeepsTheEarlierFile) {
    ts::Harness h;
    // Twenty notes of 200 bytes alone exceed the 2048-byte limit set below, so the write must
    // break off part-way.
    for (int i = 0; i < 20; ++i)
        AddVisit("Fiat Punto " + std::to_string(i), "AB123CD", std::string(200, 'n'));
    { std::ofstream(rtl::DataPath("Prova.xls")) << "earlier export"; }
    ExportWindow w(h);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::Yes);
    h.ExpectShowMessage(ts::Fallito(ts::kEsportazione, rtl::DataPath("Prova.xls"), ts::kTroppoGrande));
    w.esportazione->Esporta();
    // The old limit and handler come back right after the export, so the later reads and any later
    // test are not limited.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit), "earlier export");
    EXPECT_TRUE(h.ShellOpened().empty());
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(h.DataFolder()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A spreadsheet program (LibreOffice Calc) reads the exported file with its
// accents.
TEST(ExportWindow, SpreadsheetProgramReadsAccents) {
    ts::Harness h;
    AddVisit("Citroën C3", "AB1", "Forlì, città & più");
    ExportWindow w(h);
    Export(h, w);
    const auto cells = ts::CelleFoglioDiCalcolo(rtl::DataPath("Prova.xls"));
    ASSERT_GE(cells.size(), 2u);
    // Read back by the spreadsheet, the cells are UTF-8 again and the ampersand is unescaped.
    EXPECT_EQ(cells[0], (std::vector<std::string>{"Marca e modello", "Note e citt\xC3\xA0"}));
    EXPECT_EQ(cells[1],
              (std::vector<std::string>{"Citro\xC3\xABn C3 AB1", "Forl\xC3\xAC, citt\xC3\xA0 & pi\xC3\xB9"}));
}

// An archive of `n` visits, "Furgone 0" to "Furgone n-1", each with the note
// `nota`.
void WriteVisits(int n, const std::string& nota) {
    // Builds the archive's bytes directly, one record after another, which is quicker for
    // thousands of visits than appending each through Archivio; the reused record keeps Targa
    // empty.
    std::string archive;
    Record r(TVisitaRec);
    for (int i = 0; i < n; ++i) {
        r.Set("Veicolo", "Furgone " + std::to_string(i));
        r.Set("Note", nota);
        archive.append(reinterpret_cast<const char*>(r.Bytes().data()), r.Bytes().size());
    }
    rtl::WriteWholeFile(rtl::DataPath("2024.vis"), archive);
}

// The file is written from the grid as it stands when "Esporta" is pressed,
// in blocks, its records' rows in chunks formatted side by side: a cell
// changed after the fill goes out with its new text wherever it lies, rows
// the user added after the records come last, and a file several blocks
// long comes out whole and in order.
TEST(ExportWindow, FileFollowsTheGridAcrossBlocks) {
    ts::Harness h;
    const std::string nota(240, 'n');
    // 5000 rows with 240-byte notes give a file of well over a megabyte, so the write spans more
    // than one block.
    WriteVisits(5000, nota);
    ExportWindow w(h);
    ASSERT_EQ(w.Grid().RowCount(), 5000);
    w.Grid().SetCell(2, 4999, "modificata & citt\xC3\xA0");
    w.Grid().SetCell(1, 0, "prima");
    w.Grid().SetCell(2, 1800, "in mezzo");
    // The two new rows have no record behind them and must come last in the file, after all the
    // record rows.
    w.Grid().SetRowCount(5002);
    w.Grid().SetCell(1, 5000, "aggiunta <1>");
    w.Grid().SetCell(2, 5001, "ultima");
    Export(h, w);

    // The edited first cell replaces the joined vehicle and plate; with Targa empty, the other
    // rows read just "Furgone i".
    std::string expected = kHead + Row("prima", nota);
    for (int i = 1; i < 4999; ++i)
        expected += Row("Furgone " + std::to_string(i), i == 1800 ? "in mezzo" : nota);
    expected += Row("Furgone 4999", "modificata &amp; citt\xE0") + Row("aggiunta &lt;1&gt;", "") +
                Row("", "ultima") + "</table></body></html>";
    const std::string file = rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit);
    // 3 << 19 is 1,572,864 bytes, one and a half MiB, so the file spans more than one 1 MiB block.
    ASSERT_GT(file.size(), std::size_t(3) << 19); // more than one block of 1 MiB
    // The first mismatch is found only to print the text around it when the comparison fails.
    const auto diff = std::mismatch(file.begin(), file.end(), expected.begin(), expected.end());
    EXPECT_EQ(file, expected) << "first difference at " << (diff.first - file.begin()) << ": "
                              << file.substr(std::size_t(diff.first - file.begin()), 80) << " | "
                              << expected.substr(std::size_t(diff.second - expected.begin()), 80);
}

// The export reads the grid's rows from the archive again: an archive that
// has lost records since the fill fails the export, which leaves the earlier
// file as it was; with the records back, the rows export as the grid shows
// them, an edited cell with them.
TEST(ExportWindow, ArchiveCutShortAfterTheFillFailsTheExport) {
    ts::Harness h;
    for (int i = 0; i < 3; ++i)
        AddVisit("Furgone " + std::to_string(i), "AB" + std::to_string(i), "");
    ExportWindow w(h);
    ASSERT_EQ(w.Grid().RowCount(), 3);
    w.Grid().SetCell(2, 0, "modificata");
    const std::string archivio = rtl::ReadWholeFile(rtl::DataPath("2024.vis"), ts::kTestFileLimit);
    // With three records of S bytes, size / 3 * 2 - 1 is 2S - 1, so only the first record is whole
    // and the grid's rows no longer all have records behind them.
    rtl::WriteWholeFile(rtl::DataPath("2024.vis"), archivio.substr(0, archivio.size() / 3 * 2 - 1));
    rtl::WriteWholeFile(rtl::DataPath("Prova.xls"), "earlier export");
    h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::Yes);
    h.ExpectShowMessage(std::string(kMsgEsportazioneFallita));
    w.esportazione->Esporta();
    EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit), "earlier export");

    rtl::WriteWholeFile(rtl::DataPath("2024.vis"), archivio);
    // The archive is restored, but the grid kept its edit, so the first row's note goes out as
    // "modificata".
    Export(h, w);
    EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit),
              kHead + Row("Furgone 0 AB0", "modificata") + Row("Furgone 1 AB1", "") +
                  Row("Furgone 2 AB2", "") + "</table></body></html>");
}

// A long export that fails half-way, on the archive's records (cut short
// since the fill) or on the file (a size limit), reports it and leaves the
// earlier file, with no temporary file behind.
TEST(ExportWindow, LongExportFailingHalfWayKeepsTheEarlierFile) {
    enum class Guasto { ArchivioAccorciato, ScritturaInterrotta };
    for (const Guasto guasto : {Guasto::ArchivioAccorciato, Guasto::ScritturaInterrotta}) {
        SCOPED_TRACE(int(guasto));
        ts::Harness h;
        // Each note of 240 ampersands escapes to 1200 bytes; over 5000 rows that is about 6 MB.
        WriteVisits(5000, std::string(240, '&')); // a file of some 6 MB
        ExportWindow w(h);
        ASSERT_EQ(w.Grid().RowCount(), 5000);
        rtl::WriteWholeFile(rtl::DataPath("Prova.xls"), "earlier export");
        if (guasto == Guasto::ArchivioAccorciato) {
            const std::string archivio = rtl::ReadWholeFile(rtl::DataPath("2024.vis"), ts::kTestFileLimit);
            // Cutting at 3100 records less one byte leaves 3099 whole records and a short 3100th,
            // so the failure comes far into the export.
            rtl::WriteWholeFile(rtl::DataPath("2024.vis"), archivio.substr(0, TVisitaRec.size * 3100 - 1));
        }
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (guasto == Guasto::ScritturaInterrotta) {
            rlimit small = before;
            // A 1 MiB limit, far below the file of about 6 MB, breaks the write off part-way.
            small.rlim_cur = 1 << 20;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        h.ExpectMessage(ui::DialogType::Confirmation, std::string(kMsgDomandaEsportazione), ui::Answer::Yes);
        // A record missing is no failure of a file: the message as it is.
        h.ExpectShowMessage(
            guasto == Guasto::ArchivioAccorciato
                ? std::string(kMsgEsportazioneFallita)
                : ts::Fallito(ts::kEsportazione, rtl::DataPath("Prova.xls"), ts::kTroppoGrande));
        w.esportazione->Esporta();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        h.Verify();
        EXPECT_EQ(rtl::ReadWholeFile(rtl::DataPath("Prova.xls"), ts::kTestFileLimit), "earlier export");
        // Both failures must also remove their temporary file from the data folder.
        for (const auto& e : std::filesystem::directory_iterator(h.DataFolder()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}
