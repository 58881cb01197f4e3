// The file layer on a data folder that the users of a group share: the modes
// of the files it makes, hard links planted by another user, folders swapped
// for links while a write goes on, lock waits that must leave nothing
// behind, lock files that cannot serve, and the words of its messages.
#include "platform/rtl/Files.h"
#include "platform/rtl/Locks.h"

#include "platform/rtl/Ini.h"
#include "platform/rtl/RecordFile.h"
#include "platform/rtl/Sharing.h"

#include "DataFolderScope.h"
#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/LockHolder.h"
#include "tests/support/ReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace rtl;
namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

std::size_t Entries(const char* folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

// The C library's English text of any error, found in `text`: empty when
// there is none.
std::string EnglishIn(const std::string& text) {
    for (int e = 1; e < 134; ++e) {
        const std::string english = std::strerror(e);
        if (english.rfind("Unknown error", 0) == 0) continue;
        if (text.find(english) != std::string::npos) return english;
    }
    return {};
}

// Every way the program writes into an existing file: in place (an archive)
// or by a file renamed over it; `src` is what a copy copies.
struct Writer {
    const char* what;
    std::function<void(const std::string& path)> write;
};
std::vector<Writer> Writers(const std::string& src) {
    return {
        {"whole file", [](const std::string& p) { WriteWholeFile(p, "x"); }},
        {"in blocks",
         [](const std::string& p) { WriteFileInBlocks(p, [](BlockWriter& w) { w.Write("x"); }); }},
        {"copy", [src](const std::string& p) { CopyFile(src, p); }},
        {"archive append", [](const std::string& p) { RecordFile(p, 4).Append(Rec("RRRR")); }},
        {"archive rewrite", [](const std::string& p) { RecordFile(p, 4).Write(Rec("RRRR")); }},
        {"archive update",
         [](const std::string& p) {
             std::vector<std::uint8_t> r(4);
             RecordFile(p, 4).Update(0, r, [&](std::size_t) { std::fill(r.begin(), r.end(), 'R'); });
         }},
        {"settings", [](const std::string& p) { IniFile(p).WriteString("A", "k", "v"); }},
    };
}

// The reason of a failure: its second line.
std::string ReasonOf(const std::string& message) {
    const std::size_t line = message.find('\n');
    return line == std::string::npos ? std::string() : message.substr(line + 1);
}

} // namespace

// Under the umask 022, every kind of file the program makes inside the data
// folder grants its group writing when the folder it is made in does: a
// whole file, one written in blocks, a copy, an archive written or made to be
// read, a lock file and a folder. In a folder the group of another account
// may write, without the set-group-id bit, the new one takes the folder's
// group first. In a folder of mode 755, and outside the data folder, the
// umask holds. A file replaced keeps its permission bits and group, and
// never a set-user-id, set-group-id or sticky bit.
TEST(SharedFolder, NewFilesGrantTheirGroupWritingWhenTheirFolderDoes) {
    constexpr gid_t kShare = 61005;
    TempFolder tmp;
    const std::string data = tmp / "data/";
    fs::create_directories(data + "chiusa");
    fs::create_directories(data + "senza");
    fs::create_directories(tmp / "fuori");
    ::chmod(data.c_str(), 02775);
    ::chmod((data + "chiusa").c_str(), 0755);
    // As root, a folder of another group; a plain user's stays the user's.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((data + "senza").c_str(), uid_t(-1), kShare), 0);
    }
    ::chmod((data + "senza").c_str(), 0775);
    ::chmod((tmp / "fuori").c_str(), 0775);
    TempFolder::Put(tmp / "src", "COPIA");
    const struct {
        const char* what;
        std::string name; // as made in a folder
        std::function<void(const std::string& path)> make;
    } makers[] = {
        {"whole file", "f.ini", [](const std::string& p) { WriteWholeFile(p, "x"); }},
        {"in blocks", "f.xls",
         [](const std::string& p) { WriteFileInBlocks(p, [](BlockWriter& w) { w.Write("x"); }); }},
        {"copy", "f.pdf", [&](const std::string& p) { CopyFile(tmp / "src", p); }},
        {"archive", "f.pro", [](const std::string& p) { RecordFile(p, 4).Append(Rec("RRRR")); }},
        {"archive made to be read", "f.pln", [](const std::string& p) { RecordFile(p, 4).Count(); }},
        {"lock file", ".f.dll.lock",
         [](const std::string& p) {
             const std::string guarded = p.substr(0, p.rfind('/') + 1) + "f.dll";
             IniFile(guarded).WriteString("A", "k", "v");
         }},
        {"folder", "Autoparco", [](const std::string& p) { CreateFolders(p + "/Foto"); }},
    };
    const struct {
        std::string folder;
        mode_t file, made; // the modes of a new file and of a new folder
        bool share;        // a new one takes the group kShare
    } folders[] = {
        {data, 0664, 02775, false},
        {data + "senza/", 0664, 0775, ::geteuid() == 0},
        {data + "chiusa/", 0644, 0755, false},
        {tmp / "fuori/", 0644, 0755, false},
    };
    ts::Bounded([&] {
        ::umask(022);
        const DataFolderScope scope(data);
        for (const auto& f : folders)
            for (const auto& m : makers) {
                const bool folder = std::string(m.what) == "folder";
                m.make(f.folder + m.name);
                const std::vector<std::string> made = {f.folder + m.name, f.folder + m.name + "/Foto"};
                for (std::size_t i = 0; i < (folder ? 2 : 1); ++i) {
                    EXPECT_EQ(ModeOf(made[i]), folder ? f.made : f.file) << m.what << " in " << f.folder;
                    struct stat st {};
                    ASSERT_EQ(::stat(made[i].c_str(), &st), 0) << made[i];
                    if (f.share) {
                        EXPECT_EQ(st.st_gid, kShare) << m.what << " in " << f.folder;
                    }
                }
            }
        // What a rename replaces keeps its permission bits and group
        // (another group than this user's where the test may give it one),
        // also an old file large enough to be removed after the write. Where
        // this user's group may hold other accounts (a user id with no
        // account entry has no group of its own), the data folder is a
        // share: an old file that its group may not write is refused there,
        // and kept.
        const gid_t group = ::geteuid() == 0 ? kShare : ::getegid();
        const bool share = ::geteuid() != 0 && !GroupOfThisUserAlone(group, ThisProcess());
        const struct {
            mode_t old, kept;
        } modes[] = {{0640, 0640}, {0600, 0600}, {0664, 0664}, {02664, 0664}, {07775, 0775}};
        for (const std::size_t size : {std::size_t(3), std::size_t(2) << 20})
            for (const auto& mode : modes) {
                TempFolder::Put(data + "old.ini", std::string(size, 'o'));
                ASSERT_EQ(::chown((data + "old.ini").c_str(), uid_t(-1), group), 0);
                ::chmod((data + "old.ini").c_str(), mode.old);
                if (share && !(mode.old & S_IWGRP)) {
                    EXPECT_NE(FailureOf([&] { WriteWholeFile(data + "old.ini", "new"); }), "none");
                    EXPECT_EQ(TempFolder::Get(data + "old.ini"), std::string(size, 'o'));
                    continue;
                }
                WriteWholeFile(data + "old.ini", "new");
                struct stat st {};
                ASSERT_EQ(::stat((data + "old.ini").c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, mode.kept) << size << " " << std::oct << mode.old;
                EXPECT_EQ(st.st_gid, group) << size;
                EXPECT_EQ(TempFolder::Get(data + "old.ini"), "new");
            }
    });
}

// A file of the data folder with a second name (a hard link to a file of
// this user's kept elsewhere) is refused by every writer, before anything is
// written into it, with an Italian message; what only reads it still reads.
TEST(SharedFolder, AFileWithASecondNameIsNeverWritten) {
    TempFolder tmp;
    const std::string data = tmp / "data/", privato = tmp / "privato";
    fs::create_directories(data);
    TempFolder::Put(tmp / "src", "COPIA");
    const DataFolderScope scope(data);
    for (const auto& w : Writers(tmp / "src")) {
        TempFolder::Put(privato, "[A]\r\nk=SEGRETO\r\n");
        fs::remove(data + "Costi_Veicolo_1.pro");
        fs::create_hard_link(privato, data + "Costi_Veicolo_1.pro");
        const std::string message = FailureOf([&] { w.write(data + "Costi_Veicolo_1.pro"); });
        EXPECT_EQ(message.rfind("Impossibile", 0), 0u) << w.what << ": " << message;
        EXPECT_EQ(EnglishIn(message), "") << w.what;
        EXPECT_EQ(TempFolder::Get(privato), "[A]\r\nk=SEGRETO\r\n") << w.what;
        EXPECT_EQ(fs::hard_link_count(privato), 2u) << w.what;
    }
    EXPECT_EQ(IniFile(data + "Costi_Veicolo_1.pro").ReadString("A", "k"), "SEGRETO");
    // Outside the data folder the user's own second names are the user's.
    fs::remove(data + "Costi_Veicolo_1.pro");
    fs::create_hard_link(privato, tmp / "altro.pro");
    EXPECT_NO_THROW(RecordFile(tmp / "altro.pro", 4).Append(Rec("RRRR")));
}

// In a folder that other accounts may write, a file that is not of the
// share (not of the folder's group; where the folder has the set-group-id
// bit, one the group may not write) is refused by every writer with the
// reason on its second line, and keeps its bytes, whatever its count of
// names. A file of the share is written; so is any file of a folder only
// its owner may write.
TEST(SharedFolder, OnlyAFileOfTheShareIsWrittenInAFolderOthersMayWrite) {
    constexpr uid_t kMe = 61002;
    constexpr gid_t kShare = 61020;
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data/";
    const std::string kNotOfTheGroup = "Il file non appartiene al gruppo della cartella condivisa.";
    const std::string kGroupMayNotWrite =
        "Il gruppo della cartella condivisa non può scrivere il file: non viene scritto.";
    const struct {
        const char* folder;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } folders[] = {
        {"gruppo", 0, kShare, 02775}, // a share as the README sets it up
        {"senza", 0, kShare, 0775},   // without the set-group-id bit
        {"mia", kMe, kMe, 0755},      // only this user may write it
    };
    const struct {
        const char* folder;
        gid_t group;
        mode_t mode;
        std::string refused; // the reason, empty when written
    } files[] = {
        {"gruppo", kShare, 0664, ""},
        {"gruppo", kMe, 0600, kNotOfTheGroup},
        {"gruppo", kShare, 0644, kGroupMayNotWrite},
        {"senza", kShare, 0644, kGroupMayNotWrite},
        {"senza", kShare, 0664, ""},
        {"senza", 61005, 0666, kNotOfTheGroup},
        {"mia", 61005, 0600, ""},
    };
    for (const auto& f : folders) {
        fs::create_directories(data + f.folder);
        ASSERT_EQ(::chown((data + f.folder).c_str(), f.owner, f.group), 0);
        ::chmod((data + f.folder).c_str(), f.mode);
    }
    TempFolder::Put(data + "src", "COPIA");
    ::chmod(tmp.Path().c_str(), 0755);
    for (const auto& w : Writers(data + "src"))
        for (const auto& f : files) {
            const std::string path = data + f.folder + "/Costi_Veicolo_1.pro";
            TempFolder::Put(path, "[A]\r\nk=SEGRETO\r\n");
            ASSERT_EQ(::chown(path.c_str(), kMe, f.group), 0);
            ::chmod(path.c_str(), f.mode);
            ts::Bounded([&] {
                ts::BecomeUser(kMe, kShare);
                const DataFolderScope scope(data);
                const std::string message = FailureOf([&] { w.write(path); });
                if (f.refused.empty()) {
                    EXPECT_EQ(message, "none") << w.what << " in " << f.folder;
                } else {
                    EXPECT_EQ(message.rfind("Impossibile", 0), 0u) << w.what << ": " << message;
                    EXPECT_EQ(ReasonOf(message), f.refused) << w.what << " in " << f.folder;
                }
            });
            if (!f.refused.empty()) {
                EXPECT_EQ(TempFolder::Get(path), "[A]\r\nk=SEGRETO\r\n") << w.what << " in " << f.folder;
            }
        }
}

// In a folder that other accounts may write, no file is read that they may
// not read anyway (a private file of this user's linked in under a name of
// the share): every reader refuses it with the reason on its second line,
// and a copy made from it writes nothing. A file the folder's group may
// read, or others may read, is read; so is any file of a folder only its
// owner may write.
TEST(SharedFolder, NothingKeptFromTheShareIsReadInAFolderOthersMayWrite) {
    constexpr uid_t kMe = 61003;
    constexpr gid_t kShare = 61021;
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data/";
    const std::string kNotOfTheGroup = "Il file non appartiene al gruppo della cartella condivisa.";
    const std::string kGroupMayNotRead = "Il gruppo della cartella condivisa non può leggere il file.";
    fs::create_directories(data + "gruppo");
    ASSERT_EQ(::chown((data + "gruppo").c_str(), 0, kShare), 0);
    ::chmod((data + "gruppo").c_str(), 02775);
    fs::create_directories(data + "mia");
    ASSERT_EQ(::chown((data + "mia").c_str(), kMe, kMe), 0);
    ::chmod((data + "mia").c_str(), 0755);
    ::chmod(tmp.Path().c_str(), 0755);
    const struct {
        const char* folder;
        gid_t group;
        mode_t mode;
        std::string refused; // the reason, empty when read
    } files[] = {
        {"gruppo", kMe, 0600, kNotOfTheGroup},
        {"gruppo", kShare, 0600, kGroupMayNotRead},
        {"gruppo", kShare, 0640, ""},
        {"gruppo", 61005, 0644, ""},
        {"mia", kMe, 0600, ""},
    };
    const std::string secret = "[A]\r\nk=SEGRETO\r\n";
    const struct {
        const char* what;
        std::function<void(const std::string& path)> read;
    } readers[] = {
        {"whole file", [](const std::string& p) { (void)ReadWholeFile(p, ts::kTestFileLimit); }},
        {"archive", [](const std::string& p) { (void)RecordFile(p, 4).Count(); }},
        {"settings", [](const std::string& p) { (void)IniFile(p).ReadString("A", "k", ""); }},
        {"settings changed", [](const std::string& p) { IniFile(p).WriteString("B", "k", "v"); }},
        {"copy from it", [&](const std::string& p) { CopyFile(p, data + "gruppo/copia"); }},
    };
    for (const auto& r : readers)
        for (const auto& f : files) {
            const std::string path = data + f.folder + "/Fogli_di_Marcia.ini";
            TempFolder::Put(path, secret);
            ASSERT_EQ(::chown(path.c_str(), kMe, f.group), 0);
            ::chmod(path.c_str(), f.mode);
            fs::remove(data + "gruppo/copia");
            ts::Bounded([&] {
                ts::BecomeUser(kMe, kShare);
                const DataFolderScope scope(data);
                const std::string message = FailureOf([&] { r.read(path); });
                // A change of the settings may still be refused as a write.
                if (f.refused.empty() && std::string(r.what) != "settings changed") {
                    EXPECT_EQ(message, "none") << r.what << " of " << f.folder << " " << f.group;
                } else if (!f.refused.empty()) {
                    EXPECT_EQ(message.rfind("Impossibile", 0), 0u) << r.what << ": " << message;
                    EXPECT_EQ(ReasonOf(message), f.refused) << r.what << " of " << f.folder << " " << f.group;
                }
            });
            if (!f.refused.empty()) {
                EXPECT_FALSE(fs::exists(data + "gruppo/copia")) << r.what;
                EXPECT_EQ(TempFolder::Get(path), secret) << r.what;
            }
        }
}

// Inside the data folder a link with a second name (a hard link of a link)
// is never followed, whoever owns it; in a folder that other accounts may
// write, neither is one of another group than the folder's, root's
// included. Each is refused with its reason, and nothing lands where it
// leads. A link of the folder's group with one name is followed; so is
// root's link in a folder only this user may write.
TEST(SharedFolder, ALinkIsFollowedOnlyWithOneNameAndTheGroupOfItsSharedFolder) {
    constexpr uid_t kMe = 61002;
    constexpr gid_t kShare = 61020;
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data/", altrove = tmp / "altrove/";
    fs::create_directories(data + "gruppo");
    fs::create_directories(data + "mia");
    fs::create_directories(altrove);
    ASSERT_EQ(::chown((data + "gruppo").c_str(), 0, kShare), 0);
    ::chmod((data + "gruppo").c_str(), 02775);
    ASSERT_EQ(::chown((data + "mia").c_str(), kMe, kMe), 0);
    ::chmod(altrove.c_str(), 0777);
    ::chmod(tmp.Path().c_str(), 0755);
    const auto link = [&](const std::string& name, uid_t owner, gid_t group) {
        fs::create_symlink(altrove, data + name);
        ASSERT_EQ(::lchown((data + name).c_str(), owner, group), 0);
    };
    link("gruppo/mio", kMe, kShare);
    link("gruppo/di root", 0, kShare);
    link("gruppo/doppio", kMe, kShare);
    ASSERT_EQ(::link((data + "gruppo/doppio").c_str(), (data + "mia/altro nome").c_str()), 0);
    link("gruppo/root", 0, 0);
    link("mia/root", 0, 0);
    const struct {
        const char* link;
        std::string refused; // the reason, empty when followed
    } links[] = {
        {"gruppo/mio", ""},
        {"gruppo/di root", ""},
        {"gruppo/doppio", "Il collegamento \"doppio\" ha più di un nome (un collegamento fisico)."},
        {"mia/altro nome", "Il collegamento \"altro nome\" ha più di un nome (un collegamento fisico)."},
        {"gruppo/root", "Il collegamento \"root\" non appartiene al gruppo della cartella condivisa."},
        {"mia/root", ""},
    };
    for (const auto& l : links) {
        fs::remove_all(altrove);
        fs::create_directories(altrove);
        // Open to all, of a group this user has: a new file there is one of
        // its share.
        ASSERT_EQ(::chown(altrove.c_str(), 0, kShare), 0);
        ::chmod(altrove.c_str(), 0777);
        ts::Bounded([&] {
            ts::BecomeUser(kMe, kShare);
            const DataFolderScope scope(data);
            const std::string foto = data + l.link + "/Scheda_Veicolo_1.jpg";
            const std::string message = FailureOf([&] { WriteWholeFile(foto, "JPEG"); });
            if (l.refused.empty()) {
                EXPECT_EQ(message, "none") << l.link;
            } else {
                EXPECT_EQ(message, "Impossibile scrivere il file \"" + foto + "\".\n" + l.refused) << l.link;
                EXPECT_THROW(CreateFolders(data + l.link + "/Foto"), FileError) << l.link;
            }
        });
        EXPECT_EQ(Entries(altrove.c_str()), l.refused.empty() ? 1u : 0u) << l.link;
    }
}

// Another user of the share swaps the folder "Autoparco" for a link of
// theirs into a private folder of this user's, and back, as fast as it can,
// while this user writes into "Autoparco" a few hundred times in every way
// the program writes: nothing ever lands in the private folder, each write
// either lands in the data folder or is refused, and no temporary file is
// left anywhere.
TEST(SharedFolder, AFolderSwappedForALinkNeverLeadsAWriteOutside) {
    constexpr uid_t kOther = 61001, kMe = 61002;
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data/", priv = tmp / "privata/";
    fs::create_directories(data + "Autoparco");
    fs::create_directories(priv + "foto");
    TempFolder::Put(data + "src.jpg", "JPEG");
    for (const std::string& own : {data, data + "Autoparco", data + "src.jpg", priv, priv + "foto"})
        ASSERT_EQ(::chown(own.c_str(), kMe, kMe), 0);
    ::chmod(data.c_str(), 0777);
    ::chmod((data + "Autoparco").c_str(), 0777);
    ::chmod(priv.c_str(), 0700);
    ::chmod(tmp.Path().c_str(), 0755);

    const pid_t test = ::getpid();
    std::fflush(nullptr);
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        ts::BecomeUser(kOther, kOther);
        ts::EndWithParent(test);
        const std::string folder = data + "Autoparco", aside = data + "Autoparco.vero";
        for (;;) {
            if (::rename(folder.c_str(), aside.c_str()) != 0) continue;
            (void)::symlink((priv + "foto").c_str(), folder.c_str());
            ::unlink(folder.c_str());
            ::rename(aside.c_str(), folder.c_str());
        }
    }
    ASSERT_GT(swapper, 0);
    const struct {
        const char* what;
        std::function<void(const std::string& name)> write;
    } writers[] = {
        {"whole file", [&](const std::string& n) { WriteWholeFile(data + "Autoparco/" + n, "x"); }},
        {"copy", [&](const std::string& n) { CopyFile(data + "src.jpg", data + "Autoparco/" + n); }},
        {"archive",
         [&](const std::string& n) { RecordFile(data + "Autoparco/" + n, 4).Append(Rec("RRRR")); }},
        {"folder", [&](const std::string& n) { CreateFolders(data + "Autoparco/" + n); }},
        {"settings",
         [&](const std::string& n) { IniFile(data + "Autoparco/" + n).WriteString("A", "k", "v"); }},
    };
    ts::Bounded([&] {
        ts::BecomeUser(kMe, kMe);
        const DataFolderScope scope(data);
        int refused = 0;
        for (int i = 0; i < 60; ++i)
            for (const auto& w : writers) {
                try {
                    w.write(std::to_string(i) + w.what);
                } catch (const FileError& e) {
                    ++refused;
                    EXPECT_EQ(EnglishIn(e.what()), "") << e.what();
                }
            }
        std::printf("writes refused while the folder was a link: %d of %zu\n", refused,
                    60 * std::size(writers));
    });
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(Entries((priv + "foto").c_str()), 0u);
    for (const auto& e : fs::recursive_directory_iterator(data, fs::directory_options::none))
        EXPECT_FALSE(e.path().filename().string().starts_with(".dorneval-")) << e.path();
}

// In a folder where only a file's owner may remove it (the sticky bit),
// replacing another user's file is refused by the rules before anything is
// made, saying why, a large one as a small one, and leaves the file as it
// was, with no second name that this user could not remove.
TEST(SharedFolder, AReplacementRefusedInAStickyFolderLeavesTheFileAlone) {
    constexpr uid_t kOwner = 61001, kMe = 61002;
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data/";
    fs::create_directories(data);
    // Open to all and sticky, of this user's group: the rules let him
    // replace a file of the share, and only the sticky bit refuses it.
    ASSERT_EQ(::chown(data.c_str(), 0, kMe), 0);
    ::chmod(data.c_str(), 01777);
    ::chmod(tmp.Path().c_str(), 0755);
    const std::vector<std::string> names = {"piccolo.xls", "grande.xls"};
    const std::vector<std::string> contents = {"old", std::string((std::size_t(2) << 20) + 5, 'o')};
    for (std::size_t i = 0; i < names.size(); ++i) {
        TempFolder::Put(data + names[i], contents[i]);
        // Of the folder's group: a file of the share, which only the
        // rename refuses.
        ASSERT_EQ(::chown((data + names[i]).c_str(), kOwner, kMe), 0);
        ::chmod((data + names[i]).c_str(), 0666);
    }
    ts::Bounded([&] {
        ts::BecomeUser(kMe, kMe);
        const DataFolderScope scope(data);
        for (const std::string& name : names) {
            const std::string message = FailureOf([&] { WriteWholeFile(data + name, "new"); });
            EXPECT_EQ(message.rfind("Impossibile scrivere il file", 0), 0u) << name << ": " << message;
            EXPECT_NE(ReasonOf(message).find("sticky"), std::string::npos) << name << ": " << message;
        }
    });
    for (std::size_t i = 0; i < names.size(); ++i) {
        struct stat st {};
        ASSERT_EQ(::stat((data + names[i]).c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u) << names[i];
        EXPECT_TRUE(TempFolder::Get(data + names[i]) == contents[i]) << names[i];
    }
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_FALSE(e.path().filename().string().starts_with(".dorneval-")) << e.path();
}

// Five waits for a lock held elsewhere, on an archive and on a settings
// file, are each refused after the time allowed, and leave the process with
// as many threads and open descriptors as before. The wait is told only on
// the thread that set the notice (the user interface's): a wait on another
// thread tells nothing.
TEST(SharedFolder, RefusedLockWaitsLeaveNoThreadOrDescriptorBehind) {
    TempFolder tmp;
    const std::string archive = tmp / "Parco_Automezzi.pro", settings = tmp / "Fogli_di_Marcia.ini";
    TempFolder::Put(archive, "AAAA");
    TempFolder::Put(settings, "[A]\r\nk=1\r\n");
    SetLockWaitForTesting(std::chrono::milliseconds(60));
    std::vector<bool> told;
    SetLockWaitNotice([&](bool waiting) { told.push_back(waiting); });
    {
        const ts::LockHolder a(archive, ts::LockHolder::Kind::Archive);
        const ts::LockHolder s(settings, ts::LockHolder::Kind::Settings);
        // Whatever the first use of a file sets up once is set up now.
        EXPECT_THROW(RecordFile(archive, 4).Append(Rec("NNNN")), FileBusy);
        EXPECT_THROW(IniFile(settings).WriteString("A", "k", "2"), FileBusy);
        told.clear();
        const std::size_t threads = Entries("/proc/self/task"), descriptors = Entries("/proc/self/fd");
        for (int i = 0; i < 5; ++i) {
            EXPECT_THROW(RecordFile(archive, 4).Append(Rec("NNNN")), FileBusy);
            EXPECT_THROW(IniFile(settings).WriteString("A", "k", "2"), FileBusy);
        }
        EXPECT_EQ(Entries("/proc/self/task"), threads);
        EXPECT_EQ(Entries("/proc/self/fd"), descriptors);
        EXPECT_EQ(told.size(), 20u);

        told.clear();
        std::thread other([&] { EXPECT_THROW(IniFile(settings).WriteString("A", "k", "2"), FileBusy); });
        other.join();
        EXPECT_EQ(told, std::vector<bool>{});
    }
    EXPECT_EQ(TempFolder::Get(archive), "AAAA");
    IniFile(settings).WriteString("A", "k", "2");
    EXPECT_EQ(TempFolder::Get(settings), "[A]\r\nk=2\r\n");
    SetLockWaitNotice(nullptr);
    ResetLockWait();
}

// A lock file that cannot serve (a folder, a link, a FIFO, one this user may
// not even read) refuses the write of the file it guards with that file's
// message, "Impossibile scrivere il file" and its name, and the reason in
// Italian on a second line; no English text of the system. Reading the file
// goes on without the lock; the file keeps its bytes.
TEST(SharedFolder, ALockFileThatCannotServeGivesTheMessageOfItsFile) {
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data/", settings = data + "Fogli_di_Marcia.ini";
    const std::string lock = data + ".Fogli_di_Marcia.ini.lock";
    fs::create_directories(data);
    ::chmod(data.c_str(), 0777);
    ::chmod(tmp.Path().c_str(), 0755);
    const struct {
        const char* what;
        std::function<void()> make;
    } locks[] = {
        {"folder", [&] { fs::create_directory(lock); }},
        {"link", [&] { fs::create_symlink(data + "altro", lock); }},
        {"FIFO", [&] { ::mkfifo(lock.c_str(), 0666); }},
        {"unreadable",
         [&] {
             TempFolder::Put(lock, "");
             ::chmod(lock.c_str(), 0);
             ::chown(lock.c_str(), 61001, 61001);
         }},
    };
    TempFolder::Put(data + "altro", "");
    for (const auto& l : locks) {
        fs::remove_all(lock);
        TempFolder::Put(settings, "[A]\r\nk=1\r\n");
        ::chmod(settings.c_str(), 0666);
        l.make();
        ts::Bounded([&] {
            ts::BecomeUser(61002, 61002);
            const DataFolderScope scope(data);
            const std::string message = FailureOf([&] { IniFile(settings).WriteString("A", "k", "2"); });
            EXPECT_EQ(message.rfind("Impossibile scrivere il file \"" + settings + "\".\n", 0), 0u)
                << l.what << ": " << message;
            EXPECT_EQ(EnglishIn(message), "") << l.what << ": " << message;
            EXPECT_EQ(IniFile(settings).ReadString("A", "k"), "1") << l.what;
        });
        EXPECT_EQ(TempFolder::Get(settings), "[A]\r\nk=1\r\n") << l.what;
    }
}

// Failures of every kind name the action and the file, and give the reason
// in Italian words on a second line, never the system's English text.
TEST(SharedFolder, FailuresAreToldInItalian) {
    TempFolder tmp;
    const std::string fifo = tmp / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(tmp / "cartella.pro");
    TempFolder::Put(tmp / "file", "x");
    const struct {
        const char* what;
        std::function<void()> access;
    } failures[] = {
        {"a missing folder", [&] { WriteWholeFile(tmp / "manca/f.ini", "x"); }},
        {"a file as folder", [&] { WriteWholeFile(tmp / "file/f.ini", "x"); }},
        {"read of a missing file", [&] { ReadWholeFile(tmp / "manca.ini", ts::kTestFileLimit); }},
        {"a FIFO", [&] { ReadWholeFile(fifo, ts::kTestFileLimit); }},
        {"a folder as archive", [&] { RecordFile(tmp / "cartella.pro", 4).Append(Rec("RRRR")); }},
        {"a folder as settings", [&] { IniFile(tmp / "cartella.pro").WriteString("A", "k", "v"); }},
        {"a folder over a file", [&] { CreateFolders(tmp / "file/sotto"); }},
    };
    ts::Bounded([&] {
        for (const auto& f : failures) {
            const std::string message = FailureOf(f.access);
            EXPECT_NE(message, "none") << f.what;
            EXPECT_EQ(EnglishIn(message), "") << f.what << ": " << message;
            EXPECT_NE(message.find("\".\n"), std::string::npos) << f.what << ": " << message;
        }
    });
}

// Every writer of a folder removes the temporary files of the program older
// than a day: a whole-file write, an archive's append and update, and the
// creation of an archive to read it (a planner's new year). A reader leaves
// them, and a recent one stays.
TEST(SharedFolder, EveryWriterRemovesStaleTemporaries) {
    TempFolder tmp;
    const std::string stale = tmp / ".dorneval-4242-7.tmp", recent = tmp / ".dorneval-4242-8.tmp";
    TempFolder::Put(tmp / "Parco_Automezzi.pro", "AAAA");
    TempFolder::Put(recent, "now");
    const struct {
        const char* what;
        bool writes;
        std::function<void()> use;
    } uses[] = {
        {"reader", false, [&] { RecordFile(tmp / "Parco_Automezzi.pro", 4).Count(); }},
        {"append", true, [&] { RecordFile(tmp / "Parco_Automezzi.pro", 4).Append(Rec("BBBB")); }},
        {"update", true,
         [&] {
             std::vector<std::uint8_t> r(4);
             RecordFile(tmp / "Parco_Automezzi.pro", 4).Update(0, r, [&](std::size_t) {});
         }},
        {"made to be read", true, [&] { RecordFile(tmp / "2031.pln", 4).Count(); }},
        {"whole file", true, [&] { WriteWholeFile(tmp / "f.ini", "x"); }},
    };
    for (const auto& u : uses) {
        TempFolder::Put(stale, "partial");
        const timespec old[2] = {{std::time(nullptr) - 2 * 24 * 3600, 0},
                                 {std::time(nullptr) - 2 * 24 * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, stale.c_str(), old, 0), 0);
        u.use();
        EXPECT_EQ(fs::exists(stale), !u.writes) << u.what;
        EXPECT_TRUE(fs::exists(recent)) << u.what;
    }
}
