// The first start while another workstation places its own store in the
// same folder, after the listing that found none and before the first-access
// store gets its name. In this program the system's renameat2 and linkat
// are stood in for: before placing a name they place the other store, and
// they may refuse to rename without replacing, as some network file systems
// do.
#include "shell/PrimoAvvio.h"

#include "shell/Avvio.h"
#include "shell/Posto.h"
#include "shell_fixture.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// What the next placing of a name does first: another workstation's store.
std::function<void()> primaDelNome;
// The file system refuses to rename without replacing (EINVAL).
bool senzaNoReplace = false;
// The names placed by a link.
int collegati = 0;

} // namespace

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
    if (flags & RENAME_NOREPLACE) {
        if (senzaNoReplace) {
            errno = EINVAL;
            return -1;
        }
        if (auto prima = std::exchange(primaDelNome, nullptr)) prima();
    }
    return static_cast<int>(::syscall(SYS_renameat2, olddirfd, oldpath, newdirfd, newpath, flags));
}

extern "C" int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
    if (auto prima = std::exchange(primaDelNome, nullptr)) prima();
    ++collegati;
    return static_cast<int>(::syscall(SYS_linkat, olddirfd, oldpath, newdirfd, newpath, flags));
}

namespace {

namespace fs = std::filesystem;

// "DORNEVAL" scrambled, worked out apart from the code.
const std::string kStore = "[Accesso]\r\nValore=52BE762D0660033F\r\n";

// Every name in a folder, the hidden ones too.
std::vector<std::string> Nomi(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using PrimoAvvioConcorrente = ShellTest;

} // namespace

// A store that another workstation placed meanwhile is left as it is: the
// first start says nothing, no temporary file is left, and the login takes
// that store's password. Where nothing was placed, the first-access store is
// made, by a link where the file system cannot rename without replacing.
TEST_F(PrimoAvvioConcorrente, AStorePlacedMeanwhileIsLeftAndTheLoginTakesIt) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string altro = "[Accesso]\r\nValore=" + EncodePassword("MIA") + "\r\n";
    const struct {
        const char* caso;
        bool senzaNoReplace;
        bool altroPosto; // another workstation places its store meanwhile
    } casi[] = {
        {"renamed without replacing", false, true},
        {"linked, as on a file system that cannot rename so", true, true},
        {"linked, nothing placed meanwhile", true, false},
        {"renamed, nothing placed meanwhile", false, false},
    };
    int n = 0;
    for (const auto& c : casi) {
        const std::string cartella = base.path + std::to_string(++n) + "/";
        fs::create_directories(cartella);
        senzaNoReplace = c.senzaNoReplace;
        collegati = 0;
        if (c.altroPosto) primaDelNome = [&] { std::ofstream(cartella + "unins000.dll") << altro; };
        rtl::DataFolderChoice dati;
        dati.origin = rtl::DataFolderOrigin::Named;
        dati.folder = cartella;
        rtl::SetDataFolderForTesting(cartella);
        std::string motivo = MotivoRifiutoAvvio("/usr/bin/env", dati);
        if (motivo.empty()) motivo = PrimoAvvio(dati);
        primaDelNome = nullptr;
        senzaNoReplace = false;
        EXPECT_EQ(motivo, "") << c.caso;
        EXPECT_EQ(collegati, c.senzaNoReplace ? 1 : 0) << c.caso;
        EXPECT_EQ(Nomi(cartella), std::vector<std::string>{"unins000.dll"}) << c.caso;
        EXPECT_EQ(ts::Leggi(cartella + "unins000.dll"), c.altroPosto ? altro : kStore) << c.caso;

        frmPassword->MostraVuota();
        h.Type(*frmPassword, c.altroPosto ? "MIA" : "DORNEVAL");
        h.Click(frmPassword->cmdOK);
        h.Verify();
        EXPECT_TRUE(frmAvvio->Visible()) << c.caso;
        frmAvvio->Hide();
        rtl::SetDataFolderForTesting(h.DataFolder());
    }
}
