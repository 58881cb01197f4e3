// The four record windows browsed in real Qt windows on the offscreen
// platform, by mouse clicks on their commands: after every step each field
// must show, in what the window system holds of the window (its backing
// store, read back with QScreen::grabWindow), exactly what the same field
// shows in a window freshly opened on the record the step leads to and
// drawn whole. A field that is not repainted when its text changes keeps the
// old text on screen and fails here.
#include "common/Archive.h"
#include "common/Records.h"
#include "drivers/Anagrafica.h"
#include "gate/Registro.h"
#include "platform/qt/Backend.h"
#include "platform/qt/Bridge.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/Internal.h"
#include "tests/platform/qt/QtApp.h"
#include "tripsheets/Fogli.h"
#include "vehicles/AutomezzoRec.h"
#include "vehicles/Autoparco.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A text for a field of the record: its name and a long tail, cut to what
// the field holds; the two variants give two records whose every field
// differs.
std::string Filled(const std::string& name, int capacity, char variant) {
    const std::string tail =
        variant == 'A'
            ? " Sinistro del 07/02/2025: grandinata, cofano e parabrezza da sostituire; perizia in corso"
            : " Ducato 35 MH2 2.3 MultiJet 140 CV, cassone ribaltabile trilaterale e gancio di traino";
    std::string t = std::string(1, variant) + name + tail;
    while (int(t.size()) < capacity)
        t += tail;
    return t.substr(0, std::size_t(capacity));
}

// Appends a record to the archive: every field filled (variant 'A' or 'B'),
// or every field empty (0).
void Append(const std::string& path, const common::RecordType& type, char variant) {
    common::Record r(type);
    if (variant)
        for (const auto& e : type.Elements())
            r.Set(e.name, Filled(e.name, e.ref.capacity, variant));
    common::Archivio(path, type).Scrivi("", r);
}

// What a window shows, as the window system holds it, and which field has
// the focus in it (its caret and highlight are its own).
struct Seen {
    QImage image;
    std::string focused;
};

struct RecordWindows : ::testing::Test {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("dorneval-record-windows-" + std::to_string(getpid()));
    ui::Application app;
    std::unique_ptr<qtbackend::Session> session;
    qtbackend::Bridge* bridge = nullptr;
    int flash = 0;

    void SetUp() override {
        std::filesystem::create_directories(data);
        rtl::SetDataFolderForTesting(data.string());
        rtl::SetClock({*rtl::Date::FromYmd(2024, 3, 5), {10, 15, 30}});
        QtApplication();
        // The caret does not blink: a picture does not depend on its moment.
        flash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        session = std::make_unique<qtbackend::Session>(app, qtbackend::Mode::Unattended);
        bridge = dynamic_cast<qtbackend::Bridge*>(app.GetBackend());
        ASSERT_NE(bridge, nullptr);
    }
    void TearDown() override {
        session.reset();
        QApplication::setCursorFlashTime(flash);
        rtl::ResetClock();
        rtl::ResetDataFolder();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    std::string Path(const std::string& name) const { return (data / name).string(); }

    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents();
        }
    }
    void Show(ui::Form& form) {
        ui::detail::Dispatch(app, [&] {
            form.Show();
            return true;
        });
        QApplication::setActiveWindow(&bridge->Window(form));
        Settle();
    }
    void Run(ui::Form& form, const char* command) {
        ui::Control* c = form.FindControl(command);
        ASSERT_NE(c, nullptr) << command;
        ui::detail::Dispatch(app, [&] {
            c->OnClick();
            return true;
        });
        Settle();
    }
    // A click of the mouse on a control, through the window system.
    void Click(ui::Form& form, const char* name) {
        ui::Control* c = form.FindControl(name);
        ASSERT_NE(c, nullptr) << name;
        QWidget& window = bridge->Window(form);
        QWidget* w = bridge->Widget(*c);
        ASSERT_NE(w, nullptr) << name;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, w->mapTo(&window, w->rect().center()));
        Settle();
    }
    void Key(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
        Settle();
    }
    Seen Look(ui::Form& form) {
        QWidget& window = bridge->Window(form);
        Settle();
        Seen s{window.screen()->grabWindow(window.winId()).toImage(), ""};
        for (ui::Control* c : form.Controls())
            if (bridge->Widget(*c) == QApplication::focusWidget()) s.focused = c->Name();
        return s;
    }
    // The fields of the form: every edit (and combo) shown.
    std::vector<ui::Control*> Fields(ui::Form& form) const {
        std::vector<ui::Control*> out;
        for (ui::Control* c : form.Controls())
            if (dynamic_cast<ui::Edit*>(c) && bridge->Widget(*c) && bridge->Widget(*c)->isVisible())
                out.push_back(c);
        return out;
    }
    // Fails for every field (but a focused one) whose pixels differ.
    void ExpectFieldsAlike(ui::Form& form, const Seen& seen, const Seen& fresh, const std::string& step) {
        ASSERT_EQ(seen.image.size(), fresh.image.size()) << step;
        int compared = 0;
        for (ui::Control* c : Fields(form)) {
            if (c->Name() == seen.focused || c->Name() == fresh.focused) continue;
            QWidget* w = bridge->Widget(*c);
            const QRect r(w->mapTo(&bridge->Window(form), QPoint(0, 0)), w->size());
            const QImage a = seen.image.copy(r), b = fresh.image.copy(r);
            int differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    differing += a.pixel(x, y) != b.pixel(x, y);
            ++compared;
            EXPECT_EQ(differing, 0) << step << ": " << c->Name() << " shows something else than its text \""
                                    << c->Text() << "\"";
        }
        EXPECT_GT(compared, 10) << step;
    }
};

// One record window: how it is made (its global instance set, its archive
// named), the archive it shows, and a field whose long value the user runs
// to its end.
template <class Card> struct Window {
    Card*& instance;
    std::string archive;
    const common::RecordType& type;
    const char* longField;
    std::function<void(Card&)> prepare = [](Card&) {};
};

// An opened card, its global instance pointing at it while it lives.
template <class Card> struct Opened {
    Window<Card>& w;
    std::unique_ptr<Card> card;
    Opened(Window<Card>& win, ui::Application& app) : w(win), card(std::make_unique<Card>(app)) {
        w.instance = card.get();
        w.prepare(*card);
    }
    ~Opened() {
        card.reset();
        w.instance = nullptr;
    }
};

// Where a step leads: record `n` of the archive (from 1), or the new card
// made from the first record (a card may keep some values for the next one).
constexpr int kNuovo = 0;

template <class Card> void Browse(RecordWindows& t, Window<Card> w) {
    // A record with every field filled, one with every field empty, another
    // with every field filled otherwise, and the same once more.
    for (char variant : {'A', char(0), 'B', 'B'})
        Append(w.archive, w.type, variant);

    // The references: each record in a window of its own, opened on it and
    // then drawn whole.
    std::map<int, Seen> fresh;
    for (int target : {1, 2, 3, 4, kNuovo}) {
        Opened<Card> ref(w, t.app);
        t.Show(*ref.card);
        t.Run(*ref.card, "cmdPrimo");
        for (int i = 1; i < target; ++i)
            t.Run(*ref.card, "cmdAvanti");
        if (target == kNuovo) t.Run(*ref.card, "cmdNuovo");
        QWidget& window = t.bridge->Window(*ref.card);
        for (QWidget* child : window.findChildren<QWidget*>())
            child->update();
        window.update();
        fresh[target] = t.Look(*ref.card);
        ui::detail::Dispatch(t.app, [&] {
            ref.card->Hide();
            return true;
        });
        RecordWindows::Settle();
    }

    Opened<Card> shown(w, t.app);
    Card& card = *shown.card;
    t.Show(card);
    const auto step = [&](const std::string& name, const std::function<void()>& action, int target) {
        action();
        t.ExpectFieldsAlike(card, t.Look(card), fresh[target], name);
    };
    step(
        "|◀ to the filled record", [&] { t.Click(card, "cmdPrimo"); }, 1);
    step(
        "▶ to the empty record", [&] { t.Click(card, "cmdAvanti"); }, 2);
    step(
        "◀ back to the filled record", [&] { t.Click(card, "cmdIndietro"); }, 1);
    step(
        "▶ to the empty record again", [&] { t.Click(card, "cmdAvanti"); }, 2);
    step(
        "▶ to the other filled record", [&] { t.Click(card, "cmdAvanti"); }, 3);
    // A long value run to its end by the user, who then tabs away; the next
    // record holds the same value, which shows from its start.
    step(
        std::string("End in ") + w.longField + ", Tab, then ▶ to the same values",
        [&] {
            t.Click(card, w.longField);
            t.Key(Qt::Key_End);
            t.Key(Qt::Key_Tab);
            t.Click(card, "cmdAvanti");
        },
        4);
    step(
        "|◀ to the first record's other values", [&] { t.Click(card, "cmdPrimo"); }, 1);
    step(
        "Nuovo", [&] { t.Click(card, "cmdNuovo"); }, kNuovo);
    step(
        "|◀ from the new card", [&] { t.Click(card, "cmdPrimo"); }, 1);
    step(
        "Nuovo from the filled record", [&] { t.Click(card, "cmdNuovo"); }, kNuovo);
}

TEST_F(RecordWindows, VehicleCardShowsEveryRecordAsItIs) {
    Browse<TfrmAutoparco>(
        *this, {frmAutoparco, vehicles::PercorsoArchivioAutomezzi(), common::TAutomezzoRec, "txtModello"});
}

TEST_F(RecordWindows, DriverCardShowsEveryRecordAsItIs) {
    Browse<TfrmAnagrafica>(*this, {frmAnagrafica, Path("Conducenti.pro"), common::TConduttoreRec, "txtVia"});
}

TEST_F(RecordWindows, TripSheetsShowEveryRecordAsItIs) {
    const std::string archive = Path("2024.fdm");
    Browse<TfrmFogli>(*this, {frmFogli, archive, common::TFoglioRec, "txtUfficio",
                              [archive](TfrmFogli& f) { f.lblFile.SetText(archive); }});
}

TEST_F(RecordWindows, GateRegisterShowsEveryRecordAsItIs) {
    const std::string archive = Path("2024.vis");
    Browse<TfrmRegistro>(*this, {frmRegistro, archive, common::TVisitaRec, "txtPersone",
                                 [archive](TfrmRegistro& f) { f.lblFile.SetText(" " + archive + " "); }});
}

} // namespace
