#include "shell/WindowSet.h"

#include "gate/ListaVisite.h"
#include "gate/MenuRegistro.h"
#include "gate/Registro.h"
#include "gate/Statistiche.h"
#include "planner/MenuDisponibili.h"
#include "planner/Planning.h"
#include "platform/rtl/Files.h"
#include "shell/Avvio.h"
#include "tests/support/Harness.h"
#include "tripsheets/Fogli.h"
#include "tripsheets/MenuFogli.h"
#include "tripsheets/RiepAperti.h"
#include "vehicles/AutomezzoRec.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

// Escape closes every window that has a close or cancel command, through
// that command; only the start menu (whose exit ends the program) and the
// work windows, whose typed work Escape would drop without a word, keep
// their exit for the mouse and Alt+F4.
TEST(Keys, EscapeClosesEveryWindowThatHasACloseOrCancelCommand) {
    ts::Harness h;
    WindowSet windows(h.app);
    frmAvvio->Show(); // a window stays open behind each one
    std::set<std::string> without;
    for (const auto& form : windows.Forms()) {
        if (form.get() == frmAvvio || form.get() == h.app.MainForm()) continue;
        SCOPED_TRACE(form->ClassName());
        if (!form->CancelCommand()) {
            without.insert(form->ClassName());
            continue;
        }
        // The year archives that the list windows of a year read.
        if (auto* l = dynamic_cast<TfrmRiepAperti*>(form.get()))
            l->ImpostaArchivio(h.DataFolder() + "2026.fdm");
        if (auto* l = dynamic_cast<gate::TfrmListaVisite*>(form.get()))
            l->ImpostaArchivio(h.DataFolder() + "2026.vis");
        form->Show();
        ASSERT_TRUE(form->Visible());
        h.Press(*form, ui::vk::Escape);
        EXPECT_FALSE(form->Visible());
        for (const ui::Form* f : h.app.Forms()) // the window its close leads to
            if (f != frmAvvio && f != form.get() && f->Visible()) const_cast<ui::Form*>(f)->Hide();
        frmAvvio->Show();
    }
    EXPECT_EQ(without, (std::set<std::string>{"TfrmAnagrafica", "TfrmAutoparco", "TfrmFogli", "TfrmPlanning",
                                              "TfrmRegistro"}));
    // The login window's "Esci" ends the program.
    h.app.MainForm()->Show();
    h.Press(*h.app.MainForm(), ui::vk::Escape);
    EXPECT_TRUE(h.app.Terminated());
}

// In every year menu Enter in the year box moves the focus to "Apri" and
// opens nothing, since no command of the window takes Enter; Enter or Space
// on the focused "Apri" then opens the year.
TEST(Keys, AYearMenuOpensItsYearOnlyFromItsFocusedApri) {
    ts::Harness h;
    WindowSet windows(h.app);
    // One vehicle, whose line the planner menu needs chosen.
    std::string veicolo(3370, '\0');
    veicolo[204] = 7;
    veicolo.replace(205, 7, "AB123CD");
    rtl::WriteWholeFile(vehicles::PercorsoArchivioAutomezzi(), veicolo);
    struct Menu {
        ui::Form* menu;
        ui::Edit* anno;
        ui::Button* apri;
        std::function<bool()> aperto;
    };
    TfrmStatistiche& stats = *frmStatistiche;
    const Menu menus[] = {
        {frmMenuFogli, &frmMenuFogli->txtAnnoPreventivi, &frmMenuFogli->btnApriPreventivi,
         [] { return frmFogli->Visible() && frmFogli->lblFile.Text() == rtl::DataPath("2025.fdm"); }},
        {frmMenuRegistro, &frmMenuRegistro->txtAnnoFatture, &frmMenuRegistro->btnApriFatture,
         [] { return frmRegistro->Visible() && frmRegistro->lblFile.Text() == rtl::DataPath("2025.vis"); }},
        {&stats, &stats.txtAnno, &stats.btnApri,
         [&stats] {
             return stats.panContainer.Visible() && stats.lblFile.Text() == rtl::DataPath("2025.vis");
         }},
        {frmMenuDisponibili, &frmMenuDisponibili->txtAnnoFatture, &frmMenuDisponibili->btnApriFatture,
         [] { return frmPlanning->Visible() && frmPlanning->txtAnno.Text() == "2025"; }},
    };
    for (const Menu& m : menus) {
        for (const std::uint16_t secondo : {ui::vk::Return, ui::vk::Space}) {
            SCOPED_TRACE(m.menu->ClassName() + (secondo == ui::vk::Space ? " Space" : " Enter"));
            frmAvvio->Show(); // as the start menu's tile shows the menu
            m.menu->Show();
            frmAvvio->Hide();
            EXPECT_EQ(m.menu->DefaultCommand(), nullptr);
            if (m.menu == frmMenuDisponibili) {
                h.Select(frmMenuDisponibili->lstRecords, 0);
                h.Focus(*m.anno);
            }
            ASSERT_EQ(m.menu->Focused(), m.anno);
            h.Type(*m.menu, "2025");
            ASSERT_EQ(m.anno->Text(), "2025");
            h.Press(*m.menu, ui::vk::Return, U'\r');
            EXPECT_EQ(m.menu->Focused(), m.apri);
            EXPECT_TRUE(m.menu->Visible());
            EXPECT_FALSE(m.aperto());
            h.Press(*m.menu, secondo, secondo == ui::vk::Space ? U' ' : U'\r');
            EXPECT_TRUE(m.aperto());
            for (ui::Form* f : h.app.Forms())
                if (f->Visible()) f->Hide();
        }
    }
}
