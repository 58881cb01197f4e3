#include "platform/rtl/Files.h"

#include "platform/rtl/Ini.h"
#include "platform/rtl/RecordFile.h"
#include "platform/rtl/Temporaries.h"

#include "TempFolder.h"
#include "tests/support/Accounts.h"
#include "tests/support/Bounded.h"
#include "tests/support/FolderContents.h"
#include "tests/support/MachineRecord.h"
#include "tests/support/ReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace rtl;

namespace {
// The folder's files once the removal of a replaced file of a MiB or more,
// which goes on after the write returns, has ended (at most 10 s).
std::vector<std::string> FilesOnceRemoved(const std::string& folder) {
    for (int i = 0; i < 1000; ++i) {
        const std::vector<std::string> names = ts::FileNames(folder);
        if (std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with('.'); }))
            return names;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ts::FileNames(folder);
}
} // namespace

// Run by the test below, in a copy of this program installed in a folder of
// root's: as another account, with a machine's record that cannot serve (a
// link, in a private /etc) so that no data folder can be chosen, it writes,
// reads and lists files outside the data folder.
TEST(WithoutDataFolder, FilesOutsideItServeARunThatHasNone) {
    const char* folder = std::getenv("DORNEVAL_TEST_OUTSIDE");
    if (!folder) GTEST_SKIP() << "run by DataFolder.FilesOutsideItServeARunThatHasNone";
    ts::Bounded([&] {
        ASSERT_TRUE(ts::PrivateEtc());
        ASSERT_EQ(::symlink("/nessuno", ts::kMachineRecordPath), 0);
        ts::BecomeUser(61050, 61050);
        EXPECT_EQ(DataFolderIfAny(), "");
        const std::string file = std::string(folder) + "/prova.ini";
        WriteWholeFile(file, "[A]\r\nk=1\r\n");
        IniFile(file).WriteString("A", "k", "2");
        EXPECT_EQ(ReadWholeFile(file, ts::kTestFileLimit), "[A]\r\nk=2\r\n");
        EXPECT_EQ(ts::FileNames(folder), (std::vector<std::string>{".prova.ini.lock", "prova.ini"}));
    });
}

// An installed program whose machine's record cannot serve has no data
// folder; the file layer still serves it everywhere else.
TEST(DataFolder, FilesOutsideItServeARunThatHasNone) {
    if (const std::string why = ts::PrivateEtcRefused(); !why.empty()) GTEST_SKIP() << why;
    TempFolder tmp;
    // The private folder is closed to the other account; the one outside is
    // reached through a folder it may search.
    ::chmod(tmp.Path().c_str(), 0711);
    if (const std::string why = ts::OtherUsersRefused(tmp / "fuori/"); !why.empty()) GTEST_SKIP() << why;
    const std::string copia = tmp / "privata/test_rtl", fuori = tmp / "fuori";
    std::filesystem::create_directories(tmp / "privata");
    ::chmod((tmp / "privata").c_str(), 0700);
    std::filesystem::copy_file("/proc/self/exe", copia);
    ::chmod(copia.c_str(), 0755);
    std::filesystem::create_directories(fuori);
    ::chmod(fuori.c_str(), 0777);
    setenv("DORNEVAL_TEST_OUTSIDE", fuori.c_str(), 1);
    std::string errors;
    const int status = ts::RunProgram({copia, "--gtest_filter=WithoutDataFolder.*"}, &errors);
    unsetenv("DORNEVAL_TEST_OUTSIDE");
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(TempFolder::Get(fuori + "/prova.ini"), "[A]\r\nk=2\r\n");
}

TEST(Files, ExistenceAndFolders) {
    TempFolder tmp;
    TempFolder::Put(tmp / "file", "x");
    EXPECT_TRUE(FileExists(tmp / "file"));
    EXPECT_FALSE(FolderExists(tmp / "file"));
    EXPECT_FALSE(FileExists(tmp.Path()));
    EXPECT_TRUE(FolderExists(tmp.Path()));
    EXPECT_FALSE(FileExists(tmp / "missing"));

    CreateFolders(tmp / "a/b/c");
    EXPECT_TRUE(FolderExists(tmp / "a/b/c"));
    EXPECT_NO_THROW(CreateFolders(tmp / "a/b")); // already there
    EXPECT_THROW(CreateFolders(tmp / "file"), FileError);
    EXPECT_THROW(CreateFolders(tmp / "file/sub"), FileError);
}

TEST(Files, WholeFileWriteReplacesAndReadsBackBytes) {
    TempFolder tmp;
    const std::string bytes("a\0b\r\n\xE8\xFF", 7);
    WriteWholeFile(tmp / "f.bin", bytes);
    EXPECT_EQ(TempFolder::Get(tmp / "f.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(tmp / "f.bin", ts::kTestFileLimit), bytes);
    WriteWholeFile(tmp / "f.bin", "short");
    EXPECT_EQ(ReadWholeFile(tmp / "f.bin", ts::kTestFileLimit), "short");
    // No temporary file is left behind.
    EXPECT_EQ(ts::FileNames(tmp.Path()), std::vector<std::string>{"f.bin"});

    EXPECT_THROW(ReadWholeFile(tmp / "missing", ts::kTestFileLimit), FileError);
    // Paths that cannot be written, not even by root: below a regular file,
    // and a folder in place of the file.
    EXPECT_THROW(WriteWholeFile(tmp / "f.bin/x", "data"), FileError);
    CreateFolders(tmp / "dir");
    EXPECT_THROW(WriteWholeFile(tmp / "dir", "data"), FileError);
    EXPECT_TRUE(FolderExists(tmp / "dir"));
    EXPECT_EQ(ts::FileNames(tmp.Path()), std::vector<std::string>{"f.bin"});
}

// A new file is made only where no name is: a file, a folder, a link that
// leads to a file or nowhere are left as they were, and nothing is made
// beside them; a new file is made whole, with no temporary file left.
TEST(Files, ANewFileIsMadeOnlyWhereNoNameIs) {
    TempFolder tmp;
    TempFolder::Put(tmp / "file", "old");
    CreateFolders(tmp / "folder");
    ASSERT_EQ(::symlink("file", (tmp / "link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (tmp / "broken").c_str()), 0);
    for (const char* name : {"file", "folder", "link", "broken"})
        EXPECT_FALSE(WriteNewFile(tmp / name, "new")) << name;
    EXPECT_EQ(TempFolder::Get(tmp / "file"), "old");
    EXPECT_TRUE(FolderExists(tmp / "folder"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "nowhere"));
    const std::string bytes("a\0b\r\n", 5);
    EXPECT_TRUE(WriteNewFile(tmp / "new", bytes));
    EXPECT_EQ(TempFolder::Get(tmp / "new"), bytes);
    EXPECT_FALSE(WriteNewFile(tmp / "new", "again"));
    EXPECT_EQ(TempFolder::Get(tmp / "new"), bytes);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"broken", "file", "folder", "link", "new"}));
    // A folder that is not there is a failure, not a name taken.
    EXPECT_THROW(WriteNewFile(tmp / "missing/new", "x"), FileError);
}

// The bytes this process has read from files so far.
std::uint64_t BytesRead() {
    std::istringstream io(TempFolder::Get("/proc/self/io"));
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// Every read names the largest file it takes. A larger one is refused before
// a byte of it is read (another account's sparse GiB costs nothing), one of
// that size is read, and one that proves larger while it is read (a file of
// /proc, whose size says 0) is refused as soon as it passes the bound.
TEST(Files, AReadRefusesAFileLargerThanItsBoundUnread) {
    TempFolder tmp;
    const std::string big = tmp / "grande.jpg";
    TempFolder::Put(big, "x");
    TempFolder::Put(tmp / "mille.bin", std::string(1000, 'a'));
    ASSERT_EQ(::truncate(big.c_str(), off_t(1) << 30), 0);
    const std::function<void(const std::string&, std::size_t)> reads[] = {
        [](const std::string& p, std::size_t limit) { (void)ReadWholeFile(p, limit); },
        [](const std::string& p, std::size_t limit) { (void)ReadFileIfExists(p, limit); },
    };
    const struct {
        std::string path;
        std::size_t limit;
        std::string reason;
    } refused[] = {
        {big, std::size_t(1) << 20, "oltre 1 MiB"},
        {big, (std::size_t(1) << 30) - 1, "oltre 1023 MiB"},
        {tmp / "mille.bin", 999, "oltre 999 byte"},
        {"/proc/self/maps", 16, "oltre 16 byte"},
    };
    for (const auto& c : refused) {
        for (const auto& read : reads) {
            const std::uint64_t before = BytesRead();
            try {
                read(c.path, c.limit);
                ADD_FAILURE() << c.path << " read";
            } catch (const FileError& e) {
                EXPECT_EQ(std::string(e.what()), "Impossibile leggere il file \"" + c.path +
                                                     "\".\nIl file è troppo grande (" + c.reason +
                                                     ") per essere un file di questo tipo.");
                EXPECT_EQ(e.Cause(), Cause::TooLarge) << c.path;
            }
            // Nothing of the GiB is read: a few bytes of /proc at most.
            EXPECT_LT(BytesRead() - before, std::uint64_t(64) << 10) << c.path;
        }
    }
    TempFolder::Put(tmp / "vuoto.bin", "");
    EXPECT_EQ(ReadWholeFile(tmp / "mille.bin", 1000), std::string(1000, 'a'));
    EXPECT_EQ(ReadFileIfExists(tmp / "mille.bin", 1000), std::string(1000, 'a'));
    EXPECT_EQ(ReadWholeFile(tmp / "vuoto.bin", 0), "");
    EXPECT_EQ(ReadFileIfExists(tmp / "manca.bin", 0), std::nullopt);
    EXPECT_NE(ReadWholeFile("/proc/self/maps", ts::kTestFileLimit).find('\n'), std::string::npos);
}

// A file written in blocks far larger than one block (its first parts
// handed to the disk while the rest is written): single bytes, short pieces
// and pieces longer than a block, every byte in its place; a shorter file
// written over it leaves nothing of the longer one.
TEST(Files, FileInBlocksHoldsEveryByteInOrder) {
    TempFolder tmp;
    const std::string path = tmp / "export.xls";
    std::string expected;
    WriteFileInBlocks(path, [&](BlockWriter& w) {
        unsigned seed = 7;
        while (expected.size() < (std::size_t(21) << 20)) {
            seed = seed * 1103515245u + 12345u;
            const char c = char('a' + (seed >> 16) % 26);
            switch ((seed >> 8) % 4) {
            case 0:
                w.Write(c);
                expected += c;
                break;
            case 1: {
                const std::string piece((seed >> 4) % 300, c);
                w.Write(piece);
                expected += piece;
                break;
            }
            case 2: {
                // Formatted straight into the block.
                const std::size_t n = (seed >> 4) % 200;
                char* room = w.Room(n + 10);
                std::memset(room, c, n);
                w.Advance(n);
                expected.append(n, c);
                break;
            }
            default: {
                std::string piece((std::size_t(1) << 20) + (seed >> 4) % 5000, c);
                piece.front() = '<';
                piece.back() = '>';
                w.Write(piece);
                expected += piece;
            }
            }
        }
    });
    EXPECT_TRUE(ReadWholeFile(path, ts::kTestFileLimit) == expected);
    WriteFileInBlocks(path, [](BlockWriter& w) { w.Write("short"); });
    EXPECT_EQ(ReadWholeFile(path, ts::kTestFileLimit), "short");
    EXPECT_EQ(FilesOnceRemoved(tmp.Path()), std::vector<std::string>{"export.xls"});
}

// A large file replaced: the new content is in place as the write returns,
// a reader of the old one still reads it whole, and the old file's second
// name, which its removal after the rename takes, is soon gone too.
TEST(Files, ALargeReplacedFileLeavesNothingBehind) {
    TempFolder tmp;
    const std::string path = tmp / "export.xls";
    const std::string old((std::size_t(2) << 20) + 5, 'o');
    TempFolder::Put(path, old);
    std::ifstream reader(path, std::ios::binary);
    WriteFileInBlocks(path, [](BlockWriter& w) { w.Write("new"); });
    EXPECT_EQ(ReadWholeFile(path, ts::kTestFileLimit), "new");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(reader), {}) == old);
    EXPECT_EQ(FilesOnceRemoved(tmp.Path()), std::vector<std::string>{"export.xls"});
}

// While a file of a MiB or more is replaced, its name never leads to a file
// with a second name: a writer on another workstation, which refuses such a
// file, is never refused by a replacement going on.
TEST(Files, AReplacedFileNeverShowsASecondName) {
    TempFolder tmp;
    const std::string path = tmp / "export.xls";
    const std::string content((std::size_t(1) << 20) + 5, 'o');
    TempFolder::Put(path, content);
    std::atomic<bool> done{false};
    std::atomic<int> seen{0}, twice{0};
    std::thread watcher([&] {
        while (!done) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0) {
                ++seen;
                if (st.st_nlink > 1) ++twice;
            }
        }
    });
    for (int i = 0; i < 200; ++i)
        WriteWholeFile(path, content);
    done = true;
    watcher.join();
    EXPECT_GT(seen.load(), 0);
    EXPECT_EQ(twice.load(), 0);
    EXPECT_EQ(FilesOnceRemoved(tmp.Path()), std::vector<std::string>{"export.xls"});
}

// Run by the test below, in a process of its own: replaces the large file
// that DORNEVAL_TEST_REPLACED names and ends at once, as a program does.
TEST(FilesEnding, ReplacesALargeFileAndEndsAtOnce) {
    const char* path = std::getenv("DORNEVAL_TEST_REPLACED");
    if (!path) GTEST_SKIP() << "run by Files.AProgramEndingRightAfterAReplaceLeavesNoOldFile";
    WriteFileInBlocks(path, [](BlockWriter& w) { w.Write("new"); });
    std::exit(0);
}

// A program that ends right after replacing a large file waits for the old
// one's removal: nothing of it is left behind. The program is this one
// started anew, and stopped if it does not end: a fork would take over the
// count of the removals that earlier tests still have going, without their
// threads, and its end would wait for them for ever.
TEST(Files, AProgramEndingRightAfterAReplaceLeavesNoOldFile) {
    TempFolder tmp;
    const std::string path = tmp / "export.xls";
    TempFolder::Put(path, std::string((std::size_t(2) << 20) + 5, 'o'));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    ::setenv("DORNEVAL_TEST_REPLACED", path.c_str(), 1);
    std::string errors;
    const int status =
        ts::RunProgram({"timeout", "-s", "KILL", "60", self, "--gtest_filter=FilesEnding.*"}, &errors);
    ::unsetenv("DORNEVAL_TEST_REPLACED");
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(TempFolder::Get(path), "new");
    EXPECT_EQ(ts::FileNames(tmp.Path()), std::vector<std::string>{"export.xls"});
}

TEST(Files, CopyOverwritesButNeverDamagesItsTarget) {
    TempFolder tmp;
    TempFolder::Put(tmp / "src.pdf", std::string(3 << 20, 'S') + "end"); // several copy blocks
    TempFolder::Put(tmp / "dst.pdf", "old content");
    CopyFile(tmp / "src.pdf", tmp / "dst.pdf");
    EXPECT_EQ(TempFolder::Get(tmp / "dst.pdf"), TempFolder::Get(tmp / "src.pdf"));

    // Onto itself, under several spellings of its path.
    TempFolder::Put(tmp / "self.txt", "keep me");
    CreateFolders(tmp / "sub");
    for (const std::string& other :
         {tmp / "self.txt", tmp / "./self.txt", tmp.Path() + "/self.txt", tmp / "sub/../self.txt"}) {
        CopyFile(tmp / "self.txt", other);
        EXPECT_EQ(TempFolder::Get(tmp / "self.txt"), "keep me") << other;
    }
    std::filesystem::create_hard_link(tmp / "self.txt", tmp / "link.txt");
    CopyFile(tmp / "link.txt", tmp / "self.txt");
    EXPECT_EQ(TempFolder::Get(tmp / "self.txt"), "keep me");

    // A failed copy leaves the target as it was.
    EXPECT_THROW(CopyFile(tmp / "missing", tmp / "dst.pdf"), FileError);
    EXPECT_THROW(CopyFile(tmp / "self.txt", tmp / "dst.pdf/x"), FileError);
    EXPECT_THROW(CopyFile(tmp / "sub", tmp / "dst.pdf"), FileError);
    EXPECT_EQ(TempFolder::Get(tmp / "dst.pdf"), TempFolder::Get(tmp / "src.pdf"));

    CopyFile(tmp / "self.txt", tmp / "sub/new.txt"); // a target that does not exist yet
    EXPECT_EQ(TempFolder::Get(tmp / "sub/new.txt"), "keep me");
}

// The temporary file beside the target has a short name of its own, so a
// target whose name is as long as the folder allows is written and copied.
TEST(Files, NamesAsLongAsTheFolderAllowsAreWrittenAndCopied) {
    TempFolder tmp;
    for (const std::size_t length : {200u, 245u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".pdf";
        WriteWholeFile(tmp / name, "first");
        EXPECT_EQ(TempFolder::Get(tmp / name), "first") << length;
        TempFolder::Put(tmp / "src", "copied");
        CopyFile(tmp / "src", tmp / name);
        EXPECT_EQ(TempFolder::Get(tmp / name), "copied") << length;
        std::filesystem::remove(tmp / name);
    }
    EXPECT_EQ(ts::FileNames(tmp.Path()), std::vector<std::string>{"src"});
}

// A FIFO read as a file would hold the open until someone writes into it:
// every read, the copy from it and a write over it refuse it at once, as
// no file.
TEST(Files, AFifoIsNeverReadAsAFile) {
    TempFolder tmp;
    const std::string fifo = tmp / "Guida.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto cause = [](const std::function<void()>& access) {
        try {
            access();
        } catch (const FileError& e) {
            return e.Cause();
        }
        return Cause::Other;
    };
    ts::Bounded([&] {
        EXPECT_EQ(cause([&] { (void)ReadWholeFile(fifo, ts::kTestFileLimit); }), Cause::NotAFile);
        EXPECT_EQ(cause([&] { (void)ReadFileIfExists(fifo, ts::kTestFileLimit); }), Cause::NotAFile);
        EXPECT_EQ(cause([&] { CopyFile(fifo, tmp / "copy.pdf"); }), Cause::NotAFile);
        EXPECT_EQ(cause([&] { WriteWholeFile(fifo, "x"); }), Cause::NotAFile);
    });
    EXPECT_FALSE(std::filesystem::exists(tmp / "copy.pdf"));
}

// A link that leads nowhere (a share that is not mounted) is never replaced
// by a file of its own, whichever way a whole file is written.
TEST(Files, ALinkToNothingStaysALink) {
    TempFolder tmp;
    TempFolder::Put(tmp / "src", "data");
    const std::string link = tmp / "out.xls";
    std::filesystem::create_symlink(tmp / "share/out.xls", link);
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"whole file", [&] { WriteWholeFile(link, "x"); }},
        {"in blocks", [&] { WriteFileInBlocks(link, [](BlockWriter& w) { w.Write("x"); }); }},
        {"copy", [&] { CopyFile(tmp / "src", link); }},
    };
    for (const auto& w : writes) {
        EXPECT_THROW(w.write(), FileError) << w.what;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << w.what;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "share"));
    EXPECT_EQ(ts::FileNames(tmp.Path()), std::vector<std::string>{"src"});
}

namespace {

// A link at `link` to `target`, belonging to `owner`.
void LinkOf(uid_t owner, const std::string& target, const std::string& link) {
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

} // namespace

// Inside the data folder a link is followed only when it belongs to the user
// running the program or to root: one that another user of the share put in
// place, into a folder only this user may enter, is refused by every read
// and write, and the file it names keeps its bytes. Run as a plain user.
TEST(Files, ALinkOfAnotherUserIsNeverFollowedInsideTheDataFolder) {
    constexpr uid_t kOther = 61001, kMe = 61002;
    TempFolder tmp;
    if (const std::string why = ts::OtherUsersRefused(tmp.Path()); !why.empty()) GTEST_SKIP() << why;
    const std::string data = tmp / "data", priv = tmp / "private";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(priv + "/foto");
    TempFolder::Put(priv + "/segreto", "SEGRETO!");
    TempFolder::Put(priv + "/foto/a.jpg", "JPEG");
    TempFolder::Put(data + "/src", "COPIA");
    for (const std::string& own : {priv, priv + "/foto", priv + "/segreto", priv + "/foto/a.jpg", data})
        ASSERT_EQ(::chown(own.c_str(), kMe, kMe), 0);
    ::chmod(priv.c_str(), 0700);
    ::chmod(tmp.Path().c_str(), 0755);
    LinkOf(kOther, priv + "/foto", data + "/Autoparco");
    LinkOf(kOther, tmp.Path() + "data", tmp / "condivisa"); // the data folder itself: a mounted share

    const struct {
        const char* what;
        bool writes;
        std::function<void(const std::string& link)> use;
    } uses[] = {
        {"whole file", true, [](const std::string& l) { WriteWholeFile(l, "x"); }},
        {"in blocks", true,
         [](const std::string& l) { WriteFileInBlocks(l, [](BlockWriter& w) { w.Write("x"); }); }},
        {"copy", true, [&](const std::string& l) { CopyFile(data + "/src", l); }},
        {"archive", true,
         [](const std::string& l) { RecordFile(l, 4).Append(std::vector<std::uint8_t>(4, 'R')); }},
        {"settings write", true, [](const std::string& l) { IniFile(l).WriteString("A", "k", "v"); }},
        {"read", false, [](const std::string& l) { ReadWholeFile(l, ts::kTestFileLimit); }},
        {"read if there", false, [](const std::string& l) { ReadFileIfExists(l, ts::kTestFileLimit); }},
        {"archive read", false, [](const std::string& l) { RecordFile(l, 4).Count(); }},
        {"settings read", false, [](const std::string& l) { IniFile(l).ReadString("A", "k"); }},
    };
    const std::string link = data + "/Parco_Automezzi.xls";
    for (const uid_t owner : {kOther, kMe, uid_t(0)}) {
        LinkOf(owner, priv + "/segreto", link);
        const bool followed = owner != kOther;
        ts::Bounded([&] {
            ts::BecomeUser(kMe, kMe);
            SetDataFolderForTesting(data);
            for (const auto& u : uses) {
                TempFolder::Put(priv + "/segreto", "SEGRETO!");
                if (followed) {
                    EXPECT_NO_THROW(u.use(link)) << u.what << ", link of " << owner;
                    if (u.writes) {
                        EXPECT_NE(TempFolder::Get(priv + "/segreto"), "SEGRETO!") << u.what;
                    }
                } else {
                    EXPECT_THROW(u.use(link), FileError) << u.what;
                    EXPECT_EQ(TempFolder::Get(priv + "/segreto"), "SEGRETO!") << u.what;
                }
                EXPECT_TRUE(std::filesystem::is_symlink(link)) << u.what;
            }
            // A folder of the data folder that is a link of another user.
            if (!followed) {
                EXPECT_THROW(WriteWholeFile(data + "/Autoparco/Scheda_Veicolo_4.jpg", "x"), FileError);
                EXPECT_THROW(ReadWholeFile(data + "/Autoparco/a.jpg", ts::kTestFileLimit), FileError);
            }
            // The data folder itself may be anybody's link.
            SetDataFolderForTesting(tmp / "condivisa");
            EXPECT_NO_THROW(WriteWholeFile(tmp / "condivisa/nuovo.ini", "ok"));
            EXPECT_EQ(ReadWholeFile(tmp / "condivisa/nuovo.ini", ts::kTestFileLimit), "ok");
        });
    }
    EXPECT_EQ(TempFolder::Get(priv + "/foto/a.jpg"), "JPEG");
    EXPECT_EQ(ts::FileNames(priv + "/foto"), std::vector<std::string>{"a.jpg"});
}

// A writer stopped in the middle of a write leaves its temporary file; the
// next writer in that folder removes those older than a day, the names this
// process's writers give included, and nothing else: not a newer one (a write going on elsewhere), not
// another name, not a link or a folder of that name.
TEST(Files, TemporaryFilesOlderThanADayAreRemovedByTheNextWriter) {
    TempFolder tmp;
    const auto old = [](const std::string& path) {
        const timespec times[2] = {{std::time(nullptr) - 2 * 24 * 3600, 0},
                                   {std::time(nullptr) - 2 * 24 * 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    };
    for (const char* name : {".dorneval-123-4.tmp", ".dorneval-9-0.tmp"}) {
        TempFolder::Put(tmp / name, "partial");
        old(tmp / name);
    }
    // One named as this process's writers name theirs.
    const std::string mine = NewTemporaryName();
    TempFolder::Put(tmp / mine, "partial");
    old(tmp / mine);
    TempFolder::Put(tmp / ".dorneval-77-1.tmp", "being written"); // recent
    for (const char* name :
         {".dorneval-x-1.tmp", "dorneval-1-1.tmp", ".dorneval-1-1.tmp.bak", ".dorneval-1.tmp"}) {
        TempFolder::Put(tmp / name, "other");
        old(tmp / name);
    }
    TempFolder::Put(tmp / "target", "kept");
    std::filesystem::create_symlink(tmp / "target", tmp / ".dorneval-5-5.tmp");
    old(tmp / ".dorneval-5-5.tmp");
    std::filesystem::create_directory(tmp / ".dorneval-6-6.tmp");
    old(tmp / ".dorneval-6-6.tmp");

    WriteWholeFile(tmp / "Fogli_di_Marcia.ini", "[A]");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(tmp.Path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".dorneval-1-1.tmp.bak", ".dorneval-1.tmp", ".dorneval-5-5.tmp",
                                              ".dorneval-6-6.tmp", ".dorneval-77-1.tmp", ".dorneval-x-1.tmp",
                                              "Fogli_di_Marcia.ini", "dorneval-1-1.tmp", "target"}));
    EXPECT_EQ(TempFolder::Get(tmp / "target"), "kept");
}
