#pragma once
// The whole window set on a headless application, started as the program
// starts it, with a temporary data folder.
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Files.h"
#include "platform/rtl/Locks.h"
#include "shell/CambiaPassword.h"
#include "shell/Crypt.h"
#include "shell/Password.h"
#include "shell/WindowSet.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

class ShellTest : public ::testing::Test {
protected:
    ts::Harness h;
    WindowSet windows{h.app};

    void SetUp() override { h.app.Run(); }

    std::string StorePath() const { return h.DataFolder() + "unins000.dll"; }
    void WriteStore(const std::string& content) { rtl::WriteWholeFile(StorePath(), content); }
    void StorePassword(const std::string& password) {
        WriteStore("[Accesso]\r\nValore=" + EncodePassword(password) + "\r\n");
    }
};

// A data folder shared by workstations and accounts, driven from the start
// menu: the password is stored and its window passed, and the lock wait
// goes back to its normal length after each test.
class CartellaDatiTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        frmPassword->Hide();
        StorePassword("DORNEVAL");
    }
    void TearDown() override { rtl::ResetLockWait(); }

    std::string Path(const std::string& name) const { return h.DataFolder() + name; }

    // The folder and every file in it for the group, as the README asks:
    // what a folder shared by the users of a group is.
    void PerIlGruppo(gid_t gruppo) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(h.DataFolder())) {
            ::lchown(e.path().c_str(), 0, gruppo);
            if (!e.is_symlink()) ::chmod(e.path().c_str(), e.is_directory() ? 02775 : 0664);
        }
        ::chown(h.DataFolder().c_str(), 0, gruppo);
        ::chmod(h.DataFolder().c_str(), 02775);
    }

    // "Cambia password" from an empty password window, `vecchia` to
    // `nuova`, answered by `messaggio`; the dialog as it is left.
    TfrmCambiaPassword& CambiaPassword(const std::string& vecchia, const std::string& nuova,
                                       const std::string& messaggio) {
        frmPassword->MostraVuota();
        h.Click(frmPassword->btnCambiaPassword);
        TfrmCambiaPassword& f = *frmCambiaPassword;
        f.txtPasswordOld.SetText(vecchia);
        f.txtPasswordNew.SetText(nuova);
        f.txtConferma.SetText(nuova);
        h.ExpectShowMessage(messaggio);
        h.Click(f.cmdOK);
        h.Verify();
        return f;
    }
};
