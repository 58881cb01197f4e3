// The settings file "Fogli_di_Marcia.ini" while another workstation holds
// its lock and never lets go: every user action waits at most once and says
// so at most once, and a window or dialog that cannot read what it must show
// does not open, rather than show a default in place of the stored value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/Archive.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Locks.h"
#include "tests/support/Bounded.h"
#include "tests/support/FileMessages.h"
#include "tests/support/LockHolder.h"
#include "tests/tripsheets/TripSheet.h"
#include "tripsheets/FoglioRec.h"
#include "tripsheets/MenuFogli.h"
#include "tripsheets/Numerazione.h"

namespace {

const std::string kImpostazioni = "[Fogli di Marcia]\r\nUfficio Emittente=Sede\r\n"
                                  "[Numerazione Fogli di Marcia]\r\nInizio=100\r\n";

class ImpostazioniInUso : public tt::SheetTest {
protected:
    TfrmMenuFogli menu{h.app};
    ImpostazioniInUso() : SheetTest(false) {
        frmMenuFogli = &menu;
        rtl::WriteWholeFile(Settings(), kImpostazioni);
    }
    ~ImpostazioniInUso() override {
        frmMenuFogli = nullptr;
        rtl::ResetLockWait();
    }
    std::string Settings() const { return Path("Fogli_di_Marcia.ini"); }
    // What an action says while another workstation holds the settings.
    std::string InUso() const { return ts::InUso(Settings()); }
    std::unique_ptr<ts::LockHolder> Blocca() const {
        return std::make_unique<ts::LockHolder>(Settings(), ts::LockHolder::Kind::Settings);
    }
    // The year menu's road to the trip sheets of 2024.
    void Apri() {
        avvio.Show();
        menu.Show();
        avvio.Hide();
        menu.txtAnnoPreventivi.SetText("2024");
        h.Click(menu.btnApriPreventivi);
    }
    // One user action, answered by the messages expected before it: how
    // many times it waited.
    int Attese(const std::function<void()>& azione) {
        const int prima = h.WaitCursorShown();
        azione();
        h.Verify();
        EXPECT_FALSE(h.WaitCursorOn());
        return h.WaitCursorShown() - prima;
    }
};

// With the real wait: the numbering command waits once, says once that the
// file is in use, and opens no dialog showing 1 in place of the stored 100.
TEST_F(ImpostazioniInUso, TheNumberingDialogDoesNotOpenOnAStartItCannotRead) {
    fogli.Show();
    const auto blocco = Blocca();
    ts::Bounded(
        [&] {
            h.ExpectShowMessage(InUso());
            EXPECT_EQ(Attese([&] { h.Click(fogli.cmdNumerazione); }), 1);
            EXPECT_EQ(h.ModalCount("TfrmNumerazione"), 0);
            EXPECT_TRUE(fogli.Visible());
        },
        std::chrono::seconds(30));
    EXPECT_EQ(Ini(), kImpostazioni);
}

// From the year menu to "Nuovo" with the lock held: each action waits at
// most once and says so at most once. The window does not open without its
// office; opened before the lock was taken, the numbering command, "Nuovo",
// "Applica e chiudi" and the close each wait and say so once, and nothing is
// written.
TEST_F(ImpostazioniInUso, EachActionWaitsAndSaysAtMostOnce) {
    rtl::SetLockWaitForTesting(std::chrono::milliseconds(200));
    AddSheet({{"NumFoglio", "100"}});
    {
        const auto blocco = Blocca();
        h.ExpectShowMessage(InUso());
        EXPECT_EQ(Attese([&] { Apri(); }), 1);
        EXPECT_FALSE(fogli.Visible());
        EXPECT_TRUE(menu.Visible());
        EXPECT_EQ(menu.lblMemory.Text(), "avvio");
    }
    EXPECT_EQ(Attese([&] { h.Click(menu.btnApriPreventivi); }), 0);
    ASSERT_TRUE(fogli.Visible());
    EXPECT_FALSE(menu.Visible());
    EXPECT_EQ(fogli.txtUfficio.Text(), "Sede");

    // The dialog shows the start read by the command, and its "Applica e
    // chiudi" meets the lock taken meanwhile.
    h.OnModal<TfrmNumerazione>([&](TfrmNumerazione& d) {
        EXPECT_EQ(d.txtInizio.Text(), "100");
        const auto blocco = Blocca();
        d.txtInizio.SetText("250");
        h.ExpectShowMessage(InUso());
        EXPECT_EQ(Attese([&] { h.Click(d.btnApplica); }), 1);
        EXPECT_TRUE(d.Visible());
        h.Click(d.btnAnnulla);
    });
    h.Click(fogli.cmdNumerazione);

    {
        const auto blocco = Blocca();
        h.OnModal<TfrmNumerazione>([&](TfrmNumerazione&) { ADD_FAILURE() << "the dialog opened"; });
        h.ExpectShowMessage(InUso());
        EXPECT_EQ(Attese([&] { h.Click(fogli.cmdNumerazione); }), 1);

        h.ExpectMessage(ui::DialogType::Error, InUso());
        EXPECT_EQ(Attese([&] { h.Click(fogli.cmdNuovo); }), 1);
        EXPECT_EQ(fogli.txtNumFoglio.Text(), "");

        fogli.txtUfficio.SetText("Sede di Bari");
        h.ExpectShowMessage(InUso());
        EXPECT_EQ(Attese([&] { h.Click(fogli.cmdEsci); }), 1);
        EXPECT_FALSE(fogli.Visible());
        EXPECT_TRUE(avvio.Visible());
    }
    EXPECT_EQ(Ini(), kImpostazioni);

    // Once the holder has ended, "Nuovo" numbers from the stored start.
    Apri();
    ASSERT_TRUE(fogli.Visible());
    EXPECT_EQ(Attese([&] { h.Click(fogli.cmdNuovo); }), 0);
    EXPECT_EQ(fogli.txtNumFoglio.Text(), "101");
}

} // namespace
