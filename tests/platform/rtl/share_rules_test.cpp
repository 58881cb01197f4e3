// The rules for the files of a data folder that several accounts may share:
// the table that decides each use, and the file layer that keeps to it, as
// the users of a folder set up for sharing and of one that is not meet it.
#include "platform/rtl/ShareRules.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Ini.h"
#include "platform/rtl/RecordFile.h"
#include "platform/rtl/ShareNoticeText.h"

#include "DataFolderScope.h"
#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/acl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace rtl;
namespace fs = std::filesystem;

namespace {

// Accounts with no entry in the account database: none of their groups is
// known to be theirs alone, unless an identity says so.
constexpr uid_t kMe = 61030, kOther = 61032, kStranger = 61033;
constexpr gid_t kMine = 61030, kShare = 61031, kForeign = 61040;

// This user in the group kShare: with his own group kMine a primary group
// other accounts may share, or his private group; and a process of root.
const Identity kShared{kMe, kMine, {kShare}, std::nullopt};
const Identity kPrivate{kMe, kMine, {kShare}, kMine};
const Identity kRoot{0, 0, {}, std::nullopt};

struct stat Described(uid_t uid, gid_t gid, mode_t mode, nlink_t names = 1) {
    struct stat st {};
    st.st_uid = uid;
    st.st_gid = gid;
    st.st_mode = mode;
    st.st_nlink = names;
    return st;
}

// A folder, with the users and groups an ACL entry lets write it.
StatWithWriters FolderOf(uid_t uid, gid_t gid, mode_t mode, std::vector<uid_t> aclUsers = {},
                         std::vector<gid_t> aclGroups = {}) {
    StatWithWriters folder;
    folder.st = Described(uid, gid, S_IFDIR | mode);
    folder.aclUsers = std::move(aclUsers);
    folder.aclGroups = std::move(aclGroups);
    return folder;
}

// The folder with a default ACL that lets `made` write what is made there.
StatWithWriters WithDefault(StatWithWriters folder, StatWithWriters::Made made) {
    folder.made = std::move(made);
    return folder;
}

struct stat FileOf(gid_t gid, mode_t mode, nlink_t names = 1, uid_t owner = kMe) {
    return Described(owner, gid, S_IFREG | mode, names);
}

struct stat LinkOf(uid_t uid, gid_t gid, nlink_t names = 1) {
    return Described(uid, gid, S_IFLNK | 0777, names);
}

// What the notice names as the mend of a refusal by each rule.
Mend MendOf(int rule) {
    switch (rule) {
    case 4:
    case 5:
    case 6:
        return Mend::ShareRecipe;
    case 9:
        return Mend::RemoveSticky;
    default:
        return Mend::None;
    }
}

// The cause of a failure that a refusal by each rule brings: what the
// window then advises.
Cause CauseOfRefusal(int rule) {
    switch (rule) {
    case 1:
    case 3:
        return Cause::Link;
    case 2:
        return Cause::SecondName;
    case 4:
    case 5:
        return Cause::NotOfTheShare;
    case 6:
        return Cause::Unshared;
    case 9:
        return Cause::Sticky;
    default:
        return Cause::Other;
    }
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

// The administrators' page says each rule in full: its list of the rules
// has the numbers and titles of the table, and no other. Every numbered
// item under its heading counts, with the bold title that opens it.
TEST(ShareRules, TheDocumentListsTheRulesOfTheTable) {
    const std::string page = std::string(DORNEVAL_SOURCE_DIR) + "/docs/security.md";
    std::ifstream in(page);
    ASSERT_TRUE(in) << page;
    const std::regex item(R"(^(\d+)\. (?:\*\*(.+?)\.\*\*)?)");
    std::vector<std::pair<int, std::string>> listed, table;
    bool rules = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) rules = line == "## The rules of a data folder";
        std::smatch m;
        if (rules && std::regex_search(line, m, item)) listed.emplace_back(std::stoi(m[1]), m[2]);
    }
    for (const Rule& rule : kRules)
        table.emplace_back(rule.number, rule.title);
    EXPECT_EQ(listed, table) << page;
}

// The administrators' page on sharing sets a folder up with the commands the
// program prints in its notices, for the same placeholders: the one block of
// commands that starts with "chgrp" is ShareCommands, line for line.
TEST(ShareRules, TheSharingPageGivesTheCommandsOfTheNotices) {
    const std::string page = std::string(DORNEVAL_SOURCE_DIR) + "/docs/shared-folder.md";
    std::ifstream in(page);
    ASSERT_TRUE(in) << page;
    std::vector<std::string> recipes; // every fenced block whose first line starts with "chgrp"
    std::optional<std::string> block; // the block being read
    for (std::string line; std::getline(in, line);) {
        const std::size_t text = line.find_first_not_of(' ');
        const std::string_view trimmed =
            text == std::string::npos ? std::string_view() : std::string_view(line).substr(text);
        if (trimmed.starts_with("```")) {
            if (block && block->starts_with("chgrp")) recipes.push_back(*block);
            block = block ? std::nullopt : std::optional<std::string>(std::string());
        } else if (block) {
            *block += (block->empty() ? "" : "\n") + std::string(trimmed);
        }
    }
    EXPECT_EQ(recipes, std::vector<std::string>{ShareCommands("<group>", "<folder>")}) << page;
}

// Each use of a file, link or folder against the folder that holds it, by
// an identity: the rule that refuses it, or none. Identities and folders are
// values: no account is needed.
TEST(ShareRules, TheTableDecidesEveryUse) {
    const StatWithWriters own = FolderOf(kMe, kMine, 0755), setUp = FolderOf(0, kShare, 02775),
                          noSetgid = FolderOf(0, kShare, 0775), openToAll = FolderOf(0, 0, 01777),
                          foreignSetgid = FolderOf(0, kForeign, 02775), foreign = FolderOf(0, kForeign, 0775),
                          othersOnly = FolderOf(0, kShare, 0757), ofAnother = FolderOf(kOther, kMine, 0755),
                          ownGroupWrites = FolderOf(kMe, kMine, 0775), sticky = FolderOf(0, kShare, 03775),
                          ownSticky = FolderOf(kMe, kShare, 03775),
                          privateSticky = FolderOf(kMe, kMine, 01755);
    // With an ACL, the group's bits show the ACL's mask.
    const StatWithWriters aclOther = FolderOf(kMe, kMine, 0775, {kOther}),
                          aclMe = FolderOf(kMe, kMine, 0775, {kMe}),
                          aclRoot = FolderOf(kMe, kMine, 0775, {0}),
                          aclOwnGroup = FolderOf(kMe, kMine, 0775, {}, {kMine}),
                          aclShare = FolderOf(kMe, kMine, 0775, {}, {kShare});
    // A default ACL, which what is made takes: its named entries, its
    // owning group's and its others' entries that grant writing.
    const StatWithWriters defaultOther = WithDefault(own, {{kOther}, {}, false, false}),
                          defaultMe = WithDefault(own, {{kMe}, {}, false, false}),
                          defaultRoot = WithDefault(own, {{0}, {}, false, false}),
                          defaultOwnGroup = WithDefault(own, {{}, {kMine}, false, false}),
                          defaultShare = WithDefault(own, {{}, {kShare}, false, false}),
                          defaultOthers = WithDefault(own, {{}, {}, false, true}),
                          defaultGroup = WithDefault(own, {{}, {}, true, false}),
                          defaultGroupSetgid =
                              WithDefault(FolderOf(kMe, kShare, 02755), {{}, {}, true, false}),
                          defaultOtherSetUp =
                              WithDefault(FolderOf(kMe, kMine, 02775), {{kOther}, {}, false, false});
    const struct {
        const char* what;
        Use use;
        const Identity& who;
        StatWithWriters folder;
        struct stat st;
        int rule; // 0: allowed
    } cases[] = {
        // A folder of this user alone keeps only rules 1 and 2.
        {"own: private file read", Use::Read, kShared, own, FileOf(kMine, 0600), 0},
        {"own: file written in place", Use::WriteInPlace, kShared, own, FileOf(kForeign, 0600), 0},
        {"own: a second name", Use::WriteInPlace, kShared, own, FileOf(kMine, 0600, 2), 2},
        {"own: a second name replaced", Use::Replace, kShared, own, FileOf(kMine, 0600, 2), 2},
        {"own: made", Use::Make, kShared, own, own.st, 0},
        {"own: link of another account", Use::FollowLink, kShared, own, LinkOf(kOther, kMine), 1},
        {"own: link with two names", Use::FollowLink, kShared, own, LinkOf(kMe, kMine, 2), 1},
        {"own: root's link", Use::FollowLink, kShared, own, LinkOf(0, 0), 0},
        // A folder of another owner is one that others may write.
        {"other owner: private file read", Use::Read, kShared, ofAnother, FileOf(kShare, 0600), 4},
        // Group write of the user's own group: his alone only when it is his
        // private group.
        {"own group writes, private group", Use::Read, kPrivate, ownGroupWrites, FileOf(kMine, 0600), 0},
        {"own group writes, shared primary group", Use::Read, kShared, ownGroupWrites, FileOf(kMine, 0600),
         4},
        // An ACL entry that lets another user or group write.
        {"ACL: another user", Use::Read, kPrivate, aclOther, FileOf(kMine, 0600), 4},
        {"ACL: another user, replaced", Use::Replace, kPrivate, aclOther, FileOf(kMine, 0600), 5},
        {"ACL: this user", Use::Read, kPrivate, aclMe, FileOf(kMine, 0600), 0},
        {"ACL: root", Use::Read, kPrivate, aclRoot, FileOf(kMine, 0600), 0},
        {"ACL: his private group", Use::Read, kPrivate, aclOwnGroup, FileOf(kMine, 0600), 0},
        {"ACL: a group of others", Use::Read, kPrivate, aclShare, FileOf(kMine, 0600), 4},
        {"ACL: a group of others, its file", Use::Read, kPrivate, aclShare, FileOf(kMine, 0640), 0},
        // The README's share.
        {"share: file of the share written", Use::WriteInPlace, kShared, setUp, FileOf(kShare, 0664), 0},
        {"share: replaced", Use::Replace, kShared, setUp, FileOf(kShare, 0660), 0},
        {"share: group may not write", Use::WriteInPlace, kShared, setUp, FileOf(kShare, 0644), 5},
        {"share: private file written", Use::WriteInPlace, kShared, setUp, FileOf(kMine, 0600), 5},
        {"share: private file replaced", Use::Replace, kShared, setUp, FileOf(kMine, 0600), 5},
        {"share: private file read", Use::Read, kShared, setUp, FileOf(kMine, 0600), 4},
        {"share: group may not read", Use::Read, kShared, setUp, FileOf(kShare, 0620), 4},
        {"share: others may read", Use::Read, kShared, setUp, FileOf(kForeign, 0644), 0},
        {"share: group may write but not read", Use::WriteInPlace, kShared, setUp, FileOf(kShare, 0620), 4},
        {"share: made", Use::Make, kShared, setUp, setUp.st, 0},
        {"share: made, private group", Use::Make, kPrivate, setUp, setUp.st, 0},
        {"share: link of its group", Use::FollowLink, kShared, setUp, LinkOf(kMe, kShare), 0},
        {"share: link of another group", Use::FollowLink, kShared, setUp, LinkOf(0, 0), 3},
        {"share: another's file replaced", Use::Replace, kShared, setUp, FileOf(kShare, 0664, 1, kOther), 0},
        // With the sticky bit, only the owner of a name may rename over it.
        {"sticky: another's file replaced", Use::Replace, kShared, sticky, FileOf(kShare, 0664, 1, kOther),
         9},
        {"sticky: another's file written in place", Use::WriteInPlace, kShared, sticky,
         FileOf(kShare, 0664, 1, kOther), 0},
        {"sticky: another's file read", Use::Read, kShared, sticky, FileOf(kShare, 0664, 1, kOther), 0},
        {"sticky: own file replaced", Use::Replace, kShared, sticky, FileOf(kShare, 0664), 0},
        {"sticky: made", Use::Make, kShared, sticky, sticky.st, 0},
        {"sticky, the folder's owner: replaced", Use::Replace, kShared, ownSticky,
         FileOf(kShare, 0664, 1, kOther), 0},
        {"sticky, root: replaced", Use::Replace, kRoot, sticky, FileOf(kShare, 0664, 1, kOther), 0},
        {"sticky, not shared: replaced", Use::Replace, kShared, privateSticky, FileOf(kMine, 0644, 1, kOther),
         0},
        // Without the set-group-id bit the group's writing is asked all the
        // same: the accounts' common group gives every private file it.
        {"no setgid: group may not write", Use::WriteInPlace, kShared, noSetgid, FileOf(kShare, 0644), 5},
        {"no setgid: group may not write, replaced", Use::Replace, kShared, noSetgid, FileOf(kShare, 0644),
         5},
        {"no setgid: file of the share", Use::WriteInPlace, kShared, noSetgid, FileOf(kShare, 0664), 0},
        {"no setgid: made by a member", Use::Make, kShared, noSetgid, noSetgid.st, 0},
        {"no setgid: made by root", Use::Make, kRoot, foreign, foreign.st, 0},
        // Where a new file could not be of the share, nothing is made, and
        // no file is replaced (its replacement would be a new file).
        {"open to all: made", Use::Make, kShared, openToAll, openToAll.st, 6},
        {"open to all: replaced", Use::Replace, kShared, openToAll, FileOf(0, 0666), 6},
        {"open to all: this user's own file", Use::WriteInPlace, kShared, openToAll, FileOf(kMine, 0644), 5},
        {"open to all: readable file", Use::Read, kShared, openToAll, FileOf(kMine, 0644), 0},
        {"foreign group: made", Use::Make, kShared, foreign, foreign.st, 6},
        {"foreign group with setgid: made", Use::Make, kShared, foreignSetgid, foreignSetgid.st, 0},
        {"open to others only: made", Use::Make, kShared, othersOnly, othersOnly.st, 6},
        // A private folder whose default ACL lets another account write what
        // is made there is one others may write for making: nothing is made
        // that would not be of the share. What is there is read and written
        // as in a private folder.
        {"default ACL: another user, made", Use::Make, kPrivate, defaultOther, own.st, 6},
        {"default ACL: another user, replaced", Use::Replace, kPrivate, defaultOther, FileOf(kMine, 0600), 6},
        {"default ACL: another user, read", Use::Read, kPrivate, defaultOther, FileOf(kMine, 0600), 0},
        {"default ACL: another user, written in place", Use::WriteInPlace, kPrivate, defaultOther,
         FileOf(kMine, 0600), 0},
        {"default ACL: this user, made", Use::Make, kPrivate, defaultMe, own.st, 0},
        {"default ACL: root, made", Use::Make, kPrivate, defaultRoot, own.st, 0},
        {"default ACL: his private group, made", Use::Make, kPrivate, defaultOwnGroup, own.st, 0},
        {"default ACL: a group of others, made", Use::Make, kPrivate, defaultShare, own.st, 6},
        {"default ACL: others, made", Use::Make, kPrivate, defaultOthers, own.st, 6},
        {"default ACL: the owning group, private", Use::Make, kPrivate, defaultGroup, own.st, 0},
        {"default ACL: the owning group, shared primary", Use::Make, kShared, defaultGroup, own.st, 6},
        {"default ACL: the owning group, setgid", Use::Make, kPrivate, defaultGroupSetgid,
         defaultGroupSetgid.st, 6},
        {"default ACL: another user, set up for sharing", Use::Make, kPrivate, defaultOtherSetUp,
         defaultOtherSetUp.st, 0},
    };
    for (const auto& c : cases) {
        const std::optional<Refusal> refused = RefusalOf(c.use, c.folder, c.st, c.who, "nome");
        EXPECT_EQ(refused ? refused->rule : 0, c.rule) << c.what;
        if (refused) {
            EXPECT_FALSE(refused->reason.empty()) << c.what;
            EXPECT_EQ(refused->mend, MendOf(refused->rule)) << c.what;
            EXPECT_EQ(refused->cause, CauseOfRefusal(refused->rule)) << c.what;
        }
    }
    // A file with a second name that would be refused as not of the share
    // is refused as a file with a second name, with no command over the
    // share: it may be another account's link to a private file.
    const struct {
        const char* what;
        Use use;
        struct stat st;
        int rule;
    } named[] = {
        {"read, of another group", Use::Read, FileOf(kForeign, 0600, 2), 4},
        {"read, group may not read", Use::Read, FileOf(kShare, 0600, 3), 4},
        {"written in place", Use::WriteInPlace, FileOf(kForeign, 0600, 2), 2},
        {"replaced", Use::Replace, FileOf(kForeign, 0600, 2), 2},
    };
    for (const auto& c : named) {
        const std::optional<Refusal> refused = RefusalOf(c.use, setUp, c.st, kShared);
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->rule, c.rule) << c.what;
        EXPECT_EQ(refused->cause, Cause::SecondName) << c.what;
        EXPECT_EQ(refused->mend, Mend::None) << c.what;
        EXPECT_NE(refused->reason.find("più di un nome"), std::string::npos) << c.what;
    }
    EXPECT_EQ(NotGivenToTheShare().cause, Cause::Unshared);
    const std::optional<Refusal> sticky9 =
        RefusalOf(Use::Replace, sticky, FileOf(kShare, 0664, 1, kOther), kShared);
    ASSERT_TRUE(sticky9);
    EXPECT_NE(sticky9->reason.find("sticky"), std::string::npos) << sticky9->reason;
    EXPECT_NE(sticky9->reason.find("solo il proprietario del file"), std::string::npos) << sticky9->reason;
    const std::optional<Refusal> byDefault = RefusalOf(Use::Make, defaultOther, own.st, kPrivate);
    ASSERT_TRUE(byDefault);
    EXPECT_NE(byDefault->reason.find("ACL predefinita"), std::string::npos) << byDefault->reason;
    EXPECT_EQ(NotGivenToTheShare().rule, 6);
    EXPECT_EQ(NotGivenToTheShare().mend, Mend::ShareRecipe);
}

// What a file or folder made in a folder becomes (rule 7), and what a file
// that replaces another keeps (rule 8), from what the system made of it.
TEST(ShareRules, TheTableSaysWhatIsMade) {
    const StatWithWriters setUp = FolderOf(0, kShare, 02775), noSetgid = FolderOf(0, kShare, 0775),
                          own = FolderOf(kMe, kMine, 0755), ownGroupWrites = FolderOf(kMe, kMine, 0775),
                          privateSetgid = FolderOf(kMe, kForeign, 02750),
                          aclOther = FolderOf(kMe, kMine, 0775, {kOther}),
                          closed = FolderOf(0, kShare, 02755);
    const struct stat file = FileOf(kMine, 0644), fileOfShare = FileOf(kShare, 0644),
                      fileOfForeign = FileOf(kForeign, 0640), narrow = FileOf(kMine, 0600);
    const struct stat folderOfShare = Described(kMe, kShare, S_IFDIR | 02755),
                      folderOfShareNarrow = Described(kMe, kShare, S_IFDIR | 02700),
                      folderOfMine = Described(kMe, kMine, S_IFDIR | 0755);
    const struct {
        const char* what;
        const Identity& who;
        StatWithWriters folder;
        struct stat made;                    // as the system made it (umask, set-group-id bit)
        std::optional<struct stat> replaced; // the file it replaces, if any
        Becomes becomes;
    } cases[] = {
        // Made in the README's share: its group, and the group's writing
        // whatever the umask.
        {"share: file", kShared, setUp, fileOfShare, {}, {kShare, 0664}},
        {"share: file under umask 077", kShared, setUp, FileOf(kShare, 0600), {}, {kShare, 0660}},
        {"share: folder", kShared, setUp, folderOfShare, {}, {kShare, 02775}},
        {"share: folder under umask 077", kShared, setUp, folderOfShareNarrow, {}, {kShare, 02770}},
        {"share without setgid: file", kShared, noSetgid, file, {}, {kShare, 0664}},
        {"share without setgid: folder", kShared, noSetgid, folderOfMine, {}, {kShare, 0775}},
        {"share not granting its group writing", kShared, closed, fileOfShare, {}, {kShare, 0644}},
        {"ACL share: the folder's group", kPrivate, aclOther, file, {}, {kMine, 0664}},
        // Where only the default ACL lets others write what is made, it
        // takes the folder's group all the same.
        {"default ACL share: the folder's group",
         kShared,
         WithDefault(FolderOf(kMe, kShare, 0755), {{kOther}, {}, false, false}),
         file,
         {},
         {kShare, 0644}},
        // A folder of this user alone: the umask holds, but for the group's
        // writing of his private group where the folder grants it.
        {"own folder: file", kShared, own, file, {}, {kMine, 0644}},
        {"own folder: narrow file", kShared, own, narrow, {}, {kMine, 0600}},
        {"own folder, group writes: file", kPrivate, ownGroupWrites, file, {}, {kMine, 0664}},
        {"private setgid folder: new file", kShared, privateSetgid, fileOfForeign, {}, {kForeign, 0640}},
        // A replacement keeps the old file's group and bits, whatever the
        // folder's set-group-id bit gave the new one; never a set-user-id,
        // set-group-id or sticky bit.
        {"private setgid folder: rewritten",
         kShared,
         privateSetgid,
         fileOfForeign,
         FileOf(kMine, 0640),
         {kMine, 0640}},
        {"share: rewritten", kShared, setUp, fileOfShare, FileOf(kShare, 0664), {kShare, 0664}},
        // A file that grants its group nothing needs no group of its own.
        {"share: rewritten, narrow",
         kShared,
         setUp,
         fileOfShare,
         FileOf(kShare, 0600),
         {kShare, 0600, false}},
        {"own folder: private file of a foreign group",
         kShared,
         own,
         file,
         FileOf(kForeign, 0600),
         {kForeign, 0600, false}},
        {"own folder: file of another group rewritten",
         kShared,
         own,
         file,
         FileOf(kShare, 0640),
         {kShare, 0640}},
        {"special bits dropped", kShared, own, file, FileOf(kMine, 07775), {kMine, 0775}},
        {"set-group-id dropped", kShared, setUp, fileOfShare, FileOf(kShare, 02664), {kShare, 0664}},
    };
    for (const auto& c : cases) {
        const Becomes got = c.replaced ? Replacing(*c.replaced) : MadeIn(c.folder, c.made, c.who);
        EXPECT_EQ(got.group, c.becomes.group) << c.what;
        EXPECT_EQ(got.mode, c.becomes.mode) << c.what << ": " << std::oct << got.mode;
        EXPECT_EQ(got.groupRequired, c.becomes.groupRequired) << c.what;
    }
    // A folder made by one who may not give the share's group inherits the
    // set-group-id bit, which a change of mode would drop: it is made with
    // its group's bits from the start.
    const Identity outsider{61050, 61050, {}, 61050};
    const struct {
        const char* what;
        const Identity& who;
        StatWithWriters folder;
        bool withGroupsBits;
    } folders[] = {
        {"share, a member", kShared, setUp, false},
        {"share, its owner outside the group", outsider, setUp, true},
        {"share without setgid, outside the group", outsider, noSetgid, false},
        {"root", kRoot, setUp, false},
        {"own folder", kShared, own, false},
        {"private setgid folder", kShared, privateSetgid, false},
    };
    for (const auto& f : folders)
        EXPECT_EQ(MadeWithTheGroupsBits(f.folder, f.who), f.withGroupsBits) << f.what;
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
            SetShareNotice([&](const ShareNotice& notice) { told.push_back(ShareNoticeText(notice)); });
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
            EXPECT_NE(told[0].find("\n" + ShareCommands("<gruppo>", aperta.substr(0, aperta.size() - 1))),
                      std::string::npos)
                << told[0];
            SetShareNotice(nullptr);
        });
        // The commands it gives, run by the administrator for the share's
        // group, leave a folder that others may not write, without the
        // sticky bit, where every maker makes its file.
        const std::string script = tmp / "comandi.sh";
        TempFolder::Put(script,
                        ShareCommands(std::to_string(kShare), aperta.substr(0, aperta.size() - 1)) + "\n");
        ASSERT_EQ(std::system(("sh -e '" + script + "'").c_str()), 0);
        struct stat st {};
        ASSERT_EQ(::stat(aperta.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 02775u) << std::oct << st.st_mode;
        EXPECT_EQ(st.st_gid, kShare);
        ts::Bounded([&] {
            ts::BecomeUser(kMe, kMine, mask, {kShare});
            const DataFolderScope scope(aperta);
            for (const Maker& m : makers)
                EXPECT_EQ(FailureOf([&] { m.use(aperta + m.name); }), "none") << m.what;
        });
        fs::remove_all(aperta);
        fs::create_directories(aperta);
        ::chmod(aperta.c_str(), 01777);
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

// A private file of this user's own group, rewritten in a set-group-id
// folder that is not shared (mode 2750, the folder's group another one),
// keeps its own group: the folder's group never comes to read it. Run as an
// account outside the folder's group where the test is root's, else with a
// supplementary group of this process as the folder's group.
TEST(ShareRules, ARewrittenFileKeepsItsOwnGroupInASetgidFolder) {
    TempFolder tmp;
    const bool root = ::geteuid() == 0;
    gid_t folderGroup = kForeign;
    if (!root) {
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(n, 0)));
        groups.resize(static_cast<std::size_t>(std::max(::getgroups(n, groups.data()), 0)));
        const auto other =
            std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end()) GTEST_SKIP() << "needs root or a supplementary group";
        folderGroup = *other;
    } else if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string data = tmp / "data/", folder = data + "privata/";
    fs::create_directories(folder);
    const uid_t me = root ? kMe : ::geteuid();
    ASSERT_EQ(::chown(data.c_str(), me, uid_t(-1)), 0);
    ASSERT_EQ(::chown(folder.c_str(), me, folderGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02750), 0);
    const std::vector<Maker> makers = Makers(tmp / "foto.jpg");
    TempFolder::Put(tmp / "foto.jpg", "JPEG");
    ::chmod((tmp / "foto.jpg").c_str(), 0644);
    ts::Bounded([&] {
        if (root) ts::BecomeUser(kMe, kMine, 022);
        const gid_t mine = ::getegid();
        const DataFolderScope scope(data);
        for (const char* name : {"Fogli_di_Marcia.ini", "Parco_Automezzi.xls", "Scheda_Veicolo_1.jpg"}) {
            const std::string path = folder + name;
            TempFolder::Put(path, "VECCHIO");
            ASSERT_EQ(::chown(path.c_str(), uid_t(-1), mine), 0) << name;
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0) << name;
        }
        for (const Maker& m : makers) {
            if (std::string(m.what) == "archive append" || std::string(m.what) == "archive rewrite" ||
                std::string(m.what) == "folder")
                continue; // written in place, or new: the system's group
            EXPECT_EQ(FailureOf([&] { m.use(folder + m.name); }), "none") << m.what;
            struct stat st {};
            ASSERT_EQ(::stat((folder + m.name).c_str(), &st), 0) << m.what;
            EXPECT_EQ(st.st_gid, mine) << m.what;
            EXPECT_EQ(st.st_mode & 07777, 0640u) << m.what;
        }
        // A new file takes the folder's group, as the folder's owner chose.
        WriteWholeFile(folder + "nuovo.ini", "x");
        struct stat st {};
        ASSERT_EQ(::stat((folder + "nuovo.ini").c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, folderGroup);
    });
}

// In the same folder, a file of this user's in a group he is not in, which
// that group may read, is not replaced: the new one could not keep the
// group. One that grants its group nothing is.
TEST(ShareRules, AFileOfAGroupTheUserIsNotInIsReplacedOnlyWhenTheGroupMayNotRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of a group the user is not in is given only by root";
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string data = tmp / "data/", folder = data + "privata/";
    fs::create_directories(folder);
    ASSERT_EQ(::chown(data.c_str(), kMe, uid_t(-1)), 0);
    ASSERT_EQ(::chown(folder.c_str(), kMe, kForeign), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02750), 0);
    for (const mode_t mode : {mode_t(0640), mode_t(0600)}) {
        const std::string path = folder + "Fogli_di_Marcia.ini";
        TempFolder::Put(path, "VECCHIO");
        ASSERT_EQ(::chown(path.c_str(), kMe, kShare), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ts::Bounded([&] {
            ts::BecomeUser(kMe, kMine, 022);
            const DataFolderScope scope(data);
            const std::string message = FailureOf([&] { WriteWholeFile(path, "NUOVO"); });
            if (mode == 0640) {
                EXPECT_NE(message.find("non può mantenere il gruppo del file che sostituisce"),
                          std::string::npos)
                    << message;
                EXPECT_EQ(TempFolder::Get(path), "VECCHIO");
            } else {
                EXPECT_EQ(message, "none");
                EXPECT_EQ(TempFolder::Get(path), "NUOVO");
            }
        });
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        for (const std::string& name : Listing(folder))
            EXPECT_EQ(name.rfind(".dorneval-", 0), std::string::npos) << name;
    }
}

// In a share set up as the README says but with the sticky bit, a file of
// the share made by another account is not replaced: the refusal says why,
// and the file keeps its bytes with no temporary file left. Written in place
// it is (an archive); this user's own files are replaced.
TEST(ShareRules, AStickyShareReplacesOnlyTheUsersOwnFiles) {
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string share = tmp / "condivisa/";
    fs::create_directories(share);
    ASSERT_EQ(::chown(share.c_str(), 0, kShare), 0);
    ASSERT_EQ(::chmod(share.c_str(), 03775), 0);
    ts::Bounded([&] {
        ts::BecomeUser(kOther, kOther, 022, {kShare});
        const DataFolderScope scope(share);
        WriteWholeFile(share + "Fogli_di_Marcia.ini", "ALTRO");
        RecordFile(share + "Parco_Automezzi.pro", 4).Append(Rec("AAAA"));
    });
    ts::Bounded([&] {
        ts::BecomeUser(kMe, kMine, 022, {kShare});
        const DataFolderScope scope(share);
        const std::string message = FailureOf([&] { WriteWholeFile(share + "Fogli_di_Marcia.ini", "MIO"); });
        EXPECT_NE(message.find("sticky"), std::string::npos) << message;
        EXPECT_EQ(TempFolder::Get(share + "Fogli_di_Marcia.ini"), "ALTRO");
        EXPECT_EQ(FailureOf([&] { RecordFile(share + "Parco_Automezzi.pro", 4).Append(Rec("MMMM")); }),
                  "none");
        EXPECT_EQ(FailureOf([&] { WriteWholeFile(share + "Mio.ini", "1"); }), "none");
        EXPECT_EQ(FailureOf([&] { WriteWholeFile(share + "Mio.ini", "2"); }), "none");
        EXPECT_EQ(TempFolder::Get(share + "Mio.ini"), "2");
    });
    for (const std::string& name : Listing(share))
        EXPECT_EQ(name.rfind(".dorneval-", 0), std::string::npos) << name;
}

// A data folder of this user's own whose default ACL lets another account
// write what is made there: a file made there would take that entry, so
// nothing is made (rule 6, the default ACL named as the cause), nor
// replaced; what is there is still read. Without the entry, files are made.
TEST(ShareRules, ADefaultAclEntryForAnotherAccountKeepsAnythingFromBeingMade) {
    TempFolder tmp;
    const std::string data = tmp / "data/";
    fs::create_directories(data);
    ASSERT_EQ(::chmod(data.c_str(), 0700), 0);
    const DataFolderScope scope(data);
    EXPECT_EQ(FailureOf([&] { WriteWholeFile(data + "Fogli_di_Marcia.ini", "[A]\r\n"); }), "none");
    EXPECT_EQ(FailureOf([&] { RecordFile(data + "Parco_Automezzi.pro", 4).Append(Rec("AAAA")); }), "none");
    const std::string entry = "u::rwx,g::---,o::---,u:" + std::to_string(kOther) + ":rwx,m::rwx";
    acl_t acl = acl_from_text(entry.c_str());
    ASSERT_NE(acl, nullptr);
    const int set = acl_set_file(data.c_str(), ACL_TYPE_DEFAULT, acl);
    const int err = errno;
    acl_free(acl);
    if (set != 0 && (err == ENOTSUP || err == EOPNOTSUPP)) GTEST_SKIP() << "no ACLs on this file system";
    ASSERT_EQ(set, 0);
    const std::set<std::string> before = Listing(data);
    for (const Maker& m : Makers(data + "Parco_Automezzi.pro")) {
        if (m.name == "Parco_Automezzi.pro") continue; // there: rewritten in place, as in any private folder
        const std::string message = FailureOf([&] { m.use(data + m.name); });
        EXPECT_NE(message.find("ACL predefinita"), std::string::npos) << m.what << ": " << message;
    }
    const std::string replaced = FailureOf([&] { WriteWholeFile(data + "Fogli_di_Marcia.ini", "[B]\r\n"); });
    EXPECT_NE(replaced.find("ACL predefinita"), std::string::npos) << replaced;
    EXPECT_EQ(Listing(data), before);
    EXPECT_EQ(TempFolder::Get(data + "Fogli_di_Marcia.ini"), "[A]\r\n");
    EXPECT_EQ(FailureOf([&] { EXPECT_EQ(RecordFile(data + "Parco_Automezzi.pro", 4).Count(), 1); }), "none");
}

// A data folder of this user's own that an ACL entry lets another account
// write counts as one others may write: its private files are not read nor
// written, as in any shared folder. Without the entry they are.
TEST(ShareRules, AnAclEntryMakesTheFolderShared) {
    TempFolder tmp;
    const std::string data = tmp / "data/";
    fs::create_directories(data);
    ::chmod(data.c_str(), 0755);
    const std::string archive = data + "Parco_Automezzi.pro";
    TempFolder::Put(archive, "SEGRETO!");
    ::chmod(archive.c_str(), 0600);
    const DataFolderScope scope(data);
    EXPECT_EQ(FailureOf([&] { EXPECT_EQ(RecordFile(archive, 4).Count(), 2); }), "none");
    const std::string entry = "u::rwx,g::r-x,o::r-x,u:" + std::to_string(kOther) + ":rwx,m::rwx";
    acl_t acl = acl_from_text(entry.c_str());
    ASSERT_NE(acl, nullptr);
    const int set = acl_set_file(data.c_str(), ACL_TYPE_ACCESS, acl);
    acl_free(acl);
    if (set != 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) GTEST_SKIP() << "no ACLs on this file system";
    ASSERT_EQ(set, 0);
    const std::string read = FailureOf([&] { RecordFile(archive, 4).Count(); });
    EXPECT_NE(read.find("Il gruppo della cartella condivisa non può leggere il file."), std::string::npos)
        << read;
    EXPECT_NE(FailureOf([&] { RecordFile(archive, 4).Append(Rec("RRRR")); }), "none");
    EXPECT_EQ(TempFolder::Get(archive), "SEGRETO!");
}

// Files that root restored into the README's share with a plain copy: root's,
// of the share's group, mode 644. A member of the group whose write the
// system refuses gets the refusal of the rules, with its cause, and the
// notice of each file once, naming root as the owner who runs the share's
// commands. An account outside the group, whose write of a file of the
// share the system refuses (the group may write it), gets the system's
// reason: the rules have nothing against it.
TEST(ShareRules, AWriteTheSystemRefusesIsJudgedByTheRules) {
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(tmp.Path().c_str(), 0755);
    const std::string data = tmp / "condivisa/";
    fs::create_directories(data);
    ASSERT_EQ(::chown(data.c_str(), 0, kShare), 0);
    ::chmod(data.c_str(), 02775);
    const std::string archive = data + "Parco_Automezzi.pro", sheet = data + "Parco_Automezzi.xls",
                      settings = data + "Fogli_di_Marcia.ini";
    const struct {
        const char* what;
        std::string path;
        std::function<void()> write;
    } writes[] = {
        {"archive", archive, [&] { RecordFile(archive, 4).Append(Rec("RRRR")); }},
        {"whole file", sheet, [&] { WriteWholeFile(sheet, "x"); }},
        {"settings", settings, [&] { IniFile(settings).WriteString("Ufficio", "Nome", "Sede"); }},
    };
    // The settings' lock file, as the share leaves it: every account may
    // lock it.
    const std::string lock = data + ".Fogli_di_Marcia.ini.lock";
    TempFolder::Put(lock, "");
    ASSERT_EQ(::chown(lock.c_str(), 0, kShare), 0);
    ::chmod(lock.c_str(), 0664);
    const std::string notWritten =
        "Il gruppo della cartella condivisa non può scrivere il file: non viene scritto.";
    const struct {
        const char* who;
        uid_t uid;
        std::vector<gid_t> groups;
        mode_t mode;
        Cause cause;
        std::vector<std::string> reasons; // for each write
        bool told;
    } cases[] = {
        {"member, a copy of root's",
         kMe,
         {kShare},
         0644,
         Cause::NotOfTheShare,
         {notWritten, notWritten, notWritten},
         true},
        {"outside the group, a file of the share",
         kOther,
         {},
         0664,
         Cause::Denied,
         {"Accesso negato.", "Accesso negato.", "Accesso negato."},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        for (const auto& w : writes) {
            TempFolder::Put(w.path, "RRRR");
            ASSERT_EQ(::chown(w.path.c_str(), 0, kShare), 0);
            ::chmod(w.path.c_str(), c.mode);
        }
        ts::Bounded([&] {
            ts::BecomeUser(c.uid, kMine, 022, c.groups);
            const DataFolderScope scope(data);
            std::vector<std::string> told;
            SetShareNotice([&](const ShareNotice& notice) {
                told.push_back(notice.file + " " + notice.refusal.reason + " " + notice.owner);
            });
            std::vector<std::string> expected;
            for (int twice = 0; twice < 2; ++twice)
                for (std::size_t i = 0; i < std::size(writes); ++i) {
                    const auto& w = writes[i];
                    try {
                        w.write();
                        ADD_FAILURE() << w.what << " written";
                    } catch (const FileError& e) {
                        const std::string message = e.what();
                        EXPECT_EQ(message.substr(message.find('\n') + 1), c.reasons[i]) << w.what;
                        EXPECT_EQ(e.Cause(), c.cause) << w.what;
                    }
                    if (c.told && twice == 0) expected.push_back(w.path + " " + notWritten + " root");
                }
            EXPECT_EQ(told, expected);
            SetShareNotice({});
        });
        for (const auto& w : writes)
            EXPECT_EQ(TempFolder::Get(w.path), "RRRR") << w.what;
    }
}
