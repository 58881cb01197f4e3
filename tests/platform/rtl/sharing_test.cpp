// Who besides the user may change a place: another owner, the others' write
// bit, group write for a group that holds other accounts; and the first such
// place on the way to a program.
#include "platform/rtl/Sharing.h"

#include "TempFolder.h"
#include "tests/support/Accounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
        {base + "manca/dorneval", base + "manca/dorneval"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::WritableByOthersOnTheWay(c.program), c.expected) << c.program;
}

// Group write matters only for a group that holds another account: a group
// of the user alone (a private group) grants nobody else anything.
TEST(Sharing, GroupWriteCountsForAGroupWithOtherAccounts) {
    ts::Accounts condiviso(1);
    if (!condiviso.Made()) GTEST_SKIP() << condiviso.WhyNot();
    // A group with no account in it, as a private group is for its user
    // (named as the accounts' leftovers are, so that a killed run's is
    // removed by the next).
    const std::string nome = "dvtest" + std::to_string(::getpid()) + "p";
    std::string errori;
    if (ts::RunProgram({"groupadd", nome}, &errori) != 0) GTEST_SKIP() << "groupadd refused: " << errori;
    struct Via {
        std::string nome;
        ~Via() { ts::RunProgram({"groupdel", nome}); }
    } via{nome};
    const group* gr = ::getgrnam(nome.c_str());
    ASSERT_NE(gr, nullptr);
    const gid_t privato = gr->gr_gid;
    TempFolder t;
    ASSERT_EQ(::chmod(t.Path().c_str(), 0755), 0);
    struct stat st {};
    for (const auto& [group, shared] : {std::pair{condiviso.Group(), true}, std::pair{privato, false}}) {
        const std::string folder = t / ("cartella-" + std::to_string(group));
        Make(folder, true, 0775, 0, group);
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(rtl::GroupOfThisUserAlone(group), !shared) << group;
        EXPECT_EQ(rtl::OthersMayWrite(st), shared) << group;
        Make(folder + "/dorneval", false, 0755);
        EXPECT_EQ(rtl::WritableByOthersOnTheWay(folder + "/dorneval"), shared ? folder : "") << group;
        // Without group write, the group is nobody's way in.
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_FALSE(rtl::OthersMayWrite(st)) << group;
    }
}
