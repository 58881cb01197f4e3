// The visit card: a new card, save with its checks, browse, the today and now
// pictures, the fields while typing, the vehicle import.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "common/Calendario.h"
#include "platform/rtl/Text.h"
#include "tests/gate/GateFixture.h"
#include "vehicles/TrovaAutomezzi.h"

using gt::GateTest;

namespace {

// A length byte and the text after it, read at an offset of the file.
std::string FieldAt(const std::string& file, std::size_t offset) {
    // The byte is made unsigned before it is widened, so a length from 128 to 255 is not read as
    // negative. at() throws if the offset lies past the end of the file, while substr stops at the
    // end if the length runs beyond it.
    const std::size_t len = std::uint8_t(file.at(offset));
    return file.substr(offset + 1, len);
}

} // namespace

// Showing the card again clears every field and the position label, whatever was typed or set
// before. It fills only the entry date and the entry time, and the seconds are dropped, so
// 07:05:59 gives "07:05".
TEST_F(GateTest, EveryShowingStartsANewCardWithTodayAndNow) {
    TypeInto(card.txtNote, "vecchia");
    card.txtDataUsc.SetText("01/01/2024");
    card.lblPosizione.SetText("3");
    card.Hide();
    h.SetNow({*rtl::Date::FromYmd(2024, 12, 31), {7, 5, 59}});
    card.Show();
    // The sixteen fields in card order: all empty except the entry date and the entry time.
    std::vector<std::string> expected(16);
    expected[0] = "31/12/2024";
    expected[1] = "07:05";
    EXPECT_EQ(CardFields(), expected);
    EXPECT_EQ(card.lblPosizione.Text(), "");
    EXPECT_EQ(card.Focused(), &card.txtOperatoreEnt);
    // The yellow frame is the rectangle named "eff" plus the field name. It is shown for the
    // focused edit.
    EXPECT_TRUE(card.Get<ui::Rectangle>("effOperatoreEnt").Visible());

    TypeInto(card.txtNote, "altro");
    h.Click(card.cmdNuovo);
    EXPECT_EQ(CardFields(), expected);
    EXPECT_EQ(card.Focused(), &card.txtOperatoreEnt);
}

// The first save in an empty year appends record 1 at the offsets of the
// visit record; the second rewrites it in place.
TEST_F(GateTest, FirstSaveAppendsAndTheSecondRewritesInPlace) {
    // The blanks around the operator are trimmed in the record, but the card keeps them, as the
    // check after the save shows.
    TypeInto(card.txtOperatoreEnt, "  Mario  ");
    TypeInto(card.txtVeicolo, "Fiat Ducato");
    // The plate is typed in lower case with a trailing blank. The record holds it upper-cased and
    // trimmed.
    TypeInto(card.txtTarga, "ab123cd ");
    TypeInto(card.txtConduttore, "Luca Bianchi");
    TypeInto(card.txtPersone, "Anna");
    TypeInto(card.txtMerce, "Pallet");
    TypeInto(card.txtFoglio, "FM 12");
    TypeInto(card.txtTessere, "7, 8");
    TypeInto(card.txtLuogo, "Magazzino è");
    TypeInto(card.txtTelCel, "333 1234567");
    TypeInto(card.txtNote, "DDT consegnato");
    h.ExpectMessage(ui::DialogType::Information, gt::kInserita);
    h.Click(card.cmdSalva);
    h.Verify();
    EXPECT_EQ(card.lblPosizione.Text(), "1");
    EXPECT_EQ(card.txtOperatoreEnt.Text(), "  Mario  "); // the edits are not reloaded

    std::string file = Archive();
    // One record is 1366 bytes: each of the sixteen fields takes one length byte plus its
    // capacity, 16 + 1350. The offsets follow from this. The date at 0 takes 11 bytes, so the time
    // starts at 11; the time takes 6, so the operator starts at 17.
    ASSERT_EQ(file.size(), 1366u);
    // The note at 1047 takes 1 + 250 bytes and ends at 1298, where the exit date begins. The
    // record holds the texts trimmed and in windows-1252, with one byte for the accented letter.
    const struct {
        std::size_t offset;
        const char* text;
    } fields[] = {
        {0, "05/03/2024"},
        {11, "10:15"},
        {17, "Mario"},
        {68, "Fiat Ducato"},
        {119, "AB123CD"},
        {150, "Luca Bianchi"},
        {201, "Anna"},
        {452, "Pallet"},
        {703, "FM 12"},
        {754, "7, 8"},
        {875, "Magazzino \xE8"},
        {996, "333 1234567"},
        {1047, "DDT consegnato"},
        {1298, ""},
        {1309, ""},
        {1315, ""},
    };
    // The offset streamed with each failure names the field that differs.
    for (const auto& f : fields)
        EXPECT_EQ(FieldAt(file, f.offset), f.text) << f.offset;

    // The two pictures fill the exit date and time from the clock: 05/03/2024 and 10:15, the same
    // values the fresh card took for its entry.
    h.Click(card.impDataUsc);
    h.Click(card.impOraUscita);
    TypeInto(card.txtOperatoreUsc, "Piero");
    h.ExpectMessage(ui::DialogType::Information, gt::kModificata);
    h.Click(card.cmdSalva);
    h.Verify();
    // The card keeps number 1, so this save rewrites record 1 in place. The size stays 1366, and
    // the 1298 bytes before the exit fields are unchanged.
    EXPECT_EQ(card.lblPosizione.Text(), "1");
    const std::string before = file;
    file = Archive();
    ASSERT_EQ(file.size(), 1366u);
    EXPECT_EQ(FieldAt(file, 1298), "05/03/2024");
    EXPECT_EQ(FieldAt(file, 1309), "10:15");
    EXPECT_EQ(FieldAt(file, 1315), "Piero");
    EXPECT_EQ(file.substr(0, 1298), before.substr(0, 1298));

    // A new card goes after it.
    h.Click(card.cmdNuovo);
    TypeInto(card.txtVeicolo, "Iveco");
    TypeInto(card.txtTarga, "ZZ");
    h.ExpectMessage(ui::DialogType::Information, gt::kInserita);
    h.Click(card.cmdSalva);
    // After "Nuovo" the card has no number, so the save appends record 2 and the file grows to two
    // records.
    EXPECT_EQ(card.lblPosizione.Text(), "2");
    EXPECT_EQ(Archive().size(), 2u * 1366u);
}

// Typed or pasted, what windows-1252 cannot hold never enters a field: the
// record holds exactly what the card shows.
TEST_F(GateTest, FieldsTakeOnlyWhatTheArchiveHoldsAndStoreWhatTheyShow) {
    // Characters that windows-1252 holds, such as Š and €, are kept. The others are dropped as
    // they are typed or pasted: Ł, the emoji, the Chinese character, ź, and the controls U+0085
    // and U+009F.
    TypeInto(card.txtVeicolo, "Škoda Łada🚗");
    TypeInto(card.txtTarga, "ab1");
    TypeInto(card.txtNote, "ritiro ");
    // Pasting goes through the same filter as typing, at the caret after "ritiro ".
    h.Paste(card, "€5\u0085\u009F中 ok ź");
    EXPECT_EQ(card.txtVeicolo.Text(), "Škoda ada");
    EXPECT_EQ(card.txtNote.Text(), "ritiro €5 ok ");
    h.ExpectMessage(ui::DialogType::Information, gt::kInserita);
    h.Click(card.cmdSalva);
    h.Verify();
    const std::string file = Archive();
    ASSERT_EQ(file.size(), 1366u);
    EXPECT_EQ(FieldAt(file, 68), "\x8Akoda ada");
    EXPECT_EQ(FieldAt(file, 1047), "ritiro \x80"
                                   "5 ok");
    // Converting the stored bytes back to UTF-8 gives exactly the card's text, so nothing is lost
    // between the field and the record.
    EXPECT_EQ(rtl::Cp1252ToUtf8(FieldAt(file, 68)), card.txtVeicolo.Text());
    EXPECT_EQ(rtl::Cp1252ToUtf8(FieldAt(file, 1047)), rtl::Trim(card.txtNote.Text()));
}

// Each case fills only what is needed to reach one check. That check's message and dialog kind
// appear, the focus moves to the named field, and neither a record nor a card number is produced.
TEST_F(GateTest, SaveChecksInOrder) {
    const std::string validaRichiesta =
        "\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa.";
    const std::string entrambi = "\n\r\n\rPer poter salvare la scheda è necessario o compilare o lasciare in "
                                 "bianco entrambi i campi di testo.";
    // The cases are in the order of the checks. A blank entry date is reported before the bad exit
    // date "xx". "abc" passes as an entry time and the missing vehicle is reported instead. A
    // plate of blanks counts as empty. An exit time without a date, or a date without a time, both
    // send the focus to the exit date.
    const struct {
        const char* dataEnt;
        const char* oraEnt;
        const char* veicolo;
        const char* targa;
        const char* dataUsc;
        const char* oraUsc;
        ui::DialogType kind;
        std::string message;
        const char* focus;
    } cases[] = {
        {" ", "", "", "", "xx", "", ui::DialogType::Warning,
         "Attenzione: per salvare la scheda è necessario indicare la data d'ingresso.", "txtDataEnt"},
        {"31/02/2024", "", "", "", "", "", ui::DialogType::Plain,
         "Attenzione: la data d'ingresso 31/02/2024 non esiste." + validaRichiesta, "txtDataEnt"},
        {"05/03/2024", " ", "", "", "", "", ui::DialogType::Warning,
         "Attenzione: per salvare la scheda è necessario indicare l'ora d'ingresso.", "txtOraEnt"},
        {"05/03/2024", "abc", "", "X", "", "", ui::DialogType::Warning,
         "Attenzione: per salvare la scheda è necessario indicare la marca e il modello del veicolo.",
         "txtVeicolo"},
        {"05/03/2024", "10:00", "Fiat", "  ", "", "", ui::DialogType::Warning,
         "Attenzione: per salvare la scheda è necessario indicare la targa del veicolo.", "txtTarga"},
        {"05/03/2024", "10:00", "Fiat", "AA", "32/01/2024", "", ui::DialogType::Plain,
         "Attenzione: la data d'uscita 32/01/2024 non esiste." + validaRichiesta, "txtDataUsc"},
        {"05/03/2024", "10:00", "Fiat", "AA", "", "11:00", ui::DialogType::Plain,
         "Attenzione: è stata indicata l'ora d'uscita ma non la data." + entrambi, "txtDataUsc"},
        {"05/03/2024", "10:00", "Fiat", "AA", "06/03/2024", " ", ui::DialogType::Plain,
         "Attenzione: è stata indicata la data d'uscita ma non l'ora." + entrambi, "txtDataUsc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        card.txtDataEnt.SetText(c.dataEnt);
        card.txtOraEnt.SetText(c.oraEnt);
        card.txtVeicolo.SetText(c.veicolo);
        card.txtTarga.SetText(c.targa);
        card.txtDataUsc.SetText(c.dataUsc);
        card.txtOraUsc.SetText(c.oraUsc);
        // The focus is parked on the note before each save, so the focus check proves that the
        // failed save moved it.
        h.Focus(card.txtNote);
        h.ExpectMessage(c.kind, c.message);
        h.Click(card.cmdSalva);
        h.Verify();
        EXPECT_EQ(card.Focused(), card.FindControl(c.focus));
        EXPECT_EQ(Archive(), "<none>");
        EXPECT_EQ(card.lblPosizione.Text(), "");
    }
    // Times are never checked, and both exit fields may stay empty.
    card.txtDataEnt.SetText("05/03/2024");
    card.txtOraEnt.SetText("abc");
    card.txtVeicolo.SetText("Fiat");
    card.txtTarga.SetText("AA");
    card.txtDataUsc.SetText("");
    card.txtOraUsc.SetText("");
    h.ExpectMessage(ui::DialogType::Information, gt::kInserita);
    h.Click(card.cmdSalva);
    EXPECT_EQ(Archive().size(), 1366u);
}

// A card number past the end of the one-record archive gives the access error. The file keeps its
// single record, and the card keeps its number and its edits.
TEST_F(GateTest, SaveFailuresWriteNothing) {
    card.txtVeicolo.SetText("Fiat");
    card.txtTarga.SetText("AA");
    // A number beyond the end of the archive (a card of another year's file)
    // is not written at some other place.
    AddVisits({{{"Veicolo", "Uno"}}});
    card.lblPosizione.SetText("5");
    h.ExpectMessage(ui::DialogType::Error, gt::kAccesso);
    h.Click(card.cmdSalva);
    h.Verify();
    EXPECT_EQ(Archive().size(), 1366u);
    EXPECT_EQ(card.lblPosizione.Text(), "5");
    EXPECT_EQ(card.txtVeicolo.Text(), "Fiat");

    // A year file that cannot be created.
    card.lblFile.SetText(Path("manca/2024.vis"));
    card.lblPosizione.SetText("");
    h.ExpectMessage(ui::DialogType::Error, ts::Fallito(ts::kAccessoArchivio, Path("manca/2024.vis"),
                                                       "Il file o la cartella non esiste."));
    h.Click(card.cmdSalva);
    EXPECT_EQ(card.lblPosizione.Text(), "");
}

// The first save of a year on a full disk is refused with its message and
// leaves no empty year archive behind; once there is room the same card is
// saved as card 1.
TEST_F(GateTest, ARefusedFirstSaveLeavesNoYearArchive) {
    card.txtVeicolo.SetText("Fiat Panda");
    card.txtTarga.SetText("AB123CD");
    {
        // Files may not grow beyond a few bytes: the disk is full.
        struct Limit {
            rlimit old{};
            void (*oldHandler)(int);
            Limit() {
                getrlimit(RLIMIT_FSIZE, &old);
                // SIGXFSZ is ignored, so a write past the limit fails with an error instead of
                // ending the test process.
                oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = old;
                // 100 bytes is less than one 1366-byte record, so the first record cannot be
                // written in full.
                small.rlim_cur = 100;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            ~Limit() {
                setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, oldHandler);
            }
        } limit;
        h.ExpectMessage(ui::DialogType::Error,
                        ts::Fallito(ts::kAccessoArchivio, Path("2024.vis"), ts::kTroppoGrande));
        h.Click(card.cmdSalva);
        h.Verify();
    }
    // The refused save must not leave an empty or partial year file. The card gets no number, so
    // the next save is again the first of the year.
    EXPECT_FALSE(std::filesystem::exists(Path("2024.vis")));
    EXPECT_EQ(card.lblPosizione.Text(), "");

    h.ExpectMessage(ui::DialogType::Information, gt::kInserita);
    h.Click(card.cmdSalva);
    h.Verify();
    EXPECT_EQ(card.lblPosizione.Text(), "1");
    EXPECT_EQ(Archive().size(), 1366u);
}

TEST_F(GateTest, BrowseAnEmptyYear) {
    // In an empty year, first, previous from 2, and last each report the empty archive and leave
    // the number as it was.
    for (const char* cmd : {"cmdPrimo", "cmdIndietro", "cmdUltimo"}) {
        card.lblPosizione.SetText("2");
        TypeInto(card.txtNote, "x");
        h.ExpectMessage(ui::DialogType::Information, gt::kVuoto);
        h.Click(card.Get<ui::Picture>(cmd));
        h.Verify();
        EXPECT_EQ(card.lblPosizione.Text(), "2") << cmd;
    }
    h.ExpectMessage(ui::DialogType::Information, gt::kVuoto);
    // "Avanti" also reports the empty archive, but it clears the number.
    h.Click(card.cmdAvanti);
    h.Verify();
    EXPECT_EQ(card.lblPosizione.Text(), "");
    EXPECT_EQ(Archive(), ""); // created empty by the first command
    // Previous on card 1 says nothing, even in an empty year.
    card.lblPosizione.SetText("1");
    h.Click(card.cmdIndietro);
}

TEST_F(GateTest, BrowseOneAndThreeCards) {
    // The exit date is stored with blanks around it and comes back trimmed. No entry date is
    // stored, so loading the card replaces today's date with the record's empty one.
    AddVisits({{{"Veicolo", "Uno"}, {"DataUsc", " 06/03/2024 "}}});
    // From a new card with no number, every browsing command in a one-card year lands on card 1.
    for (const char* cmd : {"cmdAvanti", "cmdIndietro", "cmdPrimo", "cmdUltimo"}) {
        h.Click(card.cmdNuovo);
        h.Click(card.Get<ui::Picture>(cmd));
        EXPECT_EQ(card.lblPosizione.Text(), "1") << cmd;
        EXPECT_EQ(card.txtVeicolo.Text(), "Uno") << cmd;
        EXPECT_EQ(card.txtDataUsc.Text(), "06/03/2024") << cmd;
        EXPECT_EQ(card.txtDataEnt.Text(), "") << cmd; // the record's, not today
    }
    AddVisits({{{"Veicolo", "Due"}}, {{"Veicolo", "Tre"}}});
    // An empty number goes to card 1 with either next or previous. Next on the last card stays on
    // 3, and previous on card 1 stays on 1.
    const struct {
        const char* from;
        const char* cmd;
        const char* to;
    } cases[] = {
        {"", "cmdAvanti", "1"},    {"", "cmdIndietro", "1"},  {"2", "cmdPrimo", "1"},
        {"1", "cmdUltimo", "3"},   {"2", "cmdAvanti", "3"},   {"3", "cmdAvanti", "3"},
        {"3", "cmdIndietro", "2"}, {"2", "cmdIndietro", "1"}, {"1", "cmdIndietro", "1"},
    };
    const char* veicoli[] = {"", "Uno", "Due", "Tre"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.cmd);
        h.Click(card.cmdNuovo);
        card.lblPosizione.SetText(c.from);
        h.Click(card.Get<ui::Picture>(c.cmd));
        EXPECT_EQ(card.lblPosizione.Text(), c.to);
        // When the command does not move, the vehicle stays empty from the new card, so no record
        // is reloaded. Otherwise the vehicle is the loaded record's, found by the card number in
        // veicoli.
        EXPECT_EQ(card.txtVeicolo.Text(), std::string(c.from) == c.to ? "" : veicoli[std::stoi(c.to)]);
    }
}

// Each of the four pictures fills only its own field with the clock's date or minute, and none of
// them takes the focus from the note.
TEST_F(GateTest, TodayAndNowPicturesFillTheirFieldOnly) {
    card.txtDataEnt.SetText("");
    card.txtOraEnt.SetText("");
    h.SetNow({*rtl::Date::FromYmd(2025, 1, 9), {23, 4, 0}});
    h.Focus(card.txtNote);
    h.Click(card.impDataUsc);
    EXPECT_EQ(card.txtDataUsc.Text(), "09/01/2025");
    EXPECT_EQ(card.txtDataEnt.Text(), "");
    h.Click(card.impOraUscita);
    EXPECT_EQ(card.txtOraUsc.Text(), "23:04");
    EXPECT_EQ(card.txtOraEnt.Text(), "");
    h.Click(card.impDataEnt);
    h.Click(card.impOraEnt);
    EXPECT_EQ(card.txtDataEnt.Text(), "09/01/2025");
    EXPECT_EQ(card.txtOraEnt.Text(), "23:04");
    EXPECT_EQ(card.Focused(), &card.txtNote);
}

TEST_F(GateTest, MaximumLengthsAreTheFieldCapacities) {
    // The capacities are in card order and match the byte layout of the record. Their sum, 1350,
    // plus the 16 length bytes gives 1366.
    const int capacities[] = {10, 5, 50, 50, 30, 50, 250, 250, 50, 120, 120, 50, 250, 10, 5, 50};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(card.Campo(i).MaxLength(), capacities[i]) << i;
    // The 51st character is refused because the vehicle field holds 50.
    TypeInto(card.txtVeicolo, std::string(51, 'a'));
    EXPECT_EQ(card.txtVeicolo.Text(), std::string(50, 'a'));
}

// Enter walks the chain; in a date field it opens the date picker with the
// field's routing tag. Exactly the focused edit stands on its yellow frame.
TEST_F(GateTest, EnterChainDatePickerAndOneYellowFrame) {
    // This collects the fields whose yellow frame is visible. It cuts the three-letter prefix from
    // each edit name and adds "eff", so "txtNote" looks up "effNote".
    const auto yellow = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < 16; ++i) {
            const std::string name = card.Campo(i).Name().substr(3);
            if (card.Get<ui::Rectangle>("eff" + name).Visible()) shown.push_back(name);
        }
        return shown;
    };
    // Enter moves down this chain. The exit time then leads to the exit operator, and the exit
    // operator leads back to the entry date.
    const std::vector<ui::Edit*> chain = {
        &card.txtOraEnt,  &card.txtOperatoreEnt, &card.txtVeicolo, &card.txtTarga,   &card.txtConduttore,
        &card.txtPersone, &card.txtMerce,        &card.txtFoglio,  &card.txtTessere, &card.txtLuogo,
        &card.txtTelCel,  &card.txtNote,         &card.txtDataUsc};
    // The walk starts at the entry time because Enter in a date field opens the date picker
    // instead of moving the focus.
    h.Focus(card.txtOraEnt);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        h.Press(card, ui::vk::Return, U'\r');
        EXPECT_EQ(card.Focused(), chain[i]) << i;
        EXPECT_EQ(yellow(), std::vector<std::string>{chain[i]->Name().substr(3)});
    }
    h.Focus(card.txtOraUsc);
    h.Press(card, ui::vk::Return, U'\r');
    EXPECT_EQ(card.Focused(), &card.txtOperatoreUsc);
    h.Press(card, ui::vk::Return, U'\r');
    EXPECT_EQ(card.Focused(), &card.txtDataEnt);
    EXPECT_EQ(yellow(), std::vector<std::string>{"DataEnt"});

    // Enter in the entry date opens the picker tagged "dataent"; importing
    // writes the entry date only.
    card.txtDataUsc.SetText("");
    h.OnModal<TfrmCalendario>([&](TfrmCalendario& c) {
        EXPECT_EQ(c.lblMemory.Text(), "dataent");
        EXPECT_EQ(c.Owner(), &card);
        h.PickDate(c.calAppuntamenti, *rtl::Date::FromYmd(2024, 2, 29));
        h.Click(c.btnImportaData);
    });
    // Enter in the entry date opens the picker tagged "dataent", owned by the card. The date
    // picked there, 29/02/2024, is written back in dd/mm/yyyy form.
    h.Press(card, ui::vk::Return, U'\r');
    EXPECT_EQ(card.txtDataEnt.Text(), "29/02/2024");
    EXPECT_EQ(card.txtDataUsc.Text(), "");

    // A digit in the exit date opens the picker tagged "datausc" and changes
    // nothing until a date is imported; Delete empties the field.
    h.Focus(card.txtDataUsc);
    card.txtDataUsc.SetText("01/03/2024");
    h.OnModal<TfrmCalendario>([&](TfrmCalendario& c) {
        EXPECT_EQ(c.lblMemory.Text(), "datausc");
        EXPECT_EQ(card.txtDataUsc.Text(), "01/03/2024");
        h.Click(c.btnAnnulla);
    });
    // The digit is not typed into the field. It only opens the picker, and Cancel leaves the old
    // date in place.
    h.Press(card, '5', U'5');
    EXPECT_EQ(card.txtDataUsc.Text(), "01/03/2024");
    h.Press(card, ui::vk::Delete);
    EXPECT_EQ(card.txtDataUsc.Text(), "");
    // Only the Enter and the digit opened the picker, so Delete empties the field without opening
    // it.
    EXPECT_EQ(h.ModalCount("TfrmCalendario"), 2);
}

TEST_F(GateTest, PlateIsUpperCasedAndTrimmedWhileTyping) {
    // A blank typed at the end goes at once; one typed inside stays.
    TypeInto(card.txtTarga, "ab 12c ");
    EXPECT_EQ(card.txtTarga.Text(), "AB12C");
    // With the caret after "AB", typing " x" keeps the inner blank and upper-cases the x, which
    // gives "AB X12C".
    card.txtTarga.SetCaretPosition(2);
    h.Type(card, " x");
    EXPECT_EQ(card.txtTarga.Text(), "AB X12C");
    // Only the plate is changed while typing: the vehicle keeps its lower case and its trailing
    // blank.
    TypeInto(card.txtVeicolo, "fiat ");
    EXPECT_EQ(card.txtVeicolo.Text(), "fiat ");
}

TEST_F(GateTest, HintsOfTheCommandsAndTheBackground) {
    EXPECT_EQ(card.panInfo.Text(), "Pronto per archiviare una nuova scheda...");
    h.MouseMove(card.cmdNonUsciti);
    EXPECT_EQ(card.panInfo.Text(), "Visualizza l'elenco dei veicoli non ancora usciti.");
    h.MouseMove(card.impOraUscita);
    EXPECT_EQ(card.panInfo.Text(), "Inserisci ora corrente.");
    // The background shape clears the hint, while the exit date shows how to reach the calendar.
    h.MouseMove(card.Get<ui::Control>("shpBox03"));
    EXPECT_EQ(card.panInfo.Text(), "");
    h.MouseMove(card.txtDataUsc);
    EXPECT_EQ(card.panInfo.Text(),
              "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");
}

// The import fills make and model, plate and driver; the card keeps its
// number, so saving rewrites the card that was shown.
TEST_F(GateTest, VehicleImportKeepsTheCardNumber) {
    // One fleet vehicle is added to the vehicle archive. Its make, model, plate and driver are
    // what the import copies.
    ts::AggiungiRecord(rtl::DataPath("Parco_Automezzi.pro"), common::TAutomezzoRec,
                       {{"Marca", "Fiat"}, {"Modello", "Panda"}, {"Targa", "AB123CD"}, {"Autista", "Luca"}});
    AddVisits({{{"DataEnt", "04/03/2024"}, {"OraEnt", "08:00"}, {"Veicolo", "Ospite"}, {"Targa", "X"}}});
    // Card 1 is loaded first, so the import works on a numbered card.
    h.Click(card.cmdPrimo);
    // The search form is tagged "registro". Searching lists the vehicle, and a double click on the
    // first row brings it back to the card.
    h.OnModal<TfrmTrovaAutomezzi>([&](TfrmTrovaAutomezzi& s) {
        EXPECT_EQ(s.lblMemory.Text(), "registro");
        h.Click(s.btnCerca);
        h.DblClickItem(s.lstRecords, 0);
    });
    h.Click(card.impVeicolo);
    // Make and model are joined with a blank. The entry date from the loaded record stays, and
    // number 1 stays, so the save rewrites card 1 and the file still holds one record.
    EXPECT_EQ(card.txtVeicolo.Text(), "Fiat Panda");
    EXPECT_EQ(card.txtTarga.Text(), "AB123CD");
    EXPECT_EQ(card.txtConduttore.Text(), "Luca");
    EXPECT_EQ(card.txtDataEnt.Text(), "04/03/2024");
    EXPECT_EQ(card.lblPosizione.Text(), "1");
    h.ExpectMessage(ui::DialogType::Information, gt::kModificata);
    h.Click(card.cmdSalva);
    EXPECT_EQ(Archive().size(), 1366u);
}
