// The rules for the files of a data folder that several accounts may share:
// the table that decides each use, and the file layer that keeps to it, as
// the users of a folder set up for sharing and of one that is not meet it.
#include "platform/rtl/ShareRules.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Ini.h"
#include "platform/rtl/RecordFile.h"

#include "DataFolderScope.h"
#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace rtl;
namespace fs = std::filesystem;

namespace {

// Accounts with no entry in the account database: none of their groups is
// known to be theirs alone.
constexpr uid_t kMe = 61030, kOther = 61032, kStranger = 61033;
constexpr gid_t kMine = 61030, kShare = 61031, kForeign = 61040;

struct stat Described(uid_t uid, gid_t gid, mode_t mode, nlink_t names = 1) {
    struct stat st {};
    st.st_uid = uid;
    st.st_gid = gid;
    st.st_mode = mode;
    st.st_nlink = names;
    return st;
}

struct stat FolderOf(uid_t uid, gid_t gid, mode_t mode) {
    return Described(uid, gid, S_IFDIR | mode);
}

struct stat FileOf(gid_t gid, mode_t mode, nlink_t names = 1) {
    return Described(kMe, gid, S_IFREG | mode, names);
}

struct stat LinkOf(uid_t uid, gid_t gid, nlink_t names = 1) {
    return Described(uid, gid, S_IFLNK | 0777, names);
}

// The names in a folder and below it.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string());
    return names;
}

// Every way the program makes a file or a folder, then uses it again.
struct Maker {
    const char* what;
    std::string name;
    std::function<void(const std::string& path)> use;
};
std::vector<Maker> Makers(const std::string& src) {
    return {
        {"settings", "Fogli_di_Marcia.ini",
         [](const std::string& p) { IniFile(p).WriteString("Ufficio", "Nome", "Sede"); }},
        {"export", "Parco_Automezzi.xls",
         [](const std::string& p) { WriteFileInBlocks(p, [](BlockWriter& w) { w.Write("<table>"); }); }},
        {"photo", "Scheda_Veicolo_1.jpg", [src](const std::string& p) { CopyFile(src, p); }},
        {"archive append", "Costi_Veicolo_1.pro",
         [](const std::string& p) { RecordFile(p, 4).Append(Rec("RRRR")); }},
        {"archive rewrite", "Parco_Automezzi.pro",
         [](const std::string& p) {
             RecordFile f(p, 4);
             f.Seek(0);
             f.Write(Rec("WWWW"));
         }},
        {"folder", "Documenti_Allegati", [](const std::string& p) { CreateFolders(p + "/Sotto"); }},
    };
}

} // namespace

// Each use of a file, link or folder against the folder that holds it: the
// rule that refuses it, or none. Run as an account of the group kShare with
// its own group kMine.
TEST(ShareRules, TheTableDecidesEveryUse) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account for the test needs root";
    const struct stat own = FolderOf(kMe, kMine, 0755), setUp = FolderOf(0, kShare, 02775),
                      noSetgid = FolderOf(0, kShare, 0775), openToAll = FolderOf(0, 0, 01777),
                      foreignSetgid = FolderOf(0, kForeign, 02775), foreign = FolderOf(0, kForeign, 0775),
                      othersOnly = FolderOf(0, kShare, 0757), otherOwner = FolderOf(kOther, kMine, 0755);
    const struct {
        const char* what;
        Use use;
        struct stat folder, st;
        int rule; // 0: allowed
    } cases[] = {
        // A folder of this user alone keeps only rules 1 and 2.
        {"own: private file read", Use::Read, own, FileOf(kMine, 0600), 0},
        {"own: file written in place", Use::WriteInPlace, own, FileOf(kForeign, 0600), 0},
        {"own: a second name", Use::WriteInPlace, own, FileOf(kMine, 0600, 2), 2},
        {"own: a second name replaced", Use::Replace, own, FileOf(kMine, 0600, 2), 2},
        {"own: made", Use::Make, own, own, 0},
        {"own: link of another account", Use::FollowLink, own, LinkOf(kOther, kMine), 1},
        {"own: link with two names", Use::FollowLink, own, LinkOf(kMe, kMine, 2), 1},
        {"own: root's link", Use::FollowLink, own, LinkOf(0, 0), 0},
        // A folder of another owner is one that others may write.
        {"other owner: private file read", Use::Read, otherOwner, FileOf(kShare, 0600), 4},
        // The README's share.
        {"share: file of the share written", Use::WriteInPlace, setUp, FileOf(kShare, 0664), 0},
        {"share: replaced", Use::Replace, setUp, FileOf(kShare, 0660), 0},
        {"share: group may not write", Use::WriteInPlace, setUp, FileOf(kShare, 0644), 5},
        {"share: private file written", Use::WriteInPlace, setUp, FileOf(kMine, 0600), 5},
        {"share: private file replaced", Use::Replace, setUp, FileOf(kMine, 0600), 5},
        {"share: private file read", Use::Read, setUp, FileOf(kMine, 0600), 4},
        {"share: group may not read", Use::Read, setUp, FileOf(kShare, 0620), 4},
        {"share: others may read", Use::Read, setUp, FileOf(kForeign, 0644), 0},
        {"share: group may write but not read", Use::WriteInPlace, setUp, FileOf(kShare, 0620), 4},
        {"share: made", Use::Make, setUp, setUp, 0},
        {"share: link of its group", Use::FollowLink, setUp, LinkOf(kMe, kShare), 0},
        {"share: link of another group", Use::FollowLink, setUp, LinkOf(0, 0), 3},
        // Without the set-group-id bit the group's writing is asked all the
        // same: the accounts' common group gives every private file it.
        {"no setgid: group may not write", Use::WriteInPlace, noSetgid, FileOf(kShare, 0644), 5},
        {"no setgid: group may not write, replaced", Use::Replace, noSetgid, FileOf(kShare, 0644), 5},
        {"no setgid: file of the share", Use::WriteInPlace, noSetgid, FileOf(kShare, 0664), 0},
        {"no setgid: made by a member", Use::Make, noSetgid, noSetgid, 0},
        // Where a new file could not be of the share, nothing is made, and
        // no file is replaced (its replacement would be a new file).
        {"open to all: made", Use::Make, openToAll, openToAll, 6},
        {"open to all: replaced", Use::Replace, openToAll, FileOf(0, 0666), 6},
        {"open to all: this user's own file", Use::WriteInPlace, openToAll, FileOf(kMine, 0644), 5},
        {"open to all: readable file", Use::Read, openToAll, FileOf(kMine, 0644), 0},
        {"foreign group: made", Use::Make, foreign, foreign, 6},
        {"foreign group with setgid: made", Use::Make, foreignSetgid, foreignSetgid, 0},
        {"open to others only: made", Use::Make, othersOnly, othersOnly, 6},
    };
    ts::Bounded([&] {
        ts::BecomeUser(kMe, kMine, 022, {kShare});
        for (const auto& c : cases) {
            const std::optional<Refusal> refused = RefusalOf(c.use, c.folder, c.st, "nome");
            EXPECT_EQ(refused ? refused->rule : 0, c.rule) << c.what;
            if (refused) {
                EXPECT_FALSE(refused->reason.empty()) << c.what;
            }
        }
    });
}

// In a folder other accounts may write where a new file could not be of
// the share (open to all, of root's group), every maker refuses at once with
// rule 6's reason and makes nothing, under either umask; the user is told
// once for the folder. A missing archive there reads as empty, silently. In
// the README's share the same makers make files that another account of the
// group then uses twice more.
TEST(ShareRules, NothingIsMadeThatTheShareCouldNotUseLater) {
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string aperta = tmp / "aperta/", condivisa = tmp / "condivisa/";
    fs::create_directories(aperta);
    fs::create_directories(condivisa);
    ::chmod(aperta.c_str(), 01777);
    ASSERT_EQ(::chown(condivisa.c_str(), 0, kShare), 0);
    ::chmod(condivisa.c_str(), 02775);
    TempFolder::Put(tmp / "foto.jpg", "JPEG");
    ::chmod((tmp / "foto.jpg").c_str(), 0644);
    const std::vector<Maker> makers = Makers(tmp / "foto.jpg");
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        ts::Bounded([&] {
            ts::BecomeUser(kMe, kMine, mask, {kShare});
            const DataFolderScope scope(aperta);
            std::vector<std::string> told;
            SetUnsharedFolderNotice([&](const std::string& text) { told.push_back(text); });
            for (const Maker& m : makers)
                for (int i = 0; i < 2; ++i) {
                    const std::string message = FailureOf([&] { m.use(aperta + m.name); });
                    EXPECT_NE(message.find("non è predisposta per la condivisione"), std::string::npos)
                        << m.what << ": " << message;
                }
            EXPECT_EQ(RecordFile(aperta + "Prenotazioni.pln", 4).Count(), 0);
            EXPECT_EQ(Listing(aperta), std::set<std::string>{});
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].rfind("Attenzione: la cartella \"" + aperta.substr(0, aperta.size() - 1) +
                                        "\" non è predisposta per essere condivisa tra più utenti.",
                                    0),
                      0u)
                << told[0];
            EXPECT_NE(told[0].find("find '" + aperta.substr(0, aperta.size() - 1) +
                                   "' -type d -exec chmod g+s {} +"),
                      std::string::npos)
                << told[0];
            SetUnsharedFolderNotice(nullptr);
        });
        // Made by one account of the share, then used twice by another.
        for (const uid_t who : {kMe, kOther, kMe}) {
            ts::Bounded([&] {
                ts::BecomeUser(who, who, mask, {kShare});
                const DataFolderScope scope(condivisa);
                for (const Maker& m : makers)
                    EXPECT_EQ(FailureOf([&] { m.use(condivisa + m.name); }), "none") << m.what << " " << who;
            });
        }
        for (const std::string& name : Listing(condivisa)) {
            struct stat st {};
            ASSERT_EQ(::lstat((condivisa + name).c_str(), &st), 0) << name;
            EXPECT_EQ(st.st_gid, kShare) << name;
            EXPECT_TRUE(st.st_mode & S_IWGRP) << name;
        }
        // An account outside the group may not use them.
        ts::Bounded([&] {
            ts::BecomeUser(kStranger, kStranger, mask);
            const DataFolderScope scope(condivisa);
            EXPECT_NE(FailureOf([&] { makers[0].use(condivisa + makers[0].name); }), "none");
        });
        fs::remove_all(condivisa);
        fs::create_directories(condivisa);
        ASSERT_EQ(::chown(condivisa.c_str(), 0, kShare), 0);
        ::chmod(condivisa.c_str(), 02775);
    }
}

// A folder made in a share with the set-group-id bit by an account outside
// its group (the owner of the share, say) keeps the bit and grants the group
// writing, whatever the umask: changing its mode afterwards would drop the
// bit, and nothing more could be made in it.
TEST(ShareRules, AFolderMadeByAnAccountOutsideTheGroupKeepsTheSetgidBit) {
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string data = tmp / "data/";
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_EQ(::chown(data.c_str(), kMe, kShare), 0);
        ASSERT_EQ(::chmod(data.c_str(), 02775), 0);
        ts::Bounded([&] {
            ts::BecomeUser(kMe, kMine, mask);
            const DataFolderScope scope(data);
            CreateFolders(data + "Autoparco/Foto");
            for (const std::string folder : {"Autoparco", "Autoparco/Foto"}) {
                struct stat st {};
                ASSERT_EQ(::stat((data + folder).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, mask == 022 ? 02775u : 02770u) << folder << " " << mask;
                EXPECT_EQ(st.st_gid, kShare) << folder;
            }
            EXPECT_EQ(
                FailureOf([&] { WriteWholeFile(data + "Autoparco/Foto/Scheda_Veicolo_1.jpg", "JPEG"); }),
                "none");
            // The process's own umask is as it was.
            const mode_t now = ::umask(mask);
            EXPECT_EQ(now, mask);
        });
    }
}
