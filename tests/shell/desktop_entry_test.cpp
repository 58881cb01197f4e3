// The package's menu entry (shell/dorneval.desktop) as a desktop reads it:
// accepted by the freedesktop validator, loaded and started through GLib's
// launcher (what GNOME and gtk-launch use): it starts the command
// "dorneval" found in PATH, as it is (no environment, no folder of its own),
// with the icon of the icon theme.
#include "platform/rtl/Files.h"
#include "tests/support/Accounts.h"
#include "tests/support/FolderContents.h"

#include <chrono>
#include <cstdlib>
#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string kEntry = std::string(DORNEVAL_SOURCE_DIR) + "/shell/dorneval.desktop";

} // namespace

// The validator's verdict on a desktop entry: empty when it accepts the file
// without a word, its complaints otherwise.
std::string ValidateDesktopEntry(const std::string& path) {
    std::string said;
    const int status = ts::RunProgram({"sh", "-c", "exec desktop-file-validate \"$0\" 1>&2", path}, &said);
    if (status != 0) return "rejected (" + std::to_string(status) + "): " + said;
    return said;
}

TEST(DesktopEntry, TheValidatorAcceptsIt) {
    EXPECT_EQ(ValidateDesktopEntry(kEntry), "");
}

namespace {

// A stand-in for the installed program, first in PATH while the test runs
// (GLib takes an entry whose command is nowhere in PATH for no entry): it
// records how many arguments it was given and the data folder named to it
// ("unset" when none) into `record`.
class EntryInPath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(cartella.path.empty());
        const std::string bin = cartella.path + "bin/";
        ASSERT_EQ(::mkdir(bin.c_str(), 0755), 0);
        record = cartella.path + "avviato";
        rtl::WriteWholeFile(bin + "dorneval",
                            "#!/bin/sh\n{ echo \"args=$#\"; echo \"home=${DORNEVAL_HOME-unset}\"; } > '" +
                                record + ".tmp' && mv '" + record + ".tmp' '" + record + "'\n");
        ASSERT_EQ(::chmod((bin + "dorneval").c_str(), 0755), 0);
        ::setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

    ts::CartellaPrivata cartella;
    std::string record;
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
};

} // namespace

// What a menu shows and what it starts, as GLib reads the entry.
TEST_F(EntryInPath, NamesTheProgramItsIconAndItsItalianTexts) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(kEntry.c_str());
    ASSERT_NE(info, nullptr) << ts::Leggi(kEntry);
    GAppInfo* app = G_APP_INFO(info);
    EXPECT_STREQ(g_app_info_get_name(app), "Dorneval");
    EXPECT_STREQ(g_app_info_get_description(app),
                 "Parco automezzi, scadenze, planner, conduttori, fogli di marcia e registro visitatori");
    EXPECT_STREQ(g_desktop_app_info_get_generic_name(info), "Gestione parco automezzi");
    EXPECT_STREQ(g_desktop_app_info_get_categories(info), "Office;");
    // The command alone: no environment set, no folder to start in (the
    // program chooses its data folder itself and starts where the launcher
    // is, normally the home folder).
    EXPECT_STREQ(g_app_info_get_commandline(app), "dorneval");
    EXPECT_FALSE(g_desktop_app_info_has_key(info, "Path"));
    EXPECT_FALSE(g_desktop_app_info_get_boolean(info, "Terminal"));
    EXPECT_TRUE(g_app_info_should_show(app));
    // The icon is the theme's "dorneval" (hicolor's, from the package).
    GIcon* icon = g_app_info_get_icon(app);
    ASSERT_TRUE(icon && G_IS_THEMED_ICON(icon));
    const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
    ASSERT_TRUE(names && names[0]);
    EXPECT_STREQ(names[0], "dorneval");
    g_object_unref(info);
}

// Started through GLib's launcher, it runs the "dorneval" of PATH with no
// argument and no DORNEVAL_HOME of its own making.
TEST_F(EntryInPath, TheLauncherStartsTheCommandOfPath) {
    const char* oldHome = std::getenv("DORNEVAL_HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::unsetenv("DORNEVAL_HOME");
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(kEntry.c_str());
    ASSERT_NE(info, nullptr);
    GError* error = nullptr;
    const bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    g_object_unref(info);
    if (oldHome) ::setenv("DORNEVAL_HOME", keptHome.c_str(), 1);
    EXPECT_TRUE(launched) << (error ? error->message : "");
    if (error) g_error_free(error);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!rtl::FileExists(record) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ts::Leggi(record), "args=0\nhome=unset\n");
}
