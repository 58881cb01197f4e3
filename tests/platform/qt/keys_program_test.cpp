// The program's windows driven by the keyboard alone, in real Qt windows on
// the offscreen platform: each year menu's Enter moves to "Apri" and a second
// Enter opens the year; a date range is booked with the selectors' lists.
#include "bookings/Intervallo.h"
#include "gate/MenuRegistro.h"
#include "gate/Registro.h"
#include "gate/Statistiche.h"
#include "planner/MenuDisponibili.h"
#include "planner/Planning.h"
#include "platform/qt/Backend.h"
#include "platform/qt/Bridge.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Input.h"
#include "platform/ui/Internal.h"
#include "shell/WindowSet.h"
#include "tests/platform/qt/QtApp.h"
#include "tripsheets/Fogli.h"
#include "tripsheets/MenuFogli.h"
#include "vehicles/AutomezzoRec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One vehicle record of the vehicle archive (3370 bytes), its fields written
// byte by byte: a length byte, then the text.
std::string Veicolo(const std::string& tipo, const std::string& marca, const std::string& modello,
                    const std::string& targa) {
    // The record starts as zero bytes, so every field not written below stays empty, with a length
    // of zero.
    std::string r(3370, '\0');
    // Each pair places one field: its length byte at the offset and its text in the bytes right
    // after it. For example, "AB123CD" at 204 puts 7 at byte 204 and the letters in bytes 205 to
    // 211.
    for (const auto& [offset, testo] :
         {std::pair<std::size_t, const std::string&>{0, tipo}, {102, marca}, {153, modello}, {204, targa}}) {
        r[offset] = char(testo.size());
        // replace overwrites exactly as many bytes as it inserts, so the record keeps its length
        // of 3370.
        r.replace(offset + 1, testo.size(), testo);
    }
    return r;
}

// Fixture shared by both tests: a data folder of its own, the program's windows on one
// ui::Application shown through a Qt session, and a timer that answers message boxes.
struct KeysProgram : ::testing::Test {
    // The process id in the name keeps runs at the same time from sharing a data folder.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("dorneval-keys-test-" + std::to_string(getpid()));
    ui::Application app;
    std::unique_ptr<WindowSet> set;
    std::unique_ptr<qtbackend::Session> session;
    // Not owned here: it is the backend the session installs in app, cast so the tests can reach
    // the Qt window or widget behind a form or control.
    qtbackend::Bridge* bridge = nullptr;
    // Every message box shown, answered at once with Enter (its default
    // button: "Sì" or "OK"), so that none can hold the test.
    std::vector<std::string> messaggi;
    QTimer risposta;

    // The data folder is redirected before any window exists, and the Qt application is in place
    // before the windows and the session are built.
    void SetUp() override {
        std::filesystem::create_directories(data);
        rtl::SetDataFolderForTesting(data.string());
        QtApplication();
        set = std::make_unique<WindowSet>(app);
        session = std::make_unique<qtbackend::Session>(app);
        // Every window and widget lookup below goes through the bridge, so a backend of another
        // kind stops the test here.
        bridge = dynamic_cast<qtbackend::Bridge*>(app.GetBackend());
        ASSERT_NE(bridge, nullptr);
        // A message box runs its own event loop, and this timer still fires in it, so the box is
        // answered while the call that showed it waits.
        risposta.setInterval(20);
        QObject::connect(&risposta, &QTimer::timeout, [this] {
            // Only a QMessageBox is answered; any other modal widget is left to the test itself.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                messaggi.push_back(box->text().toStdString());
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        risposta.start();
    }
    // The timer stops first, so it cannot press keys into windows being torn down. The session
    // goes before the windows, and the folder is removed with an error_code, so a failed delete
    // does not throw.
    void TearDown() override {
        risposta.stop();
        session.reset();
        set.reset();
        rtl::ResetDataFolder();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // Show runs inside ui::detail::Dispatch. The form's Qt window is then made active, so QTest
    // keys reach it, and pending events are processed so the focus settles.
    void Mostra(ui::Form& f) {
        ui::detail::Dispatch(app, [&] {
            f.Show();
            return true;
        });
        QApplication::setActiveWindow(&bridge->Window(f));
        QApplication::processEvents();
    }
    void Nascondi(ui::Form& f) {
        ui::detail::Dispatch(app, [&] {
            f.Hide();
            return true;
        });
        QApplication::processEvents();
    }
    // Where a key goes: the open list of a combo, or else the widget of the
    // control that has the focus.
    QWidget* Bersaglio(ui::Form& f) {
        // With no focused control, the keys go to the form's own window.
        ui::Control* c = f.Focused();
        if (!c) return &bridge->Window(f);
        QWidget* w = bridge->Widget(*c);
        // While a combo's list is open, it takes the keys, so Down and Enter move and pick within
        // the list rather than reaching the closed editor.
        if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->view()->isVisible()) return cb->view();
        return w;
    }
    void Tasto(ui::Form& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The target is looked up again for every key, because a key may move the focus or open or
        // close a list.
        QTest::keyClick(Bersaglio(f), key, mods);
        QApplication::processEvents();
    }
    void Scrivi(ui::Form& f, const char* testo) {
        // The target is looked up once, and then every character goes to it as a key click of its
        // own.
        QTest::keyClicks(Bersaglio(f), testo);
        QApplication::processEvents();
    }
    // A year typed over the one shown; then Enter: the focus is on "Apri",
    // the menu still shown and nothing opened.
    void AnnoEdInvio(ui::Form& menu, ui::Edit& anno, ui::Button& apri) {
        ASSERT_EQ(menu.Focused(), &anno);
        // The check after typing shows that the year on display was replaced, not extended: the
        // field must open focused with its text selected, or else empty.
        Scrivi(menu, "2025");
        ASSERT_EQ(anno.Text(), "2025");
        Tasto(menu, Qt::Key_Return);
        EXPECT_EQ(menu.Focused(), &apri);
        EXPECT_EQ(QApplication::focusWidget(), bridge->Widget(apri));
        EXPECT_TRUE(menu.Visible());
        EXPECT_FALSE(menu.DefaultCommand()) << "no command of the window takes Enter";
    }
};

} // namespace

// The archive gets one vehicle, needed only by the planner menu's list at the end.
TEST_F(KeysProgram, EachYearMenuOpensItsYearWithEnterThenEnter) {
    std::filesystem::path archivio = vehicles::PercorsoArchivioAutomezzi();
    rtl::WriteWholeFile(archivio.string(), Veicolo("Furgone", "Fiat", "Ducato", "AB123CD"));

    // Trip sheets menu: the year 2025 opens the file 2025.fdm in the data folder.
    Mostra(*frmMenuFogli);
    AnnoEdInvio(*frmMenuFogli, frmMenuFogli->txtAnnoPreventivi, frmMenuFogli->btnApriPreventivi);
    EXPECT_FALSE(frmFogli->Visible());
    // The second Enter presses the focused Apri button, which hides the menu and shows the year's
    // window.
    Tasto(*frmMenuFogli, Qt::Key_Return);
    EXPECT_FALSE(frmMenuFogli->Visible());
    EXPECT_TRUE(frmFogli->Visible());
    EXPECT_EQ(frmFogli->lblFile.Text(), rtl::DataPath("2025.fdm"));
    Nascondi(*frmFogli);

    Mostra(*frmMenuRegistro);
    AnnoEdInvio(*frmMenuRegistro, frmMenuRegistro->txtAnnoFatture, frmMenuRegistro->btnApriFatture);
    EXPECT_FALSE(frmRegistro->Visible());
    Tasto(*frmMenuRegistro, Qt::Key_Return);
    EXPECT_FALSE(frmMenuRegistro->Visible());
    EXPECT_TRUE(frmRegistro->Visible());
    EXPECT_EQ(frmRegistro->lblFile.Text(), rtl::DataPath("2025.vis"));
    Nascondi(*frmRegistro);

    // Statistics opens in place: its start panel gives way to the container panel, and no other
    // window appears.
    TfrmStatistiche& stats = *frmStatistiche;
    Mostra(stats);
    AnnoEdInvio(stats, stats.txtAnno, stats.btnApri);
    EXPECT_TRUE(stats.panAvvio.Visible());
    EXPECT_FALSE(stats.panContainer.Visible());
    Tasto(stats, Qt::Key_Return);
    EXPECT_FALSE(stats.panAvvio.Visible());
    EXPECT_TRUE(stats.panContainer.Visible());
    EXPECT_EQ(stats.lblFile.Text(), rtl::DataPath("2025.vis"));
    Nascondi(stats);

    // The planner menu: the vehicle chosen in the list by keyboard first.
    TfrmMenuDisponibili& menu = *frmMenuDisponibili;
    Mostra(menu);
    // From the focus the menu opens with, two Tabs reach the vehicle list, and two Shift+Tabs
    // later return to the year field that AnnoEdInvio checks.
    Tasto(menu, Qt::Key_Tab);
    Tasto(menu, Qt::Key_Tab);
    ASSERT_EQ(menu.Focused(), &menu.lstRecords);
    // Down selects the one record, and the menu shows its plate at once.
    Tasto(menu, Qt::Key_Down);
    EXPECT_EQ(menu.lblTarga.Text(), "AB123CD");
    Tasto(menu, Qt::Key_Backtab, Qt::ShiftModifier);
    Tasto(menu, Qt::Key_Backtab, Qt::ShiftModifier);
    AnnoEdInvio(menu, menu.txtAnnoFatture, menu.btnApriFatture);
    EXPECT_FALSE(frmPlanning->Visible());
    Tasto(menu, Qt::Key_Return);
    EXPECT_FALSE(menu.Visible());
    ASSERT_TRUE(frmPlanning->Visible());
    // The planner receives both the year typed and the plate chosen in the menu.
    EXPECT_EQ(frmPlanning->txtAnno.Text(), "2025");
    EXPECT_EQ(frmPlanning->txtTarga.Text(), "AB123CD");
    // The message is streamed only when the check fails, so front() is read only when at least one
    // message exists.
    EXPECT_TRUE(messaggi.empty()) << messaggi.front();
}

// The planner is opened through the input helpers, not by keys; only the range dialog is driven by
// keyboard here.
TEST_F(KeysProgram, ARangeIsBookedWithTheSelectorsListsByKeyboardAlone) {
    std::filesystem::path archivio = vehicles::PercorsoArchivioAutomezzi();
    rtl::WriteWholeFile(archivio.string(), Veicolo("Furgone", "Fiat", "Ducato", "AB123CD"));
    TfrmMenuDisponibili& menu = *frmMenuDisponibili;
    Mostra(menu);
    ASSERT_TRUE(ui::input::SelectItem(menu.lstRecords, 0));
    menu.txtAnnoFatture.SetText("2025");
    ASSERT_TRUE(ui::input::Click(menu.btnApriFatture));
    TfrmPlanning& planning = *frmPlanning;
    ASSERT_TRUE(planning.Visible());
    QApplication::setActiveWindow(&bridge->Window(planning));

    // Set once the timer finds the dialog shown; if it is still false after the click, the dialog
    // was never visible while the click ran.
    bool provato = false;
    // The test depends on the click on cmdIntervallo running an event loop while the dialog is
    // shown: only then does this zero-delay timer fire with the dialog visible, and only then does
    // Click return after the keys were typed.
    QTimer::singleShot(0, [&] {
        TfrmIntervallo* dlg = nullptr;
        for (ui::Form* f : app.Forms())
            if (auto* d = dynamic_cast<TfrmIntervallo*>(f); d && d->Visible()) dlg = d;
        // With no visible range dialog the timer does nothing, and the provato check after the
        // click fails.
        if (!dlg) return;
        provato = true;
        QApplication::setActiveWindow(&bridge->Window(*dlg));
        QApplication::processEvents();
        EXPECT_EQ(dlg->Focused(), &dlg->txtPrenotazione);
        // Tab from the booking text round to the first selector.
        Tasto(*dlg, Qt::Key_Tab);
        Tasto(*dlg, Qt::Key_Tab);
        // The clipboard holds "12", so the Ctrl+V below tries to paste a number into each closed
        // selector; the empty text checked afterwards shows the paste had no effect.
        QGuiApplication::clipboard()->setText("12");
        // Each selector, closed, takes no value from a key; its list, opened
        // with F4 or Alt+Down, gives one with Down and Enter.
        const struct {
            ui::ComboEdit* campo;
            bool f4;
            int giu;
            const char* voce;
        } selettori[] = {{&dlg->txtGiornoInizio, true, 1, "01"},
                         {&dlg->txtMeseInizio, false, 1, "Gennaio"},
                         {&dlg->txtGiornoFine, true, 3, "03"},
                         {&dlg->txtMeseFine, false, 1, "Gennaio"}};
        for (const auto& s : selettori) {
            // Each pass begins with one Tab, which must land on the selector this pass checks.
            Tasto(*dlg, Qt::Key_Tab);
            SCOPED_TRACE(s.campo->Name());
            EXPECT_EQ(dlg->Focused(), s.campo);
            // Typing, pasting, Up and Down on the closed selector must all leave its text empty.
            Scrivi(*dlg, "1m");
            Tasto(*dlg, Qt::Key_V, Qt::ControlModifier);
            Tasto(*dlg, Qt::Key_Up);
            Tasto(*dlg, Qt::Key_Down);
            EXPECT_EQ(s.campo->Text(), "");
            auto* cb = qobject_cast<QComboBox*>(bridge->Widget(*s.campo));
            // The days open with F4 and the months with Alt+Down, so both ways of opening a list
            // are tried.
            if (s.f4)
                Tasto(*dlg, Qt::Key_F4);
            else
                Tasto(*dlg, Qt::Key_Down, Qt::AltModifier);
            EXPECT_TRUE(cb && cb->view()->isVisible());
            for (int i = 0; i < s.giu; ++i)
                Tasto(*dlg, Qt::Key_Down);
            // Enter closes the list, takes the entry as the selector's text and leaves the focus
            // on the selector.
            Tasto(*dlg, Qt::Key_Return);
            EXPECT_FALSE(cb && cb->view()->isVisible());
            EXPECT_EQ(s.campo->Text(), s.voce);
            EXPECT_EQ(dlg->Focused(), s.campo);
        }
        // After the last selector, Tab wraps round to the booking text, where the name for the
        // booked days is typed.
        Tasto(*dlg, Qt::Key_Tab);
        EXPECT_EQ(dlg->Focused(), &dlg->txtPrenotazione);
        Scrivi(*dlg, "Rossi");
        Tasto(*dlg, Qt::Key_Tab);
        EXPECT_EQ(dlg->Focused(), &dlg->btnChiudi);
        Tasto(*dlg, Qt::Key_Return); // "Applica e chiudi", then "Sì"
        // If the dialog is still shown, it is closed through the form itself, so the click on
        // cmdIntervallo returns in any case and the checks below can report.
        if (dlg->Visible())
            ui::detail::Dispatch(app, [&] {
                dlg->Close();
                return true;
            });
    });
    ASSERT_TRUE(ui::input::Click(planning.cmdIntervallo));
    ASSERT_TRUE(provato);
    // Exactly one box is expected: the confirmation, answered Sì by the fixture's timer.
    ASSERT_EQ(messaggi.size(), 1u);
    // The dates come from the selectors (start 01 Gennaio, end 03 Gennaio) and the year from the
    // one the planner was opened on.
    EXPECT_NE(messaggi[0].find("DAL  01/01/2025 AL 03/01/2025."), std::string::npos) << messaggi[0];
    EXPECT_NE(messaggi[0].find("Si conferma la prenotazione?"), std::string::npos) << messaggi[0];
    // Cells 0 to 4 are days 1 to 5. The three booked days carry the name and days 4 and 5 stay
    // empty, so the booking ends on the day chosen.
    for (int giorno = 0; giorno < 5; ++giorno)
        EXPECT_EQ(planning.Cella(giorno).mem.Text(), giorno < 3 ? "Rossi" : "") << "day " << giorno + 1;
}
