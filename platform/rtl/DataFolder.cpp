#include "platform/rtl/DataFolder.h"

#include "platform/rtl/Errors.h"
#include "platform/rtl/Fd.h"
#include "platform/rtl/Sharing.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

std::optional<std::string> dataFolderOverride;

std::string WithSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string ExecutableFile() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) Fail("Impossibile determinare la cartella del programma", "/proc/self/exe", errno);
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

} // namespace

std::string ProgramFile() {
    static const std::string file = ExecutableFile();
    return file;
}

std::string ProgramFolder() {
    const std::string& file = ProgramFile();
    return file.substr(0, file.rfind('/') + 1);
}

bool WrittenByRootAlone(int fd) {
    struct stat st {};
    // Judged as root would be: any writer but root, an ACL entry's included.
    return ::fstat(fd, &st) == 0 && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           !OthersMayWriteOpened(fd, Identity{0, 0, {}, std::nullopt});
}

bool InstalledIn(const std::string& programFolder) {
    if (programFolder.empty()) return false;
    const Fd folder(::open(programFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder.Get() >= 0 && WrittenByRootAlone(folder.Get());
}

bool ProgramInstalled() {
    static const bool installed = InstalledIn(ProgramFolder());
    return installed;
}

bool IsDataFileName(std::string_view name) {
    for (const std::string_view kept :
         {"unins000.dll", "Fogli_di_Marcia.ini", "Autoparco", "Documenti_Allegati", "Parco_Automezzi.xls",
          "Conducenti.xls", "Fogli_di_Marcia.xls", "Ingressi_e_Uscite_Veicoli.xls", ".unins000.dll.lock",
          ".Fogli_di_Marcia.ini.lock"})
        if (name == kept) return true;
    for (const std::string_view extension : {".pro", ".fdm", ".vis", ".pln"})
        if (name.size() > extension.size() && name.ends_with(extension)) return true;
    return false;
}

bool HoldsData(const std::string& folder, int* err) {
    if (err) *err = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        if (err) *err = errno;
        return false;
    }
    bool found = false;
    errno = 0;
    while (const dirent* entry = ::readdir(dir))
        if (IsDataFileName(entry->d_name)) {
            found = true;
            break;
        }
    if (!found && err) *err = errno; // a list that could not be read to its end
    ::closedir(dir);
    return found;
}

namespace {

// A record naming a folder is one path, a line end and a few comments: a
// few KiB at most.
constexpr std::size_t kRecordMax = 4096;

// `name` as an absolute folder with its trailing "/", a relative name
// counting from `base`; `name` as it is when it is relative and there is no
// `base` to count from.
std::string AbsoluteFolder(std::string_view name, const std::string& base) {
    std::filesystem::path path(name);
    if (path.is_relative()) {
        if (base.empty()) return WithSeparator(std::string(name));
        path = std::filesystem::path(base) / path;
    }
    return WithSeparator(path.lexically_normal().string());
}

// The default data folder of the user whose home is `home`.
DataFolderChoice Default(const std::string& home) {
    DataFolderChoice choice;
    choice.origin = DataFolderOrigin::Default;
    choice.folder = WithSeparator(home) + std::string(kDefaultDataFolder) + "/";
    return choice;
}

// The lines of a record that are neither blank nor comments, each without
// its line end (and a carriage return before it, as an editor of another
// system leaves) and without the blanks around it, which nobody sees in an
// editor. A byte order mark at the start of the file, which some editors
// write, is no part of the first line.
std::vector<std::string> RecordLines(std::string_view text) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view blanks = " \t\r";
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t first = line.find_first_not_of(blanks);
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first, line.find_last_not_of(blanks) + 1 - first);
        lines.emplace_back(line);
    }
    return lines;
}

// More links than this on one way make a loop, as the system counts them.
constexpr int kLinkLimit = 40;

// What a walk from "/" reached (WalkFromRoot).
struct Reached {
    Fd fd;                // what the path names, opened with O_PATH; -1 when the walk ended before
    std::string at;       // the path walked: of what `fd` is, else of what ended the walk
    int err = 0;          // why a name could not be opened or read (ENOENT: it is missing)
    bool refused = false; // `passes` refused what lies at `at`
};

// Walks the absolute path `path` from "/", one name at a time: each name is
// opened without following it (O_PATH | O_NOFOLLOW) and judged on what was
// opened. `passes(fd, st, at)` is asked of "/" and of each folder reached,
// and of each link met before it is followed; `at` is its path as the walk
// found it (each link on the way replaced by its target); the walk ends
// where it answers false. A link's target is read from the link opened and
// walked in its place, so no link swapped meanwhile leads elsewhere.
Reached
WalkFromRoot(const std::string& path,
             const std::function<bool(int fd, const struct stat& st, const std::string& at)>& passes) {
    Reached r;
    const auto names = [](const std::filesystem::path& p) {
        std::vector<std::string> them; // the first to walk at the back
        for (const auto& name : p.relative_path())
            if (!name.empty() && name != ".") them.insert(them.begin(), name.string());
        return them;
    };
    std::vector<std::string> ahead = names(path);
    r.at = "/";
    r.fd.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (r.fd.Get() < 0 || ::fstat(r.fd.Get(), &st) != 0) {
        r.err = errno;
        return r;
    }
    int links = 0;
    for (bool judge = true;; judge = S_ISDIR(st.st_mode)) {
        if (judge && !passes(r.fd.Get(), st, r.at)) {
            r.refused = true;
            r.fd.Reset();
            return r;
        }
        if (ahead.empty()) return r;
        const std::string name = std::move(ahead.back());
        ahead.pop_back();
        const std::string at = name != ".." ? (r.at == "/" ? "/" : r.at + "/") + name
                                            : r.at.substr(0, std::max<std::size_t>(r.at.rfind('/'), 1));
        Fd next(::openat(r.fd.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0 || ::fstat(next.Get(), &st) != 0) {
            r.err = errno;
            r.at = at;
            r.fd.Reset();
            return r;
        }
        if (!S_ISLNK(st.st_mode)) {
            r.fd = std::move(next);
            r.at = at;
            continue;
        }
        if (!passes(next.Get(), st, at)) {
            r.refused = true;
            r.at = at;
            r.fd.Reset();
            return r;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(next.Get(), "", target.data(), target.size());
        if (++links > kLinkLimit || n <= 0 || n >= PATH_MAX) {
            r.err = links > kLinkLimit ? ELOOP : n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG;
            r.at = at;
            r.fd.Reset();
            return r;
        }
        target.resize(static_cast<std::size_t>(n));
        const std::vector<std::string> more = names(target);
        ahead.insert(ahead.end(), more.begin(), more.end());
        // A relative target goes on from the link's folder, which is judged
        // again; an absolute one from "/".
        if (target.front() == '/') {
            r.at = "/";
            r.fd.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        if (r.fd.Get() < 0 || ::fstat(r.fd.Get(), &st) != 0) {
            r.err = errno;
            r.fd.Reset();
            return r;
        }
    }
}

// The data folder that the machine's record names, or the default when it
// names none. The record is reached by a walk from "/" on which every link
// is root's and every folder is root's alone (one with the sticky bit, of
// root's, may be on the way: there only the owner of a name may remove or
// rename it), and so is the record's own folder, without exception: anyone
// else who may write there could remove the record, or put another in its
// place. It is opened from its folder without following a link and checked
// on what was opened, so that no name swapped meanwhile leads elsewhere.
DataFolderChoice FromMachineRecord(const std::string& record, const std::string& home) {
    DataFolderChoice choice;
    choice.record = record;
    const auto refused = [&](std::string problem, int err = 0) {
        choice.origin = DataFolderOrigin::None;
        choice.problem = std::move(problem);
        choice.err = err;
        return choice;
    };
    constexpr std::string_view unreadable = "non può essere letto";
    const std::string notRoots = "che non appartiene all'amministratore del sistema (root)";
    const auto inFolder = [](const std::string& folder) {
        return "si trova nella cartella \"" + folder + "\", ";
    };
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(record, ec);
    if (ec) return refused(std::string(unreadable), ec.value());
    std::string why;
    Reached folder =
        WalkFromRoot(file.parent_path(), [&](int fd, const struct stat& st, const std::string& at) {
            if (S_ISLNK(st.st_mode) && st.st_uid != 0)
                why = "si raggiunge attraverso il collegamento \"" + at + "\", " + notRoots;
            else if (!S_ISLNK(st.st_mode) && st.st_uid != 0)
                why = inFolder(at) + notRoots;
            else if (S_ISDIR(st.st_mode) && !(st.st_mode & S_ISVTX) && !WrittenByRootAlone(fd))
                why = inFolder(at) + "in cui possono scrivere anche altri utenti";
            return why.empty();
        });
    if (folder.refused) return refused(why);
    if (folder.err == 0 && !WrittenByRootAlone(folder.fd.Get()))
        return refused(inFolder(folder.at) + "in cui possono scrivere anche altri utenti");
    if (folder.err == ENOENT) return Default(home);
    if (folder.err != 0) return refused(std::string(unreadable), folder.err);
    const Fd fd(::openat(folder.fd.Get(), file.filename().c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int err = errno;
        if (err == ENOENT) {
            return Default(home);
        }
        if (err == ELOOP) return refused("è un collegamento, non un file");
        return refused(std::string(unreadable), err);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return refused(std::string(unreadable), errno);
    if (!S_ISREG(st.st_mode)) return refused("non è un file ordinario");
    if (st.st_uid != 0) return refused("non appartiene all'amministratore del sistema (root)");
    if (!WrittenByRootAlone(fd.Get())) return refused("può essere modificato anche da altri utenti");
    const std::string tooLarge =
        "è troppo grande per indicare una cartella (più di " + std::to_string(kRecordMax / 1024) + " KiB)";
    if (st.st_size > off_t(kRecordMax)) return refused(tooLarge);
    // Bounded, should the file grow after fstat.
    std::string text(kRecordMax + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(std::string(unreadable), errno);
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > kRecordMax) return refused(tooLarge);
    text.resize(got);
    if (text.find('\0') != std::string::npos) return refused("non è un file di testo");
    const std::vector<std::string> lines = RecordLines(text);
    if (lines.empty()) {
        return Default(home);
    }
    if (lines.size() > 1) return refused("indica più di una cartella");
    if (lines.front().front() != '/') return refused("non indica la cartella con un percorso assoluto");
    choice.origin = DataFolderOrigin::MachineRecord;
    choice.folder = AbsoluteFolder(lines.front(), {});
    return choice;
}

} // namespace

DataFolderChoice ChooseDataFolder(std::string_view named, const std::string& startFolder,
                                  const std::string& programFolder, const std::string& home,
                                  const std::string& machineRecord) {
    DataFolderChoice choice;
    if (!named.empty()) {
        choice.origin = DataFolderOrigin::Named;
        choice.folder = AbsoluteFolder(named, startFolder);
    } else if (InstalledIn(programFolder)) {
        choice = FromMachineRecord(machineRecord, home);
    } else if (HoldsData(programFolder)) {
        choice.origin = DataFolderOrigin::Program;
        choice.folder = WithSeparator(programFolder);
    } else {
        choice = Default(home);
    }
    return choice;
}

std::string LinkOfAnotherAccountOnTheWay(const std::string& folder, uid_t user) {
    if (!folder.starts_with('/')) return {};
    const Reached reached = WalkFromRoot(folder, [&](int, const struct stat& st, const std::string&) {
        return !S_ISLNK(st.st_mode) || st.st_uid == user || st.st_uid == 0;
    });
    return reached.refused ? reached.at : std::string();
}

const DataFolderChoice& ChosenDataFolder() {
    static const DataFolderChoice choice = [] {
        const char* named = std::getenv("DORNEVAL_HOME");
        std::error_code ec;
        const std::string start = std::filesystem::current_path(ec).string();
        return ChooseDataFolder(named ? named : "", ec ? std::string() : start, ProgramFolder(), HomeFolder(),
                                std::string(kMachineRecord));
    }();
    return choice;
}

std::string DataFolderIfAny() {
    if (dataFolderOverride) return *dataFolderOverride;
    return ChosenDataFolder().folder;
}

std::string DataFolder() {
    if (dataFolderOverride) return *dataFolderOverride;
    const DataFolderChoice& choice = ChosenDataFolder();
    if (choice.origin == DataFolderOrigin::None)
        Fail("Impossibile determinare la cartella dei dati dal file", choice.record,
             choice.err != 0 ? ErrnoText(choice.err) : "Il file " + choice.problem + ".");
    return choice.folder;
}

std::string HomeFolder() {
    std::string home = "/";
    if (const char* named = std::getenv("HOME"); named && *named == '/') {
        home = named;
    } else {
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
            *found->pw_dir == '/')
            home = found->pw_dir;
    }
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::string DataPath(std::string_view name) {
    return DataFolder() + std::string(name);
}

bool DataFolderStat(struct stat& st) {
    const std::string folder = DataFolderIfAny();
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetDataFolderForTesting(std::string_view folder) {
    dataFolderOverride = WithSeparator(std::string(folder));
}

void ResetDataFolder() {
    dataFolderOverride.reset();
}

} // namespace rtl
