/*
 * Drives the four day and month selectors of the range dialog and checks what keys, list picks and
 * focus changes leave in them. A closed selector refuses every key that would set a value. F4 or
 * Alt+Down opens a list that only the arrows, Enter and Escape act on. Backspace and Delete empty
 * it, and leaving it keeps only accepted texts. Each test gets a fresh dialog opened by
 * ApriIntervallo with the year "2024". Eff pairs each selector with its frame rectangle by name,
 * so the tests can check the frame's visibility against the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bookings/Prenotazioni.h"

namespace {

class SelettoriTest : public bt::BookingTest {
protected:
    // A default member initializer, so each test's fixture object opens its own dialog and no
    // selector state carries over between tests.
    std::unique_ptr<TfrmIntervallo> dlg = ApriIntervallo("2024");

    // The order is start day, start month, end day, end month. The loops below run every check on
    // all four.
    std::vector<ui::ComboEdit*> Selettori() const {
        return {&dlg->txtGiornoInizio, &dlg->txtMeseInizio, &dlg->txtGiornoFine, &dlg->txtMeseFine};
    }
    // The frame's name is the selector's name with its first three characters replaced, e.g.
    // "txtGiornoInizio" gives "effGiornoInizio".
    ui::Rectangle& Eff(const ui::ComboEdit& c) const {
        return dlg->Get<ui::Rectangle>("eff" + c.Name().substr(3));
    }
};

} // namespace

TEST_F(SelettoriTest, AClosedSelectorTakesNoKeyThatWouldSetAValue) {
    // One key event. A car of 0 is a key with no character, and a tasto of 0 is a character with
    // no key.
    struct Tasto {
        std::uint16_t tasto;
        char32_t car;
        ui::Mod mod;
    };
    const Tasto tasti[] = {
        {'1', U'1', ui::Mod::None},
        {'M', U'm', ui::Mod::None},
        {'M', U'M', ui::Mod::Shift},
        {ui::vk::Up, 0, ui::Mod::None},
        {ui::vk::Down, 0, ui::Mod::None},
        {ui::vk::Space, U' ', ui::Mod::None},
        {ui::vk::Home, 0, ui::Mod::None},
        {ui::vk::End, 0, ui::Mod::None},
        {ui::vk::PageDown, 0, ui::Mod::None},
        {ui::vk::Up, 0, ui::Mod::Alt},
        {ui::vk::F4, 0, ui::Mod::Alt},
        {'V', 0, ui::Mod::Ctrl},
        {0, U'x', ui::Mod::None}, // a character without a key
    };
    // Each selector is tried twice: as the dialog opens, and after item 2 is picked from the list.
    for (ui::ComboEdit* c : Selettori()) {
        EXPECT_TRUE(c->ReadOnly());
        // Empty as the dialog opens, and holding a value picked from the list.
        for (const bool pieno : {false, true}) {
            SCOPED_TRACE(c->Name() + (pieno ? " holding a value" : " empty"));
            // The focus must be on the selector first, or the keys would go to another control.
            h.Focus(*c);
            if (pieno) h.Select(*c, 2);
            const std::string valore = c->Text();
            // Proves the pick really set a text, so a key clearing it would show as a change.
            EXPECT_EQ(valore.empty(), !pieno);
            for (const Tasto& t : tasti) {
                // Every key must leave the text as it was, keep the list closed and keep the focus
                // on the selector.
                h.Press(*dlg, t.tasto, t.car, t.mod);
                EXPECT_EQ(c->Text(), valore) << "key " << t.tasto;
                EXPECT_FALSE(c->DroppedDown()) << "key " << t.tasto;
                EXPECT_EQ(dlg->Focused(), c) << "key " << t.tasto;
            }
            h.Type(*dlg, "12");
            // Paste returning false means the pasted text was refused, not just lost.
            EXPECT_FALSE(ui::input::Paste(*dlg, "12"));
            EXPECT_EQ(c->Text(), valore);
        }
        // The arrows left and right reach the field.
        c->SetCaretPosition(0);
        // Left and Right still move the caret, from 0 to 1 and back, so the field is blocked for
        // values only.
        h.Press(*dlg, ui::vk::Right);
        EXPECT_EQ(c->CaretPosition(), 1);
        h.Press(*dlg, ui::vk::Left);
        EXPECT_EQ(c->CaretPosition(), 0);
        EXPECT_EQ(dlg->Focused(), c);
    }
}

// Down only moves the highlight while the list is open. Only Enter commits it, and that Enter does
// not move the focus on.
TEST_F(SelettoriTest, F4OrAltDownOpensTheListWhereOnlyTheArrowsEnterAndEscapeAct) {
    for (ui::ComboEdit* c : Selettori()) {
        SCOPED_TRACE(c->Name());
        const std::vector<std::string>& voci = c->Items();
        h.Focus(*c);
        ASSERT_EQ(c->Text(), "");
        // F4, Down, Enter: the first item, as a pick with the mouse gives it.
        h.Press(*dlg, ui::vk::F4);
        ASSERT_TRUE(c->DroppedDown());
        EXPECT_EQ(c->Text(), "") << "opening changes nothing";
        h.Press(*dlg, ui::vk::Down);
        EXPECT_EQ(c->Text(), "") << "moving in the list changes nothing";
        h.Press(*dlg, ui::vk::Return);
        EXPECT_FALSE(c->DroppedDown());
        EXPECT_EQ(c->Text(), voci[0]);
        EXPECT_EQ(c->ItemIndex(), 0);
        EXPECT_EQ(dlg->Focused(), c) << "the pick's Enter does not move on";

        // Alt+Down, then keys that do nothing in the list, Down, Up, Down, Enter.
        h.Press(*dlg, ui::vk::Down, 0, ui::Mod::Alt);
        ASSERT_TRUE(c->DroppedDown());
        // The list reopens on the value shown, which after the first pick is voci[0], so the
        // highlight starts at 0.
        const int dove = c->Highlighted();
        EXPECT_EQ(dove, 0) << "the list opens on the value shown";
        // Letters, digits, Space, End, PageDown and Backspace must leave the list open and the
        // highlight and text unchanged.
        for (const auto& [tasto, car] : {std::pair<std::uint16_t, char32_t>{'M', U'm'},
                                         {'3', U'3'},
                                         {ui::vk::Space, U' '},
                                         {ui::vk::End, 0},
                                         {ui::vk::PageDown, 0},
                                         {ui::vk::Back, 0},
                                         {0, U'x'}}) {
            h.Press(*dlg, tasto, car);
            EXPECT_TRUE(c->DroppedDown()) << "key " << tasto;
            EXPECT_EQ(c->Highlighted(), dove) << "key " << tasto;
            EXPECT_EQ(c->Text(), voci[0]) << "key " << tasto;
        }
        // From highlight 0, Down, Down, Up, Down goes 1, 2, 1, 2, so Enter picks voci[2].
        h.Press(*dlg, ui::vk::Down);
        h.Press(*dlg, ui::vk::Down);
        h.Press(*dlg, ui::vk::Up);
        h.Press(*dlg, ui::vk::Down);
        h.Press(*dlg, ui::vk::Return);
        EXPECT_EQ(c->Text(), voci[2]);

        // Escape closes the list with no change; the dialog stays open.
        h.Press(*dlg, ui::vk::F4);
        h.Press(*dlg, ui::vk::Down);
        h.Press(*dlg, ui::vk::Escape);
        EXPECT_FALSE(c->DroppedDown());
        EXPECT_EQ(c->Text(), voci[2]);
        EXPECT_TRUE(dlg->Visible());
        EXPECT_EQ(dlg->Focused(), c);
    }
}

TEST_F(SelettoriTest, BackspaceAndDeleteEmptyAtOnce) {
    struct Caso {
        std::uint16_t tasto;
        ui::Mod mod;
    };
    // Backspace, Delete and Ctrl+Backspace each empty the whole text although the caret sits
    // inside "12". The list index stays 11.
    for (const Caso& k : {Caso{ui::vk::Back, ui::Mod::None}, Caso{ui::vk::Delete, ui::Mod::None},
                          Caso{ui::vk::Back, ui::Mod::Ctrl}}) {
        h.Select(dlg->txtGiornoFine, 11);
        ASSERT_EQ(dlg->txtGiornoFine.Text(), "12");
        dlg->txtGiornoFine.SetCaretPosition(1);
        h.Press(*dlg, k.tasto, 0, k.mod);
        EXPECT_EQ(dlg->txtGiornoFine.Text(), "") << "key " << k.tasto;
        EXPECT_EQ(dlg->txtGiornoFine.ItemIndex(), 11) << "the list selection stays";
    }
    // The same item picked again is set again.
    h.Select(dlg->txtGiornoFine, 11);
    EXPECT_EQ(dlg->txtGiornoFine.Text(), "12");
}

TEST_F(SelettoriTest, EnterFollowsTheChainWhateverTheFieldHolds) {
    // "7" is outside the day list, so leaving the field by Enter empties it (checked at the end).
    dlg->txtGiornoInizio.SetText("7");
    h.Focus(dlg->txtGiornoInizio);
    // One modifier per Enter. Shift and Ctrl do not change the chain.
    const ui::Mod mods[] = {ui::Mod::None, ui::Mod::Shift, ui::Mod::Ctrl, ui::Mod::None, ui::Mod::None};
    const std::vector<ui::Control*> catena = {&dlg->txtMeseInizio, &dlg->txtGiornoFine, &dlg->txtMeseFine,
                                              &dlg->txtPrenotazione, &dlg->btnChiudi};
    for (std::size_t i = 0; i < catena.size(); ++i) {
        h.Press(*dlg, ui::vk::Return, 0, mods[i]);
        EXPECT_EQ(dlg->Focused(), catena[i]) << "Enter number " << i + 1;
    }
    EXPECT_EQ(dlg->txtGiornoInizio.Text(), "") << "left with a text outside its list";
    // The fifth Enter lands on btnChiudi without pressing it, so the dialog is still shown.
    EXPECT_TRUE(dlg->Visible()) << "Enter reached the button without pressing it";
}

TEST_F(SelettoriTest, LeavingKeepsAcceptedTextsAsTheyAreAndEmptiesTheRest) {
    struct Caso {
        const char* testo;
        bool resta;
    };
    // Days must be two digits from "01" to "31". Spaces and control characters around them are
    // accepted and kept as typed, e.g. " 07 " stays " 07 ", while "7", "00" and "32" are emptied.
    const std::vector<Caso> giorni = {{"07", true}, {" 07 ", true},  {"31", true},  {"01", true},
                                      {"7", false}, {"32", false},   {"00", false}, {"7a", false},
                                      {"", false},  {"\t07\n", true}};
    // Months match the full name in any case, with spaces around allowed. Abbreviations, other
    // languages and extra text are emptied.
    const std::vector<Caso> mesi = {
        {"Marzo", true}, {"marzo", true},  {"MARZO", true},   {" Marzo ", true},     {"dicembre", true},
        {"Mar", false},  {"March", false}, {"Marzo.", false}, {"Marzo 2024", false}, {"", false}};
    for (ui::ComboEdit* c : Selettori()) {
        const bool mese = c->Name().find("Mese") != std::string::npos;
        for (const Caso& k : mese ? mesi : giorni) {
            SCOPED_TRACE(c->Name() + " \"" + k.testo + "\"");
            c->SetText(k.testo);
            h.Focus(*c);
            // The frame is shown only while its selector holds the focus.
            EXPECT_TRUE(Eff(*c).Visible());
            h.Focus(dlg->txtPrenotazione);
            EXPECT_FALSE(Eff(*c).Visible());
            // An accepted text is kept exactly, untrimmed.
            EXPECT_EQ(c->Text(), k.resta ? k.testo : "");
        }
    }
    // Day and month are not tested together here.
    dlg->txtGiornoInizio.SetText("31");
    dlg->txtMeseInizio.SetText("Aprile");
    h.Focus(dlg->txtGiornoInizio);
    h.Focus(dlg->txtMeseInizio);
    h.Focus(dlg->txtPrenotazione);
    EXPECT_EQ(dlg->txtGiornoInizio.Text(), "31");
    EXPECT_EQ(dlg->txtMeseInizio.Text(), "Aprile");
}

TEST_F(SelettoriTest, TakingTheFocusClearsTheListSelection) {
    // Item 5 is "Giugno". Coming back to the field keeps that text but resets ItemIndex to -1.
    h.Select(dlg->txtMeseFine, 5);
    EXPECT_EQ(dlg->txtMeseFine.ItemIndex(), 5);
    h.Focus(dlg->txtPrenotazione);
    h.Focus(dlg->txtMeseFine);
    EXPECT_EQ(dlg->txtMeseFine.ItemIndex(), -1);
    EXPECT_EQ(dlg->txtMeseFine.Text(), "Giugno");
}

TEST_F(SelettoriTest, TabAndShiftTabFollowTheTabOrderAndTheHighlight) {
    const std::vector<ui::Control*> ordine = {
        &dlg->txtGiornoInizio, &dlg->txtMeseInizio, &dlg->txtGiornoFine, &dlg->txtMeseFine,
        &dlg->txtPrenotazione, &dlg->btnChiudi,     &dlg->btnAnnulla};
    // From btnAnnulla, the first Tab wraps round to txtGiornoInizio, so the loop walks the whole
    // order.
    h.Focus(dlg->btnAnnulla);
    for (ui::Control* atteso : ordine) {
        h.Tab(*dlg);
        EXPECT_EQ(dlg->Focused(), atteso);
        // At each step exactly one frame, the focused selector's, is visible, and none while a
        // non-selector holds the focus.
        for (ui::ComboEdit* c : Selettori())
            EXPECT_EQ(Eff(*c).Visible(), c == atteso) << c->Name();
    }
    // The forward loop ends on btnAnnulla, so the backward walk skips it and expects btnChiudi
    // down to txtGiornoInizio.
    for (auto it = ordine.rbegin() + 1; it != ordine.rend(); ++it) {
        h.Tab(*dlg, true);
        EXPECT_EQ(dlg->Focused(), *it);
    }
    // Leaving by Tab runs the leaving test.
    dlg->txtGiornoInizio.SetText("7");
    h.Tab(*dlg);
    EXPECT_EQ(dlg->txtGiornoInizio.Text(), "");
    EXPECT_EQ(dlg->Focused(), &dlg->txtMeseInizio);
}
