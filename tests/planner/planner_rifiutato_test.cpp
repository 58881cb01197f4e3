// A planner whose file cannot be read or written: the opening refused (the
// menu stays, with one message, and no year is shown), and the close refused
// (the window stays open with its bookings, whatever the answer to the
// message, until a close can store them). The causes: a lock that another
// workstation holds, a file that cannot be read, a file made read-only, a
// full disk, a year made by another user of the group without group write.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlannerTest.h"
#include "common/Archive.h"
#include "platform/rtl/Locks.h"
#include "platform/rtl/ShareNoticeText.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LockHolder.h"

namespace {

using namespace pt;
namespace fs = std::filesystem;

class PlannerRifiutato : public PlannerTest {
protected:
    static constexpr const char* kTarga = "AB123CD";
    PlannerRifiutato() { rtl::SetLockWaitForTesting(std::chrono::milliseconds(200)); }
    ~PlannerRifiutato() override { rtl::ResetLockWait(); }

    std::string File(const std::string& anno = "2026") const { return PercorsoPlanner(kTarga, anno); }
    std::string Memorizzato(std::initializer_list<Giorno> giorni) const {
        return RecordPlanner("Furgone", "Fiat", "Ducato", kTarga, giorni);
    }
    void Chiudi() { h.Click(planning.cmdEsci); }
    // What stands at a path: a file's bytes, or the kind of what is not one.
    std::string Descrivi(const std::string& path) const {
        if (fs::is_directory(path)) return "<cartella>";
        if (fs::is_fifo(path)) return "<fifo>";
        return Leggi(path);
    }
};

// A refused opening: one message, no planner, the menu as it was with the
// route back to the start menu; the file keeps its bytes. Once the cause is
// gone, "Apri" opens the year with its bookings.
TEST_F(PlannerRifiutato, AnOpeningThatCannotReadTheYearLeavesTheMenuWithOneMessage) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", kTarga}});
    const std::string stored = Memorizzato({{3, "Rossi"}});
    struct Caso {
        const char* nome;
        std::string messaggio;
        // Makes the cause and returns what removes it.
        std::function<std::function<void()>()> causa;
    } casi[] = {
        {"a lock held elsewhere", InUso(File()),
         [&] {
             auto holder = std::make_shared<ts::LockHolder>(File(), ts::LockHolder::Kind::Archive);
             return [holder]() mutable { holder.reset(); };
         }},
        {"a folder in place of the file", NonAccessibile(File(), "Non è un file.", ts::kAlSuoPosto),
         [&] {
             fs::remove(File());
             fs::create_directory(File());
             return [&] {
                 fs::remove(File());
                 rtl::WriteWholeFile(File(), stored);
             };
         }},
        {"a FIFO in place of the file", NonAccessibile(File(), "Non è un file.", ts::kAlSuoPosto),
         [&] {
             fs::remove(File());
             EXPECT_EQ(::mkfifo(File().c_str(), 0600), 0);
             return [&] {
                 fs::remove(File());
                 rtl::WriteWholeFile(File(), stored);
             };
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        rtl::WriteWholeFile(File(), stored);
        std::function<void()> togli = c.causa();
        const std::string prima = Descrivi(File());
        MostraMenu();
        ts::Bounded([&] {
            const int attese = h.WaitCursorShown();
            h.ExpectMessage(ui::DialogType::Warning, c.messaggio);
            Apri(0, "2026");
            h.Verify();
            EXPECT_LE(h.WaitCursorShown() - attese, 1);
            EXPECT_FALSE(planning.Visible());
            EXPECT_TRUE(menu.Visible());
            EXPECT_FALSE(avvio.Visible());
            EXPECT_EQ(menu.lblMemory.Text(), "avvio");
            // The menu still works: leaving it returns to the start menu.
            h.Click(menu.imgEsci);
            EXPECT_TRUE(avvio.Visible());
            EXPECT_FALSE(planning.Visible());
        });
        EXPECT_EQ(Descrivi(File()), prima);
        togli();
        Apri(0, "2026");
        ASSERT_TRUE(planning.Visible());
        EXPECT_FALSE(menu.Visible());
        EXPECT_EQ(planning.Cella(3).mem.Text(), "Rossi");
        EXPECT_TRUE(planning.Cella(3).occ.Visible());
        Chiudi();
        EXPECT_EQ(Leggi(File()), stored);
        menu.Show();
        avvio.Hide();
    }
}

// A showing that the menu did not prepare (the window shown directly) reads
// the year itself, and hides again when it cannot.
TEST_F(PlannerRifiutato, AShowingThatCannotReadTheYearHidesAgain) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", kTarga}});
    fs::create_directory(File());
    planning.ImpostaAnno("2026", "Furgone", "Fiat", "Ducato", kTarga, File());
    h.ExpectMessage(ui::DialogType::Warning, NonAccessibile(File(), "Non è un file.", ts::kAlSuoPosto));
    planning.Show();
    h.Verify();
    EXPECT_FALSE(planning.Visible());
}

// A refused close: the message (naming the file, for a file that cannot be
// written), then the window open with its bookings, answered OK or Annulla;
// the file as it was. Once the cause is gone, the next close stores the
// bookings and returns to the start menu.
TEST_F(PlannerRifiutato, ACloseThatCannotStoreKeepsTheWindowAndItsBookings) {
    struct Caso {
        const char* nome;
        const char* anno;
        std::string messaggio;
        std::function<std::function<void()>()> causa;
    } casi[] = {
        {"a lock held elsewhere", "2026", InUso(File("2026")),
         [&] {
             auto holder = std::make_shared<ts::LockHolder>(File("2026"), ts::LockHolder::Kind::Archive);
             return [holder]() mutable { holder.reset(); };
         }},
        {"a file made read-only", "2026",
         NonSalvate(File("2026"), "Il file è di sola lettura.", pt::kPrivilegiScrittura),
         [&] {
             fs::permissions(File("2026"), fs::perms::owner_read | fs::perms::group_read);
             return [&] { fs::permissions(File("2026"), fs::perms::owner_read | fs::perms::owner_write); };
         }},
        // A new year: its first write grows the file, and the disk refuses.
        {"a full disk", "2031", NonSalvate(File("2031"), ts::kTroppoGrande),
         [&] {
             auto pieno = std::make_shared<ts::FileSizeLimit>(100);
             return [pieno]() mutable { pieno.reset(); };
         }},
    };
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", kTarga}});
    for (const Caso& c : casi) {
        for (const ui::Answer risposta : {ui::Answer::OK, ui::Answer::Cancel}) {
            SCOPED_TRACE(std::string(c.nome) + (risposta == ui::Answer::OK ? ", OK" : ", Annulla"));
            fs::remove(File("2026"));
            fs::remove(File("2031"));
            rtl::WriteWholeFile(File("2026"), Memorizzato({{3, "Rossi"}}));
            MostraMenu();
            Apri(0, c.anno);
            ASSERT_TRUE(planning.Visible());
            const std::string prima = Leggi(File(c.anno));
            planning.ScriviGiorno(10, "Bianchi");
            planning.ScriviGiorno(3, "");
            {
                std::function<void()> togli = c.causa();
                for (int volta = 0; volta < 2; ++volta) { // refused as often as it is tried
                    const int attese = h.WaitCursorShown();
                    h.ExpectMessage(ui::DialogType::Warning, c.messaggio, risposta);
                    Chiudi();
                    h.Verify();
                    EXPECT_LE(h.WaitCursorShown() - attese, 1);
                    EXPECT_TRUE(planning.Visible());
                    EXPECT_FALSE(avvio.Visible());
                    EXPECT_EQ(planning.Cella(10).mem.Text(), "Bianchi");
                    EXPECT_TRUE(planning.Cella(10).occ.Visible());
                    EXPECT_EQ(planning.Cella(3).mem.Text(), "");
                }
                // A first write that failed leaves no file it made.
                if (std::string(c.anno) == "2031")
                    EXPECT_FALSE(fs::exists(File(c.anno)));
                else
                    EXPECT_EQ(Leggi(File(c.anno)), prima);
                togli();
            }
            Chiudi();
            EXPECT_FALSE(planning.Visible());
            EXPECT_TRUE(avvio.Visible());
            // Day 3 was booked in 2026 only, and cleared there.
            EXPECT_EQ(Leggi(File(c.anno)), Memorizzato({{10, "Bianchi"}}));
        }
    }
}

// A close that has no booking of the user to keep (no day changed, only the
// vehicle fields of a new year to write) says that it could not store and
// closes: the user is never held in a window with nothing to lose.
TEST_F(PlannerRifiutato, ACloseWithNoChangedDayIsSaidAndGoesOn) {
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", kTarga}});
    MostraMenu();
    Apri(0, "2031");
    ASSERT_TRUE(planning.Visible());
    {
        const ts::FileSizeLimit pieno(100);
        h.ExpectMessage(ui::DialogType::Warning, NonSalvate(File("2031"), ts::kTroppoGrande));
        Chiudi();
        h.Verify();
    }
    EXPECT_FALSE(planning.Visible());
    EXPECT_TRUE(avvio.Visible());
    EXPECT_FALSE(fs::exists(File("2031")));
}

// Two user accounts of one group share the data folder. The year that the
// first made (mode 644: no write for the group) refuses the second user's
// bookings as a file not of the share: the first refusal tells the notice
// with the share's commands, which root runs for a file of another account;
// each message names the file and the cause, and the planner stays open
// with the bookings after OK and after Annulla. Once the group may write the file, the
// second user's next close stores them, beside the first user's booking.
TEST_F(PlannerRifiutato, AYearOfAnotherUserWithoutGroupWriteKeepsTheBookingsUntilItMayBeWritten) {
    ts::Accounts utenti(2);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    if (const std::string why = ts::UnreachableByOthers(h.DataFolder()); !why.empty()) GTEST_SKIP() << why;
    ScriviVeicoli({{"Furgone", "Fiat", "Ducato", kTarga}});
    for (const auto& e : fs::directory_iterator(h.DataFolder())) {
        ::chown(e.path().c_str(), 0, utenti.Group());
        ::chmod(e.path().c_str(), 0664);
    }
    ::chown(h.DataFolder().c_str(), 0, utenti.Group());
    ::chmod(h.DataFolder().c_str(), 02775);

    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group(), 022);
        MostraMenu();
        Apri(0, "2026");
        ASSERT_TRUE(planning.Visible());
        planning.ScriviGiorno(3, "Rossi");
        Chiudi();
        EXPECT_FALSE(planning.Visible());
    });
    ASSERT_TRUE(fs::exists(File()));
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0); // as a umask of 022 leaves it
    struct stat st {};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, utenti.User(0));

    // The second user: a pipe says when the planner is open with the
    // refused bookings, and another when the group may write the file.
    int aperto[2], permesso[2];
    ASSERT_EQ(::pipe(aperto), 0);
    ASSERT_EQ(::pipe(permesso), 0);
    std::fflush(nullptr);
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        ::close(aperto[0]);
        ::close(permesso[1]);
        ts::BecomeUser(utenti.User(1), utenti.Group(), 022);
        MostraMenu();
        Apri(0, "2026");
        if (!planning.Visible() || planning.Cella(3).mem.Text() != "Rossi") _exit(2);
        planning.ScriviGiorno(10, "Bianchi");
        const std::string perche =
            "Il gruppo della cartella condivisa non può scrivere il file: non viene scritto.";
        rtl::ShareNotice avviso;
        avviso.kind = rtl::ShareNotice::Kind::RefusedFile;
        avviso.refusal = rtl::Refusal{5, perche, rtl::Mend::ShareRecipe};
        avviso.file = File();
        avviso.dataFolder = avviso.folder = h.DataFolder().substr(0, h.DataFolder().size() - 1);
        avviso.group = ::getgrgid(utenti.Group())->gr_name;
        avviso.owner = ::getpwuid(utenti.User(0))->pw_name;
        h.ExpectMessage(ui::DialogType::Warning, rtl::ShareNoticeText(avviso));
        for (const ui::Answer risposta : {ui::Answer::OK, ui::Answer::Cancel}) {
            h.ExpectMessage(ui::DialogType::Warning, NonSalvate(File(), perche, ts::kFileDellaCondivisione),
                            risposta);
            Chiudi();
            h.Verify();
            EXPECT_TRUE(planning.Visible());
            EXPECT_EQ(planning.Cella(10).mem.Text(), "Bianchi");
            EXPECT_EQ(planning.Cella(3).mem.Text(), "Rossi");
        }
        char c = 0;
        if (::write(aperto[1], "a", 1) != 1 || ::read(permesso[0], &c, 1) != 1) _exit(3);
        Chiudi();
        EXPECT_FALSE(planning.Visible());
        EXPECT_TRUE(avvio.Visible());
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(aperto[1]);
    ::close(permesso[0]);
    char c = 0;
    const bool rifiutato = ::read(aperto[0], &c, 1) == 1;
    EXPECT_TRUE(rifiutato);
    EXPECT_EQ(Leggi(File()), Memorizzato({{3, "Rossi"}}));
    ASSERT_EQ(::chmod(File().c_str(), 0664), 0); // the permission given back
    EXPECT_EQ(::write(permesso[1], "p", 1), 1);
    ::close(permesso[1]);
    ::close(aperto[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(figlio, &status, 0), figlio);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a check failed; 2: the year did not open; 3: a pipe";
    EXPECT_EQ(Leggi(File()), Memorizzato({{3, "Rossi"}, {10, "Bianchi"}}));
}

} // namespace
