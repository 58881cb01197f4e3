#include "tools/install/Install.h"

#include "platform/rtl/Files.h"
#include "tests/support/FolderContents.h"
#include "tests/support/ReadBack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The whole installation, into a home folder of the test's: the home folder
// and the desktop's data folder (where the program and its entry go) are set
// for the test and put back.
class Installation : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldData_ = old;
        if (const char* old = std::getenv("HOME")) oldHome_ = old;
        home = folder + "casa";
        shared = home + "/.local/share/";
        setenv("XDG_DATA_HOME", shared.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        program = shared + "dorneval/";
        entry = shared + "applications/dorneval.desktop";
        built = folder + "compilato";
        rtl::WriteWholeFile(built, "#!/bin/sh\necho Dorneval\n");
    }
    void TearDown() override {
        oldData_ ? setenv("XDG_DATA_HOME", oldData_->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        oldHome_ ? setenv("HOME", oldHome_->c_str(), 1) : unsetenv("HOME");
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

    std::string home, shared, program, entry, built;
    std::string warnings;

private:
    std::optional<std::string> oldData_, oldHome_;
};

} // namespace

TEST_F(TempFolder, StoreHoldsTheFirstAccessPasswordAndIsNeverOverwritten) {
    ASSERT_TRUE(install::InstallPasswordStore(folder));
    std::string store = rtl::ReadWholeFile(folder + "unins000.dll", ts::kTestFileLimit);
    // "DORNEVAL" scrambled, worked out apart from the code.
    EXPECT_EQ(store, "[Accesso]\r\nValore=52BE762D0660033F\r\n");

    rtl::WriteWholeFile(folder + "unins000.dll", "[Accesso]\r\nValore=57\r\n");
    EXPECT_FALSE(install::InstallPasswordStore(folder));
    EXPECT_EQ(rtl::ReadWholeFile(folder + "unins000.dll", ts::kTestFileLimit), "[Accesso]\r\nValore=57\r\n");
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
    EXPECT_EQ(rtl::ListFiles(program),
              (std::vector<std::string>{"CartellaDati.txt", "Guida.pdf", "dorneval", "dorneval.png"}));
    EXPECT_EQ(rtl::ReadWholeFile(installed, ts::kTestFileLimit),
              rtl::ReadWholeFile(built, ts::kTestFileLimit));
    EXPECT_EQ(rtl::ReadWholeFile(program + "Guida.pdf", ts::kTestFileLimit).substr(0, 5), "%PDF-");
    EXPECT_EQ(Mode(installed), 0755u);
    for (const std::string& made : {program, shared, folder + "casa/.local/", folder + "casa/"})
        EXPECT_EQ(Mode(made), 0755u) << made;
    const std::string written = rtl::ReadWholeFile(entry, ts::kTestFileLimit);
    EXPECT_NE(written.find("Exec=/usr/bin/env \"DORNEVAL_HOME=" + data + "\" \"" + installed + "\"\n"),
              std::string::npos)
        << written;

    const ino_t first = Inode(installed);
    rtl::WriteWholeFile(built, "#!/bin/sh\necho Dorneval 2\n");
    EXPECT_EQ(install::Install(built, data, warnings), installed);
    EXPECT_NE(Inode(installed), first);
    EXPECT_EQ(rtl::ReadWholeFile(installed, ts::kTestFileLimit), "#!/bin/sh\necho Dorneval 2\n");
    EXPECT_EQ(Mode(installed), 0755u);
    EXPECT_EQ(ts::Contenuto(data), expected);
}

// A data folder not there yet is made with the password of the first
// access.
TEST_F(Installation, GivesANewDataFolderThePasswordStore) {
    const std::string data = folder + "Nuova/Dorneval";
    install::Install(built, data, warnings);
    EXPECT_EQ(rtl::ReadWholeFile(data + "/unins000.dll", ts::kTestFileLimit),
              "[Accesso]\r\nValore=52BE762D0660033F\r\n");
}

// A folder that held no installation (no password store) is no older
// installation's: whatever it holds under the names of the program, the
// manual and the icon stays, and it gets the password store.
TEST_F(Installation, LeavesAFolderThatHeldNoInstallationAsItWas) {
    const std::string data = folder + "bin/";
    fs::create_directories(data);
    for (const char* name : {"dorneval", "Guida.pdf", "dorneval.png"})
        rtl::WriteWholeFile(data + name, name);
    auto expected = ts::Contenuto(data);
    install::Install(built, data, warnings);
    EXPECT_EQ(warnings, "");
    expected["unins000.dll"] = "[Accesso]\r\nValore=52BE762D0660033F\r\n";
    EXPECT_EQ(ts::Contenuto(data), expected);
}

// Whatever the umask, what starts the program (the program, the desktop
// entry, their folders) and what it reads (the manual, the icon, the record
// of the data folder) only their owner may change: an older file that the
// group or others could write, as a laxer umask left it, is replaced by one
// they cannot. The record names the data folder; the entry starts the
// program in the home folder.
TEST_F(Installation, WritesEverythingForItsOwnerAloneWhateverTheUmask) {
    const std::string data = folder + "Dorneval/";
    const std::string record = program + "CartellaDati.txt";
    const std::string files[] = {program + "Guida.pdf", program + "dorneval.png", record, entry};
    const std::string folders[] = {home, home + "/.local", shared, program, shared + "applications"};
    const struct {
        mode_t mask;
        mode_t older; // the mode of the files an older installation left; 0: none
    } cases[] = {{0, 0}, {002, 0}, {077, 0}, {002, 0664}, {077, 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.mask) + ", older files " + std::to_string(c.older));
        fs::remove_all(home);
        if (c.older != 0) {
            fs::create_directories(program);
            fs::create_directories(shared + "applications");
            for (const std::string& file : files) {
                rtl::WriteWholeFile(file, "più vecchio");
                ASSERT_EQ(::chmod(file.c_str(), c.older), 0);
            }
            rtl::WriteWholeFile(program + "dorneval", "più vecchio");
            ASSERT_EQ(::chmod((program + "dorneval").c_str(), c.older | 0111), 0);
        }
        warnings.clear();
        const mode_t mask = ::umask(c.mask);
        install::Install(built, data, warnings);
        ::umask(mask);
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(Mode(program + "dorneval"), 0755u);
        for (const std::string& file : files)
            EXPECT_EQ(Mode(file), 0644u) << file;
        for (const std::string& made : folders)
            EXPECT_EQ(Mode(made), 0755u) << made;
        EXPECT_EQ(rtl::ReadWholeFile(record, ts::kTestFileLimit), data + "\n");
        const std::string written = rtl::ReadWholeFile(entry, ts::kTestFileLimit);
        EXPECT_NE(written.find("\nPath=" + home + "\n"), std::string::npos) << written;
    }
}

// The program is never installed in its data folder, nor beside the data in
// a folder that lies in the program's, nor where other accounts may change
// it or its menu entry, nor from a built program they may change, nor for a
// folder whose name the entry cannot hold: refused before anything is
// written, the folders the installation would make included.
TEST_F(Installation, RefusesBeforeWritingAnything) {
    const auto openToAll = [](const std::string& place) {
        return [place] {
            fs::create_directories(place);
            ASSERT_EQ(::chmod(place.c_str(), 0777), 0);
        };
    };
    const std::string elsewhere = folder + "aperta/dorneval";
    const struct {
        const char* what;
        std::string data;
        std::function<void()> prepare;
        std::string built; // empty: the fixture's
        std::string said;
    } cases[] = {
        {"the data folder itself", program, [] {}, "", "data folder"},
        {"the data folder holding it", shared, [] {}, "", "data folder"},
        {"the data folder in it", program + "dati", [] {}, "", "data folder"},
        {"a folder above open to all", folder + "dati", openToAll(home + "/.local"), "",
         "other accounts may change " + home + "/.local, so they could replace the program in " + program},
        {"the program's folder open to all", folder + "dati", openToAll(program), "",
         "other accounts may change " + program.substr(0, program.size() - 1) + ", so they could replace"},
        {"the applications folder open to all", folder + "dati", openToAll(shared + "applications"), "",
         "other accounts may change " + shared +
             "applications, so they could rewrite the desktop's menu "
             "entry"},
        {"the built program's folder open to all", folder + "dati",
         [&] {
             openToAll(folder + "aperta")();
             fs::copy_file(built, elsewhere);
         },
         elsewhere,
         "other accounts may change " + folder +
             "aperta, so they could have put their own program in the "
             "place of " +
             elsewhere},
        {"the built program open to all", folder + "dati",
         [&] { ASSERT_EQ(::chmod(built.c_str(), 0666), 0); }, "",
         "other accounts may change " + built + ", so they could have put their own program"},
        {"no built program", folder + "dati", [] {}, folder + "manca", "cannot open the built program"},
        {"a data folder no entry can hold", folder + "dati\nnuovi", [] {}, "", "desktop entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove_all(folder + "aperta");
        ASSERT_EQ(::chmod(built.c_str(), 0644), 0);
        c.prepare();
        const auto before = ts::Contenuto(folder);
        try {
            install::Install(c.built.empty() ? built : c.built, c.data, warnings);
            ADD_FAILURE() << "installed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        EXPECT_EQ(ts::Contenuto(folder), before);
    }
}
