// Why the program does not start from where it is, on the data folder chosen
// for it, and the folder it works in once it starts.
#include "shell/Posto.h"

#include "platform/rtl/Errors.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kRifiuto = "Dorneval non viene avviato: ";

rtl::DataFolderChoice Scelta(rtl::DataFolderOrigin origin, std::string folder, std::string record = {},
                             std::string problem = {}, int err = 0) {
    rtl::DataFolderChoice c;
    c.origin = origin;
    c.folder = std::move(folder);
    c.record = std::move(record);
    c.problem = std::move(problem);
    c.err = err;
    return c;
}

} // namespace

// The data folder chosen must be there, whoever named it, and the message
// says who did; a relative name is not looked up from the current folder. An
// installed program without a record that serves says what is wrong with it
// and what to do.
TEST(Posto, RefusesADataFolderThatIsNotThereNamingWhereItCameFrom) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string programma = base.path + "dorneval";
    std::ofstream(programma) << "programma";
    const std::string dati = base.path + "dati/";
    const std::string mancante = base.path + "mancante/";
    const std::string record = base.path + "CartellaDati.txt";
    fs::create_directories(dati);
    using O = rtl::DataFolderOrigin;
    const std::string rimedio =
        "\n\nEseguire di nuovo ./run.sh, che scrive quel file, oppure indicare la cartella "
        "dei dati in DORNEVAL_HOME.";
    const std::string installato =
        kRifiuto + "il programma \"" + programma +
        "\" è installato, ma non sa quale sia la sua cartella dei dati: il file \"" + record +
        "\", che la indica, ";
    const struct {
        rtl::DataFolderChoice dati;
        std::string motivo;
    } casi[] = {
        {Scelta(O::Named, dati), ""},
        {Scelta(O::Record, dati, record), ""},
        {Scelta(O::Program, base.path), ""},
        {Scelta(O::Named, mancante), kRifiuto + "la cartella dei dati \"" + mancante +
                                         "\" indicata in DORNEVAL_HOME non esiste o non è "
                                         "raggiungibile."},
        {Scelta(O::Named, "dati/"),
         kRifiuto +
             "la cartella dei dati \"dati/\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile."},
        {Scelta(O::Record, mancante, record), kRifiuto + "la cartella dei dati \"" + mancante +
                                                  "\" indicata nel file \"" + record +
                                                  "\" non esiste o non è raggiungibile."},
        {Scelta(O::Program, mancante),
         kRifiuto + "la cartella dei dati \"" + mancante +
             "\", la cartella del programma, non esiste o non è raggiungibile."},
        {Scelta(O::None, "", record, "non esiste"), installato + "non esiste." + rimedio},
        {Scelta(O::None, "", record, "non può essere letto", EACCES),
         installato + "non può essere letto.\nAccesso negato." + rimedio},
    };
    // "dati/" is there, but only from the folder the test is in.
    ts::Bounded([&] {
        ASSERT_EQ(::chdir(base.path.c_str()), 0);
        for (const auto& c : casi)
            EXPECT_EQ(MotivoRifiutoAvvio(programma, c.dati), c.motivo) << c.dati.folder;
    });
}

// The program works in the user's home: HOME when it is an absolute path,
// else the account's home, else "/"; a home that cannot be entered leaves it
// in "/", never in the folder it was started from.
TEST(Posto, EntersTheUsersHome) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string casa = base.path + "casa";
    const std::string partenza = base.path + "partenza/";
    fs::create_directories(casa);
    fs::create_directories(partenza + "casa");
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    const std::string delConto = pw->pw_dir;
    const std::string altrimenti = fs::is_directory(delConto) ? delConto : "/";
    const struct {
        const char* home; // nullptr: not set
        std::string cartella;
    } casi[] = {
        {casa.c_str(), casa}, {"casa", altrimenti}, {nullptr, altrimenti},
        {"", altrimenti},     {"/non/esiste", "/"},
    };
    for (const auto& c : casi)
        ts::Bounded([&] {
            ASSERT_EQ(::chdir(partenza.c_str()), 0);
            if (c.home)
                ::setenv("HOME", c.home, 1);
            else
                ::unsetenv("HOME");
            EXPECT_EQ(EntraNellaCartellaPersonale(), c.cartella) << (c.home ? c.home : "(none)");
            EXPECT_EQ(fs::current_path(), fs::canonical(c.cartella)) << (c.home ? c.home : "(none)");
        });
}
