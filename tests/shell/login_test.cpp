/*
 * Drives the shell's login window and its password-change window through the test harness `h`:
 * text is typed or set, keys are pressed and buttons clicked, then the tests check which window is
 * visible, what has the focus and which message came up. A message is announced with
 * ExpectShowMessage before the click that should raise it and checked with Verify after. Broken
 * stores are built in the data folder: missing, a link into an absent share, undecodable, a
 * folder, a FIFO, or a file that cannot grow. Each must give the reading or change error, never
 * "wrong password", let nobody in and leave the store as it was.
 */
#include "shell_fixture.h"

#include "platform/rtl/Text.h"
#include "shell/Avvio.h"
#include "shell/CambiaPassword.h"
#include "shell/Password.h"
#include "tests/support/Bounded.h"
#include "tests/support/FileMessages.h"
#include "tests/support/FolderContents.h"
#include "tests/support/ReadBack.h"
#include "tests/support/ShellMessages.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace {

const char* WrongPassword = "Attenzione: password errata.";
using ts::kLetturaPassword;
using ts::kModificaPassword;
// Why the store could not be used, as the file layer says it.
const char* Missing = "Il file o la cartella non esiste.";
// This and the next text are the reason part of the messages built by ts::Fallito below.
const char* Damaged = "Il file delle password è danneggiato.";
const char* NotAFile = "Non è un file.";
const char* OldWrong = "Attenzione: vecchia password errata.";
const char* NotConfirmed = "Attenzione: la nuova password non è stata confermata correttamente. "
                           "E' necessario reinserire entrambi i valori.";
const char* Changed = "Modifica della password completata con successo.";

} // namespace

using Login = ShellTest;

// Cases: "" and "   " trim to nothing and leave OK disabled; " a " trims to "a" and "x" is already
// non-empty, so both enable it.
TEST_F(Login, OkFollowsTheTrimmedTextAndEnterWithBlanksDoesNothing) {
    TfrmPassword& f = *frmPassword;
    struct Case {
        const char* typed;
        bool enabled;
    } cases[] = {{"", false}, {"   ", false}, {" a ", true}, {"x", true}};
    for (auto& c : cases) {
        // Each case starts from an empty edit, so the typed text is not added to the previous one.
        f.txtPassword.SetText("");
        h.Type(f, c.typed);
        EXPECT_EQ(f.cmdOK.Enabled(), c.enabled) << "'" << c.typed << "'";
    }
    f.txtPassword.SetText("");
    h.Type(f, "   ");
    h.Press(f, ui::vk::Return); // no dialog expected: nothing is checked
    EXPECT_TRUE(f.Visible());
}

TEST_F(Login, CorrectPasswordInAnyCaseOfAToZOpensTheStartMenu) {
    // The three texts differ from the stored "SEGRETO" only in the case of a-z letters and in
    // surrounding blanks. The store is written again and the login shown again on each pass,
    // because a successful login hides it.
    for (const char* typed : {"SEGRETO", "  segReto ", "segreto"}) {
        StorePassword("SEGRETO");
        frmAvvio->Hide();
        frmPassword->Show();
        frmPassword->txtPassword.SetText("");
        h.Type(*frmPassword, typed);
        h.Press(*frmPassword, ui::vk::Return);
        EXPECT_TRUE(frmAvvio->Visible()) << typed;
        EXPECT_FALSE(frmPassword->Visible()) << typed;
        EXPECT_EQ(frmPassword->lblMemory.Text(), ""); // compared and forgotten
    }
}

// With "CAFFÈ" stored, "caffè" is refused: only a to z are folded, so è does not become È. "caffÈ"
// then folds to "CAFFÈ" and matches.
TEST_F(Login, WrongPasswordEmptiesTheEditAndAccentedLettersMustMatchAsStored) {
    StorePassword("CAFFÈ");
    for (const char* typed : {"altro", "caffè"}) {
        h.Type(*frmPassword, typed);
        h.ExpectShowMessage(WrongPassword);
        h.Click(frmPassword->cmdOK);
        h.Verify();
        // A wrong password empties the edit, so the focus goes back to it and OK is disabled, as
        // for an empty text.
        EXPECT_EQ(frmPassword->txtPassword.Text(), "");
        EXPECT_EQ(frmPassword->Focused(), &frmPassword->txtPassword);
        EXPECT_FALSE(frmPassword->cmdOK.Enabled());
        EXPECT_FALSE(frmAvvio->Visible());
    }
    h.Type(*frmPassword, "caffÈ");
    h.Click(frmPassword->cmdOK);
    EXPECT_TRUE(frmAvvio->Visible());
}

// A missing store (or one on a share that is not mounted) is reported as
// unreadable, never as a wrong password, and lets nobody in: the message
// names the store and says to restore it from a backup, as it does for a
// damaged one.
TEST_F(Login, MissingOrUnreadableStoreGivesTheReadingError) {
    // The first pass needs no store at StorePath. The second makes the store path a link into
    // "condivisa/", a folder that does not exist, as on an unmounted share. Both must give the
    // same "missing" message.
    for (const char* missing : {"unins000.dll", "condivisa/unins000.dll"}) {
        if (std::string(missing) != "unins000.dll")
            std::filesystem::create_symlink(h.DataFolder() + missing, StorePath());
        h.Type(*frmPassword, "DORNEVAL");
        h.ExpectShowMessage(
            ts::Fallito(kLetturaPassword, StorePath(), Missing, ts::RipristinoStore(h.DataFolder())));
        h.Click(frmPassword->cmdOK);
        h.Verify();
        EXPECT_EQ(frmPassword->txtPassword.Text(), "DORNEVAL"); // the typed text stays
        EXPECT_FALSE(frmAvvio->Visible()) << missing;
        // Reset for the next pass, so the typing starts in an empty, focused edit.
        frmPassword->txtPassword.SetText("");
        h.Focus(frmPassword->txtPassword);
    }
    // Removes the link itself, not its absent target, so the damaged store written next is an
    // ordinary file.
    std::remove(StorePath().c_str());

    // G is not a hexadecimal digit, so "57G9" cannot be decoded and the store counts as damaged.
    WriteStore("[Accesso]\r\nValore=57G9\r\n");
    h.Type(*frmPassword, "A");
    h.ExpectShowMessage(
        ts::Fallito(kLetturaPassword, StorePath(), Damaged, ts::RipristinoStore(h.DataFolder())));
    h.Click(frmPassword->cmdOK);
    h.Verify();
    EXPECT_EQ(frmPassword->txtPassword.Text(), "A"); // the typed text stays
    EXPECT_TRUE(frmPassword->Visible());
    EXPECT_FALSE(frmAvvio->Visible());
}

TEST_F(Login, StoreThatCannotBeReadGivesTheReadingError) {
    std::filesystem::create_directory(StorePath()); // exists, but is no file
    h.Type(*frmPassword, "DORNEVAL");
    // A folder in the store's place gets the "put it in its place" advice, not the advice to
    // restore from a backup.
    h.ExpectShowMessage(ts::Fallito(kLetturaPassword, StorePath(), NotAFile, ts::kAlSuoPosto));
    h.Click(frmPassword->cmdOK);
    h.Verify();
    EXPECT_EQ(frmPassword->txtPassword.Text(), "DORNEVAL");
    EXPECT_FALSE(frmAvvio->Visible());
}

// A FIFO in the place of the store would hold the reading of the password
// until someone writes into it: the login and the change of password report
// a store that cannot be read, never a wrong password, and let nobody in.
TEST_F(Login, AFifoAsTheStoreIsReportedUnreadableAndLetsNobodyIn) {
    ASSERT_EQ(::mkfifo(StorePath().c_str(), 0600), 0);
    // The whole exchange runs under ts::Bounded, because a read of the FIFO could otherwise block
    // the test.
    ts::Bounded([&] {
        h.Type(*frmPassword, "DORNEVAL");
        h.ExpectShowMessage(ts::Fallito(kLetturaPassword, StorePath(), NotAFile, ts::kAlSuoPosto));
        h.Click(frmPassword->cmdOK);
        h.Verify();
        EXPECT_TRUE(frmPassword->Visible());
        EXPECT_FALSE(frmAvvio->Visible());

        h.Click(frmPassword->btnCambiaPassword);
        TfrmCambiaPassword& f = *frmCambiaPassword;
        f.txtPasswordOld.SetText("DORNEVAL");
        f.txtPasswordNew.SetText("nuova");
        f.txtConferma.SetText("nuova");
        h.ExpectShowMessage(ts::Fallito(kModificaPassword, StorePath(), NotAFile, ts::kAlSuoPosto));
        h.Click(f.cmdOK);
        h.Verify();
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(frmAvvio->Visible());
    });
    // Afterwards the path must still be the FIFO: neither the login nor the change replaced it
    // with a file.
    struct stat st {};
    ASSERT_EQ(::lstat(StorePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(Login, EsciEndsTheProgram) {
    h.Click(frmPassword->cmdEsci);
    EXPECT_TRUE(h.app.Terminated());
}

TEST_F(Login, ClosedByTheWindowManagerDespiteNoCloseBoxEndsTheProgram) {
    EXPECT_FALSE(frmPassword->CloseBox());
    frmPassword->Close(); // what the backend does when the window manager closes it
    EXPECT_TRUE(h.app.Terminated());
}

// Every test of the change starts with "VECCHIA" stored and the change window opened from the
// login's button.
class ChangePassword : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StorePassword("VECCHIA");
        h.Click(frmPassword->btnCambiaPassword);
    }
    void Fill(const char* old, const char* nw, const char* conf) {
        TfrmCambiaPassword& f = *frmCambiaPassword;
        f.txtPasswordOld.SetText(old);
        f.txtPasswordNew.SetText(nw);
        f.txtConferma.SetText(conf);
    }
    // Takes the text after "Valore=" (7 characters skipped) up to the next '\r' and decodes it.
    // The first "Valore=" in the file is the one used.
    std::string Stored() {
        std::string store = rtl::ReadWholeFile(StorePath(), ts::kTestFileLimit);
        auto from = store.find("Valore=") + 7;
        return DecodePassword(store.substr(from, store.find('\r', from) - from));
    }
};

TEST_F(ChangePassword, OpensEmptyInPlaceOfTheLoginWithOkFollowingAllThreeEdits) {
    TfrmCambiaPassword& f = *frmCambiaPassword;
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(frmPassword->Visible());
    EXPECT_EQ(f.Focused(), &f.txtPasswordOld);
    EXPECT_TRUE(f.effPasswordOld.Visible());
    EXPECT_FALSE(f.cmdOK.Enabled());
    // A confirmation of one blank trims to nothing and keeps OK disabled. Typing "c" into it makes
    // all three edits non-empty.
    Fill("a", "b", " ");
    EXPECT_FALSE(f.cmdOK.Enabled());
    h.Focus(f.txtConferma);
    h.Type(f, "c");
    EXPECT_TRUE(f.cmdOK.Enabled());
    EXPECT_TRUE(f.effConferma.Visible());
    EXPECT_FALSE(f.effPasswordOld.Visible());
    // Enter goes round the closed chain and never runs the change.
    h.Press(f, ui::vk::Return);
    // From the confirmation, Enter wraps to the old-password edit and then moves on to the new
    // one, and the window stays open.
    EXPECT_EQ(f.Focused(), &f.txtPasswordOld);
    h.Press(f, ui::vk::Return);
    EXPECT_EQ(f.Focused(), &f.txtPasswordNew);
    EXPECT_TRUE(f.Visible());
}

TEST_F(ChangePassword, ChecksOldThenConfirmationAndEmptiesOnlyWhatWasWrong) {
    TfrmCambiaPassword& f = *frmCambiaPassword;
    Fill("sbagliata", "nuova", "nuova");
    h.ExpectShowMessage(OldWrong);
    h.Click(f.cmdOK);
    h.Verify();
    EXPECT_EQ(f.txtPasswordOld.Text(), "");
    EXPECT_EQ(f.txtPasswordNew.Text(), "nuova");
    EXPECT_EQ(f.Focused(), &f.txtPasswordOld);

    Fill("vecchia", "nuova", "NUOVA"); // confirmation is case-sensitive
    h.ExpectShowMessage(NotConfirmed);
    h.Click(f.cmdOK);
    h.Verify();
    // Only the two new-password edits are emptied; the right old password stays, and the focus
    // goes to the new one.
    EXPECT_EQ(f.txtPasswordOld.Text(), "vecchia");
    EXPECT_EQ(f.txtPasswordNew.Text(), "");
    EXPECT_EQ(f.txtConferma.Text(), "");
    EXPECT_EQ(f.Focused(), &f.txtPasswordNew);
    EXPECT_EQ(Stored(), "VECCHIA");
    EXPECT_EQ(f.lblMemory.Text(), ""); // the stored password compared and forgotten
}

TEST_F(ChangePassword, StoresTheNewPasswordUpperCasedKeepingTheOtherLines) {
    // A comment line and a second section surround [Accesso], to check that the rewrite keeps
    // them.
    WriteStore("; installazione\r\n[Accesso]\r\nValore=" + EncodePassword("VECCHIA") +
               "\r\n[Altro]\r\nChiave=1\r\n");
    // " Vecchia " matches once trimmed and folded. " nuova è " is trimmed and its a-z letters
    // uppercased, giving "NUOVA è".
    Fill(" Vecchia ", " nuova è ", " nuova è ");
    h.ExpectShowMessage(Changed);
    h.Click(frmCambiaPassword->cmdOK);
    h.Verify();
    EXPECT_EQ(Stored(), "NUOVA è");
    std::string store = rtl::ReadWholeFile(StorePath(), ts::kTestFileLimit);
    // "; installazione" is 15 characters, so 16 takes it with its '\r': the first line kept as it
    // was.
    EXPECT_EQ(store.substr(0, 16), "; installazione\r");
    EXPECT_NE(store.find("[Altro]\r\nChiave=1"), std::string::npos);

    // Back at the login, emptied; the new password opens, the old one not.
    EXPECT_FALSE(frmCambiaPassword->Visible());
    EXPECT_TRUE(frmPassword->Visible());
    EXPECT_EQ(frmPassword->txtPassword.Text(), "");
    EXPECT_EQ(frmPassword->Focused(), &frmPassword->txtPassword);
    h.Type(*frmPassword, "vecchia");
    h.ExpectShowMessage(WrongPassword);
    h.Click(frmPassword->cmdOK);
    h.Verify();
    // Matches "NUOVA è" once a-z letters are folded, as at the login.
    h.Type(*frmPassword, "Nuova è");
    h.Click(frmPassword->cmdOK);
    EXPECT_TRUE(frmAvvio->Visible());
}

TEST_F(ChangePassword, RefusesCharactersTheStoreCannotHold) {
    Fill("vecchia", "euro€", "euro€");
    h.ExpectShowMessage(
        "Attenzione: la nuova password contiene caratteri non ammessi, come il simbolo dell'euro. "
        "E' necessario scegliere una password diversa.");
    h.Click(frmCambiaPassword->cmdOK);
    h.Verify();
    EXPECT_EQ(Stored(), "VECCHIA");
    EXPECT_TRUE(frmCambiaPassword->Visible());
}

TEST_F(ChangePassword, FailedWriteIsReportedAndNeverAsSuccess) {
    // The store's bytes before the change, compared after the failed write.
    const std::string before = rtl::ReadWholeFile(StorePath(), ts::kTestFileLimit);
    // Files may not grow beyond a few bytes while the change writes: the
    // write of the store fails, its reading does not.
    struct Limit {
        rlimit old{};
        void (*oldHandler)(int);
        // Lowers the soft limit on file size to 4 bytes and ignores SIGXFSZ, so a longer write
        // fails with an error instead of ending the process with that signal.
        Limit() {
            getrlimit(RLIMIT_FSIZE, &old);
            oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            small.rlim_cur = 4;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // Puts back both the limit and the earlier handler, so later writes in the test program
        // are not affected.
        ~Limit() {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
    };
    Fill("vecchia", "nuova", "nuova");
    h.ExpectShowMessage(ts::Fallito(kModificaPassword, StorePath(), ts::kTroppoGrande));
    {
        Limit limit;
        h.Click(frmCambiaPassword->cmdOK);
    }
    h.Verify();
    EXPECT_EQ(rtl::ReadWholeFile(StorePath(), ts::kTestFileLimit), before);
    EXPECT_TRUE(frmCambiaPassword->Visible());
    EXPECT_EQ(frmCambiaPassword->txtPasswordNew.Text(), "nuova");
}

TEST_F(ChangePassword, UnreadableStoreGivesTheChangeErrorAndKeepsTheTexts) {
    struct Store {
        const char* what;
        std::function<void()> make;
        std::string message;
    } stores[] = {
        {"pair not hexadecimal", [&] { WriteStore("[Accesso]\r\nValore=57 9\r\n"); },
         ts::Fallito(kModificaPassword, StorePath(), Damaged, ts::RipristinoStore(h.DataFolder()))},
        {"not a file",
         [&] {
             std::remove(StorePath().c_str());
             std::filesystem::create_directory(StorePath());
         },
         ts::Fallito(kModificaPassword, StorePath(), NotAFile, ts::kAlSuoPosto)},
    };
    for (auto& st : stores) {
        st.make();
        Fill("vecchia", "nuova", "nuova");
        h.ExpectShowMessage(st.message);
        h.Click(frmCambiaPassword->cmdOK);
        h.Verify();
        // In both cases the window stays open, and the typed texts stay for another try.
        EXPECT_TRUE(frmCambiaPassword->Visible()) << st.what;
        EXPECT_EQ(frmCambiaPassword->txtPasswordOld.Text(), "vecchia") << st.what;
        EXPECT_EQ(frmCambiaPassword->txtConferma.Text(), "nuova") << st.what;
    }
}

// A missing store is reported as missing, to be restored from a backup, not
// as a wrong old password, and is never created.
TEST_F(ChangePassword, MissingStoreGivesTheChangeErrorAndIsNeverCreated) {
    std::remove(StorePath().c_str());
    Fill("vecchia", "nuova", "nuova");
    h.ExpectShowMessage(
        ts::Fallito(kModificaPassword, StorePath(), Missing, ts::RipristinoStore(h.DataFolder())));
    h.Click(frmCambiaPassword->cmdOK);
    h.Verify();
    EXPECT_TRUE(frmCambiaPassword->Visible());
    EXPECT_FALSE(rtl::FileExists(StorePath()));
    // Not even another file is left in the data folder.
    EXPECT_EQ(ts::FileNames(h.DataFolder()), std::vector<std::string>{});
}

TEST_F(ChangePassword, AnyCloseBringsBackTheLoginEmptied) {
    // Set by hand, to show that leaving the change window empties it.
    frmPassword->lblMemory.SetText("VECCHIA");
    h.Click(frmCambiaPassword->cmdEsci);
    EXPECT_FALSE(frmCambiaPassword->Visible());
    EXPECT_TRUE(frmPassword->Visible());
    EXPECT_EQ(frmPassword->lblMemory.Text(), "");
    EXPECT_EQ(frmPassword->Focused(), &frmPassword->txtPassword);

    // Closed by the window manager although it has no close box.
    h.Click(frmPassword->btnCambiaPassword);
    // Close without a close box stands for the window manager, as at the login.
    frmCambiaPassword->Close();
    EXPECT_TRUE(frmPassword->Visible());
}
