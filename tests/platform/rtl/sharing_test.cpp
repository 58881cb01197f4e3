// Who besides the user may change a place: another owner, the others' write
// bit, group write for a group that holds other accounts; and the first such
// place on the way to a program.
#include "platform/rtl/Sharing.h"

#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A folder or file made with its owner, group and mode set as given.
void Make(const std::string& path, bool folder, mode_t mode, uid_t owner = 0, gid_t group = 0) {
    if (folder)
        std::filesystem::create_directory(path);
    else
        TempFolder::Put(path, "#!/bin/sh\n");
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Gives `path` an ACL entry that lets the user or group `who` ("u:4242")
// write it; false when the file system has no ACLs.
bool GiveWrite(const std::string& path, const std::string& who) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    const std::string text =
        std::string("u::rwx,g::r-x,o::r-x,m::rwx,") + who + ":rw" + (S_ISDIR(st.st_mode) ? "x" : "-");
    acl_t acl = acl_from_text(text.c_str());
    EXPECT_NE(acl, nullptr) << text;
    const int set = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
    const int err = errno;
    acl_free(acl);
    if (set != 0 && (err == ENOTSUP || err == EOPNOTSUPP)) return false;
    EXPECT_EQ(set, 0) << path << ": " << err;
    return true;
}

} // namespace

// Who may write, decided from an identity and what was seen: the owner, the
// mode bits, and the named entries of an ACL, the mask allowing.
TEST(Sharing, OthersMayWriteDecidesFromTheIdentityAndTheAcl) {
    const rtl::Identity me{1000, 1000, {100}, 1000}, shared{1000, 100, {}, std::nullopt}, root{0, 0, {}, 0};
    const auto seen = [](uid_t owner, gid_t group, mode_t mode, std::vector<uid_t> users = {},
                         std::vector<gid_t> groups = {}) {
        rtl::StatWithWriters s;
        s.st.st_uid = owner;
        s.st.st_gid = group;
        s.st.st_mode = S_IFDIR | mode;
        s.aclUsers = std::move(users);
        s.aclGroups = std::move(groups);
        return s;
    };
    const struct {
        const char* what;
        const rtl::Identity& who;
        rtl::StatWithWriters seen;
        bool others;
    } cases[] = {
        {"his own", me, seen(1000, 1000, 0755), false},
        {"root's", me, seen(0, 0, 0755), false},
        {"another's", me, seen(1001, 1000, 0755), true},
        {"others write", me, seen(1000, 1000, 0757), true},
        {"his private group writes", me, seen(1000, 1000, 0775), false},
        {"a group of others writes", me, seen(1000, 100, 0775), true},
        {"his primary group, not private, writes", shared, seen(1000, 100, 0775), true},
        {"root's private group writes, as root", root, seen(0, 0, 0775), false},
        {"ACL: another user", me, seen(1000, 1000, 0775, {1001}), true},
        {"ACL: himself", me, seen(1000, 1000, 0775, {1000}), false},
        {"ACL: root", me, seen(1000, 1000, 0775, {0}), false},
        {"ACL: his private group", me, seen(1000, 1000, 0775, {}, {1000}), false},
        {"ACL: a group he is in", me, seen(1000, 1000, 0775, {}, {100}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::OthersMayWrite(c.seen, c.who), c.others) << c.what;
}

namespace {

// A folder holding a program, both of mode 755, in the temporary folder `t`.
struct ProgramFolder {
    std::string folder, program;
    explicit ProgramFolder(const TempFolder& t) : folder(t / "cartella"), program(t / "cartella/dorneval") {
        EXPECT_EQ(::chmod(t.Path().c_str(), 0755), 0);
        std::filesystem::create_directory(folder);
        EXPECT_EQ(::chmod(folder.c_str(), 0755), 0);
        TempFolder::Put(program, "#!/bin/sh\n");
        EXPECT_EQ(::chmod(program.c_str(), 0755), 0);
    }
};

// Why the places on the way to the temporary folder `t` (of mode 755) hide
// those below it: one of them others may change (TMPDIR may name such a
// folder). Empty when none.
std::string OpenAbove(const TempFolder& t) {
    const std::string above = rtl::WritableByOthersOnTheWay(t.Path()).place;
    return above.empty()
               ? ""
               : "other accounts may change " + above + ", on the way to the test's temporary folder";
}

} // namespace

// An ACL entry for another user, read from the file or folder opened (O_PATH
// too), on a folder and a file: each counts as one others may write; an
// entry whose writing the mask takes away does not.
TEST(Sharing, AnAclEntryForAnotherUserIsSeen) {
    TempFolder t;
    const ProgramFolder p(t);
    const std::string other = "u:" + std::to_string(::geteuid() + 4242);
    for (const std::string& path : {p.program, p.folder}) {
        if (!GiveWrite(path, other)) GTEST_SKIP() << "no ACLs on this file system";
        for (const int flags : {O_RDONLY, O_PATH}) {
            const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
            ASSERT_GE(fd, 0) << path;
            rtl::StatWithWriters seen;
            EXPECT_TRUE(rtl::FstatWithWriters(fd, seen)) << path;
            EXPECT_EQ(seen.aclUsers, std::vector<uid_t>{::geteuid() + 4242}) << path;
            EXPECT_TRUE(rtl::OthersMayWriteOpened(fd)) << path << " " << flags;
            ::close(fd);
        }
        // The mask without writing: the entry writes nothing.
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
        const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        EXPECT_FALSE(rtl::OthersMayWriteOpened(fd)) << path;
        ::close(fd);
    }
}

// The same entries on the way to a program: the program, then its folder, is
// the first place on the way that others may change, until the mask takes
// the entry's writing away. Seen only where nothing above the test's
// temporary folder may be changed by others (TMPDIR may name such a folder).
TEST(Sharing, AnAclEntryOnTheWayToAProgramIsFound) {
    TempFolder t;
    const ProgramFolder p(t);
    if (const std::string why = OpenAbove(t); !why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(rtl::WritableByOthersOnTheWay(p.program).place, "");
    const std::string other = "u:" + std::to_string(::geteuid() + 4242);
    for (const std::string& path : {p.program, p.folder}) {
        if (!GiveWrite(path, other)) GTEST_SKIP() << "no ACLs on this file system";
        EXPECT_EQ(rtl::WritableByOthersOnTheWay(p.program).place, path);
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    }
    EXPECT_EQ(rtl::WritableByOthersOnTheWay(p.program).place, "");
}

// The places above a program, as root sees them: each case names the first
// that another account may change, or nothing.
TEST(Sharing, FindsTheFirstPlaceOnTheWayThatOthersMayChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners other than the user can be given only as root";
    TempFolder t;
    ASSERT_EQ(::chmod(t.Path().c_str(), 0755), 0);
    if (const std::string why = OpenAbove(t); !why.empty()) GTEST_SKIP() << why;
    const std::string base = t.Path();
    const uid_t other = 4242;
    Make(base + "proprio", true, 0755);
    Make(base + "proprio/dorneval", false, 0755);
    Make(base + "aperta", true, 0777);
    Make(base + "aperta/dorneval", false, 0755);
    Make(base + "scrivibile", false, 0757);
    Make(base + "altrui", true, 0755, other);
    Make(base + "altrui/dorneval", false, 0755);
    Make(base + "file-altrui", false, 0755, other);
    Make(base + "sticky", true, 01777);
    Make(base + "sticky/proprio", true, 0755);
    Make(base + "sticky/proprio/dorneval", false, 0755);
    Make(base + "sticky/dorneval", false, 0755);
    Make(base + "sticky-altrui", true, 01777, other);
    Make(base + "sticky-altrui/proprio", true, 0755);
    Make(base + "sticky-altrui/proprio/dorneval", false, 0755);
    std::filesystem::create_symlink(base + "aperta/dorneval", base + "proprio/collegamento");

    const struct {
        std::string program;
        std::string expected;
    } cases[] = {
        {base + "proprio/dorneval", ""},
        {base + "aperta/dorneval", base + "aperta"},
        {base + "scrivibile", base + "scrivibile"},
        {base + "altrui/dorneval", base + "altrui"},
        {base + "file-altrui", base + "file-altrui"},
        // A sticky folder of root above the program's own folder (/tmp), not
        // as its own folder, nor one of another account.
        {base + "sticky/proprio/dorneval", ""},
        {base + "sticky/dorneval", base + "sticky"},
        // A folder, as the program's own folder.
        {base + "sticky/proprio", ""},
        {base + "sticky", base + "sticky"},
        {base + "sticky-altrui/proprio/dorneval", base + "sticky-altrui"},
        // Where the link leads, not the link.
        {base + "proprio/collegamento", base + "aperta"},
    };
    for (const auto& c : cases) {
        const rtl::Exposure found = rtl::WritableByOthersOnTheWay(c.program);
        EXPECT_EQ(found.place, c.expected) << c.program;
        EXPECT_EQ(found.err, 0) << c.program;
    }
    // What cannot be examined is told apart, with the system's reason.
    const rtl::Exposure missing = rtl::WritableByOthersOnTheWay(base + "manca/dorneval");
    EXPECT_EQ(missing.place, base + "manca/dorneval");
    EXPECT_EQ(missing.err, ENOENT);
}

// A group is the user's alone only when nothing else may be in it: his
// primary group, bearing his name, listing no other member, and no other
// account listed has it as its primary group. Each other kind counts as a
// group of other accounts, and its write bit makes a folder one that others
// may write.
TEST(Sharing, AGroupIsTheUsersAloneOnlyWhenNothingElseMayBeInIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "accounts can be made only as root";
    TempFolder t;
    ASSERT_EQ(::chmod(t.Path().c_str(), 0755), 0);
    if (const std::string why = ts::UnreachableByOthers(t.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string tag = "dvtest" + std::to_string(::getpid());
    const std::string privato = tag + "u", altro = tag + "v", elenca = tag + "w", gruppo = tag + "g",
                      soloLui = tag + "h", ospitante = tag + "x", ospite = tag + "y";
    struct Made {
        std::vector<std::vector<std::string>> undo;
        ~Made() {
            const ts::Serialized one;
            for (auto it = undo.rbegin(); it != undo.rend(); ++it)
                ts::RunProgram(*it);
        }
    } made;
    {
        const ts::Serialized one;
        ts::Accounts::RemoveLeftovers();
        const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> steps = {
            // A private group: named as the user, his primary group, no member listed.
            {{"useradd", "-M", "-U", "-s", "/usr/sbin/nologin", privato}, {"userdel", privato}},
            // A primary group under another name, which other accounts may share.
            {{"groupadd", gruppo}, {"groupdel", gruppo}},
            {{"useradd", "-M", "-N", "-g", gruppo, "-s", "/usr/sbin/nologin", altro}, {"userdel", altro}},
            // A private group that lists another member.
            {{"useradd", "-M", "-U", "-s", "/usr/sbin/nologin", elenca}, {"userdel", elenca}},
            {{"usermod", "-a", "-G", elenca, privato}, {"true"}},
            // A group that lists only the user, named otherwise.
            {{"groupadd", soloLui}, {"groupdel", soloLui}},
            {{"usermod", "-a", "-G", soloLui, altro}, {"true"}},
            // A private group that another account has as its primary group.
            {{"useradd", "-M", "-U", "-s", "/usr/sbin/nologin", ospitante}, {"userdel", ospitante}},
            {{"useradd", "-M", "-N", "-g", ospitante, "-s", "/usr/sbin/nologin", ospite},
             {"userdel", ospite}},
        };
        for (const auto& [step, back] : steps) {
            std::string errors;
            if (ts::RunProgram(step, &errors) != 0) GTEST_SKIP() << step[0] << " refused: " << errors;
            made.undo.push_back(back);
        }
    }
    const auto uid = [](const std::string& name) { return ::getpwnam(name.c_str())->pw_uid; };
    const auto gid = [](const std::string& name) { return ::getgrnam(name.c_str())->gr_gid; };
    const struct {
        const char* what;
        std::string user, group;
        bool alone;
    } cases[] = {
        {"the private group of the user", privato, privato, true},
        {"his primary group under another name", altro, gruppo, false},
        {"a group named as the user listing another member", elenca, elenca, false},
        {"a group listing only him, named otherwise", altro, soloLui, false},
        {"another user's private group", privato, elenca, false},
        {"a private group another account has as primary group", ospitante, ospitante, false},
    };
    for (const auto& c : cases) {
        const std::string folder = t / c.what;
        Make(folder, true, 0775, uid(c.user), gid(c.group));
        ts::Bounded([&] {
            const passwd* pw = ::getpwnam(c.user.c_str());
            ts::BecomeUser(pw->pw_uid, pw->pw_gid);
            EXPECT_EQ(rtl::GroupOfThisUserAlone(gid(c.group), rtl::ThisProcess()), c.alone) << c.what;
            rtl::StatWithWriters seen;
            const int fd = ::open(folder.c_str(), O_PATH | O_CLOEXEC);
            ASSERT_TRUE(rtl::FstatWithWriters(fd, seen)) << c.what;
            ::close(fd);
            EXPECT_EQ(rtl::OthersMayWrite(seen, rtl::ThisProcess()), !c.alone) << c.what;
            // Without group write, no group is anybody's way in.
            seen.st.st_mode &= ~S_IWGRP;
            EXPECT_FALSE(rtl::OthersMayWrite(seen, rtl::ThisProcess())) << c.what;
        });
    }
}
