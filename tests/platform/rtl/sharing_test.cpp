// Who besides the user may change a place: another owner, the others' write
// bit, group write for a group that holds other accounts; and the first such
// place on the way to a program.
#include "platform/rtl/Sharing.h"

#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <string>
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

} // namespace

// The places above a program, as root sees them: each case names the first
// that another account may change, or nothing.
TEST(Sharing, FindsTheFirstPlaceOnTheWayThatOthersMayChange) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners other than the user can be given only as root";
    TempFolder t;
    ASSERT_EQ(::chmod(t.Path().c_str(), 0755), 0);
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
// primary group, bearing his name, listing no other member. Each other kind
// counts as a group of other accounts, and its write bit makes a folder one
// that others may write, without asking who else has it as primary group.
TEST(Sharing, AGroupIsTheUsersAloneOnlyWhenNothingElseMayBeInIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "accounts can be made only as root";
    const std::string tag = "dvtest" + std::to_string(::getpid());
    const std::string privato = tag + "u", altro = tag + "v", elenca = tag + "w", gruppo = tag + "g",
                      soloLui = tag + "h";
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
    };
    TempFolder t;
    ASSERT_EQ(::chmod(t.Path().c_str(), 0755), 0);
    for (const auto& c : cases) {
        const std::string folder = t / c.what;
        Make(folder, true, 0775, uid(c.user), gid(c.group));
        ts::Bounded([&] {
            const passwd* pw = ::getpwnam(c.user.c_str());
            ts::BecomeUser(pw->pw_uid, pw->pw_gid);
            EXPECT_EQ(rtl::GroupOfThisUserAlone(gid(c.group)), c.alone) << c.what;
            struct stat st {};
            ASSERT_EQ(::stat(folder.c_str(), &st), 0);
            EXPECT_EQ(rtl::OthersMayWrite(st), !c.alone) << c.what;
            // Without group write, no group is anybody's way in.
            st.st_mode &= ~S_IWGRP;
            EXPECT_FALSE(rtl::OthersMayWrite(st)) << c.what;
        });
    }
}
