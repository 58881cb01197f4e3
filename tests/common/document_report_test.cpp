/*
 * Drives EseguiDocumento through a Fixture that pairs a card form, whose edits supply the memo
 * texts, with a print dialog, then inspects what the headless output recorded as printed or
 * previewed. Run fills the report's repeated memos for both labels, and its footer, inside the
 * callback that EseguiDocumento invokes, and passes the failure text to show. The tests cover
 * trimming, a declined print, preview, the closing of the dialog, and which exceptions become the
 * dialog's own warning and which reach the standard error box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "common/Reports.h"
#include "platform/image/Image.h"
#include "platform/ui/Layout.h"
#include "tests/support/Harness.h"
#include "tests/support/Outputs.h"

using namespace common;

namespace {

// The card's three edits are the controls RiempiMemo reads; txtNote has no memo in kTemplate, and
// the missing-memo test relies on that.
constexpr std::string_view kCard = R"(form TfrmScheda caption="Scheda" client=400x300
edit txtTarga bounds=0,0,100,20
edit txtMarca bounds=0,20,100,20
edit txtNote bounds=0,40,100,20
)";
constexpr std::string_view kDialog = R"(form TfrmStampaProva caption=" Stampa documento" client=364x287
button btnAnnulla bounds=0,0,100,30 text="Annulla"
button btnStampa bounds=100,0,100,30 text="Stampa"
)";
// The repeat block copies its two memos once per label, 40 units apart, giving objects such as
// txtTarga_A and txtTarga_B; txtCalce stays outside it and keeps its bare name.
constexpr std::string_view kTemplate = R"(report name="Entrata Uscita Veicolo"
page size=A4 orientation=portrait margins=10
band Dati kind=title height=100
rect - 0 0 190 20 fill=slategray
memo - 2 2 40 6 text="Targa:"
repeat dy=40 labels=_A,_B
memo txtTarga 45 2 60 6
memo txtMarca 45 10 60 6
end
memo txtCalce 0 90 190 6
)";

// Joins the text of every named text item on every page under its object name, so a memo split
// over several items or pages reads back as one string; items with an empty object name are
// skipped.
std::map<std::string, std::string> Texts(const report::Document& doc) {
    std::map<std::string, std::string> out;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item); t && !t->object.empty())
                out[t->object] += t->text;
    return out;
}

struct Fixture {
    // card is declared before dialog, so it is already constructed when its address is handed to
    // the dialog here.
    explicit Fixture(ts::Harness& h) : card(h.app), dialog(h.app, &card) {
        ui::LoadLayout(card, kCard);
        ui::LoadLayout(dialog, kDialog);
        // The blanks around the plate are deliberate: the tests expect AB123CD trimmed, while the
        // bracketed text of txtMarca must come through unchanged.
        card.Get<ui::Edit>("txtTarga").SetText("  AB123CD ");
        card.Get<ui::Edit>("txtMarca").SetText("[ditta] Fiat");
        dialog.Show();
        // The headless output outlives a single test, so each fixture clears what earlier runs
        // recorded and makes the print confirmation accept by default.
        ts::GetHeadlessOutput().printed.clear();
        ts::GetHeadlessOutput().previewed.clear();
        ts::GetHeadlessOutput().confirm = true;
    }
    // anteprima selects preview instead of print; error is the text handed to EseguiDocumento for
    // a failed run.
    void Run(bool anteprima, std::vector<std::string> memo, std::string_view error) {
        EseguiDocumento(
            dialog, rep, report::Orientation::Portrait, anteprima,
            [&] {
                // One call per repeat label in kTemplate, so both copies of each listed memo get
                // the card's text.
                for (const char* s : {"_A", "_B"})
                    RiempiMemo(rep, card, memo, s);
                rep.GetMemo("txtCalce").SetText(PiePaginaDocumento());
            },
            error);
    }
    ui::Form card;
    ui::Form dialog;
    report::Report rep = report::Report::FromText(kTemplate);
};

} // namespace

TEST(DocumentReport, FillsMemosFromTheCardAndPrints) {
    ts::Harness h;
    // A fixed clock makes the footer's date and time known; the footer checked below is this
    // moment written day/month/year and hours:minutes:seconds.
    h.SetNow({*rtl::Date::FromYmd(2024, 7, 1), {8, 30, 0}});
    Fixture f(h);
    f.Run(false, {"txtTarga", "txtMarca"}, kMsgStampaNonRiuscita);
    ASSERT_EQ(ts::GetHeadlessOutput().printed.size(), 1u);
    const auto texts = Texts(ts::GetHeadlessOutput().printed[0]);
    EXPECT_EQ(texts.at("txtTarga_A"), "AB123CD");
    EXPECT_EQ(texts.at("txtTarga_B"), "AB123CD");
    EXPECT_EQ(texts.at("txtMarca_B"), "[ditta] Fiat");
    EXPECT_EQ(texts.at("txtCalce"), "Stampa eseguita in data 01/07/2024 alle ore 08:30:00");
    // After a successful print the dialog is hidden and nothing is sent to preview.
    EXPECT_FALSE(f.dialog.Visible());
    EXPECT_TRUE(ts::GetHeadlessOutput().previewed.empty());
}

TEST(DocumentReport, CancelledPrintPrintsNothingAndPreviewShows) {
    ts::Harness h;
    Fixture f(h);
    // Declining the print confirmation prints nothing, yet the dialog still hides.
    ts::GetHeadlessOutput().confirm = false;
    f.Run(false, {"txtTarga"}, kMsgStampaNonRiuscita);
    EXPECT_TRUE(ts::GetHeadlessOutput().printed.empty());
    EXPECT_FALSE(f.dialog.Visible());

    // The dialog must be shown again before the second run; confirm is still false, and the
    // preview is recorded anyway.
    f.dialog.Show();
    f.Run(true, {"txtTarga"}, kMsgAnteprimaNonRiuscita);
    EXPECT_TRUE(ts::GetHeadlessOutput().printed.empty());
    ASSERT_EQ(ts::GetHeadlessOutput().previewed.size(), 1u);
    EXPECT_EQ(Texts(ts::GetHeadlessOutput().previewed[0]).at("txtTarga_A"), "AB123CD");
}

TEST(DocumentReport, MissingMemoGivesTheFailureTextAndNoOutput) {
    ts::Harness h;
    Fixture f(h);
    // The warning is expected before the run; txtNote is a control of the card, but the report has
    // no memo txtNote_A.
    h.ExpectMessage(ui::DialogType::Warning,
                    "Attenzione: la stampa del documento non è andata a buon fine.\n\r\n\r"
                    "Si consiglia di ridurre le dimensioni della foto.");
    f.Run(false, {"txtTarga", "txtNote"}, kMsgStampaDocumentoFoto); // no memo txtNote_A
    EXPECT_TRUE(ts::GetHeadlessOutput().printed.empty());
    EXPECT_FALSE(f.dialog.Visible());
}

// A failure of the report or of the data it shows is the dialog's own
// message, and the dialog closes. A fault of the program (a memo filled from
// a control that the card does not have) or memory run out is not: it
// reaches the standard error box with its own text, and the dialog stays.
TEST(DocumentReport, OnlyReportAndDataFailuresGiveTheDialogsMessage) {
    const std::string avviso(kMsgStampaDocumentoFoto);
    const struct {
        std::vector<std::string> memo;
        // When set, guasto throws after the memos are filled, standing for a failure inside the
        // fill callback.
        std::function<void()> guasto;
        // Warning means the dialog's own message and a closed dialog; Error means the standard
        // error box with testo and the dialog left open.
        ui::DialogType tipo;
        std::string testo;
    } casi[] = {
        {{"txtNote"}, nullptr, ui::DialogType::Warning, avviso}, // no memo txtNote
        {{},
         [] { throw img::Error("Incomplete or damaged picture: foto.jpg"); },
         ui::DialogType::Warning,
         avviso},
        {{"txtCalce"}, nullptr, ui::DialogType::Error, "TfrmScheda: no control named \"txtCalce\""},
        {{}, [] { throw std::bad_alloc(); }, ui::DialogType::Error, std::bad_alloc().what()},
    };
    // A fresh harness and fixture per case, so recorded output and expected messages never carry
    // over between cases.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.testo);
        ts::Harness h;
        Fixture f(h);
        // The run goes through a button click, so an exception that EseguiDocumento lets through
        // reaches the click's error handling, which the harness reports as an Error message.
        f.dialog.Get<ui::Button>("btnStampa").OnClick = [&] {
            EseguiDocumento(
                f.dialog, f.rep, report::Orientation::Portrait, false,
                [&] {
                    // No label here: the names are looked up as given, so txtNote misses in the
                    // report and txtCalce misses on the card.
                    RiempiMemo(f.rep, f.card, caso.memo);
                    if (caso.guasto) caso.guasto();
                },
                kMsgStampaDocumentoFoto);
        };
        h.ExpectMessage(caso.tipo, caso.testo);
        h.Click(f.dialog.Get<ui::Button>("btnStampa"));
        h.Verify();
        EXPECT_TRUE(ts::GetHeadlessOutput().printed.empty());
        // The dialog stays visible only in the Error cases.
        EXPECT_EQ(f.dialog.Visible(), caso.tipo == ui::DialogType::Error);
    }
}
