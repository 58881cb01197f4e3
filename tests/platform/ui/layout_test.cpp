// Layout files, control lookup, list boxes and the edit's style element.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/ui/TestForm.h"
#include "tests/support/Harness.h"

namespace {

constexpr const char* kFullLayout = R"(
form TfrmCompleta caption=" Importazione data" client=253x294 border=single closebox=no
     position=ownercenter fill=gradient:#FFFFFFFF:#FF4682B4 font=Verdana size=12
panel panContainer bounds=0,0,253,250 fill=#FFD6DCE1 dock=center
groupbox grpData parent=panContainer bounds=5,5,240,60 text=" Data inizio intervallo: "
combo txtGiornoInizio parent=grpData bounds=10,20,72,24 font=Verdana size=12 bold=yes itemindex=-1
item txtGiornoInizio "01"
item txtGiornoInizio "02"
label lblCampo001 parent=panContainer bounds=10,70,200,20 text="Importare una data:\tdue\\uno \"citato\"" visible=no
edit txtTarga bounds=10,100,100,22 maxlength=10 readonly=yes hint="Targa" fontcolor=#FF000080 taborder=3
button btnImporta bounds=10,130,80,25 text="Importa" enabled=no modalresult=ok cursor=hand
rectangle effTarga bounds=6,96,108,30 fill=#FFFFFF00 stroke=gradient:#FFFFFF00:#FFFFFFFF hittest=no visible=no
listbox lstRecords bounds=10,160,200,80 itemwidth=1600 itemfont="Courier New" itemsize=12
checkbox chkFerie bounds=220,100,30,20 text="Ferie" checked=yes
calendar calAppuntamenti bounds=10,10,182,164 visible=no
memo txtGuida bounds=0,0,10,10 readonly=yes wordwrap=yes visible=no
item txtGuida "Prima riga"
item txtGuida "Seconda riga"
grid grdRecords bounds=0,0,10,10 rows=10 rowheight=21 alternating=yes visible=no
column grdRecords colNum "N." width=40 readonly=yes
column grdRecords colTarga "Targa" width=120
picture imgLogo bounds=0,0,328,160 wrap=stretch visible=no
timer tmrSlide interval=3000 enabled=no
)";

TEST(Layout, LoadsTheFormAndEveryControlKindWithItsDesignState) {
    ts::Harness h;
    ui::Form f(h.app);
    ui::LoadLayout(f, kFullLayout);

    EXPECT_EQ(f.ClassName(), "TfrmCompleta");
    EXPECT_EQ(f.Caption(), " Importazione data");
    EXPECT_EQ(f.ClientWidth(), 253);
    EXPECT_EQ(f.ClientHeight(), 294);
    // The outer width is expected to exceed the 253-wide client area, so client= sets the inner
    // size and the frame is added around it.
    EXPECT_GT(f.Width(), 253);
    EXPECT_EQ(f.GetBorderStyle(), ui::BorderStyle::Single);
    EXPECT_FALSE(f.CloseBox());
    EXPECT_EQ(f.Position(), ui::FormPosition::OwnerFormCenter);
    EXPECT_EQ(f.Fill(), ui::Brush::Gradient(0xFFFFFFFF, 0xFF4682B4));
    EXPECT_EQ(f.GetFont().family, "Verdana");

    // A groupbox is fetched as a Panel and is told apart only by Kind().
    auto& grp = f.Get<ui::Panel>("grpData");
    EXPECT_EQ(grp.Kind(), ui::ControlKind::GroupBox);
    EXPECT_EQ(grp.Parent(), &f.Get<ui::Panel>("panContainer"));
    // The parent is compared by address, so it must be the same panContainer object, not a copy.
    EXPECT_EQ(grp.Parent()->GetDock(), ui::Dock::Center);
    EXPECT_EQ(grp.Text(), " Data inizio intervallo: ");

    auto& giorno = f.Get<ui::ComboEdit>("txtGiornoInizio");
    EXPECT_EQ(giorno.Items(), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(giorno.ItemIndex(), -1);
    EXPECT_TRUE(giorno.GetFont().bold);
    // Left and Width are read back exactly as written in bounds, so they are not shifted by
    // grpData's own position.
    EXPECT_EQ(giorno.Parent(), &grp);
    EXPECT_EQ(giorno.Left(), 10);
    EXPECT_EQ(giorno.Width(), 72);

    auto& lbl = f.Get<ui::Label>("lblCampo001");
    EXPECT_EQ(lbl.Text(), "Importare una data:\tdue\\uno \"citato\"");
    EXPECT_FALSE(lbl.Visible());

    auto& targa = f.Get<ui::Edit>("txtTarga");
    EXPECT_EQ(targa.MaxLength(), 10);
    EXPECT_TRUE(targa.ReadOnly());
    EXPECT_EQ(targa.Hint(), "Targa");
    EXPECT_EQ(targa.GetFont().color, 0xFF000080u);
    EXPECT_EQ(targa.TabOrder(), 3);

    auto& btn = f.Get<ui::Button>("btnImporta");
    EXPECT_FALSE(btn.Enabled());
    EXPECT_EQ(btn.GetModalResult(), ui::ModalResult::OK);
    EXPECT_EQ(btn.GetCursor(), ui::Cursor::Hand);

    auto& eff = f.Get<ui::Rectangle>("effTarga");
    // The fill attribute is written as #FFFFFF00 and must equal a solid brush of
    // ui::colors::Yellow, while the stroke keeps both gradient stops.
    EXPECT_EQ(eff.Fill(), ui::Brush::Solid(ui::colors::Yellow));
    EXPECT_EQ(eff.Stroke(), ui::Brush::Gradient(0xFFFFFF00, 0xFFFFFFFF));
    EXPECT_FALSE(eff.HitTest());

    auto& lst = f.Get<ui::ListBox>("lstRecords");
    EXPECT_EQ(lst.ItemWidth(), 1600);
    EXPECT_EQ(lst.ItemFont().family, "Courier New");
    EXPECT_TRUE(f.Get<ui::CheckBox>("chkFerie").Checked());
    EXPECT_EQ(f.Get<ui::Memo>("txtGuida").Lines(), (std::vector<std::string>{"Prima riga", "Seconda riga"}));

    auto& grd = f.Get<ui::StringGrid>("grdRecords");
    EXPECT_EQ(grd.RowCount(), 10);
    ASSERT_EQ(grd.ColumnCount(), 2);
    // GridColumn is compared whole: name, title, width 40 and the readonly flag.
    EXPECT_EQ(grd.Columns()[0], (ui::GridColumn{"colNum", "N.", 40, true}));
    EXPECT_EQ(grd.Columns()[1].name, "colTarga");

    EXPECT_EQ(f.Get<ui::Picture>("imgLogo").WrapMode(), ui::Picture::Wrap::Stretch);
    auto& tmr = f.Get<ui::Timer>("tmrSlide");
    EXPECT_EQ(tmr.Interval(), 3000);
    EXPECT_FALSE(tmr.Enabled());
}

// Get reports two failures differently: an unknown name gives the form's class and the quoted
// name, and a known name of another kind gives the kind it really is.
TEST(Layout, MissingOrMistypedControlFailsLoudlyNamingIt) {
    ts::Harness h;
    TfrmProva f(h.app);
    try {
        f.Get<ui::Edit>("txtNonCe");
        FAIL() << "no exception";
    } catch (const ui::LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("TfrmProva: no control named \"txtNonCe\""), std::string::npos)
            << e.what();
    }
    try {
        f.Get<ui::Edit>("cmdOK");
        FAIL() << "no exception";
    } catch (const ui::LayoutError& e) {
        EXPECT_NE(std::string(e.what()).find("\"cmdOK\" is a button"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ui::LoadLayoutResource(f, "tests/NonEsiste.layout"), ui::LayoutError);
}

// "L" is the source name given to LoadLayout and becomes the prefix of each message, as in "L:2:".
// Lines are counted from 1, so an error on the form line itself reads "L:1:".
TEST(Layout, MalformedLinesFailWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"form T\nslider x", "L:2: unknown kind: slider"},
        {"form T\nedit x colour=#FF000000", "L:2: unknown attribute for edit: colour"},
        {"form T\nedit x parent=nessuno", "L:2: unknown parent: nessuno"},
        {"form T\nedit x\nedit x", "L:3: duplicate control name: x"},
        {"form T\nlabel x text=\"aperta", "L:2: unterminated quoted text"},
        {"form T\nlabel x bounds=1,2,3", "L:2: expected 4 numbers"},
        {"form T\nlabel x visible=forse", "L:2: not a yes/no value"},
        {"form T\nrectangle r fill=#GG000000", "L:2: not a colour"},
        {"form T\nitem lblX \"a\"", "L:2: item for an unknown list"},
        {"form T border=thin", "L:1: unknown border"},
    };
    // Each case gets a fresh harness and form, so a control left by a failed load cannot cause a
    // duplicate-name error in the next case.
    for (const Case& c : cases) {
        ts::Harness h;
        ui::Form f(h.app);
        try {
            ui::LoadLayout(f, c.text, "L");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ui::LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ListBox, HoldsAHundredThousandLinesWithSparseStyles) {
    ts::Harness h;
    ui::Form f(h.app);
    auto& l = f.Add<ui::ListBox>("lstRecords");
    int changes = 0;
    l.OnChange = [&] { ++changes; };
    // Filled at once, as a list window fills it.
    ui::ListItems lines;
    for (int i = 0; i < 100000; ++i)
        lines.push_back("Riga " + std::to_string(i));
    // TakeItems gets the whole vector at once, so 100000 lines are not added one by one.
    l.TakeItems(std::move(lines));
    l.SetItemFont(ui::Font{"Courier New", 12});
    ui::Font red{"Courier New", 12};
    red.color = 0xFFFF0000;
    // Only item 50000 gets a style, and every other item falls back to the list's item font.
    l.SetItemStyle(50000, ui::ItemStyle{red, std::nullopt});
    ASSERT_EQ(l.Count(), 100000u);
    EXPECT_EQ(l.ItemIndex(), -1);
    EXPECT_EQ(l.FontOfItem(1).family, "Courier New");
    EXPECT_EQ(l.FontOfItem(50000).color, 0xFFFF0000u);

    f.Show();
    h.Select(l, 99999);
    ASSERT_EQ(l.ItemIndex(), 99999);
    EXPECT_EQ(l.Item(99999), "Riga 99999");
    // Setting the index that is already selected does not fire OnChange again, so the single
    // change counted comes from the harness selection.
    l.SetItemIndex(99999);
    EXPECT_EQ(changes, 1);

    // Styles and the selection follow their items when lines come and go.
    l.DeleteItem(0);
    // Removing item 0 shifts everything down by one: the selection moves from 99999 to 99998, and
    // the style moves from 50000 to 49999.
    EXPECT_EQ(l.ItemIndex(), 99998);
    EXPECT_EQ(l.FontOfItem(49999).color, 0xFFFF0000u);
    EXPECT_EQ(l.ItemStyleAt(50000), nullptr);
    l.Clear();
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_EQ(l.ItemIndex(), -1);
}

// The field highlight as the windows build it on an edit's style element.
struct Highlight {
    // This is held by reference, so the Highlight must not outlive the edit whose handlers capture
    // it.
    ui::Edit& e;
    ui::Color resting;
    void Bind() {
        // This runs each time the edit's style is applied. It clears the background's margins and
        // appends one rectangle stroked and filled with the resting colour.
        e.OnApplyStyleLookup = [this] {
            if (auto* bg = e.FindStyleResource("background")) {
                bg->SetMargins(0);
                ui::StyleRect& r = bg->AddRect();
                r.stroke = 0xFF87CEEB;
                r.fill = resting;
            }
        };
        e.OnEnter = [this] { Paint(ui::colors::Yellow); };
        e.OnExit = [this] { Paint(resting); };
    }
    void Paint(ui::Color c) {
        // Paint does nothing until the style has been applied, and it recolours only the last
        // rectangle added.
        if (auto* bg = e.FindStyleResource("background"); bg && !bg->children.empty())
            bg->children.back()->fill = c;
    }
};

TEST(Style, HighlightRectangleIsCreatedOncePerStyleAndOnlyRecoloured) {
    ts::Harness h;
    TfrmProva f(h.app);
    Highlight a{f.txtA, ui::colors::AliceBlue};
    a.Bind();
    // The style is not applied until the form is shown, so there is no background element yet.
    EXPECT_EQ(f.txtA.FindStyleResource("background"), nullptr);
    f.Show();
    f.txtA.SetFocus();
    auto* bg = f.txtA.FindStyleResource("background");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->marginLeft, 0);
    for (int i = 0; i < 1000; ++i)
        h.Tab(f);
    // 1000 tabs over three stops: the focus is back at txtA after 999, on txtB after 1000.
    ASSERT_EQ(bg->children.size(), 1u);
    // After the 1000 tabs txtA has lost focus, so OnExit has put back its resting colour.
    EXPECT_EQ(bg->children[0]->fill, ui::colors::AliceBlue);
    // Tab with true moves the focus back onto txtA, and its OnEnter paints the rectangle yellow.
    h.Tab(f, true);
    EXPECT_EQ(bg->children[0]->fill, ui::colors::Yellow);

    // Hidden and shown again: the style is not applied again, the field rests.
    f.Hide();
    // Hiding the form takes focus from txtA, so OnExit returns it to the resting colour.
    EXPECT_EQ(bg->children[0]->fill, ui::colors::AliceBlue);
    f.Show();
    EXPECT_EQ(f.txtA.StyleApplications(), 1);

    // A new application of the style gives a fresh element with one rectangle.
    ASSERT_TRUE(ui::input::ApplyStyle(f.txtA));
    EXPECT_EQ(f.txtA.StyleApplications(), 2);
    ASSERT_EQ(f.txtA.FindStyleResource("background")->children.size(), 1u);
}

} // namespace
