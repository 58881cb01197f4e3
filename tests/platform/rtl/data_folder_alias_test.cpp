// The data folder reached by another spelling of its name (a doubled slash,
// a link to it, a second mount of it, a way back in by ".."): every rule is
// decided as for its own name, and a path that leaves it by ".." is outside
// from there on. And the notice of a refusal that a command mends: the file,
// the reason and the command, once for each file and rule.
#include "platform/rtl/Files.h"
#include "platform/rtl/RecordFile.h"
#include "platform/rtl/ShareNoticeText.h"

#include "DataFolderScope.h"
#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace rtl;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kMe = 61006, kOther = 61008;
constexpr gid_t kMine = 61007, kShare = 61022;

const std::string kNonPredisposta =
    "La cartella, in cui possono scrivere anche altri utenti, non è predisposta per la condivisione: un "
    "file nuovo non apparterrebbe al suo gruppo e non potrebbe più essere modificato. Non viene creato "
    "alcun file.";

struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// The reason of a failure: its second line.
std::string ReasonOf(const std::string& message) {
    const std::size_t line = message.find('\n');
    return line == std::string::npos ? std::string() : message.substr(line + 1);
}

} // namespace

// Two data folders, a folder of mode 1777 owned by root (where the rules let
// nothing be made) and a share as the README sets it up (mode 2775, of the
// share's group), each reached by its name and by other spellings of it. A
// spelling that reaches the data folder is decided as its name: in the
// first, nothing is made by a whole-file write, an archive or a folder, with
// rule 6's reason, and the folder, named as the system names it, is told
// once; in the share, each is made as a file of the share (its group, mode
// 0664 or 2775) that another account of the group then writes. A path that
// walks into the data folder and out again by ".." is outside from there
// on: the umask's mode, the user's group, no rule. The spellings through a
// second mount of the data folder are a test of their own, which needs a
// mount.
class DataFolderAlias : public ::testing::TestWithParam<bool> {};

TEST_P(DataFolderAlias, EverySpellingIsDecidedAsTheDataFoldersName) {
    const bool mounts = GetParam();
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    if (mounts) {
        if (const std::string why = ts::MountRefused(); !why.empty()) GTEST_SKIP() << why;
    }
    ::chmod(tmp.Path().c_str(), 0755);
    const struct {
        const char* name;
        gid_t group;
        mode_t mode;
        bool share; // set up as the README says
    } folders[] = {
        {"aperta", 0, 01777, false},
        {"condivisa", kShare, 02775, true},
    };
    fs::create_directories(tmp / "fuori");
    ::chmod((tmp / "fuori").c_str(), 0777);
    fs::create_directories(tmp / "monta");
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        const std::string data = tmp / f.name; // as the system names it, without a trailing "/"
        fs::remove_all(data);
        fs::create_directories(data + "/Autoparco");
        for (const std::string& d : {data, data + "/Autoparco"}) {
            ASSERT_EQ(::chown(d.c_str(), 0, f.group), 0);
            ::chmod(d.c_str(), f.mode);
        }
        fs::remove(tmp / "collegamento");
        fs::remove(tmp / "relativo");
        fs::create_symlink(data, tmp / "collegamento");
        fs::create_symlink(f.name, tmp / "relativo");
        const struct {
            const char* spelling;
            std::string prefix; // what the name of a file is put after
            bool inside;
            bool mount = false; // the data folder mounted again over tmp/monta
        } spellings[] = {
            {"its name", data + "/", true},
            {"a doubled slash in it", data + "//", true},
            {"a doubled slash above it", tmp.Path() + "/" + f.name + "/", true},
            {"a dot above it", tmp.Path() + "./" + f.name + "/", true},
            {"a link to it", tmp / "collegamento/", true},
            {"a relative link to it", tmp / "relativo/", true},
            {"a link to it and a doubled slash", tmp / "collegamento//", true},
            {"out and in again", data + "/../" + f.name + "/", true},
            {"a second mount", tmp / "monta/", true, true},
            {"a second mount, below it", tmp / "monta/Autoparco/../", true, true},
            {"out by ..", data + "/../fuori/", false},
            {"a subfolder and out by ..", data + "/Autoparco/../../fuori/", false},
            {"a link to it and out by ..", tmp / "collegamento/../fuori/", false},
        };
        int n = 0;
        for (const auto& s : spellings) {
            SCOPED_TRACE(s.spelling);
            if (s.mount != mounts) continue;
            const std::string tag = std::to_string(n++);
            const std::string file = "f" + tag + ".xls", archive = "a" + tag + ".pro", folder = "d" + tag;
            const std::string where = s.inside ? data + "/" : tmp / "fuori/";
            ts::Bounded([&] {
                if (s.mount) {
                    ASSERT_TRUE(ts::PrivateMounts());
                    ASSERT_EQ(::mount(data.c_str(), (tmp / "monta").c_str(), nullptr, MS_BIND, nullptr), 0);
                }
                ts::BecomeUser(kMe, kMine, 022, {kShare});
                const DataFolderScope scope(data);
                std::vector<std::string> told;
                SetShareNotice([&](const ShareNotice& notice) { told.push_back(ShareNoticeText(notice)); });
                const std::string uses[] = {
                    FailureOf([&] { WriteWholeFile(s.prefix + file, "x"); }),
                    FailureOf([&] { RecordFile(s.prefix + archive, 4).Append(Rec("RRRR")); }),
                    FailureOf([&] { CreateFolders(s.prefix + folder); }),
                };
                for (const std::string& message : uses)
                    if (s.inside && !f.share) {
                        EXPECT_EQ(ReasonOf(message), kNonPredisposta) << message;
                    } else {
                        EXPECT_EQ(message, "none");
                    }
                if (s.inside && !f.share) {
                    ASSERT_EQ(told.size(), 1u);
                    EXPECT_EQ(told[0].rfind("Attenzione: la cartella \"" + data + "\" non è predisposta", 0),
                              0u)
                        << told[0];
                    EXPECT_NE(told[0].find("\nchgrp -R <gruppo> '" + data + "'\n"), std::string::npos)
                        << told[0];
                } else {
                    EXPECT_EQ(told, std::vector<std::string>{});
                }
                SetShareNotice(nullptr);
            });
            for (const std::string& name : {file, archive, folder}) {
                const struct stat st = StatOf(where + name);
                const bool dir = name == folder;
                if (s.inside && !f.share) {
                    EXPECT_EQ(st.st_ino, 0u) << name << " was made";
                } else if (s.inside) {
                    EXPECT_EQ(st.st_gid, kShare) << name;
                    EXPECT_EQ(st.st_mode & 07777, dir ? 02775u : 0664u) << name;
                } else {
                    EXPECT_EQ(st.st_gid, kMine) << name;
                    EXPECT_EQ(st.st_mode & 07777, dir ? 0755u : 0644u) << name;
                }
            }
            if (!s.inside || !f.share) continue;
            // Another account of the share uses what was made.
            ts::Bounded([&] {
                ts::BecomeUser(kOther, kOther, 022, {kShare});
                const DataFolderScope scope(data);
                EXPECT_EQ(FailureOf([&] { WriteWholeFile(data + "/" + file, "y"); }), "none");
                EXPECT_EQ(FailureOf([&] { RecordFile(data + "/" + archive, 4).Append(Rec("SSSS")); }),
                          "none");
                EXPECT_EQ(FailureOf([&] { WriteWholeFile(data + "/" + folder + "/g.xls", "y"); }), "none");
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, DataFolderAlias, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ASecondMount" : "NamesAndLinks";
                         });

// The notice of a refusal: the file, the rule's reason and the command
// that mends it, each name quoted for the shell, and who runs it: root, for
// a file of another account or root's; nothing for a refusal that no
// command mends.
TEST(ShareNotice, TellsTheFileTheReasonAndTheCommand) {
    const std::string reason = "Il file non appartiene al gruppo della cartella condivisa.";
    const std::string file = "/srv/dati d'uso/Autoparco/Scheda_Veicolo_1.jpg";
    const std::string commands =
        "\nchgrp -R autoparco '/srv/dati d'\\''uso'\nchmod -R g+rwX,o-w '/srv/dati d'\\''uso'\n"
        "find '/srv/dati d'\\''uso' -type d -exec chmod g+s,-t {} +";
    const struct {
        Mend mend;
        std::string owner;
        std::vector<std::string> holds, lacks;
    } cases[] = {
        {Mend::ShareRecipe,
         "",
         {"Attenzione: Dorneval non può usare il file \"" + file + "\"", "\n" + reason + "\n",
          "l'amministratore del sistema esegua:" + commands},
         {"chmod -t", "(root)", "appartiene all'utente"}},
        {Mend::ShareRecipe,
         "root",
         {"Attenzione: Dorneval non può usare il file \"" + file + "\"", "\n" + reason + "\n",
          "Il file appartiene all'utente \"root\", non a chi usa Dorneval: soltanto l'amministratore del "
          "sistema (root) può renderlo un file della condivisione.",
          "l'amministratore del sistema (root) esegua:" + commands},
         {"chmod -t"}},
        {Mend::RemoveSticky,
         "",
         {"Attenzione: Dorneval non può usare il file \"" + file + "\"", "\n" + reason + "\n",
          "\nchmod -t '/srv/dati d'\\''uso/Autoparco'"},
         {"chgrp", "g+rwX"}},
    };
    for (const auto& c : cases) {
        const std::string text =
            ShareNoticeText({ShareNotice::Kind::RefusedFile, Refusal{5, reason, c.mend}, file,
                             "/srv/dati d'uso/Autoparco", "autoparco", "/srv/dati d'uso", c.owner});
        for (const std::string& h : c.holds)
            EXPECT_NE(text.find(h), std::string::npos) << h << "\nin\n" << text;
        for (const std::string& l : c.lacks)
            EXPECT_EQ(text.find(l), std::string::npos) << l << "\nin\n" << text;
    }
    EXPECT_EQ(ShareNoticeText({ShareNotice::Kind::RefusedFile, Refusal{2, reason, Mend::None}, file,
                               "/srv/dati", "g", "/srv/dati", "root"}),
              "");
}

// In a share as the README sets it up, files copied in with the user's own
// group (mode 644 and 600) are refused by the rules: the first refusal of
// each file tells the notice, before the failure, with the file as the
// system names it, the reason and the share's commands; the same file
// refused again, through a link to the data folder too, tells nothing
// more, and a read refused each time a list would show the file is told
// once. A file with a second name (rule 2), even one that the rules for a
// copied file would refuse, is refused as one with a second name and
// without a notice: no command over the share mends it. Nothing is told on a thread other than the
// one that set the notice.
TEST(ShareNotice, ARefusalACommandMendsIsToldOnceForEachFile) {
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string data = tmp / "condivisa";
    fs::create_directories(data);
    ASSERT_EQ(::chown(data.c_str(), 0, kShare), 0);
    ::chmod(data.c_str(), 02775);
    fs::create_symlink(data, tmp / "collegamento");
    const struct {
        const char* name;
        mode_t mode;
    } copied[] = {
        {"Fogli_di_Marcia.ini", 0644}, {"Parco_Automezzi.pro", 0600}, {"Parco_Automezzi.xls", 0644}};
    for (const auto& c : copied) {
        TempFolder::Put(data + "/" + c.name, "RRRR");
        ASSERT_EQ(::chown((data + "/" + c.name).c_str(), kMe, kMine), 0);
        ::chmod((data + "/" + c.name).c_str(), c.mode);
    }
    TempFolder::Put(tmp / "privato", "RRRR");
    ASSERT_EQ(::chown((tmp / "privato").c_str(), kMe, kShare), 0);
    ::chmod((tmp / "privato").c_str(), 0664);
    ASSERT_EQ(::link((tmp / "privato").c_str(), (data + "/doppio.xls").c_str()), 0);
    // A private file of the user's, of his own group, under a second name in
    // the share: as a copied file, but no command over the share mends it.
    TempFolder::Put(tmp / "segreto", "SEGRETO");
    ASSERT_EQ(::chown((tmp / "segreto").c_str(), kMe, kMine), 0);
    ::chmod((tmp / "segreto").c_str(), 0600);
    ASSERT_EQ(::link((tmp / "segreto").c_str(), (data + "/Costi_Veicolo_1.pro").c_str()), 0);
    ts::Bounded([&] {
        ts::BecomeUser(kMe, kMine, 022, {kShare});
        const DataFolderScope scope(data);
        std::vector<std::string> events;
        SetShareNotice([&](const ShareNotice& notice) { events.push_back(ShareNoticeText(notice)); });
        const auto use = [&](const std::function<void()>& access) {
            const std::string message = FailureOf(access);
            events.push_back(message == "none" ? "none" : "failure: " + ReasonOf(message));
        };
        const std::string notOfTheGroup = "Il file non appartiene al gruppo della cartella condivisa.";
        const auto notice = [&](const std::string& name) {
            const std::string file = data + "/" + name;
            return ShareNoticeText({ShareNotice::Kind::RefusedFile,
                                    Refusal{0, notOfTheGroup, Mend::ShareRecipe}, file, data, "<gruppo>",
                                    data, ""});
        };
        // The settings written, twice, then through the link.
        use([&] { WriteWholeFile(data + "/Fogli_di_Marcia.ini", "x"); });
        use([&] { WriteWholeFile(data + "/Fogli_di_Marcia.ini", "x"); });
        use([&] { WriteWholeFile(tmp / "collegamento/Fogli_di_Marcia.ini", "x"); });
        // A private archive read as a list would, three times.
        for (int i = 0; i < 3; ++i)
            use([&] { (void)RecordFile(tmp / "collegamento/Parco_Automezzi.pro", 4).Count(); });
        use([&] { CopyFile(data + "/Parco_Automezzi.pro", tmp / "copia"); });
        // Another file: told in its turn.
        use([&] { WriteWholeFile(data + "/Parco_Automezzi.xls", "x"); });
        use([&] { WriteWholeFile(data + "/doppio.xls", "x"); });
        use([&] { (void)RecordFile(data + "/Costi_Veicolo_1.pro", 4).Count(); });
        const std::vector<std::string> expected = {
            notice("Fogli_di_Marcia.ini"),
            "failure: " + notOfTheGroup,
            "failure: " + notOfTheGroup,
            "failure: " + notOfTheGroup,
            notice("Parco_Automezzi.pro"),
            "failure: " + notOfTheGroup,
            "failure: " + notOfTheGroup,
            "failure: " + notOfTheGroup,
            "failure: " + notOfTheGroup,
            notice("Parco_Automezzi.xls"),
            "failure: " + notOfTheGroup,
            "failure: Il file ha più di un nome (un collegamento fisico): non viene scritto.",
            "failure: Il file ha più di un nome (un collegamento fisico) e non è un file della cartella "
            "condivisa: non viene letto.",
        };
        EXPECT_EQ(events, expected);
        // Told again to a new notice, but never on another thread.
        events.clear();
        SetShareNotice([&](const ShareNotice& notice) { events.push_back(ShareNoticeText(notice)); });
        std::thread other([&] { use([&] { WriteWholeFile(data + "/Fogli_di_Marcia.ini", "x"); }); });
        other.join();
        EXPECT_EQ(events, std::vector<std::string>{"failure: " + notOfTheGroup});
        SetShareNotice(nullptr);
    });
    for (const auto& c : copied)
        EXPECT_EQ(TempFolder::Get(data + "/" + c.name), "RRRR") << c.name;
}
