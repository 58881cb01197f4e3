/*
 * Exercises the dialog that books one vehicle over a range of days: each test opens it through
 * ApriIntervallo, fills its four day and month lists and the customer's name, then presses or
 * cancels it. Messages the press must raise are declared with ExpectMessage before the click and
 * checked by Verify after it. The planner's cells are captured with StatoCelle before the action
 * and passed to Attese with the cells the action is expected to change; an empty list means no
 * cell may change. Cells are named as "Mar_03", and bt::NomiGiorni gives them in calendar order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/bookings/Prenotazioni.h"

namespace {

using bt::Cella;

class IntervalloTest : public bt::BookingTest {
protected:
    // Picks day and month (1-based) of start and end from the lists, as a user does.
    void Scegli(TfrmIntervallo& d, int gi, int mi, int gf, int mf) {
        // Select takes a 0-based index, so the 1-based day or month is lowered by one: day 5 is
        // index 4, item "05"; month 3 is index 2, item "Marzo".
        h.Select(d.txtGiornoInizio, gi - 1);
        h.Select(d.txtMeseInizio, mi - 1);
        h.Select(d.txtGiornoFine, gf - 1);
        h.Select(d.txtMeseFine, mf - 1);
    }
    void Nome(TfrmIntervallo& d, const std::string& testo) {
        // The name goes in as keystrokes into the focused field, unlike SetText, so the dialog
        // handles the text as a user's typing.
        h.Focus(d.txtPrenotazione);
        h.Type(d, testo);
    }
    // A snapshot of every field's text, compared before and after a press to show that a refusal
    // or a non-Yes answer alters none of them.
    static std::array<std::string, 5> Campi(const TfrmIntervallo& d) {
        return {d.txtGiornoInizio.Text(), d.txtMeseInizio.Text(), d.txtGiornoFine.Text(),
                d.txtMeseFine.Text(), d.txtPrenotazione.Text()};
    }
    // Pads day and month to two digits and keeps the year as given: Data(5, 3, "2024") gives
    // "05/03/2024".
    static std::string Data(int g, int m, const std::string& anno) {
        return (g < 10 ? "0" : "") + std::to_string(g) + (m < 10 ? "/0" : "/") + std::to_string(m) + "/" +
               anno;
    }
    // The confirmation text must match exactly, including the two spaces after the colon and after
    // "DAL".
    static std::string Domanda(const std::string& dal, const std::string& al) {
        return "INTERVALLO SELEZIONATO:  DAL  " + dal + " AL " + al + ".\r\n\r\nSi conferma la prenotazione?";
    }
};

} // namespace

TEST_F(IntervalloTest, OpensAsThePlannerPresetsIt) {
    auto dlg = ApriIntervallo("2024", "Fiat Ducato");
    EXPECT_EQ(dlg->Caption(), " Prenotazione noleggio veicolo per intervallo di tempo");
    EXPECT_EQ(dlg->ClientWidth(), 778);
    EXPECT_EQ(dlg->ClientHeight(), 366);
    EXPECT_EQ(dlg->lblAnnoInizio.Text(), "2024");
    EXPECT_EQ(dlg->lblAnnoFine.Text(), "2024");
    EXPECT_EQ(dlg->infCamera.Text(), "Fiat Ducato");
    EXPECT_EQ(dlg->Focused(), &dlg->txtPrenotazione);
    EXPECT_EQ(dlg->txtPrenotazione.Text(), "");
    EXPECT_EQ(dlg->txtPrenotazione.MaxLength(), 50);
    EXPECT_FALSE(dlg->lblDataInizio.Visible());
    EXPECT_FALSE(dlg->lblDataFine.Visible());
    EXPECT_FALSE(dlg->lblMemory.Visible());
    // The hidden label keeps its own name as its text.
    EXPECT_EQ(dlg->lblMemory.Text(), "lblMemory");

    std::vector<std::string> giorni;
    for (int d = 1; d <= 31; ++d)
        giorni.push_back((d < 10 ? "0" : "") + std::to_string(d));
    const std::vector<std::string> mesi = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                           "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                           "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    // Both day lists offer "01" to "31" whatever the month, so an impossible date such as 31 April
    // can be picked and is refused only when the dialog is applied.
    for (ui::ComboEdit* c : {&dlg->txtGiornoInizio, &dlg->txtGiornoFine})
        EXPECT_EQ(c->Items(), giorni) << c->Name();
    for (ui::ComboEdit* c : {&dlg->txtMeseInizio, &dlg->txtMeseFine})
        EXPECT_EQ(c->Items(), mesi) << c->Name();
    for (ui::ComboEdit* c :
         {&dlg->txtGiornoInizio, &dlg->txtMeseInizio, &dlg->txtGiornoFine, &dlg->txtMeseFine}) {
        // Nothing is preselected: ItemIndex -1 and empty text in all four lists.
        EXPECT_EQ(c->ItemIndex(), -1) << c->Name();
        EXPECT_EQ(c->Text(), "") << c->Name();
    }
    for (ui::Rectangle* r :
         {&dlg->effGiornoInizio, &dlg->effMeseInizio, &dlg->effGiornoFine, &dlg->effMeseFine})
        EXPECT_FALSE(r->Visible()) << r->Name();
}

TEST_F(IntervalloTest, EachRefusalGivesOneMessageAndChangesNoCell) {
    struct Caso {
        const char* caso;
        std::array<const char*, 5> campi; // the four selectors and the booking text
        const char* anno;
        ui::DialogType tipo;
        std::string testo;
        const char* fuoco; // where the focus ends; "btnChiudi" = where the press left it
        const char* dataInizio;
        const char* dataFine;
    };
    // The start and end texts differ ("Per poter effettuare" against "Per effettuare"), so they
    // are built separately.
    const std::string inizio = "Attenzione: la data ";
    const std::string dopoInizio =
        std::string(" di inizio intervallo non esiste.") + bt::kLfCr +
        "Per poter effettuare la prenotazione è necessario indicare una data valida.";
    const std::string dopoFine = std::string(" di fine intervallo non esiste.") + bt::kLfCr +
                                 "Per effettuare la prenotazione è necessario indicare una data valida.";
    // Takes the end date first, the order in which the message names them.
    auto ordine = [](const std::string& fine, const std::string& ini) {
        return "Attenzione: la data di fine intervallo (" + fine +
               ") non può essere anteriore a quella di inizio intervallo (" + ini + ")." + bt::kLfCr +
               "Per effettuare la prenotazione è necessario indicare un intervallo di tempo valido.";
    };
    const auto W = ui::DialogType::Warning;
    const auto P = ui::DialogType::Plain;
    // The cases follow the order of the checks: start day, start month, end day, end month, then
    // the start date, the end date, the order of the two, and last the name. "end month empty
    // before a bad start date" shows that 31 April is not reported while a list is still empty; "
    // " in the end day counts as empty. "reversed as dates, in order as texts" fails because 01/12
    // follows 02/01 as a date, though the strings would sort the other way. A month text that
    // names no month leaves the date out of the message and the label empty.
    const std::vector<Caso> casi = {
        {"all empty",
         {"", "", "", "", "Rossi"},
         "2024",
         W,
         "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.",
         "txtGiornoInizio",
         "",
         ""},
        {"start month empty",
         {"05", "", "", "", "Rossi"},
         "2024",
         W,
         "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.",
         "txtMeseInizio",
         "",
         ""},
        {"end day empty",
         {"05", "Marzo", "  ", "Marzo", "Rossi"},
         "2024",
         W,
         "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.",
         "txtGiornoFine",
         "",
         ""},
        {"end month empty before a bad start date",
         {"31", "Aprile", "01", "", "Rossi"},
         "2025",
         W,
         "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.",
         "txtMeseFine",
         "",
         ""},
        {"31 April",
         {"31", "Aprile", "01", "Maggio", "Rossi"},
         "2025",
         P,
         inizio + "31/04/2025" + dopoInizio,
         "txtGiornoInizio",
         "31/04/2025",
         ""},
        {"29 February of a common year",
         {"29", "Febbraio", "01", "Marzo", "Rossi"},
         "2025",
         P,
         inizio + "29/02/2025" + dopoInizio,
         "txtGiornoInizio",
         "29/02/2025",
         ""},
        {"bad end date",
         {"01", "Gennaio", "29", "Febbraio", "Rossi"},
         "1900",
         P,
         inizio + "29/02/1900" + dopoFine,
         "txtGiornoFine",
         "01/01/1900",
         "29/02/1900"},
        {"reversed range",
         {"10", "Marzo", "09", "Marzo", "Rossi"},
         "2024",
         P,
         ordine("09/03/2024", "10/03/2024"),
         "btnChiudi",
         "10/03/2024",
         "09/03/2024"},
        {"reversed as dates, in order as texts",
         {"01", "Dicembre", "02", "Gennaio", "Rossi"},
         "2024",
         P,
         ordine("02/01/2024", "01/12/2024"),
         "btnChiudi",
         "01/12/2024",
         "02/01/2024"},
        {"blank name",
         {"01", "Marzo", "05", "Marzo", "   "},
         "2024",
         W,
         "Attenzione: per effettuare la prenotazione è necessario indicare il nome del cliente.",
         "txtPrenotazione",
         "01/03/2024",
         "05/03/2024"},
        {"start month names no month",
         {"01", "Mar", "05", "Marzo", "Rossi"},
         "2024",
         P,
         inizio + dopoInizio,
         "txtGiornoInizio",
         "",
         ""},
        {"end month names no month",
         {"01", "Marzo", "05", "Marzo.", "Rossi"},
         "2024",
         P,
         inizio + dopoFine,
         "txtGiornoFine",
         "01/03/2024",
         ""},
        {"year that is no year",
         {"01", "Gennaio", "05", "Gennaio", "Rossi"},
         "ANNO",
         P,
         inizio + "01/01/ANNO" + dopoInizio,
         "txtGiornoInizio",
         "01/01/ANNO",
         ""},
        {"year 0",
         {"01", "Gennaio", "05", "Gennaio", "Rossi"},
         "0000",
         P,
         inizio + "01/01/0000" + dopoInizio,
         "txtGiornoInizio",
         "01/01/0000",
         ""},
    };
    // A booking already present, so that a refused press that touched any cell would show in
    // Attese.
    Prenota("Mar_03", "Bianchi");
    const bt::Celle prima = StatoCelle();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        auto dlg = ApriIntervallo(c.anno);
        ui::Control* controlli[] = {&dlg->txtGiornoInizio, &dlg->txtMeseInizio, &dlg->txtGiornoFine,
                                    &dlg->txtMeseFine, &dlg->txtPrenotazione};
        // SetText bypasses the lists, so texts that are no item ("Mar", "Marzo.", blanks) reach
        // the checks.
        for (std::size_t i = 0; i < 5; ++i)
            controlli[i]->SetText(c.campi[i]);
        const auto stavano = Campi(*dlg);

        h.ExpectMessage(c.tipo, c.testo);
        // After each refusal the dialog stays open, focus lands on the field the case names,
        // fields keep their text, and the date labels hold only the dates worked out before the
        // check that failed.
        h.Click(dlg->btnChiudi);
        h.Verify();
        EXPECT_TRUE(dlg->Visible());
        ASSERT_NE(dlg->Focused(), nullptr);
        EXPECT_EQ(dlg->Focused()->Name(), c.fuoco);
        EXPECT_EQ(Campi(*dlg), stavano);
        EXPECT_EQ(dlg->lblDataInizio.Text(), c.dataInizio);
        EXPECT_EQ(dlg->lblDataFine.Text(), c.dataFine);
        Attese(prima, {});
    }
}

TEST_F(IntervalloTest, OnlyYesBooks) {
    Prenota("Apr_02", "Bianchi");
    const bt::Celle prima = StatoCelle();
    auto dlg = ApriIntervallo("2024");
    Scegli(*dlg, 1, 4, 3, 4);
    Nome(*dlg, "Rossi");
    const auto stavano = Campi(*dlg);

    // No, a dismissed question or Cancel: nothing booked, every field kept,
    // and the next press asks again.
    for (ui::Answer a : {ui::Answer::No, ui::Answer::None, ui::Answer::Cancel}) {
        // No, a dismissed box and Cancel each book nothing and leave focus on the apply button,
        // and each next press asks again.
        h.ExpectMessage(ui::DialogType::Confirmation, Domanda("01/04/2024", "03/04/2024"), a);
        h.Click(dlg->btnChiudi);
        h.Verify();
        EXPECT_TRUE(dlg->Visible());
        EXPECT_EQ(dlg->Focused(), &dlg->btnChiudi);
        EXPECT_EQ(Campi(*dlg), stavano);
        Attese(prima, {});
    }

    h.ExpectMessage(ui::DialogType::Confirmation, Domanda("01/04/2024", "03/04/2024"), ui::Answer::Yes);
    h.Click(dlg->btnChiudi);
    EXPECT_FALSE(dlg->Visible());
    // Apr_02, booked for "Bianchi" before, is overwritten by the new booking like the free days
    // around it.
    Attese(prima, {{"Apr_01", Cella{false, true, "Rossi"}},
                   {"Apr_02", Cella{false, true, "Rossi"}},
                   {"Apr_03", Cella{false, true, "Rossi"}}});
}

TEST_F(IntervalloTest, MarksEveryDayOfTheRangeAndNoOther) {
    struct Caso {
        const char* anno;
        const char* annoFine;
        int gi, mi, gf, mf;
        const char* primo; // first and last cell booked, in calendar order
        const char* ultimo;
        bool con29; // whether 29 February, when inside, is a day of the year
    };
    // In the last case the end year label is set to 2025 while the start is 2024: the question
    // shows 31/01/2025, yet only the days from 1 December to the end of the start year are booked.
    // The 2000 and 1900 cases set a century that is leap against one that is not.
    const std::vector<Caso> casi = {
        {"2024", "2024", 15, 6, 15, 6, "Giu_15", "Giu_15", true},
        {"2024", "2024", 1, 1, 31, 12, "Gen_01", "Dic_31", true},
        {"2025", "2025", 1, 1, 31, 12, "Gen_01", "Dic_31", false},
        {"2024", "2024", 28, 2, 1, 3, "Feb_28", "Mar_01", true},
        {"2025", "2025", 28, 2, 1, 3, "Feb_28", "Mar_01", false},
        {"2000", "2000", 28, 2, 1, 3, "Feb_28", "Mar_01", true},
        {"1900", "1900", 28, 2, 1, 3, "Feb_28", "Mar_01", false},
        {"2024", "2024", 30, 1, 2, 2, "Gen_30", "Feb_02", true}, // the start day number is the larger
        {"2024", "2024", 2, 1, 1, 12, "Gen_02", "Dic_01", true},
        {"2024", "2025", 1, 12, 31, 1, "Dic_01", "Dic_31", true}, // only the days of the start year
    };
    const std::vector<std::string> nomi = bt::NomiGiorni();
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.anno) + " " + c.primo + " - " + c.ultimo);
        // Each case starts from cells with empty text, then books days before, inside and after
        // the range, and 29 February, for "Vecchio".
        for (const std::string& g : nomi)
            Prenota(g, "");
        // Bookings before, inside and after the range, and on 29 February.
        for (const char* g : {"Gen_01", "Gen_29", "Feb_28", "Feb_29", "Mar_02", "Giu_15", "Dic_31"})
            Prenota(g, "Vecchio");
        const bt::Celle prima = StatoCelle();

        auto dlg = ApriIntervallo(c.anno);
        dlg->lblAnnoFine.SetText(c.annoFine);
        Scegli(*dlg, c.gi, c.mi, c.gf, c.mf);
        // The expected text "Nuovo  Cliente" shows the outer spaces trimmed and the double inner
        // space kept.
        Nome(*dlg, "  Nuovo  Cliente ");
        h.ExpectMessage(ui::DialogType::Confirmation,
                        Domanda(Data(c.gi, c.mi, c.anno), Data(c.gf, c.mf, c.annoFine)), ui::Answer::Yes);
        h.Click(dlg->btnChiudi);
        h.Verify();
        EXPECT_FALSE(dlg->Visible());

        bt::Celle cambiate;
        const auto da = std::find(nomi.begin(), nomi.end(), c.primo);
        const auto a = std::find(nomi.begin(), nomi.end(), c.ultimo);
        // Walks the calendar order from the first to the last cell, both included, skipping Feb_29
        // in a common year: 2025 from Feb_28 to Mar_01 changes Feb_28 and Mar_01 only, and Feb_29
        // keeps "Vecchio".
        for (auto it = da; it <= a; ++it)
            if (*it != "Feb_29" || c.con29) cambiate[*it] = Cella{false, true, "Nuovo  Cliente"};
        Attese(prima, cambiate);
        // Counting every cell with the new name shows that no cell outside the range got it.
        int nuovi = 0;
        for (const auto& [g, cella] : StatoCelle())
            nuovi += cella.testo == "Nuovo  Cliente";
        EXPECT_EQ(nuovi, int(cambiate.size()));
    }
}

TEST_F(IntervalloTest, EnterInTheTextGoesToApplyWithoutPressingIt) {
    auto dlg = ApriIntervallo("2024");
    Scegli(*dlg, 1, 5, 2, 5);
    Nome(*dlg, "Rossi");
    // Enter, plain or with Shift, in the name field moves focus to the apply button and leaves the
    // dialog open; no message is declared for these presses.
    for (ui::Mod m : {ui::Mod::None, ui::Mod::Shift}) {
        h.Focus(dlg->txtPrenotazione);
        h.Press(*dlg, ui::vk::Return, 0, m);
        EXPECT_EQ(dlg->Focused(), &dlg->btnChiudi);
        EXPECT_TRUE(dlg->Visible());
    }
    // From the button, Enter presses it.
    h.ExpectMessage(ui::DialogType::Confirmation, Domanda("01/05/2024", "02/05/2024"), ui::Answer::No);
    // With focus on the button, Enter presses it and raises the question, answered No.
    h.Press(*dlg, ui::vk::Return);
}

TEST_F(IntervalloTest, ARangeIsBookedByKeyboardAlone) {
    const bt::Celle prima = StatoCelle();
    auto dlg = ApriIntervallo("2024");
    // Shift+Tab from the name back to the first day box; then each box by its
    // list: opened with F4 or Alt+Down, Down to the item, Enter picking it.
    // Enter or Tab moves on.
    for (int i = 0; i < 4; ++i)
        h.Tab(*dlg, true);
    ASSERT_EQ(dlg->Focused(), &dlg->txtGiornoInizio);
    // Opens the focused list with F4 or Alt+Down, moves Down `giu` times from no selection, then
    // Enter picks the item; the first Down reaches the first item, so 28 presses pick "28" and 2
    // pick "Febbraio".
    const auto scegli = [&](bool f4, int giu) {
        h.Press(*dlg, f4 ? ui::vk::F4 : ui::vk::Down, 0, f4 ? ui::Mod::None : ui::Mod::Alt);
        for (int i = 0; i < giu; ++i)
            h.Press(*dlg, ui::vk::Down);
        h.Press(*dlg, ui::vk::Return);
    };
    scegli(true, 28); // "28"
    EXPECT_EQ(dlg->txtGiornoInizio.Text(), "28");
    EXPECT_EQ(dlg->Focused(), &dlg->txtGiornoInizio);
    // Enter after a pick moves focus to the next list, as Tab does after the start month.
    h.Press(*dlg, ui::vk::Return);
    scegli(false, 2); // "Febbraio"
    h.Tab(*dlg);
    scegli(true, 2); // "02"
    h.Press(*dlg, ui::vk::Return);
    scegli(false, 3); // "Marzo"
    h.Press(*dlg, ui::vk::Return);
    EXPECT_EQ(dlg->txtMeseInizio.Text(), "Febbraio");
    EXPECT_EQ(dlg->txtGiornoFine.Text(), "02");
    EXPECT_EQ(dlg->txtMeseFine.Text(), "Marzo");
    ASSERT_EQ(dlg->Focused(), &dlg->txtPrenotazione);
    h.Type(*dlg, "Rossi");
    // Enter in the name moves to the apply button; the second Enter presses it and the answer Yes
    // books the range.
    h.Press(*dlg, ui::vk::Return);
    h.ExpectMessage(ui::DialogType::Confirmation, Domanda("28/02/2024", "02/03/2024"), ui::Answer::Yes);
    h.Press(*dlg, ui::vk::Return);
    h.Verify();
    EXPECT_FALSE(dlg->Visible());
    bt::Celle cambiate;
    // 2024 is a leap year, so Feb_29 lies inside the range and is booked with the other three
    // days.
    for (const char* g : {"Feb_28", "Feb_29", "Mar_01", "Mar_02"})
        cambiate[g] = Cella{false, true, "Rossi"};
    Attese(prima, cambiate);
}

TEST_F(IntervalloTest, EscapeCancelsFromAnyField) {
    const bt::Celle prima = StatoCelle();
    // For each of the five fields in turn, Escape with focus there closes the dialog and books
    // nothing.
    for (int campo = 0; campo < 5; ++campo) {
        auto dlg = ApriIntervallo("2024");
        Scegli(*dlg, 1, 5, 2, 5);
        Nome(*dlg, "Rossi");
        ui::Edit* campi[] = {&dlg->txtGiornoInizio, &dlg->txtMeseInizio, &dlg->txtGiornoFine,
                             &dlg->txtMeseFine, &dlg->txtPrenotazione};
        h.Focus(*campi[campo]);
        h.Press(*dlg, ui::vk::Escape);
        EXPECT_FALSE(dlg->Visible()) << campi[campo]->Name();
    }
    Attese(prima, {});
}

TEST_F(IntervalloTest, CancelChecksNothingAndBooksNothing) {
    const bt::Celle prima = StatoCelle();
    auto dlg = ApriIntervallo("2024");
    // The range holds 31 April, and no message is declared: Cancel runs no check.
    Scegli(*dlg, 31, 4, 1, 1);
    Nome(*dlg, "Rossi");
    h.Click(dlg->btnAnnulla);
    EXPECT_FALSE(dlg->Visible());
    Attese(prima, {});
}

TEST_F(IntervalloTest, WithoutThePlannerNothingIsWrittenAndTheDialogStaysOpen) {
    // The third argument opens the dialog without its planner; after Yes the dialog stays open and
    // no cell changes.
    auto dlg = ApriIntervallo("2024", "Fiat Ducato", false);
    Scegli(*dlg, 1, 5, 2, 5);
    Nome(*dlg, "Rossi");
    const bt::Celle prima = StatoCelle();
    h.ExpectMessage(ui::DialogType::Confirmation, Domanda("01/05/2024", "02/05/2024"), ui::Answer::Yes);
    h.Click(dlg->btnChiudi);
    h.Verify();
    EXPECT_TRUE(dlg->Visible());
    Attese(prima, {});
}
