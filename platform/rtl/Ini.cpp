#include "platform/rtl/Ini.h"

#include "platform/rtl/FileIo.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Locks.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/Walk.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

// One line of the file as stored: its bytes with the line end, and its text
// without it.
struct Line {
    std::size_t begin = 0; // offset of the first byte in the file
    std::size_t end = 0;   // offset just past the line end
    std::string_view text; // without "\n" or "\r\n"
    bool terminated = false;
};

std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        Line l;
        l.begin = pos;
        l.end = nl == std::string_view::npos ? bytes.size() : nl + 1;
        l.terminated = nl != std::string_view::npos;
        std::string_view t = bytes.substr(pos, (l.terminated ? nl : bytes.size()) - pos);
        if (l.terminated && !t.empty() && t.back() == '\r') t.remove_suffix(1);
        l.text = t;
        lines.push_back(l);
        pos = l.end;
    }
    return lines;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

// The section name of a header line "[name]".
std::optional<std::string_view> SectionOf(std::string_view text) {
    const std::string_view t = TrimView(text);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimView(t.substr(1, close - 1));
}

struct KeyValue {
    std::string_view key, value;
};

// A "key=value" line; comments (";") and lines without "=" are none.
std::optional<KeyValue> KeyOf(std::string_view text) {
    const std::string_view t = TrimView(text);
    if (t.empty() || t.front() == ';') return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = TrimView(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return KeyValue{key, TrimView(t.substr(eq + 1))};
}

// Where a section and a key lie among the lines.
struct Location {
    std::optional<std::size_t> section; // index of the header line
    std::optional<std::size_t> key;     // index of the key line
    std::size_t lastContent = 0;        // last non-blank line of the section
    std::string_view value;
};

Location Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location loc;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i].text);
        if (loc.section) {
            if (name) break; // the next section begins
            if (!TrimView(lines[i].text).empty()) loc.lastContent = i;
            const auto kv = KeyOf(lines[i].text);
            if (kv && SameName(kv->key, key)) {
                loc.key = i;
                loc.value = kv->value;
                break;
            }
        } else if (name && SameName(*name, section)) {
            loc.section = i;
            loc.lastContent = i;
        }
    }
    return loc;
}

constexpr std::string_view kLettura = "Impossibile leggere il file";
constexpr std::string_view kScrittura = "Impossibile scrivere il file";

// The bytes of the file; empty when it does not exist.
std::string LoadBytes(const std::string& path) {
    return ReadFileIfExists(path, kLargestIni).value_or(std::string());
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

// Takes the lock of an INI file and releases it when it leaves scope. An
// exclusive lock that cannot be had raises FileError (FileBusy when another
// workstation holds it past the wait). A shared one goes on without a lock
// when the lock file can be neither created nor opened (a read-only folder):
// every write replaces the file whole by a rename, so such a read still sees
// one whole version of it.
//
// The lock file serves every user who may write the file it guards: it is
// created with the read and write bits of that file, and one that this user may
// not write is opened for reading and locked all the same, with flock, which
// needs no write access for an exclusive lock. Every workstation locks it
// with flock.
class IniLock {
public:
    IniLock(const std::string& path, bool exclusive) {
        // The lock file lies beside the file the name leads to (a link is
        // followed, inside the data folder only a link of this user or of
        // root); beside the name itself when that file is not there yet.
        // Every failure is told as a failure of the file it guards.
        const std::string_view failure = exclusive ? kScrittura : kLettura;
        Place place = Reach(path, failure);
        // A file that is there but is no regular file (a folder, a FIFO) is
        // refused at once, before any lock is taken or anything opened.
        if (place.err == 0 && place.exists && !S_ISREG(place.st.st_mode))
            Fail(failure, path, kNotAFile, Cause::NotAFile);
        if (place.err != 0 || (!place.exists && place.throughLink)) place = Reach(path, failure, false);
        if (place.err != 0) {
            if (exclusive) Fail(failure, path, place.err);
            return;
        }
        const std::string lockName = "." + place.name + ".lock";
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        const int dir = place.dir.Get();
        // Where the rules let no file be made, a write is refused before
        // anything is made, and a read takes the lock file only when one is
        // there.
        if (exclusive) CheckMake(dir, place.inside, failure, path);
        if (exclusive || MayMake(dir, place.inside)) {
            fd_ = ::openat(dir, lockName.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
        } else {
            errno = EEXIST; // only one already there may serve
        }
        if (fd_ >= 0) {
            // The umask would take away what the guarded file grants: the
            // lock file takes its bits (ShareRules.h: LockFileBeside), and
            // then what the share gives a file made there. One that cannot
            // is taken back, as any file made there.
            int err = 0;
            struct stat made {};
            if (place.exists && S_ISREG(place.st.st_mode))
                err = ::fstat(fd_, &made) != 0 ? errno : Become(fd_, LockFileBeside(place.st, made));
            if (err == 0 && !GiveToTheShare(fd_, dir, place.inside)) err = EACCES;
            if (err != 0) {
                TakeBackMade(dir, lockName, fd_, false);
                Drop();
                if (exclusive) RefuseNotGiven(dir, place.inside, failure, path);
                errno = err;
            }
        } else if (errno == EEXIST) {
            fd_ = ::openat(dir, lockName.c_str(), O_RDWR | kFlags);
            if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
                fd_ = ::openat(dir, lockName.c_str(), O_RDONLY | kFlags);
        }
        // Why the lock file cannot serve, and the cause, which is the
        // failure's: a read-only disk is one for the file it guards too.
        std::string why;
        Cause cause = Cause::Other;
        const auto failed = [&](int err) {
            why = ErrnoText(err);
            cause = CauseOf(err);
        };
        if (fd_ < 0) failed(errno);
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) != 0) {
            failed(errno);
            Drop();
        } else if (fd_ >= 0 && !S_ISREG(st.st_mode)) {
            why = kNotAFile;
            cause = Cause::NotAFile;
            Drop();
        }
        byFlock_ = true;
        if (fd_ >= 0) {
            switch (LockWholeFile(fd_, exclusive, byFlock_)) {
            case LockResult::Taken:
                return;
            case LockResult::Busy:
                Drop();
                throw FileBusy("Il file \"" + path + "\" è in uso da un'altra postazione", path);
            case LockResult::Failed:
                failed(errno);
                Drop();
                break;
            }
        }
        if (exclusive)
            Fail(failure, path, "Il suo file di blocco \"" + lockName + "\" non si può usare. " + why, cause);
    }
    ~IniLock() {
        if (fd_ < 0) return;
        UnlockWholeFile(fd_, byFlock_);
        ::close(fd_);
    }
    IniLock(const IniLock&) = delete;
    IniLock& operator=(const IniLock&) = delete;

private:
    void Drop() {
        ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    bool byFlock_ = true;
};

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::optional<IniLock> lock;
    if (!held_) lock.emplace(path_, false);
    const std::string bytes = LoadBytes(path_);
    const std::vector<Line> lines = SplitLines(bytes);
    const Location loc = Find(lines, Utf8ToCp1252(TrimView(section)), Utf8ToCp1252(TrimView(key)));
    if (!loc.key) return std::string(def);
    return Cp1252ToUtf8(loc.value);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view sec = TrimView(section), k = TrimView(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || k.empty() ||
        k.find('=') != std::string_view::npos || k.front() == ';' || k.front() == '[' ||
        sec.find(']') != std::string_view::npos)
        Fail(kScrittura, path_, "Nome o valore non ammesso.");

    const std::string secBytes = Utf8ToCp1252(sec), keyBytes = Utf8ToCp1252(k);
    const std::string entry = keyBytes + "=" + Utf8ToCp1252(value) + "\r\n";
    // From the read to the rename, so that no other change made meanwhile is
    // written over with the copy read here.
    std::optional<IniLock> lock;
    if (!held_) lock.emplace(path_, true);
    // The file is read to be written again: a failure to read it is the
    // write's, with its reason.
    std::string bytes;
    try {
        bytes = LoadBytes(path_);
    } catch (const FileError& e) {
        const std::string message = e.what();
        const std::size_t line = message.find('\n');
        Fail(kScrittura, path_, line == std::string::npos ? std::string() : message.substr(line + 1),
             e.Cause());
    }
    const std::vector<Line> lines = SplitLines(bytes);
    const Location loc = Find(lines, secBytes, keyBytes);

    std::string out;
    if (loc.key) {
        const Line& l = lines[*loc.key];
        out = bytes.substr(0, l.begin) + entry + bytes.substr(l.end);
    } else if (loc.section) {
        const Line& l = lines[loc.lastContent];
        out = bytes.substr(0, l.end);
        if (!l.terminated) out += "\r\n";
        out += entry;
        out += bytes.substr(l.end);
    } else {
        out = bytes;
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        out += "[" + secBytes + "]\r\n" + entry;
    }
    WriteWholeFile(path_, out);
}

IniFile::Update::Update(IniFile& file) : file_(file) {
    lock_ = std::make_unique<IniLock>(file_.path_, true);
    file_.held_ = true;
}

IniFile::Update::~Update() {
    file_.held_ = false;
}

} // namespace rtl
