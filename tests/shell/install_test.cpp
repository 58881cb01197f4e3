#include "tools/install/Install.h"

#include "platform/rtl/Files.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("dorneval-install-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        folder = dir.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string folder;
};

// The whole installation, into a home folder of the test's: the desktop's
// data folder (where the program and its entry go) is set for the test and
// put back.
class Installation : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldData_ = old;
        shared = folder + "casa/.local/share/";
        setenv("XDG_DATA_HOME", shared.c_str(), 1);
        program = shared + "dorneval/";
        built = folder + "compilato";
        rtl::WriteWholeFile(built, "#!/bin/sh\necho Dorneval\n");
    }
    void TearDown() override {
        oldData_ ? setenv("XDG_DATA_HOME", oldData_->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        TempFolder::TearDown();
    }
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }
    static ino_t Inode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    std::string shared, program, built;
    std::string warnings;

private:
    std::optional<std::string> oldData_;
};

} // namespace

TEST_F(TempFolder, StoreHoldsTheFirstAccessPasswordAndIsNeverOverwritten) {
    ASSERT_TRUE(install::InstallPasswordStore(folder));
    std::string store = rtl::ReadWholeFile(folder + "unins000.dll");
    // "DORNEVAL" scrambled, worked out apart from the code.
    EXPECT_EQ(store, "[Accesso]\r\nValore=52BE762D0660033F\r\n");

    rtl::WriteWholeFile(folder + "unins000.dll", "[Accesso]\r\nValore=57\r\n");
    EXPECT_FALSE(install::InstallPasswordStore(folder));
    EXPECT_EQ(rtl::ReadWholeFile(folder + "unins000.dll"), "[Accesso]\r\nValore=57\r\n");
}

// An installation whose program lay in its data folder is moved over: the
// program, the manual and the icon go into the user's own folder (made for
// its owner alone to write, whatever the umask), the old ones leave the data
// folder, and every data file stays as it was, the password already changed
// included. Installing again replaces the program by a new file.
TEST_F(Installation, PutsTheProgramApartFromTheDataAndMovesAnOldInstallationOver) {
    const std::string data = folder + "Dorneval/";
    const std::map<std::string, std::string> files = {
        {"Parco_Automezzi.pro", std::string("\x07"
                                            "AA111AA",
                                            8)},
        {"unins000.dll", "[Accesso]\r\nValore=57\r\n"},
        {"2024.fdm", "foglio"},
        {"Fogli_di_Marcia.ini", "[Numerazione Fogli di Marcia]\r\nInizio=100\r\n"},
        {"Autoparco/Scheda_Veicolo_1.jpg", "foto"},
        {"Documenti_Allegati/libretto.pdf", "%PDF"},
    };
    for (const auto& [name, bytes] : files) {
        fs::create_directories(fs::path(data + name).parent_path());
        rtl::WriteWholeFile(data + name, bytes);
    }
    for (const char* old : {"dorneval", "Guida.pdf", "dorneval.png"})
        rtl::WriteWholeFile(data + old, "installazione precedente");
    auto expected = ts::Contenuto(data);
    for (const char* old : {"dorneval", "Guida.pdf", "dorneval.png"})
        expected.erase(old);

    const mode_t mask = ::umask(0);
    const std::string installed = install::Install(built, data, warnings);
    ::umask(mask);
    EXPECT_EQ(installed, program + "dorneval");
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(ts::Contenuto(data), expected);
    EXPECT_EQ(rtl::ListFiles(program), (std::vector<std::string>{"Guida.pdf", "dorneval", "dorneval.png"}));
    EXPECT_EQ(rtl::ReadWholeFile(installed), rtl::ReadWholeFile(built));
    EXPECT_EQ(rtl::ReadWholeFile(program + "Guida.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(Mode(installed), 0755u);
    for (const std::string& made : {program, shared, folder + "casa/.local/", folder + "casa/"})
        EXPECT_EQ(Mode(made), 0755u) << made;
    const std::string entry = rtl::ReadWholeFile(shared + "applications/dorneval.desktop");
    EXPECT_NE(entry.find("Exec=/usr/bin/env \"DORNEVAL_HOME=" + data + "\" \"" + installed + "\"\n"),
              std::string::npos)
        << entry;

    const ino_t first = Inode(installed);
    rtl::WriteWholeFile(built, "#!/bin/sh\necho Dorneval 2\n");
    EXPECT_EQ(install::Install(built, data, warnings), installed);
    EXPECT_NE(Inode(installed), first);
    EXPECT_EQ(rtl::ReadWholeFile(installed), "#!/bin/sh\necho Dorneval 2\n");
    EXPECT_EQ(Mode(installed), 0755u);
    EXPECT_EQ(ts::Contenuto(data), expected);
}

// A data folder not there yet is made with the password of the first
// access.
TEST_F(Installation, GivesANewDataFolderThePasswordStore) {
    const std::string data = folder + "Nuova/Dorneval";
    install::Install(built, data, warnings);
    EXPECT_EQ(rtl::ReadWholeFile(data + "/unins000.dll"), "[Accesso]\r\nValore=52BE762D0660033F\r\n");
}

// The program is never installed in its data folder, nor beside the data in
// a folder that lies in the program's, nor where other accounts may change
// it: refused before the program, the store or the entry is written.
TEST_F(Installation, RefusesAPlaceInTheDataOrOpenToOthers) {
    const struct {
        const char* what;
        std::string data;
        std::string open; // a folder made writable by everybody first
        const char* said;
    } cases[] = {
        {"the data folder itself", program, "", "data folder"},
        {"the data folder holding it", shared, "", "data folder"},
        {"the data folder in it", program + "dati", "", "data folder"},
        {"a folder above open to all", folder + "dati", folder + "casa/.local", "other accounts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder + "casa");
        fs::remove_all(folder + "dati");
        if (!c.open.empty()) {
            fs::create_directories(c.open);
            ASSERT_EQ(::chmod(c.open.c_str(), 0777), 0);
        }
        try {
            install::Install(built, c.data, warnings);
            ADD_FAILURE() << "installed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        EXPECT_FALSE(rtl::FileExists(program + "dorneval"));
        EXPECT_FALSE(rtl::FileExists(shared + "applications/dorneval.desktop"));
        EXPECT_FALSE(rtl::FileExists(c.data + "/unins000.dll"));
    }
}
