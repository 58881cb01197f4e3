#include "tools/install/Install.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Sharing.h"
#include "platform/rtl/Text.h"
#include "shell/Crypt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

bool InstallPasswordStore(const std::string& folder) {
    const std::string path = folder + "unins000.dll";
    // The store may hold the user's own password: an existing one stays.
    if (rtl::FileExists(path)) return false;
    rtl::WriteWholeFile(path, "[Accesso]\r\nValore=" + EncodePassword(FirstAccessPassword) + "\r\n");
    return true;
}

namespace {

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

} // namespace

void InstallIcon(const std::string& folder) {
    const auto icon = res::Find(IconResource);
    if (!icon) throw std::runtime_error("the program's icon is missing: " + std::string(IconResource));
    rtl::WriteWholeFile(folder + "dorneval.png", *icon);
}

std::string InstallationFolder() {
    return rtl::InstallationFolder();
}

std::string ApplicationsFolder() {
    const std::string data = rtl::DesktopDataFolder();
    return data.empty() ? data : data + "applications/";
}

namespace {

namespace fs = std::filesystem;

// Whether `inner` is `outer` or lies in it, by their names as the system
// resolves them.
bool Within(const fs::path& inner, const fs::path& outer) {
    const fs::path rel = fs::weakly_canonical(inner).lexically_relative(fs::weakly_canonical(outer));
    return !rel.empty() && *rel.begin() != "..";
}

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

// What an older installation put into the data folder, when the program
// lay there: removed, so that nothing starts or opens it any more.
constexpr const char* kOldInstallation[] = {"dorneval", "Guida.pdf", "dorneval.png"};

} // namespace

std::string Install(const std::string& built, const std::string& data, std::string& warnings) {
    const std::string program = InstallationFolder();
    if (program.empty())
        throw std::runtime_error(
            "neither XDG_DATA_HOME nor HOME is set: no folder to install the program into");
    std::string folder = fs::absolute(data).lexically_normal().string();
    if (folder.back() != '/') folder += '/';
    if (Within(program, folder) || Within(folder, program))
        throw std::runtime_error("the program cannot be installed in its data folder: " + program + " and " +
                                 folder + " must lie apart");
    MakeOwnFolders(program);
    const rtl::Exposure exposure = rtl::WritableByOthersOnTheWay(program);
    const std::string& exposed = exposure.place;
    if (exposure.err != 0)
        throw std::runtime_error("cannot examine " + exposed + ": " + std::strerror(exposure.err));
    if (!exposed.empty())
        throw std::runtime_error("other accounts may change " + exposed +
                                 ", so they could replace the program in " + program +
                                 ": make it writable only by its owner, or set XDG_DATA_HOME to a folder "
                                 "of your own");

    // The program is replaced by a rename: a copy still running keeps its own.
    rtl::CopyFile(built, program + "dorneval");
    if (::chmod((program + "dorneval").c_str(), 0755) != 0)
        throw std::runtime_error("cannot make " + program + "dorneval executable: " + std::strerror(errno));
    InstallManual(program);
    InstallIcon(program);

    fs::create_directories(folder);
    InstallPasswordStore(folder);
    for (const char* old : kOldInstallation) {
        const std::string path = folder + old;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
            ::unlink(path.c_str()) != 0)
            warnings +=
                "cannot remove " + path + ", left by an older installation: " + std::strerror(errno) + "\n";
    }

    const std::string applications = ApplicationsFolder();
    try {
        InstallDesktopEntry(program, folder, applications);
    } catch (const std::exception& e) {
        warnings += std::string("no entry in the desktop's menu: ") + e.what() + "\n";
    }
    return program + "dorneval";
}

void InstallDesktopEntry(const std::string& program, const std::string& data,
                         const std::string& applications) {
    for (const std::string* folder : {&program, &data})
        if (!FitsAnEntry(*folder))
            throw std::runtime_error("the folder's name cannot stand in a desktop entry: " + *folder);
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Dorneval\n"
                        "GenericName=Gestione parco automezzi\n"
                        "Comment=Parco automezzi, scadenze, planner, conduttori, fogli di marcia e registro "
                        "visitatori\n";
    // The data folder is named to the program through its environment; the
    // program starts where the desktop starts programs (the home folder), not
    // in the data folder, which other accounts may share.
    entry += "Exec=/usr/bin/env " + ExecArgument("DORNEVAL_HOME=" + data) + " " +
             ExecArgument(program + "dorneval") + "\n";
    entry += "Icon=" + EntryString(program + "dorneval.png") + "\n";
    entry += "Terminal=false\n"
             "Categories=Office;\n";
    rtl::CreateFolders(applications);
    rtl::WriteWholeFile(applications + "dorneval.desktop", entry);
}

} // namespace install
