// What a field shows on screen after each change the program or the user
// makes, read back from the window system (QScreen::grabWindow: the pixels
// the window last handed over, without a fresh paint) and compared with the
// same field of a window freshly opened on the same text. A change the field
// is not repainted for leaves the old text on screen and fails here.
#include "platform/ui/Input.h"
#include "platform/ui/Internal.h"
#include "tests/platform/qt/QtApp.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

namespace {

// One field of each kind, in the font of the cards.
const char* const kLayout =
    R"(form TfrmCampi caption=" Campi" client=300x250 border=single closebox=no position=screencenter
edit txtTesto bounds=10,10,200,22 font=Verdana size=12 bold=yes taborder=0
edit txtNumero bounds=10,40,200,22 font=Verdana size=12 bold=yes align=right taborder=1
edit txtPassword bounds=10,70,200,22 font=Verdana size=12 bold=yes password=yes taborder=2
edit txtSola bounds=10,100,200,22 font=Verdana size=12 bold=yes readonly=yes taborder=3
edit txtSpenta bounds=10,130,200,22 font=Verdana size=12 bold=yes taborder=4
edit txtPiccolo bounds=10,160,90,22 taborder=5
button cmdOK bounds=10,200,80,25 text="OK" taborder=6
)";
const char* const kFields[] = {"txtTesto", "txtNumero", "txtPassword", "txtSola", "txtSpenta", "txtPiccolo"};
// The fields a user can reach.
const char* const kReachable[] = {"txtTesto", "txtNumero", "txtPassword", "txtSola", "txtPiccolo"};

const std::string kLong = "Ducato 35 MH2 2.3 MultiJet 140 CV, cassone ribaltabile trilaterale";

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

struct Fields : ts::QtForm {
    void SetUp() override {
        // The caret does not blink: a picture does not depend on its moment.
        QtApplication();
        flash_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        Load(kLayout, "fields layout");
        if (HasFatalFailure()) return;
        Prepare(form);
        ShowActive();
    }
    void TearDown() override {
        QtForm::TearDown();
        QApplication::setCursorFlashTime(flash_);
    }
    static void Prepare(ui::Form& f) { f.Get<ui::Edit>("txtSpenta").SetEnabled(false); }

    // The program sets every field's text.
    void SetAll(const std::string& text) {
        ui::detail::Dispatch(app, [&] {
            for (const char* name : kFields)
                Ctl<ui::Edit>(name).SetText(text);
            return true;
        });
        Settle();
    }
    void Focus(const char* name) {
        ui::detail::Dispatch(app, [&] { return ui::input::Focus(*form.FindControl(name)); });
        Settle();
    }
    void Key(Qt::Key key) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        Settle();
    }

    QImage Seen(ui::Form& f) {
        Settle();
        QWidget& w = bridge->Window(f);
        return w.screen()->grabWindow(w.winId()).toImage();
    }
    // Every field but the focused one against a window opened on `text`.
    void ExpectShown(const std::string& text, const std::string& step) {
        const QImage seen = Seen(form);
        QWidget* focused = QApplication::focusWidget();
        ui::Form fresh(app);
        ui::LoadLayout(fresh, kLayout, "fields layout");
        Prepare(fresh);
        for (const char* name : kFields)
            fresh.Get<ui::Edit>(name).SetText(text);
        fresh.Show();
        QApplication::setActiveWindow(&bridge->Window(fresh));
        const QImage expected = Seen(fresh);
        QWidget* focusedFresh = QApplication::focusWidget();
        for (const char* name : kFields) {
            QWidget* w = bridge->Widget(*form.FindControl(name));
            if (w == focused || bridge->Widget(*fresh.FindControl(name)) == focusedFresh) continue;
            const QRect r(w->mapTo(&bridge->Window(form), QPoint(0, 0)), w->size());
            EXPECT_EQ(seen.copy(r), expected.copy(r)) << step << ": " << name;
        }
        fresh.Hide();
        QApplication::setActiveWindow(&bridge->Window(form));
        Settle();
    }

private:
    int flash_ = 0;
};

TEST_F(Fields, EveryChangeOfTheTextIsShown) {
    const struct {
        const char* step;
        std::string text;
    } changes[] = {
        {"a text", "Fiat Ducato"},
        {"the text to empty", ""},
        {"empty to a text", "Fiat Ducato"},
        {"another text", "Iveco Daily 35C15"},
        {"the same text again", "Iveco Daily 35C15"},
        {"a shorter text", "Iveco"},
        {"a long text", kLong},
        {"the long text to empty", ""},
        {"numbers", "1.250,00"},
    };
    for (const auto& c : changes) {
        SetAll(c.text);
        ExpectShown(c.text, c.step);
    }
}

// The user runs a long text to its end in every field, the focus leaves, and
// the program sets the same text again: it shows from its start.
TEST_F(Fields, ATextSetAgainShowsFromItsStartAfterTheUserScrolledIt) {
    SetAll(kLong);
    for (const char* name : kReachable) {
        Focus(name);
        Key(Qt::Key_End);
    }
    // Left as the user left it (scrolled), until the program sets the text.
    Focus("cmdOK");
    SetAll(kLong);
    ExpectShown(kLong, "the same long text set again");
}

// A text set while a field has the focus, then the focus leaving, then the
// field emptied: every state shows what the field holds.
TEST_F(Fields, FocusInAndOutShowsTheText) {
    SetAll("Fiat Panda");
    for (const char* name : kReachable) {
        Focus(name);
        SetAll("Fiat Punto");
        ExpectShown("Fiat Punto", std::string("set while ") + name + " has the focus");
        Focus("cmdOK");
        ExpectShown("Fiat Punto", std::string("focus gone from ") + name);
        SetAll("");
        ExpectShown("", std::string("emptied after ") + name + " had the focus");
        SetAll("Fiat Panda");
    }
}

} // namespace
