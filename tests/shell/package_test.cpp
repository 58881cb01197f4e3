// The Debian package that the release build made (./test.sh builds it before
// the tests): Debian's name; Depends that hold every run-time package of
// tools/install-deps.sh and no build or test package, and a PDF viewer
// recommended; no error, no hardening gap and no unneeded section from
// lintian; a program hardened as Debian's are; the same bytes when packaged
// again; every file root's and none writable by the group or others; the
// machine's record of the data folder a conffile of comments only; and the
// menu entry it installs accepted by the validator. Without the package the
// tests are skipped, saying how to build it, except under CI (CI=true),
// where they fail.
#include "tests/support/Accounts.h"
#include "tests/support/CartellaCustodita.h"
#include "tests/support/FolderContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string ValidateDesktopEntry(const std::string& path); // desktop_entry_test.cpp

namespace {

namespace fs = std::filesystem;

const std::string kPackage = DORNEVAL_PACKAGE;
const std::string kSources = DORNEVAL_SOURCE_DIR;

// Runs a command and returns what it writes on its standard output (the
// error stream joins it); `status` gets its exit status.
std::string Output(const std::vector<std::string>& argv, int* status = nullptr) {
    ts::CartellaCustodita cartella;
    const std::string out = cartella.path + "out";
    std::string errors;
    std::vector<std::string> shell = {"sh", "-c", "out=$1; shift; exec \"$@\" >\"$out\" 2>&1", "sh", out};
    shell.insert(shell.end(), argv.begin(), argv.end());
    const int s = ts::RunProgram(shell, &errors);
    if (status) *status = s;
    return ts::Leggi(out);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The package names of a relation field ("a (>= 1), b | c"), without
// versions; alternatives count each.
std::set<std::string> Names(const std::string& field) {
    std::set<std::string> names;
    std::string name;
    bool inVersion = false;
    auto flush = [&] {
        if (!name.empty()) names.insert(name.substr(0, name.find(':'))); // no ":any"
        name.clear();
    };
    for (char c : field) {
        if (c == '(') inVersion = true;
        if (inVersion) {
            if (c == ')') inVersion = false;
            continue;
        }
        if (c == ',' || c == '|' || c == ' ' || c == '\n') {
            flush();
            continue;
        }
        name += c;
    }
    flush();
    return names;
}

// The packages of a group of tools/install-deps.sh.
std::set<std::string> Group(const std::string& group) {
    int status = 0;
    const std::vector<std::string> lines =
        Lines(Output({"bash", kSources + "/tools/install-deps.sh", "--list", group}, &status));
    EXPECT_EQ(status, 0) << group;
    return {lines.begin(), lines.end()};
}

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        if (fs::exists(kPackage)) return;
        const char* ci = std::getenv("CI");
        const std::string how = "the package " + kPackage +
                                " is not built: cmake --build --preset release --target package (./test.sh "
                                "builds it)";
        if (ci && std::string(ci) == "true") FAIL() << how;
        GTEST_SKIP() << how;
    }
};

} // namespace

// Debian's name: <package>_<version>_<architecture>.deb, as its control
// fields say.
TEST_F(Package, HasDebiansName) {
    const std::string fields = Output({"dpkg-deb", "-f", kPackage, "Package", "Version", "Architecture"});
    const std::string architecture = Output({"dpkg", "--print-architecture"});
    EXPECT_EQ(fields, "Package: dorneval\nVersion: " + std::string(DORNEVAL_VERSION) +
                          "\nArchitecture: " + architecture);
    EXPECT_EQ(fs::path(kPackage).filename().string(),
              "dorneval_" + std::string(DORNEVAL_VERSION) + "_" + Lines(architecture).at(0) + ".deb");
}

// Depends: every run-time package of install-deps.sh (the libraries that
// dpkg-shlibdeps found among them), and nothing that only building or
// testing needs: no build or test package, no -dev package, no compiler, no
// LibreOffice, no CUPS server, no lintian.
TEST_F(Package, DependsHoldTheRunTimePackagesOnly) {
    int status = 0;
    const std::string depends = Output({"dpkg-deb", "-f", kPackage, "Depends"}, &status);
    ASSERT_EQ(status, 0) << depends;
    const std::set<std::string> names = Names(depends);
    const std::set<std::string> runtime = Group("run-time");
    ASSERT_FALSE(runtime.empty());
    for (const std::string& p : runtime)
        EXPECT_TRUE(names.count(p)) << p << " is missing from Depends: " << depends;
    std::set<std::string> notAtRunTime = Group("build");
    const std::set<std::string> testing = Group("test");
    notAtRunTime.insert(testing.begin(), testing.end());
    ASSERT_GT(notAtRunTime.size(), 10u);
    for (const std::string& p : names) {
        SCOPED_TRACE(p);
        if (!runtime.count(p)) {
            EXPECT_FALSE(notAtRunTime.count(p)) << "a build or test package in Depends: " << depends;
        }
        EXPECT_FALSE(p.ends_with("-dev")) << depends;
        for (const char* start :
             {"gcc", "g++", "clang", "cmake", "build-essential", "libreoffice", "lintian", "xvfb", "qpdf"})
            EXPECT_FALSE(p.starts_with(start)) << start << " in Depends: " << depends;
        EXPECT_TRUE(p != "cups" && p != "cups-daemon" && p != "cups-bsd" && p != "cups-client") << depends;
    }
}

// A PDF viewer, which the help's manual needs, recommended by Debian's
// virtual package: apt brings one where none is, and installs the package
// without one.
TEST_F(Package, RecommendsAPdfViewer) {
    EXPECT_EQ(Output({"dpkg-deb", "-f", kPackage, "Recommends"}), "pdf-viewer\n");
}

// Debian's checker finds no error in it: it ends with status 0 (1 for an
// error found, 2 when it could not check) and prints no "E:" line. Nor, with
// its informational tags, any gap in the program's hardening
// (hardening-no-bindnow, hardening-no-fortify-functions, ...) or a section
// that stripping should have removed. Its temporary files go to a private
// folder, which goes with the test.
TEST_F(Package, LintianFindsNoErrorNorHardeningGap) {
    ts::CartellaCustodita temporanea;
    ASSERT_FALSE(temporanea.path.empty());
    int status = 0;
    const std::string said =
        Output({"env", "TMPDIR=" + temporanea.path, "lintian", "--no-cfg", "-I", kPackage}, &status);
    EXPECT_EQ(status, 0) << said;
    for (const std::string& line : Lines(said)) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << said;
        EXPECT_EQ(line.find(" hardening-"), std::string::npos) << said;
        EXPECT_EQ(line.find(" binary-has-unneeded-section"), std::string::npos) << said;
    }
}

// The program as Debian's build flags and dh_strip make one: bound at start
// (BIND_NOW) in a read-only relocation table (GNU_RELRO), the stack
// protector's and the fortified functions' checks among its imports, and no
// .comment section.
TEST_F(Package, TheProgramIsHardened) {
    ts::CartellaCustodita cartella;
    ASSERT_FALSE(cartella.path.empty());
    const std::string program = cartella.path + "dorneval";
    int status = 0;
    const std::string said =
        Output({"sh", "-c", "dpkg-deb --fsys-tarfile \"$1\" | tar -xOf - ./usr/bin/dorneval >\"$2\"", "sh",
                kPackage, program},
               &status);
    ASSERT_EQ(status, 0) << said;

    const std::string dynamic = Output({"readelf", "-d", "-W", program});
    EXPECT_TRUE(std::regex_search(dynamic, std::regex(R"(\(FLAGS\)\s+BIND_NOW)"))) << dynamic;
    EXPECT_TRUE(std::regex_search(dynamic, std::regex(R"(\(FLAGS_1\)\s+Flags:.* NOW)"))) << dynamic;
    const std::string segments = Output({"readelf", "-l", "-W", program});
    EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << segments;

    const std::string symbols = Output({"readelf", "--dyn-syms", "-W", program});
    EXPECT_TRUE(std::regex_search(symbols, std::regex(R"( __stack_chk_fail\b)"))) << symbols;
    EXPECT_TRUE(std::regex_search(symbols, std::regex(R"( __(?!stack_)\w+_chk\b)"))) << symbols;

    const std::string sections = Output({"readelf", "-S", "-W", program});
    EXPECT_NE(sections.find(" .dynsym "), std::string::npos) << sections; // the listing is read
    EXPECT_EQ(sections.find(" .comment "), std::string::npos) << sections;
}

// Packaged a second time from the same build, into a private folder beside
// the first package, it is the same file byte for byte: nothing in it
// carries the time of packaging. (Beside it, on the same filesystem: CPack
// adds the folders' sizes, as the filesystem gives them, to Installed-Size.
// Packaging also writes the list of what it installed into the build
// folder, so it needs an account that may write there.)
TEST_F(Package, PackagingAgainGivesTheSameBytes) {
    const std::string build = fs::path(kPackage).parent_path().string();
    const std::string config = build + "/CPackConfig.cmake";
    if (!fs::exists(config)) GTEST_SKIP() << "no " << config << " beside the package: it was not built here";
    if (::access(build.c_str(), W_OK) != 0)
        GTEST_SKIP() << "packaging writes into " << build << ", which this account may not write";
    const std::string first = ts::Leggi(kPackage);
    ASSERT_FALSE(first.empty());
    ts::CartellaCustodita cartella(build);
    ASSERT_FALSE(cartella.path.empty());
    int status = 0;
    const std::string said = Output({DORNEVAL_CPACK, "--config", config, "-B", cartella.path}, &status);
    ASSERT_EQ(status, 0) << said;
    const std::string again = ts::Leggi(cartella.path + fs::path(kPackage).filename().string());
    ASSERT_FALSE(again.empty()) << said;
    EXPECT_TRUE(again == first) << "packaged again, " << kPackage << " differs (" << again.size()
                                << " bytes against " << first.size() << ")";
}

// Every file and folder root's, none writable by the group or others,
// folders 0755; the files a workstation needs, each at its Debian place.
TEST_F(Package, FilesAreRootsAndWritableByRootAlone) {
    int status = 0;
    const std::string listing = Output({"dpkg-deb", "-c", kPackage}, &status);
    ASSERT_EQ(status, 0) << listing;
    std::set<std::string> paths;
    for (const std::string& line : Lines(listing)) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string mode, owner, size, date, time, path;
        in >> mode >> owner >> size >> date >> time >> path;
        ASSERT_EQ(mode.size(), 10u);
        EXPECT_EQ(owner, "root/root");
        EXPECT_NE(mode[5], 'w');
        EXPECT_NE(mode[8], 'w');
        EXPECT_TRUE(mode[0] == '-' || mode[0] == 'd');
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x");
        } else {
            paths.insert(path);
            EXPECT_EQ(mode, path == "./usr/bin/dorneval" ? "-rwxr-xr-x" : "-rw-r--r--");
        }
    }
    EXPECT_EQ(paths, (std::set<std::string>{
                         "./etc/dorneval/CartellaDati.txt", "./usr/bin/dorneval",
                         "./usr/share/applications/dorneval.desktop", "./usr/share/doc/dorneval/changelog.gz",
                         "./usr/share/doc/dorneval/copyright", "./usr/share/dorneval/Guida.pdf",
                         "./usr/share/icons/hicolor/256x256/apps/dorneval.png",
                         "./usr/share/man/man1/dorneval.1.gz"}));
}

// What it installs, unpacked: the program stripped; the menu entry the
// sources' own, accepted by the validator; the machine's record a conffile
// that names no folder (comment lines only), so the default stays until the
// administrator writes one.
TEST_F(Package, ContentsAsAWorkstationGetsThem) {
    ts::CartellaCustodita cartella;
    ASSERT_FALSE(cartella.path.empty());
    const std::string root = cartella.path + "root/";
    int status = 0;
    const std::string said = Output({"dpkg-deb", "-x", kPackage, root}, &status);
    ASSERT_EQ(status, 0) << said;

    const std::string program = Output({"file", "-b", root + "usr/bin/dorneval"});
    EXPECT_NE(program.find("ELF"), std::string::npos) << program;
    EXPECT_NE(program.find(", stripped"), std::string::npos) << program;

    const std::string entry = root + "usr/share/applications/dorneval.desktop";
    EXPECT_EQ(ts::Leggi(entry), ts::Leggi(kSources + "/shell/dorneval.desktop"));
    EXPECT_EQ(ValidateDesktopEntry(entry), "");

    EXPECT_EQ(Output({"dpkg-deb", "-I", kPackage, "conffiles"}), "/etc/dorneval/CartellaDati.txt\n");
    const std::vector<std::string> record = Lines(ts::Leggi(root + "etc/dorneval/CartellaDati.txt"));
    ASSERT_FALSE(record.empty());
    for (const std::string& line : record)
        EXPECT_EQ(line.rfind("#", 0), 0u) << line;

    EXPECT_EQ(ts::Leggi(root + "usr/share/dorneval/Guida.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(ts::Leggi(root + "usr/share/icons/hicolor/256x256/apps/dorneval.png").substr(1, 3), "PNG");
}
