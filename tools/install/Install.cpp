#include "tools/install/Install.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Ini.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Sharing.h"
#include "platform/rtl/Text.h"
#include "shell/Crypt.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

bool InstallPasswordStore(const std::string& folder) {
    const std::string path = folder + "unins000.dll";
    // The store may hold the user's own password: an existing one stays. One
    // that cannot be read (another account's link in its place) is no store,
    // and nothing is written through it.
    if (rtl::ReadFileIfExists(path, rtl::kLargestIni)) return false;
    rtl::WriteWholeFile(path, "[Accesso]\r\nValore=" + EncodePassword(FirstAccessPassword) + "\r\n");
    return true;
}

namespace {

namespace fs = std::filesystem;

// A failure's text on one line: one warning a line.
std::string OneLine(const std::exception& e) {
    std::string text = e.what();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// The program's icon, embedded with the about window.
constexpr std::string_view IconResource = "shell/Info.png";

// Whether a text is UTF-8 without control characters: what a desktop entry
// can hold as a path.
bool FitsAnEntry(const std::string& s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t c = rtl::Utf8Next(s, pos);
        if (c == 0xFFFD || c < 0x20 || (c >= 0x7F && c < 0xA0)) return false; // malformed or a control
    }
    return true;
}

// A value of the entry's string type: a backslash is written twice.
std::string EntryString(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// One argument of the Exec key: in double quotes, with the characters that
// quotes do not protect escaped, "%" (a field code) doubled, then written as
// a string value.
std::string ExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return EntryString(quoted + '"');
}

// While it lives, nothing made is writable by the group or others, whatever
// the umask was; the umask is put back at its end.
class OwnerWritesAlone {
public:
    OwnerWritesAlone() : old_(::umask(022)) { ::umask(old_ | 022); }
    ~OwnerWritesAlone() { ::umask(old_); }
    OwnerWritesAlone(const OwnerWritesAlone&) = delete;
    OwnerWritesAlone& operator=(const OwnerWritesAlone&) = delete;

private:
    mode_t old_;
};

// Makes the folder and every missing one above it, each one only its owner
// may write, whatever the umask.
void MakeOwnFolders(const fs::path& folder) {
    fs::path at;
    for (const fs::path& part : folder) {
        if (part.empty()) continue; // the trailing "/"
        at /= part;
        if (::mkdir(at.c_str(), 0755) == 0)
            ::chmod(at.c_str(), 0755);
        else if (errno != EEXIST)
            throw std::runtime_error("cannot make the folder " + at.string() + ": " + std::strerror(errno));
    }
}

} // namespace

void WriteForOwnerAlone(const std::string& path, mode_t mode, const std::function<void()>& write) {
    const OwnerWritesAlone narrowed;
    // A file replaced keeps the mode of the one it replaces: an older one
    // that others may write (made under another umask) is narrowed first, so
    // that the new one never is, not even before its mode is set below.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && (old.st_mode & 07777) != mode)
        (void)::chmod(path.c_str(), mode);
    write();
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot make " + path +
                                 " writable by its owner alone: " + std::strerror(errno));
}

void InstallIcon(const std::string& folder) {
    const auto icon = res::Find(IconResource);
    if (!icon) throw std::runtime_error("the program's icon is missing: " + std::string(IconResource));
    const std::string path = folder + "dorneval.png";
    WriteForOwnerAlone(path, 0644, [&] { rtl::WriteWholeFile(path, *icon); });
}

std::string InstallationFolder() {
    return rtl::InstallationFolder();
}

std::string ApplicationsFolder() {
    const std::string data = rtl::DesktopDataFolder();
    return data.empty() ? data : data + "applications/";
}

namespace {

// Whether `inner` is `outer` or lies in it, by their names as the system
// resolves them.
bool Within(const fs::path& inner, const fs::path& outer) {
    const fs::path rel = fs::weakly_canonical(inner).lexically_relative(fs::weakly_canonical(outer));
    return !rel.empty() && *rel.begin() != "..";
}

// The folder whose accounts decide who may change the file `path` once it is
// written: the folder that holds it (through the links on the way) or, when
// that is not there yet, the nearest folder above it that is.
std::string FolderToCheck(const std::string& path) {
    fs::path folder = fs::weakly_canonical(path).parent_path();
    struct stat st {};
    while (::lstat(folder.c_str(), &st) != 0 && errno == ENOENT && folder.has_relative_path())
        folder = folder.parent_path();
    return folder.string();
}

// Refuses, with what they could do and what to do instead, a place that
// other accounts may change or that cannot be examined.
void RefuseExposed(const std::string& place, const std::string& could, const std::string& instead) {
    const rtl::Exposure exposure = rtl::WritableByOthersOnTheWay(place);
    if (exposure.err != 0)
        throw std::runtime_error("cannot examine " + exposure.place + ": " + std::strerror(exposure.err));
    if (!exposure.place.empty())
        throw std::runtime_error("other accounts may change " + exposure.place + ", so they could " + could +
                                 ": " + instead);
}

// The program the build made, opened once: what is checked is the file
// opened, and what is copied is read from it, so that a file put in its place
// after the check is never installed.
class BuiltProgram {
public:
    explicit BuiltProgram(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw std::runtime_error("cannot open the built program " + path + ": " + std::strerror(errno));
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0)
            throw std::runtime_error("cannot examine " + path + ": " + std::strerror(errno));
        if (!S_ISREG(opened.st_mode))
            throw std::runtime_error("the built program " + path + " is not a file");
        const std::string could = "have put their own program in the place of " + path;
        const std::string instead =
            "build it in a clone that only you may write, kept in a folder of your own (a clone made under "
            "umask 002 is made yours with chmod -R go-w on it)";
        RefuseExposed(path, could, instead);
        // The name checked still names the file opened, and no other account
        // may change that file.
        std::error_code ec;
        const fs::path checked = fs::canonical(path, ec);
        struct stat now {};
        if (ec || ::stat(checked.c_str(), &now) != 0 || now.st_dev != opened.st_dev ||
            now.st_ino != opened.st_ino)
            throw std::runtime_error("the built program " + path +
                                     " was replaced while it was checked: build it again");
        if (rtl::OthersMayWriteOpened(fd_))
            throw std::runtime_error("other accounts may change " + path + ", so they could " + could + ": " +
                                     instead);
    }
    ~BuiltProgram() { ::close(fd_); }
    BuiltProgram(const BuiltProgram&) = delete;
    BuiltProgram& operator=(const BuiltProgram&) = delete;

    // Replaces `to` with a copy of the file opened.
    void CopyTo(const std::string& to) const {
        rtl::WriteFileInBlocks(to, [&](rtl::BlockWriter& out) {
            std::string buf(std::size_t(1) << 20, '\0');
            for (off_t at = 0;;) {
                const ssize_t n = ::pread(fd_, buf.data(), buf.size(), at);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0)
                    throw std::runtime_error("cannot read the built program " + path_ + ": " +
                                             std::strerror(errno));
                if (n == 0) break;
                out.Write(std::string_view(buf.data(), std::size_t(n)));
                at += n;
            }
        });
    }

private:
    std::string path_;
    int fd_ = -1;
};

// What an older installation put into the data folder, when the program
// lay there: removed, so that nothing starts or opens it any more.
constexpr const char* kOldInstallation[] = {"dorneval", "Guida.pdf", "dorneval.png"};

// Makes the data folder when it is missing: down from the nearest folder
// above it that is there, held as the data folder is, so that the walk
// follows no link that another account put on the way.
void MakeDataFolder(const std::string& folder) {
    fs::path at = fs::path(folder).parent_path(); // without the trailing "/"
    struct stat st {};
    if (::lstat(at.c_str(), &st) == 0) return;
    while (::lstat(at.c_str(), &st) != 0 && errno == ENOENT && at.has_relative_path())
        at = at.parent_path();
    rtl::HoldDataFolder(at.string());
    rtl::CreateFolders(folder);
}

// The data folder's part: held, and reached only through the file layer, so
// that a link in it or a folder swapped for a link leads nothing elsewhere.
// Whatever cannot be done there is told in `warnings`.
void InstallInDataFolder(const std::string& folder, std::string& warnings) {
    struct Release {
        ~Release() { rtl::ResetDataFolder(); }
    } release;
    try {
        MakeDataFolder(folder);
        rtl::HoldDataFolder(folder);
    } catch (const std::exception& e) {
        warnings += "the data folder " + folder +
                    " cannot be opened safely, so nothing is done there (no password store is placed): " +
                    OneLine(e) + "\n";
        return;
    }
    const std::string held = rtl::DataFolder();
    bool hadStore = false;
    try {
        hadStore = !InstallPasswordStore(held);
    } catch (const std::exception& e) {
        warnings +=
            "no password store placed in " + held + ", and nothing removed there: " + OneLine(e) + "\n";
        return;
    }
    // Only a folder that had a store held an installation: one named by
    // mistake loses nothing.
    if (!hadStore) return;
    for (const char* old : kOldInstallation) {
        const std::string path = held + old;
        errno = 0;
        if (rtl::DeleteFile(path)) continue;
        const int err = errno;
        if (rtl::FileExists(path))
            warnings += "cannot remove " + path + ", left by an older installation" +
                        (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) + "\n";
    }
}

} // namespace

std::string Install(const std::string& built, const std::string& data, std::string& warnings) {
    // Everything is checked before anything is written.
    const std::string program = InstallationFolder();
    if (program.empty())
        throw std::runtime_error(
            "neither XDG_DATA_HOME nor HOME is set: no folder to install the program into");
    const std::string applications = ApplicationsFolder();
    const std::string folder = [&] {
        std::string absolute = fs::absolute(data).lexically_normal().string();
        return absolute.back() == '/' ? absolute : absolute + '/';
    }();
    // The folder the program starts in from the menu.
    const std::string home = rtl::HomeFolder();
    for (const std::string* name : {&program, &folder, &home})
        if (!FitsAnEntry(*name))
            throw std::runtime_error("the folder's name cannot stand in a desktop entry, nor in the record "
                                     "of the data folder: " +
                                     *name);
    if (Within(program, folder) || Within(folder, program))
        throw std::runtime_error("the program cannot be installed in its data folder: " + program + " and " +
                                 folder + " must lie apart");
    const std::string record = program + std::string(rtl::kDataFolderRecord);
    for (const std::string& file :
         {program + "dorneval", program + "Guida.pdf", program + "dorneval.png", record})
        RefuseExposed(FolderToCheck(file), "replace the program in " + program,
                      "make it writable only by its owner, or set XDG_DATA_HOME to a folder of your own");
    RefuseExposed(FolderToCheck(applications + "dorneval.desktop"),
                  "rewrite the desktop's menu entry in " + applications + " to start their own command",
                  "make it writable only by its owner, or set XDG_DATA_HOME to a folder of your own");
    const BuiltProgram source(built);

    // The program is replaced by a rename: a copy still running keeps its own.
    MakeOwnFolders(program);
    WriteForOwnerAlone(program + "dorneval", 0755, [&] { source.CopyTo(program + "dorneval"); });
    InstallManual(program);
    InstallIcon(program);
    WriteForOwnerAlone(record, 0644, [&] { rtl::WriteWholeFile(record, folder + "\n"); });
    try {
        InstallDesktopEntry(program, folder, home, applications);
    } catch (const std::exception& e) {
        warnings += "no entry in the desktop's menu: " + OneLine(e) + "\n";
    }
    InstallInDataFolder(folder, warnings);
    return program + "dorneval";
}

void InstallDesktopEntry(const std::string& program, const std::string& data, const std::string& home,
                         const std::string& applications) {
    for (const std::string* folder : {&program, &data, &home})
        if (!FitsAnEntry(*folder))
            throw std::runtime_error("the folder's name cannot stand in a desktop entry: " + *folder);
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Dorneval\n"
                        "GenericName=Gestione parco automezzi\n"
                        "Comment=Parco automezzi, scadenze, planner, conduttori, fogli di marcia e registro "
                        "visitatori\n";
    // The data folder is named to the program through its environment; the
    // program starts in the home folder whatever folder the desktop's
    // launcher is in, never in the data folder, which other accounts may
    // share.
    entry += "Exec=/usr/bin/env " + ExecArgument("DORNEVAL_HOME=" + data) + " " +
             ExecArgument(program + "dorneval") + "\n";
    entry += "Path=" + EntryString(home) + "\n";
    entry += "Icon=" + EntryString(program + "dorneval.png") + "\n";
    entry += "Terminal=false\n"
             "Categories=Office;\n";
    MakeOwnFolders(applications);
    const std::string path = applications + "dorneval.desktop";
    WriteForOwnerAlone(path, 0644, [&] { rtl::WriteWholeFile(path, entry); });
}

} // namespace install
