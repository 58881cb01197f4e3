// Which data folder a run takes: the one named, an installed program's from
// the machine's record or the default, a copy's own when it is kept with its
// data.
#include "platform/rtl/DataFolder.h"

#include "platform/rtl/Files.h"

#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rtl;

namespace {

const std::string kHome = "/home/u";
const std::string kDefault = "/home/u/Dorneval/";

// A folder of `tmp` for a copy of the program: one that is not root's, so
// that it is never taken for an installed program's, even as root.
std::string CopyFolder(const TempFolder& tmp, const std::string& name) {
    const std::string folder = tmp / (name + "/");
    std::filesystem::create_directories(folder);
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    return folder;
}

} // namespace

// The folder that DORNEVAL_HOME names is the data folder, whatever the
// program is and whatever lies beside it; a relative name counts from the
// folder the program was started in, and one that cannot be counted from it
// stays relative.
TEST(DataFolder, IsTheFolderThatDornevalHomeNames) {
    TempFolder tmp;
    const std::string copy = CopyFolder(tmp, "copia");
    TempFolder::Put(copy + "unins000.dll", "");
    const struct {
        const char* named;
        std::string start;
        std::string folder;
    } cases[] = {
        {"/srv/dati", "/home/u", "/srv/dati/"},
        {"/srv/Parco auto/./dati/", "/home/u", "/srv/Parco auto/dati/"},
        {"dati", "/home/u/lavoro", "/home/u/lavoro/dati/"},
        {"../dati/", "/home/u/lavoro", "/home/u/dati/"},
        {"dati", "", "dati/"},
    };
    for (const auto& c : cases)
        for (const std::string& program : {std::string("/usr/bin/"), copy, tmp / "nessuna/"}) {
            const DataFolderChoice choice =
                ChooseDataFolder(c.named, c.start, program, kHome, tmp / "record");
            EXPECT_EQ(choice.origin, DataFolderOrigin::Named) << c.named;
            EXPECT_EQ(choice.folder, c.folder) << c.named << " from " << c.start;
        }
}

// A program is installed in a folder of root's that nobody else may write,
// by its mode or by an ACL entry (as root, for the folders of root's made
// here; /usr/bin for any user).
TEST(DataFolder, AProgramIsInstalledInAFolderThatOnlyRootMayWrite) {
    EXPECT_TRUE(InstalledIn("/usr/bin/"));
    TempFolder tmp;
    EXPECT_FALSE(InstalledIn(CopyFolder(tmp, "copia")));
    EXPECT_FALSE(InstalledIn(tmp / "nessuna/"));
    if (::geteuid() != 0) GTEST_SKIP() << "folders of root's are made only as root";
    const auto folder = [&](const std::string& name, mode_t mode) {
        const std::string f = tmp / (name + "/");
        std::filesystem::create_directories(f);
        EXPECT_EQ(::chmod(f.c_str(), mode), 0);
        return f;
    };
    EXPECT_TRUE(InstalledIn(folder("radice", 0755)));
    EXPECT_TRUE(InstalledIn(folder("chiusa", 0700)));
    EXPECT_FALSE(InstalledIn(folder("gruppo", 0775)));
    EXPECT_FALSE(InstalledIn(folder("tutti", 0757)));
    EXPECT_FALSE(InstalledIn(folder("temporanea", 01777)));
    const std::string acl = folder("acl", 0755);
    std::string errors;
    if (ts::RunProgram({"setfacl", "-m", "u:65534:rwx", acl}, &errors) == 0) {
        EXPECT_FALSE(InstalledIn(acl));
    } else {
        ADD_FAILURE() << "setfacl refused: " << errors;
    }
}

namespace {
const std::string kOthersMayChange = "può essere modificato anche da altri utenti";
const std::string kNotRoots = "non appartiene all'amministratore del sistema (root)";
const std::string kTooLarge = "è troppo grande per indicare una cartella (più di 4 KiB)";

// Why the folders above `folder` are not root's alone, as a machine's
// folders of root's are (empty when they are): no one but root may write
// them by their mode or an ACL entry, unless they have the sticky bit (as
// /tmp). Judged apart from the code.
std::string NotRootsAloneAbove(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(folder, ec);
    if (ec) return "cannot resolve " + folder;
    while (p != p.root_path()) {
        p = p.parent_path();
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return "cannot examine " + p.string();
        if (st.st_mode & S_ISVTX) {
            if (st.st_uid != 0) return p.string() + ", above the test's folder, is not root's";
            continue;
        }
        bool plain = true;
        if (acl_t acl = acl_get_file(p.c_str(), ACL_TYPE_ACCESS)) {
            plain = acl_equiv_mode(acl, nullptr) == 0;
            acl_free(acl);
        }
        if (st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) || !plain)
            return p.string() + ", above the test's folder, is not root's alone";
    }
    return {};
}

// Why a record in the test's own folder `folder` (root's, of mode 0700)
// cannot be tried as a record of root's (empty when it can).
std::string WhyNoRecordOfRootsIn(const std::string& folder) {
    if (::geteuid() != 0) return "records of root's, in folders of root's alone, are made only as root";
    return NotRootsAloneAbove(folder);
}
} // namespace

// An installed program takes the folder that the machine's record names:
// blank and comment lines aside, one absolute path. A record that names
// nothing (missing, or comments alone) leaves the default; one that cannot
// serve leaves no data folder, never the program's own folder nor the
// default. The records are root's, in folders of root's alone, so the test
// runs as root.
TEST(DataFolder, OfAnInstalledProgramIsTheOneTheMachineRecordNamesOrTheDefault) {
    TempFolder tmp;
    if (const std::string why = WhyNoRecordOfRootsIn(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string record = tmp / "CartellaDati.txt";
    // An installed program's folder (/usr/bin is root's) and one of root's
    // holding a store: installed wins over kept with its data.
    std::vector<std::string> programs = {"/usr/bin/"};
    const std::string installed = tmp / "installato/";
    std::filesystem::create_directories(installed);
    ASSERT_EQ(::chmod(installed.c_str(), 0755), 0);
    TempFolder::Put(installed + "unins000.dll", "");
    programs.push_back(installed);
    const auto put = [&](std::string bytes, mode_t mode = 0644) {
        return [bytes, mode, record] {
            TempFolder::Put(record, bytes);
            ASSERT_EQ(::chmod(record.c_str(), mode), 0);
        };
    };
    const std::string longest = "/" + std::string(4094, 'a');
    const std::string comments = "# Scrivere qui il percorso della cartella dei dati condivisa.\n#\n\n";
    TempFolder::Put(tmp / "vero", "/srv/dati/\n");
    const struct {
        const char* what;
        std::function<void()> make;
        DataFolderOrigin origin;
        std::string folder;  // or
        std::string problem; // when it cannot serve
    } cases[] = {
        {"missing", [] {}, DataFolderOrigin::Default, kDefault, ""},
        {"naming a folder", put("/srv/dati\n"), DataFolderOrigin::MachineRecord, "/srv/dati/", ""},
        {"with comments and blank lines", put(comments + "/srv/Parco auto/./dati/\n\n# fine\n"),
         DataFolderOrigin::MachineRecord, "/srv/Parco auto/dati/", ""},
        {"no line end, CR LF", put("/srv/dati\r\n"), DataFolderOrigin::MachineRecord, "/srv/dati/", ""},
        {"no line end", put("/srv/dati"), DataFolderOrigin::MachineRecord, "/srv/dati/", ""},
        {"4 KiB", put(longest + "\n"), DataFolderOrigin::MachineRecord, longest + "/", ""},
        {"comments only", put(comments), DataFolderOrigin::Default, kDefault, ""},
        {"empty", put(""), DataFolderOrigin::Default, kDefault, ""},
        {"a byte more than 4 KiB", put(longest + "a\n"), DataFolderOrigin::None, "", kTooLarge},
        {"far more", put(std::string(1 << 20, '#')), DataFolderOrigin::None, "", kTooLarge},
        {"two paths", put("/srv/a/\n# e\n/srv/b/\n"), DataFolderOrigin::None, "",
         "indica più di una cartella"},
        {"relative", put("dati/\n"), DataFolderOrigin::None, "",
         "non indica la cartella con un percorso assoluto"},
        // Blanks around the path, and a byte order mark that an editor
        // wrote, are no part of it.
        {"blanks around", put("  /srv/Parco auto/dati \t\r\n"), DataFolderOrigin::MachineRecord,
         "/srv/Parco auto/dati/", ""},
        {"a byte order mark", put("\xEF\xBB\xBF/srv/dati\r\n"), DataFolderOrigin::MachineRecord, "/srv/dati/",
         ""},
        {"a byte order mark before comments", put("\xEF\xBB\xBF# La cartella.\n/srv/dati\n"),
         DataFolderOrigin::MachineRecord, "/srv/dati/", ""},
        {"a byte order mark alone", put("\xEF\xBB\xBF"), DataFolderOrigin::Default, kDefault, ""},
        {"a byte order mark inside", put("/srv/\xEF\xBB\xBF\n"), DataFolderOrigin::MachineRecord,
         "/srv/\xEF\xBB\xBF/", ""},
        {"a NUL", put(std::string("/srv/a\0b\n", 9)), DataFolderOrigin::None, "", "non è un file di testo"},
        {"writable by others", put("/srv/dati/\n", 0666), DataFolderOrigin::None, "", kOthersMayChange},
        {"writable by root's group", put("/srv/dati/\n", 0664), DataFolderOrigin::None, "", kOthersMayChange},
        {"not root's",
         [&] {
             put("/srv/dati/\n")();
             ASSERT_EQ(::chown(record.c_str(), 65534, 0), 0);
         },
         DataFolderOrigin::None, "", kNotRoots},
        {"a link to a good record", [&] { ASSERT_EQ(::symlink((tmp / "vero").c_str(), record.c_str()), 0); },
         DataFolderOrigin::None, "", "è un collegamento, non un file"},
        {"a folder", [&] { std::filesystem::create_directories(record); }, DataFolderOrigin::None, "",
         "non è un file ordinario"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0); }, DataFolderOrigin::None, "",
         "non è un file ordinario"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(record);
        c.make();
        for (const std::string& program : programs) {
            const DataFolderChoice choice = ChooseDataFolder("", "/home/u", program, kHome, record);
            EXPECT_EQ(choice.origin, c.origin) << c.what << " for " << program;
            EXPECT_EQ(choice.folder, c.folder) << c.what;
            EXPECT_EQ(choice.problem, c.problem) << c.what;
            EXPECT_EQ(choice.err, 0) << c.what;
            EXPECT_EQ(choice.record, c.origin == DataFolderOrigin::Default ? "" : record) << c.what;
        }
    }
}

// The record and the way to it are root's alone: a folder on the way that
// another account may write (its mode, an ACL entry), or that is not root's,
// or a link that is not root's, leaves no data folder, the problem naming it,
// whether the record is there or not: whoever may write there could remove
// the record, or put another in its place. Above the record's own folder, a
// folder of root's with the sticky bit (as /tmp) passes: there only the owner
// of a name may remove or rename it. Each case in a folder of its own (as
// root, in folders of root's alone).
TEST(DataFolder, TheMachineRecordsWayIsRootsAlone) {
    TempFolder tmp;
    if (const std::string why = WhyNoRecordOfRootsIn(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    namespace fs = std::filesystem;
    const auto folder = [](const std::string& f, mode_t mode, uid_t owner = 0) {
        fs::create_directories(f);
        EXPECT_EQ(::chown(f.c_str(), owner, 0), 0) << f;
        EXPECT_EQ(::chmod(f.c_str(), mode), 0) << f;
    };
    const auto link = [](const std::string& target, const std::string& l, uid_t owner = 0) {
        EXPECT_EQ(::symlink(target.c_str(), l.c_str()), 0) << l;
        EXPECT_EQ(::lchown(l.c_str(), owner, 0), 0) << l;
    };
    const auto record = [](const std::string& f) { TempFolder::Put(f + "CartellaDati.txt", "/srv/dati/\n"); };
    const std::string notRoots = ", che non appartiene all'amministratore del sistema (root)";
    const std::string writable = ", in cui possono scrivere anche altri utenti";
    const auto in = [](const std::string& f) { return "si trova nella cartella \"" + f + "\""; };
    struct Case {
        const char* what;
        // Makes the case in its folder `c` (with its trailing "/"); returns
        // the record's path.
        std::function<std::string(const std::string& c)> make;
        std::string problem; // with `c` for "<c>"; empty: the record serves
    };
    const Case cases[] = {
        {"root's folder",
         [&](auto c) { return folder(c + "etc", 0755), record(c + "etc/"), c + "etc/CartellaDati.txt"; }, ""},
        {"its folder open to root's group",
         [&](auto c) { return folder(c + "etc", 0775), record(c + "etc/"), c + "etc/CartellaDati.txt"; },
         in("<c>etc") + writable},
        {"its folder open to root's group, the record missing",
         [&](auto c) { return folder(c + "etc", 0775), c + "etc/CartellaDati.txt"; },
         in("<c>etc") + writable},
        {"its folder open to all",
         [&](auto c) { return folder(c + "etc", 0757), record(c + "etc/"), c + "etc/CartellaDati.txt"; },
         in("<c>etc") + writable},
        {"its folder open to all with the sticky bit, the record missing",
         [&](auto c) { return folder(c + "etc", 01777), c + "etc/CartellaDati.txt"; },
         in("<c>etc") + writable},
        {"its folder another account's",
         [&](auto c) {
             return folder(c + "etc", 0755, 65534), record(c + "etc/"), c + "etc/CartellaDati.txt";
         },
         in("<c>etc") + notRoots},
        {"a folder above open to all",
         [&](auto c) {
             folder(c + "su", 0777);
             folder(c + "su/etc", 0755);
             return record(c + "su/etc/"), c + "su/etc/CartellaDati.txt";
         },
         in("<c>su") + writable},
        {"a folder above open to all with the sticky bit",
         [&](auto c) {
             folder(c + "su", 01777);
             folder(c + "su/etc", 0755);
             return record(c + "su/etc/"), c + "su/etc/CartellaDati.txt";
         },
         ""},
        {"a folder above of another account's, with the sticky bit",
         [&](auto c) {
             folder(c + "su", 01777, 65534);
             folder(c + "su/etc", 0755);
             return record(c + "su/etc/"), c + "su/etc/CartellaDati.txt";
         },
         in("<c>su") + notRoots},
        {"a link of root's on the way",
         [&](auto c) {
             folder(c + "etc", 0755);
             link("etc", c + "via");
             return record(c + "etc/"), c + "via/CartellaDati.txt";
         },
         ""},
        {"a link of another account's on the way",
         [&](auto c) {
             folder(c + "etc", 0755);
             link("etc", c + "via", 65534);
             return record(c + "etc/"), c + "via/CartellaDati.txt";
         },
         "si raggiunge attraverso il collegamento \"<c>via\"" + notRoots},
        {"a link of root's to a folder open to all",
         [&](auto c) {
             folder(c + "aperta", 0777);
             link(c + "aperta", c + "via");
             return record(c + "aperta/"), c + "via/CartellaDati.txt";
         },
         in("<c>aperta") + writable},
    };
    // The test's folder as the walk names it, should TMPDIR lie through a
    // link.
    const std::string base = fs::canonical(tmp.Path()).string() + "/";
    int n = 0;
    for (const Case& k : cases) {
        const std::string c = base + std::to_string(++n) + "/";
        fs::create_directories(c);
        const std::string path = k.make(c);
        std::string problem = k.problem;
        if (const std::size_t at = problem.find("<c>"); at != std::string::npos) problem.replace(at, 3, c);
        const DataFolderChoice choice = ChooseDataFolder("", "/", "/usr/bin/", kHome, path);
        EXPECT_EQ(choice.origin, problem.empty() ? DataFolderOrigin::MachineRecord : DataFolderOrigin::None)
            << k.what;
        EXPECT_EQ(choice.folder, problem.empty() ? "/srv/dati/" : "") << k.what;
        EXPECT_EQ(choice.problem, problem) << k.what;
        EXPECT_EQ(choice.record, path) << k.what;
    }
}

// The record's folder open to another account by an ACL entry alone
// leaves no data folder, as one open by its mode (as root, in folders of
// root's alone, where the file system has ACLs).
TEST(DataFolder, AMachineRecordsFolderOpenByAnAclEntryServesNobody) {
    TempFolder tmp;
    if (const std::string why = WhyNoRecordOfRootsIn(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string folder = std::filesystem::canonical(tmp.Path()).string() + "/etc";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    TempFolder::Put(folder + "/CartellaDati.txt", "/srv/dati/\n");
    acl_t entries = acl_from_text("u::rwx,g::r-x,o::r-x,m::rwx,u:65534:rwx");
    ASSERT_NE(entries, nullptr);
    const int set = acl_set_file(folder.c_str(), ACL_TYPE_ACCESS, entries);
    const int err = errno;
    acl_free(entries);
    if (set != 0 && (err == ENOTSUP || err == EOPNOTSUPP)) GTEST_SKIP() << "no ACLs on this file system";
    ASSERT_EQ(set, 0);
    const DataFolderChoice choice =
        ChooseDataFolder("", "/", "/usr/bin/", kHome, folder + "/CartellaDati.txt");
    EXPECT_EQ(choice.origin, DataFolderOrigin::None);
    EXPECT_EQ(choice.problem,
              "si trova nella cartella \"" + folder + "\", in cui possono scrivere anche altri utenti");
}

// Any account: a record in a folder not root's (the account's own; as root,
// given to another account) leaves no data folder, the problem naming the
// folder, whether the record is there or not.
TEST(DataFolder, AMachineRecordInAFolderNotRootsServesNobody) {
    TempFolder tmp;
    if (const std::string why = NotRootsAloneAbove(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string folder = std::filesystem::canonical(tmp.Path()).string();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    for (const bool there : {false, true}) {
        if (there) TempFolder::Put(tmp / "CartellaDati.txt", "/srv/dati/\n");
        const DataFolderChoice choice =
            ChooseDataFolder("", "/", "/usr/bin/", kHome, tmp / "CartellaDati.txt");
        EXPECT_EQ(choice.origin, DataFolderOrigin::None) << there;
        EXPECT_EQ(choice.problem, "si trova nella cartella \"" + folder + "\", che " + kNotRoots) << there;
    }
}

// A record that cannot be read leaves no data folder, with the system's
// reason (as another account, which may not search the record's folder).
TEST(DataFolder, OfAnInstalledProgramIsNoneWhenTheRecordCannotBeRead) {
    ts::Accounts accounts(1);
    if (!accounts.Made()) GTEST_SKIP() << accounts.WhyNot();
    TempFolder tmp;
    const std::string closed = tmp / "chiusa/";
    std::filesystem::create_directories(closed);
    TempFolder::Put(closed + "CartellaDati.txt", "/srv/dati/\n");
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    if (const std::string why = ts::UnreachableByOthers(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    if (const std::string why = WhyNoRecordOfRootsIn(closed); !why.empty()) GTEST_SKIP() << why;
    ts::Bounded([&] {
        ts::BecomeUser(accounts.User(0), accounts.Group());
        const DataFolderChoice choice =
            ChooseDataFolder("", "/home/u", "/usr/bin/", kHome, closed + "CartellaDati.txt");
        EXPECT_EQ(choice.origin, DataFolderOrigin::None);
        EXPECT_EQ(choice.problem, "non può essere letto");
        EXPECT_EQ(choice.err, EACCES);
    });
}

// The way to a data folder is walked one name at a time: the first link on
// it that is neither the user's nor root's is named by the path the walk met
// it at, wherever it lies (behind other links, after a ".."), whether it
// leads somewhere or not; the user's own links are followed, relative
// targets from the link's folder. The links are the test's: another account's
// for a user other than the test's owner of them (as root, they are given to
// another account).
TEST(DataFolder, TheWayToItIsWalkedForLinksOfAnotherAccount) {
    TempFolder tmp;
    const std::string b = std::filesystem::canonical(tmp.Path()).string();
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    const uid_t other = owner + 4242;
    const auto link = [&](const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), (b + "/" + name).c_str()), 0) << name;
        ASSERT_EQ(::lchown((b + "/" + name).c_str(), owner, uid_t(-1)), 0) << name;
    };
    std::filesystem::create_directories(b + "/reale/sotto");
    std::filesystem::create_directories(b + "/altra");
    link("reale", "relativo");
    link(b + "/reale", "assoluto");
    link("relativo", "catena");
    link("../altra", "reale/dentro");
    link("nessuna", "rotto");
    link("giro", "giro");
    const struct {
        std::string path;
        std::string forOther; // the link named for another user
    } cases[] = {
        {b + "/reale/sotto/", ""},
        {b + "/relativo/", b + "/relativo"},
        {b + "/assoluto/sotto/", b + "/assoluto"},
        {b + "/catena/sotto", b + "/catena"},
        {b + "/reale/dentro/", b + "/reale/dentro"},
        {b + "/reale/sotto/../dentro", b + "/reale/dentro"},
        {b + "//reale/./dentro", b + "/reale/dentro"},
        {b + "/rotto/", b + "/rotto"},
        {b + "/giro/", b + "/giro"},
        {b + "/nessuna/relativo/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkOfAnotherAccountOnTheWay(c.path, other), c.forOther) << c.path;
        EXPECT_EQ(LinkOfAnotherAccountOnTheWay(c.path, owner), "") << c.path;
    }
    // Nothing is said of a name relative to nowhere.
    EXPECT_EQ(LinkOfAnotherAccountOnTheWay("relativo/", other), "");
}

// A copy of the program (in a folder that is not root's alone) keeps its
// data in its own folder when the folder holds anything the program keeps:
// the password store, an archive, the settings, the photo or attachments
// folder, an export, a lock file of the store or the settings; otherwise, as
// a build, it takes the default. No record is read.
TEST(DataFolder, OfACopyIsItsOwnFolderWhenKeptWithItsData) {
    TempFolder tmp;
    TempFolder::Put(tmp / "record", "/srv/registrata/\n");
    const struct {
        const char* file; // nullptr: nothing; ending with "/": a folder
        DataFolderOrigin origin;
    } cases[] = {
        {"unins000.dll", DataFolderOrigin::Program},
        {"Parco_Automezzi.pro", DataFolderOrigin::Program},
        {"Conducenti.pro", DataFolderOrigin::Program},
        {"2024.vis", DataFolderOrigin::Program},
        {"Scadenze.fdm", DataFolderOrigin::Program},
        {"Prenotazioni.pln", DataFolderOrigin::Program},
        {"Fogli_di_Marcia.ini", DataFolderOrigin::Program},
        {"Autoparco/", DataFolderOrigin::Program},
        {"Documenti_Allegati/", DataFolderOrigin::Program},
        {"Parco_Automezzi.xls", DataFolderOrigin::Program},
        {"Conducenti.xls", DataFolderOrigin::Program},
        {"Fogli_di_Marcia.xls", DataFolderOrigin::Program},
        {"Ingressi_e_Uscite_Veicoli.xls", DataFolderOrigin::Program},
        {".unins000.dll.lock", DataFolderOrigin::Program},
        {".Fogli_di_Marcia.ini.lock", DataFolderOrigin::Program},
        {nullptr, DataFolderOrigin::Default},
        {"Guida.pdf", DataFolderOrigin::Default},
        {"dorneval", DataFolderOrigin::Default},
        {".pro", DataFolderOrigin::Default},
        {"archivio.pro.bak", DataFolderOrigin::Default},
        {"Altro.xls", DataFolderOrigin::Default},
        {"fogli_di_marcia.ini", DataFolderOrigin::Default},
        {"Autoparco.bak/", DataFolderOrigin::Default},
        {".Altro.ini.lock", DataFolderOrigin::Default},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string program = CopyFolder(tmp, "copia" + std::to_string(++n));
        if (c.file && std::string_view(c.file).ends_with('/'))
            std::filesystem::create_directory(program + c.file);
        else if (c.file)
            TempFolder::Put(program + c.file, "");
        const DataFolderChoice choice = ChooseDataFolder("", "/home/u", program, kHome, tmp / "record");
        EXPECT_EQ(choice.origin, c.origin) << (c.file ? c.file : "nothing");
        EXPECT_EQ(choice.folder, c.origin == DataFolderOrigin::Program ? program : kDefault)
            << (c.file ? c.file : "nothing");
        EXPECT_EQ(choice.record, "");
    }
    // The store as a link counts too: its name is what tells.
    const std::string linked = CopyFolder(tmp, "collegata");
    ASSERT_EQ(::symlink("/nessuna", (linked + "unins000.dll").c_str()), 0);
    EXPECT_EQ(ChooseDataFolder("", "/", linked, kHome, tmp / "record").origin, DataFolderOrigin::Program);
    // The default of a home that is "/".
    EXPECT_EQ(ChooseDataFolder("", "/", tmp / "nessuna/", "/", tmp / "record").folder, "/Dorneval/");
}

// This test program, a build with no data beside it, takes the default or
// (as root, whose build tree is root's alone) what the machine's record
// says; the choice is made once for the run: neither DORNEVAL_HOME set later
// nor another current folder moves it, only a test does, until reset.
TEST(DataFolder, OfThisBuildIsChosenOnceUnlessATestMovesIt) {
    unsetenv("DORNEVAL_HOME");
    const DataFolderChoice& chosen = ChosenDataFolder();
    EXPECT_NE(chosen.origin, DataFolderOrigin::Program);
    EXPECT_NE(chosen.origin, DataFolderOrigin::Named);
    if (chosen.origin == DataFolderOrigin::Default) {
        EXPECT_EQ(chosen.folder, HomeFolder() + (HomeFolder() == "/" ? "" : "/") + "Dorneval/");
    }
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "test_rtl")); // this very program
    EXPECT_EQ(ProgramFile(), ProgramFolder() + "test_rtl");
    const std::string folder = chosen.folder;
    if (chosen.origin != DataFolderOrigin::None) {
        EXPECT_EQ(DataFolder(), folder);
        EXPECT_EQ(DataPath("Conducenti.pro"), folder + "Conducenti.pro");
    }

    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    setenv("DORNEVAL_HOME", "/srv/dati", 1);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(DataFolderIfAny(), folder);
    EXPECT_NE(ChosenDataFolder().origin, DataFolderOrigin::Named);
    EXPECT_EQ(ChosenDataFolder().folder, folder);
    ASSERT_EQ(chdir(here), 0);
    unsetenv("DORNEVAL_HOME");

    SetDataFolderForTesting("/tmp/somewhere");
    EXPECT_EQ(DataFolder(), "/tmp/somewhere/");
    EXPECT_EQ(DataPath("x.ini"), "/tmp/somewhere/x.ini");
    SetDataFolderForTesting("/tmp/other/");
    EXPECT_EQ(DataFolder(), "/tmp/other/");
    ResetDataFolder();
    EXPECT_EQ(DataFolderIfAny(), folder);
}
