/*
 * Tests the start menu and what it opens: each tile's window and the way back, leaving the
 * program, the about and splash windows and their links, every help command, the manual's path,
 * the year menus' routing and the link colours. The harness runs the application, which first
 * shows the password window; the fixture hides it and shows the start menu, so each test starts
 * where a user who passed the password would. Modal windows are answered by handlers registered
 * with h.OnModal before the click that opens them, and h.ShellOpened lists, in order, every path
 * or address handed to the desktop to open.
 */
#include "shell_fixture.h"

#include "common/Guida.h"
#include "common/HelpText.h"
#include "drivers/Anagrafica.h"
#include "drivers/ExpAnagrafica.h"
#include "gate/ExpVisite.h"
#include "gate/MenuRegistro.h"
#include "gate/Registro.h"
#include "gate/Statistiche.h"
#include "planner/MenuDisponibili.h"
#include "planner/Planning.h"
#include "shell/Avvio.h"
#include "shell/Info.h"
#include "shell/Password.h"
#include "shell/Splash.h"
#include "tripsheets/ExpFogli.h"
#include "tripsheets/Fogli.h"
#include "tripsheets/MenuFogli.h"
#include "vehicles/Autoparco.h"
#include "vehicles/ExpAutoparco.h"
#include "vehicles/MenuScadenze.h"
#include "vehicles/TrovaAutomezzi.h"

#include <memory>

class StartMenu : public ShellTest {
protected:
    // Hiding the password window before showing the start menu matters: the menu is the only
    // visible window, which the visibility checks below rely on.
    void SetUp() override {
        ShellTest::SetUp();
        frmPassword->Hide();
        frmAvvio->Show();
    }
};

TEST_F(StartMenu, EachTileShowsItsWindowAndHidesTheMenu) {
    TfrmAvvio& m = *frmAvvio;
    struct Tile {
        ui::Picture& img;
        ui::Picture& btn;
        ui::Form* window;
    } tiles[] = {
        {m.imgApp04, m.btnApp04, frmAutoparco},       {m.imgApp02, m.btnApp02, frmMenuScadenze},
        {m.imgApp03, m.btnApp03, frmMenuDisponibili}, {m.imgApp07, m.btnApp07, frmAnagrafica},
        {m.imgApp06, m.btnApp06, frmMenuFogli},       {m.imgApp08, m.btnApp08, frmMenuRegistro},
    };
    for (auto& t : tiles) {
        // The picture and the button of a tile are two separate controls, so both are clicked and
        // each must open the window and hide the menu on its own.
        for (ui::Picture* command : {&t.img, &t.btn}) {
            h.Click(*command);
            EXPECT_TRUE(t.window->Visible()) << command->Name();
            EXPECT_FALSE(m.Visible()) << command->Name();
            // Leaving the window (its close) comes back to the start menu.
            t.window->Close();
            EXPECT_FALSE(t.window->Visible()) << command->Name();
            EXPECT_TRUE(m.Visible()) << command->Name();
        }
    }
}

TEST_F(StartMenu, CloseBoxAndExitPictureBothEndTheProgram) {
    // Closing the start menu's window, not just hiding it, is what ends the program.
    h.CloseWindow(*frmAvvio);
    EXPECT_TRUE(h.app.Terminated());
    frmAvvio->Show();
    // Running again clears the terminated state but brings back the password window, so the SetUp
    // steps are repeated before the exit picture is tried from the same state.
    h.app.Run();
    frmPassword->Hide();
    frmAvvio->Show();
    EXPECT_FALSE(h.app.Terminated());
    h.Click(frmAvvio->imgEsci);
    EXPECT_TRUE(h.app.Terminated());
}

TEST_F(StartMenu, AboutAndSplashOpenModallyAndLinksReachTheOpener) {
    // The handler is registered first and runs when the click on imgInfo opens the window; a press
    // turns the link orange and the release brings back its resting colour.
    h.OnModal<TfrmInfo>([&](TfrmInfo& f) {
        EXPECT_EQ(f.Owner(), frmAvvio);
        EXPECT_EQ(f.Caption(), " Informazioni su Dorneval");
        ui::MouseEvent e;
        ui::input::MouseDown(f.lnkWeb, e);
        EXPECT_EQ(f.lnkWeb.GetFont().color, 0xFFFFA500u);
        ui::input::MouseUp(f.lnkWeb, e);
        EXPECT_EQ(f.lnkWeb.GetFont().color, 0xFF00008Bu);
        h.Click(f.lnkWeb);
        h.Click(f.imgEmail);
        h.Click(f.btnChiudi);
    });
    h.Click(frmAvvio->imgInfo);
    h.OnModal<TfrmSplash>([&](TfrmSplash& f) {
        h.Click(f.imgWeb);
        h.Click(f.btnChiudi);
    });
    h.Click(frmAvvio->imgSplash);
    h.Click(frmAvvio->imgSito);
    // Subject and body reach the mail client exactly, blanks and all.
    const std::string mail =
        "mailto:assistenza@dorneval.example?subject=Software%20Dorneval&body=Salve%2C%20"
        "desidererei%20avere%20le%20seguenti%20informazioni%20sul%20software%20in%20oggetto%3A";
    // The order follows the clicks: the about window's lnkWeb and imgEmail each give the mail
    // address, then the splash's imgWeb and the menu's imgSito each give the site.
    std::vector<std::string> expected = {mail, mail, "https://www.dorneval.example",
                                         "https://www.dorneval.example"};
    EXPECT_EQ(h.ShellOpened(), expected);
    EXPECT_EQ(h.ModalCount("TfrmInfo"), 1);
    EXPECT_EQ(h.ModalCount("TfrmSplash"), 1);
    // Without a browser the web picture says so, naming the address.
    h.SetDesktopOpens(false);
    h.ExpectMessage(ui::DialogType::Warning,
                    "Attenzione: nessun programma ha potuto aprire il collegamento "
                    "\"https://www.dorneval.example\".\n\r\n\rPer aprirlo è necessario un browser o un "
                    "programma di posta elettronica.");
    h.Click(frmAvvio->imgSito);
    h.Verify();
}

TEST_F(StartMenu, EveryHelpCommandShowsItsTitle) {
    struct Command {
        ui::Form* window;
        const char* control;
        const char* title;
    } commands[] = {
        {frmAvvio, "imgGuida", "Uno sguardo a Dorneval"},
        {frmMenuScadenze, "imgGuida", "App Scadenze Imminenti"},
        {frmAutoparco, "cmdGuida", "App Parco Automezzi"},
        {nullptr, "ExpAutoparco", "Esportazione archivio veicoli in Microsoft Excel"},
        {frmAnagrafica, "cmdGuida", "App Archivio Conduttori"},
        {nullptr, "ExpAnagrafica", "Esportazione archivio conduttori in Excel"},
        {frmMenuFogli, "imgGuida", "App Gestione Fogli di Marcia"},
        {frmFogli, "cmdGuida", "App Gestione Fogli di Marcia"},
        {nullptr, "ExpFogli", "Esportazione archivio Fogli di Marcia in Excel"},
        {frmMenuRegistro, "imgGuida", "App Registro Visitatori"},
        {frmRegistro, "cmdGuida", "App Registro Visitatori"},
        {nullptr, "ExpVisite", "Esportazione archivio ingressi e uscite veicoli in Excel"},
        {frmStatistiche, "imgGuida", "Grafici statistici dei transiti dei veicoli"},
        {frmMenuDisponibili, "imgGuida", "App Planner Prenotazioni"},
        {frmPlanning, "cmdGuida", "App Planner Prenotazioni"},
    };
    // An entry with no window stands for an export window; its control field then names the window
    // to build, and its help button is always cmdGuida.
    for (auto& c : commands) {
        // Export windows are per-use: made here as their opener makes them.
        std::unique_ptr<ui::Form> exportWindow;
        ui::Form* window = c.window;
        if (!window) {
            std::string name = c.control;
            if (name == "ExpAutoparco")
                exportWindow = std::make_unique<TfrmExpAutoparco>(h.app, frmAutoparco);
            if (name == "ExpAnagrafica")
                exportWindow = std::make_unique<TfrmExpAnagrafica>(h.app, frmAnagrafica);
            if (name == "ExpFogli") exportWindow = std::make_unique<TfrmExpFogli>(h.app, frmFogli);
            if (name == "ExpVisite") exportWindow = std::make_unique<TfrmExpVisite>(h.app, frmRegistro);
            // exportWindow owns the built window and destroys it at the end of the iteration,
            // after its help has been checked.
            window = exportWindow.get();
        }
        window->Show();
        std::string shown;
        h.OnModal<TfrmGuida>([&](TfrmGuida& g) {
            EXPECT_EQ(g.Owner(), window);
            shown = g.lblTitolo.Text();
            h.Click(g.btnChiudi);
        });
        // c.window, not window, decides the control name, because window is never null here.
        h.Click(window->Get<ui::Picture>(c.window ? c.control : "cmdGuida"));
        EXPECT_EQ(shown, c.title) << window->ClassName();
    }
    // Fifteen entries, so exactly one help window per command.
    EXPECT_EQ(h.ModalCount("TfrmGuida"), 15);
}

// The manual of an installed program lies in the package's data folder
// beside the program's folder; a copy or a build has it beside itself.
TEST(Manuale, OfAnInstalledProgramLiesInThePackagesDataFolder) {
    // Installed, the manual sits in share/dorneval under the parent of the program's folder:
    // "/usr/bin/" gives "/usr/share/dorneval/Guida.pdf"; not installed, it is simply "Guida.pdf"
    // in the program's own folder.
    EXPECT_EQ(PercorsoManuale("/usr/bin/", true), "/usr/share/dorneval/Guida.pdf");
    EXPECT_EQ(PercorsoManuale("/opt/dorneval/bin/", true), "/opt/dorneval/share/dorneval/Guida.pdf");
    EXPECT_EQ(PercorsoManuale("/media/chiavetta/Dorneval/", false), "/media/chiavetta/Dorneval/Guida.pdf");
    EXPECT_EQ(PercorsoManuale("/home/u/dorneval/build/release/", false),
              "/home/u/dorneval/build/release/Guida.pdf");
}

TEST_F(StartMenu, GeneralHelpShowsItsParagraphsAndOpensTheManual) {
    h.OnModal<TfrmGuida>([&](TfrmGuida& g) {
        EXPECT_EQ(g.Caption(), " Guida all'utilizzo del software");
        EXPECT_EQ(g.Width(), 676);
        EXPECT_EQ(g.Height(), 598);
        // The text shown is the help topic loaded from its file, compared whole.
        EXPECT_EQ(g.txtGuida.Text(), LoadHelpTopic("shell/Avvio.help").Text());
        EXPECT_TRUE(g.txtGuida.ReadOnly());
        // The text can be read and scrolled, not changed by typing.
        h.Focus(g.txtGuida);
        h.Type(g, "x");
        h.Press(g, ui::vk::Back);
        EXPECT_EQ(g.txtGuida.Text(), LoadHelpTopic("shell/Avvio.help").Text());
        h.Click(g.imgPDF);
        h.Click(g.btnChiudi);
    });
    h.Click(frmAvvio->imgGuida);
    ASSERT_EQ(h.ShellOpened().size(), 1u);
    // The expected path is worked out with the same call and the same inputs the program itself
    // uses, so the test holds wherever it is built or installed.
    const std::string manuale = PercorsoManuale(rtl::ProgramFolder(), rtl::ProgramInstalled());
    EXPECT_EQ(h.ShellOpened()[0], manuale);

    // Without a PDF viewer the link says so; the help stays open.
    h.SetDesktopOpens(false);
    // A second help window is opened for the failing case; pressing Escape is what closes it after
    // the warning.
    h.OnModal<TfrmGuida>([&](TfrmGuida& g) {
        h.ExpectMessage(ui::DialogType::Warning, "Attenzione: nessun programma ha potuto aprire il file \"" +
                                                     manuale +
                                                     "\".\n\r\n\rPer aprirlo è necessario installare "
                                                     "un programma adatto a questo tipo di file.");
        h.Click(g.imgPDF);
        h.Verify();
        EXPECT_TRUE(g.Visible());
        h.Press(g, ui::vk::Escape);
    });
    h.Click(frmAvvio->imgGuida);
}

// On close, each menu reads the tag in its lblMemory label to choose the next window; the entry
// with blanks around the tag shows they are ignored, and an unknown tag opens nothing.
TEST_F(StartMenu, YearMenusRouteOnCloseByTheirTag) {
    struct Route {
        ui::Form* menu;
        const char* year;
        const char* tag;
        ui::Form* next;
    } routes[] = {
        {frmMenuRegistro, "txtAnnoFatture", "avvio", frmAvvio},
        {frmMenuRegistro, "txtAnnoFatture", "registro", frmRegistro},
        {frmMenuRegistro, "txtAnnoFatture", " statistiche_vis ", frmStatistiche},
        {frmMenuDisponibili, "txtAnnoFatture", "avvio", frmAvvio},
        {frmMenuDisponibili, "txtAnnoFatture", "planning", frmPlanning},
        {frmMenuFogli, "txtAnnoPreventivi", "avvio", frmAvvio},
        {frmMenuFogli, "txtAnnoPreventivi", "fogli", frmFogli},
        {frmMenuFogli, "txtAnnoPreventivi", "altro", nullptr},
    };
    // The clock is fixed so that the year field each menu fills on showing has a known value.
    h.SetNow({*rtl::Date::FromYmd(2026, 3, 5), {}});
    for (auto& r : routes) {
        // The start menu is hidden first, so after the close it is visible only if the route
        // brought it back.
        frmAvvio->Hide();
        r.menu->Show();
        EXPECT_EQ(r.menu->Get<ui::Edit>(r.year).Text(), "2026");
        // Each showing starts with the tag "avvio", whatever tag the previous route left in the
        // label.
        EXPECT_EQ(r.menu->Get<ui::Label>("lblMemory").Text(), "avvio");
        r.menu->Get<ui::Label>("lblMemory").SetText(r.tag);
        r.menu->Close();
        EXPECT_FALSE(r.menu->Visible()) << r.tag;
        if (r.next) {
            EXPECT_TRUE(r.next->Visible()) << r.tag;
            r.next->Hide();
        }
        // The start menu may be visible only when it is the route's target.
        EXPECT_FALSE(frmAvvio->Visible() && r.next != frmAvvio) << r.tag;
    }
}

TEST_F(StartMenu, VisitCardOpensTheVehicleSearchForItself) {
    frmRegistro->Show();
    h.OnModal<TfrmTrovaAutomezzi>([&](TfrmTrovaAutomezzi& s) {
        // The search is owned by the visit window and records in its lblMemory that it was opened
        // from there.
        EXPECT_EQ(s.Owner(), frmRegistro);
        EXPECT_EQ(s.lblMemory.Text(), "registro");
        s.Close();
    });
    h.Click(frmRegistro->impVeicolo);
    EXPECT_EQ(h.ModalCount("TfrmTrovaAutomezzi"), 1);
}

TEST_F(StartMenu, LinkTextIsOrangeOnlyWhileTheMouseIsHeldOnTheTextOrItsPicture) {
    // These windows are made on the stack with the start menu as owner and shown without a modal
    // loop, so no handler is needed.
    TfrmInfo info(h.app, frmAvvio);
    TfrmSplash splash(h.app, frmAvvio);
    TfrmGuida help(h.app, frmAvvio);
    struct Link {
        ui::Form& window;
        ui::Label& text;
        ui::Picture& picture;
    } links[] = {
        {info, info.lnkWeb, info.imgEmail},
        {splash, splash.lnkWeb, splash.imgWeb},
        {help, help.lnkWeb, help.imgPDF},
    };
    for (auto& l : links) {
        l.window.Show();
        // The casts give the two controls a common type, which the braced list needs.
        for (ui::Control* c : {static_cast<ui::Control*>(&l.text), static_cast<ui::Control*>(&l.picture)}) {
            EXPECT_EQ(l.text.GetFont().color, 0xFF00008Bu) << c->Name();
            ui::MouseEvent e;
            ui::input::MouseDown(*c, e);
            // Pressing the picture colours the text as well, since the text label's colour is what
            // is checked for both controls.
            EXPECT_EQ(l.text.GetFont().color, 0xFFFFA500u) << l.window.ClassName() << " " << c->Name();
            ui::input::MouseUp(*c, e);
            EXPECT_EQ(l.text.GetFont().color, 0xFF00008Bu) << l.window.ClassName() << " " << c->Name();
        }
        l.window.Hide();
    }
}
