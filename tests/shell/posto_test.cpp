// Why the program does not start from where it is, on the data folder chosen
// for it, and the folder it works in once it starts.
#include "shell/Posto.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/Sharing.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <sys/acl.h>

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
// says who did (the default, when it is missing, is made by the first start);
// a relative name is not looked up from the current folder. An installed
// program whose machine's record cannot serve says what is wrong with it and
// what to do.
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
        "\n\nL'amministratore del sistema ne faccia un file ordinario di root, che solo root possa "
        "modificare, in una cartella in cui solo root possa scrivere, con il percorso assoluto della "
        "cartella dei dati su una sola riga (le righe che "
        "iniziano con # sono commenti); oppure indicare la cartella dei dati in DORNEVAL_HOME.";
    const std::string installato =
        kRifiuto + "il programma \"" + programma +
        "\" è installato, ma non sa quale sia la sua cartella dei dati: il file \"" + record +
        "\", che la indica, ";
    const struct {
        rtl::DataFolderChoice dati;
        std::string motivo;
    } casi[] = {
        {Scelta(O::Named, dati), ""},
        {Scelta(O::MachineRecord, dati, record), ""},
        {Scelta(O::Program, base.path), ""},
        {Scelta(O::Default, dati), ""},
        // The first start makes the default folder.
        {Scelta(O::Default, mancante), ""},
        {Scelta(O::Named, mancante), kRifiuto + "la cartella dei dati \"" + mancante +
                                         "\" indicata in DORNEVAL_HOME non esiste o non è "
                                         "raggiungibile."},
        {Scelta(O::Named, "dati/"),
         kRifiuto +
             "la cartella dei dati \"dati/\" indicata in DORNEVAL_HOME non esiste o non è raggiungibile."},
        {Scelta(O::MachineRecord, mancante, record), kRifiuto + "la cartella dei dati \"" + mancante +
                                                         "\" indicata nel file \"" + record +
                                                         "\" non esiste o non è raggiungibile."},
        {Scelta(O::Program, mancante),
         kRifiuto + "la cartella dei dati \"" + mancante +
             "\", la cartella del programma, non esiste o non è raggiungibile."},
        {Scelta(O::None, "", record, "è un collegamento, non un file"),
         installato + "è un collegamento, non un file." + rimedio},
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

// A place that the user cannot examine is told apart from one that others
// may change: the message says that it could not be examined and why, in
// the system's words (as root, with an account of the test's own).
TEST(Posto, TellsAPlaceThatCannotBeExaminedFromOneThatOthersMayChange) {
    ts::Accounts utenti(1);
    if (!utenti.Made()) GTEST_SKIP() << utenti.WhyNot();
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
    if (const std::string why = ts::UnreachableByOthers(base.path); !why.empty()) GTEST_SKIP() << why;
    const std::string chiusa = base.path + "chiusa/";
    const std::string aperta = base.path + "aperta/";
    for (const std::string& cartella : {chiusa, aperta}) {
        fs::create_directories(cartella);
        std::ofstream(cartella + "dorneval") << "programma";
        ASSERT_EQ(::chmod((cartella + "dorneval").c_str(), 0755), 0);
    }
    ASSERT_EQ(::chmod(chiusa.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(aperta.c_str(), 0777), 0);
    const rtl::DataFolderChoice dati = Scelta(rtl::DataFolderOrigin::Named, base.path);
    ts::Bounded([&] {
        ts::BecomeUser(utenti.User(0), utenti.Group(), 022);
        const std::string chiuso = MotivoRifiutoAvvio(chiusa + "dorneval", dati);
        const std::string esposto = MotivoRifiutoAvvio(aperta + "dorneval", dati);
        EXPECT_EQ(
            chiuso.rfind(kRifiuto + "il file del programma \"" + chiusa +
                             "dorneval\" non può essere esaminato per accertare che nessun altro utente "
                             "possa modificarlo.\n" +
                             rtl::ErrnoText(EACCES) + "\n\n",
                         0),
            0u)
            << chiuso;
        EXPECT_EQ(chiuso.find("possono scrivere"), std::string::npos) << chiuso;
        EXPECT_EQ(esposto.rfind(kRifiuto + "il programma \"" + aperta +
                                    "dorneval\" si trova nella cartella \"" +
                                    aperta.substr(0, aperta.size() - 1) +
                                    "\", in cui possono scrivere anche altri utenti.",
                                0),
                  0u)
            << esposto;
        EXPECT_EQ(esposto.find("esaminato"), std::string::npos) << esposto;
    });
}

// A program whose folder an ACL entry lets another account write does not
// start, as one in a folder open to all.
TEST(Posto, RefusesAProgramFolderAnotherAccountMayWriteByAnAcl) {
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    ASSERT_EQ(::chmod(base.path.c_str(), 0755), 0);
    const std::string cartella = base.path + "programma/";
    fs::create_directories(cartella);
    ASSERT_EQ(::chmod(cartella.c_str(), 0755), 0);
    std::ofstream(cartella + "dorneval") << "programma";
    ASSERT_EQ(::chmod((cartella + "dorneval").c_str(), 0755), 0);
    const rtl::DataFolderChoice dati = Scelta(rtl::DataFolderOrigin::Named, base.path);
    if (!rtl::WritableByOthersOnTheWay(cartella + "dorneval").place.empty())
        GTEST_SKIP() << "the test's folder is not the user's alone";
    const std::string voce = "u::rwx,g::r-x,o::r-x,m::rwx,u:" + std::to_string(::geteuid() + 4242) + ":rwx";
    acl_t acl = acl_from_text(voce.c_str());
    ASSERT_NE(acl, nullptr);
    const int fatto = acl_set_file(cartella.c_str(), ACL_TYPE_ACCESS, acl);
    const int err = errno;
    acl_free(acl);
    if (fatto != 0 && (err == ENOTSUP || err == EOPNOTSUPP)) GTEST_SKIP() << "no ACLs on this file system";
    ASSERT_EQ(fatto, 0);
    const std::string esposto = MotivoRifiutoAvvio(cartella + "dorneval", dati);
    EXPECT_EQ(esposto.rfind(kRifiuto + "il programma \"" + cartella +
                                "dorneval\" si trova nella cartella \"" +
                                cartella.substr(0, cartella.size() - 1) +
                                "\", in cui possono scrivere anche altri utenti.",
                            0),
              0u)
        << esposto;
}

// A data folder reached through a link of another account is refused,
// naming the link: DORNEVAL_HOME through a link in a folder open to all with
// the sticky bit, and the default folder planted as a link in the home by an
// account that may write there (the kernel's protection of links, which
// covers only the first, plays no part). The user's own links, and root's,
// are followed. As root, which gives the links to another account.
TEST(Posto, RefusesADataFolderReachedThroughALinkOfAnotherAccount) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of another account can be given only as root";
    ts::CartellaPrivata base;
    ASSERT_FALSE(base.path.empty());
    const std::string b = fs::canonical(base.path).string() + "/";
    const std::string programma = b + "dorneval";
    std::ofstream(programma) << "programma";
    ASSERT_EQ(::chmod(programma.c_str(), 0755), 0);
    fs::create_directories(b + "reale");
    fs::create_directories(b + "aperta");
    fs::create_directories(b + "casa");
    ASSERT_EQ(::chmod((b + "aperta").c_str(), 01777), 0);
    const auto link = [](const std::string& target, const std::string& name, uid_t owner) {
        ASSERT_EQ(::symlink(target.c_str(), name.c_str()), 0) << name;
        ASSERT_EQ(::lchown(name.c_str(), owner, owner), 0) << name;
    };
    link(b + "reale", b + "aperta/dati", 65534);
    link(b + "reale", b + "casa/Dorneval", 65534);
    link(b + "reale", b + "mia", 0);
    using O = rtl::DataFolderOrigin;
    const std::string collegamento =
        "\", che appartiene a un altro utente: chi lo possiede può portare in ogni "
        "momento i dati in un'altra cartella.\n\nIndicare la cartella dei dati con "
        "un percorso che non passi per collegamenti di altri utenti.";
    const struct {
        rtl::DataFolderChoice dati;
        std::string motivo;
    } casi[] = {
        {Scelta(O::Named, b + "aperta/dati/"), kRifiuto + "la cartella dei dati \"" + b +
                                                   "aperta/dati/\" indicata in DORNEVAL_HOME si raggiunge "
                                                   "attraverso il collegamento \"" +
                                                   b + "aperta/dati" + collegamento},
        {Scelta(O::Default, b + "casa/Dorneval/"),
         kRifiuto + "la cartella dei dati \"" + b +
             "casa/Dorneval/\", la cartella predefinita, si raggiunge "
             "attraverso il collegamento \"" +
             b + "casa/Dorneval" + collegamento},
        {Scelta(O::Named, b + "mia/"), ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(MotivoRifiutoAvvio(programma, c.dati), c.motivo) << c.dati.folder;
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
    // A user id with no account entry has no account's home.
    const passwd* pw = ::getpwuid(::geteuid());
    const std::string delConto = pw ? pw->pw_dir : "";
    const std::string altrimenti = !delConto.empty() && fs::is_directory(delConto) ? delConto : "/";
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
