/*
 * Times each path of a program at each data size and prints one table row per path. Main makes a
 * scratch folder and, for each size, asks the program for its paths. Measure runs every path three
 * times in fresh processes of this same executable: a first run, the same first run after an idle
 * pause, and a median of repeats. Each run goes through RunChild, which re-executes the binary
 * with --child; Child then times the operation and sends "seconds\tflush\tnote" back through a
 * pipe. Raw read and write baselines, taken in the parent, are the denominators of the ratios, and
 * the fsync definition below feeds flushSeconds, which Child resets before every run.
 */
#include "bench/Bench.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

namespace bench {
namespace {
// The time the program has waited for its files to reach the disk.
std::atomic<double> flushSeconds{0};
} // namespace
} // namespace bench

// The program's own calls of fsync come here (a definition in the program
// takes the place of the C library's): each is timed, so that a row can
// set the flush of the file it writes aside from its ratio.
extern "C" int fsync(int fd) {
    const double start = bench::Now();
    // The system call is made directly because calling fsync by name here would land back in this
    // same definition.
    const int result = int(::syscall(SYS_fsync, fd));
    bench::flushSeconds += bench::Now() - start;
    return result;
}

namespace bench {

namespace {

// The repeat count is used by the repeat mode, the raw read median and the raw write median; an
// odd count lets MedianOf pick a single middle value.
constexpr int kRepeats = 5;
// The idle pause before the second first run, in seconds (BENCH_PAUSE).
constexpr double kPauseSeconds = 15;
// A fresh process that has not finished by then is stopped (a window left
// waiting for an answer, a path gone wrong): its row reads as failed.
constexpr unsigned kChildSeconds = 1800;

// In a child process this exit shows up in the parent's row as "FAILED: exit 2".
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

// An unset variable and an empty one read the same.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Whether the path is to be timed: BENCH_ONLY, when set, names words of the
// paths to time.
bool Selected(const std::string& path) {
    const std::string only = Env("BENCH_ONLY");
    if (only.empty()) return true;
    // BENCH_ONLY is a comma-separated list of substrings, and empty pieces are skipped:
    // "search,,export" selects any path whose name contains "search" or "export". A trailing comma
    // leaves start equal to size, which matches nothing and ends the loop.
    for (std::size_t start = 0; start <= only.size();) {
        std::size_t end = only.find(',', start);
        if (end == std::string::npos) end = only.size();
        if (end > start && path.find(only.substr(start, end - start)) != std::string::npos) return true;
        start = end + 1;
    }
    return false;
}

// Sorts a copy. For example {3,1,2} gives 2, and {4,1,3,2} gives (2+3)/2 = 2.5.
double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds with three significant digits or more.
std::string Ms(double seconds) {
    // Examples: 0.1234 s gives "123", 0.0456 s gives "45.6", 0.00123 s gives "1.23", 0.00004 s
    // gives "0.040", and anything under 0.01 ms gets five decimals.
    const double ms = seconds * 1e3;
    char buf[32];
    if (ms >= 100)
        std::snprintf(buf, sizeof buf, "%.0f", ms);
    else if (ms >= 10)
        std::snprintf(buf, sizeof buf, "%.1f", ms);
    else if (ms >= 1)
        std::snprintf(buf, sizeof buf, "%.2f", ms);
    else if (ms >= 0.01)
        std::snprintf(buf, sizeof buf, "%.3f", ms);
    else
        std::snprintf(buf, sizeof buf, "%.5f", ms);
    return buf;
}

std::string Ratio(double t, double raw) {
    // A path with no raw baseline gets "-". For example t 0.5 and raw 0.002 give "250", a ratio of
    // 3.14159 gives "3.14", and 0.05 gives "0.0500".
    if (raw <= 0) return "-";
    char buf[32];
    const double r = t / raw;
    std::snprintf(buf, sizeof buf, r >= 100 ? "%.0f" : r >= 0.1 ? "%.2f" : "%.4f", r);
    return buf;
}

std::string Mb(double bytes) {
    char buf[32];
    // Decimal megabytes: 12,345,678 bytes give "12 MB" and 2,500,000 give "2.5 MB".
    std::snprintf(buf, sizeof buf, bytes >= 10e6 ? "%.0f MB" : "%.1f MB", bytes / 1e6);
    return buf;
}

double PauseSeconds() {
    const std::string v = Env("BENCH_PAUSE");
    // A negative value is clamped to 0, and text that strtod cannot parse also gives 0, meaning no
    // pause.
    return v.empty() ? kPauseSeconds : std::max(0.0, std::strtod(v.c_str(), nullptr));
}

// Sleeps through the idle pause, whatever interrupts it.
void Pause(double seconds) {
    // Splits the seconds, for example 1.5 into {1, 500000000} ns. nanosleep writes the time still
    // left into `left`, so after EINTR the loop sleeps only the rest.
    timespec left{time_t(seconds), long((seconds - double(time_t(seconds))) * 1e9)};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void PrintHeader() {
    // These column widths match the row printf at the end of Measure, so both must change
    // together.
    std::printf("%-11s %-36s %9s %10s %10s %10s %10s %8s %8s %8s %7s  %s\n", "program", "path", "size",
                "first ms", "paused ms", "median ms", "raw ms", "first/r", "paused/r", "median/r", "peak MB",
                "note");
    std::fflush(stdout);
}

// The default (ok false) stands for a run that failed or never took place, and its columns print
// "-". peakKb is the child's ru_maxrss.
struct ChildResult {
    bool ok = false;
    double seconds = 0;
    double flush = 0; // of them, the waits for files to reach the disk
    std::string note;
    long peakKb = 0;
};

// Runs the path in a fresh process of this program and reads back its time
// (first: the first operation; repeat: the median of the repeats after it).
ChildResult RunChild(const std::string& folder, std::size_t size, const std::string& path, const char* mode) {
    int fds[2];
    // O_CLOEXEC keeps the read end out of the exec'd child. The child clears the flag on its write
    // end alone, so that end survives execv and its number is passed as an argument.
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe");
    // Flushed before fork so that what the parent has buffered appears before anything the child
    // prints.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) Fail("fork");
    if (pid == 0) {
        ::close(fds[0]);
        ::fcntl(fds[1], F_SETFD, 0);
        const std::string sizeArg = std::to_string(size), fdArg = std::to_string(fds[1]);
        // This layout is what Child checks for (argc 7): --child, folder, size, path name, mode,
        // write descriptor.
        const char* args[] = {"bench",      "--child", folder.c_str(), sizeArg.c_str(),
                              path.c_str(), mode,      fdArg.c_str(),  nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(args));
        // Reached only if execv fails; the row then reads "FAILED: exit 127".
        _exit(127);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is already closed, so read returns 0 once the child exits
    // and the loop ends.
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, std::size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource usage, the source of the peak memory column.
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) Fail("wait4");
    ChildResult r;
    r.peakKb = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // A child stopped by its alarm reports the number of SIGALRM here.
        r.note = WIFSIGNALED(status) ? "FAILED: signal " + std::to_string(WTERMSIG(status))
                                     : "FAILED: exit " + std::to_string(WEXITSTATUS(status));
        return r;
    }
    // Expects "seconds\tflush\tnote". For example "0.012000000\t0.003000000\tfile ok\n" gives
    // 0.012 s, a flush of 0.003 s and the note "file ok". Without both tabs the run counts as
    // failed.
    const std::size_t tab = out.find('\t');
    const std::size_t tab2 = tab == std::string::npos ? tab : out.find('\t', tab + 1);
    if (tab2 == std::string::npos) {
        r.note = "FAILED: no result";
        return r;
    }
    r.ok = true;
    r.seconds = std::strtod(out.c_str(), nullptr);
    r.flush = std::strtod(out.c_str() + tab + 1, nullptr);
    r.note = out.substr(tab2 + 1);
    while (!r.note.empty() && (r.note.back() == '\n' || r.note.back() == '\r'))
        r.note.pop_back();
    return r;
}

int Child(int argc, char** argv, const Program& program) {
    // Runs in the re-executed process, so setup runs again and the paths are rebuilt and found by
    // name; an unknown name exits with 3.
    if (argc != 7) return 2;
    const std::string folder = argv[2], name = argv[4], mode = argv[5];
    const std::size_t size = std::size_t(std::strtoull(argv[3], nullptr, 10));
    const int fd = std::atoi(argv[6]);
    // Whatever the paths print goes to the error stream: the table is the
    // parent's.
    ::dup2(2, 1);
    ::alarm(kChildSeconds);
    if (program.setup) program.setup(folder);
    const std::vector<Path> paths = program.paths(folder, size);
    const auto it = std::find_if(paths.begin(), paths.end(), [&](const Path& p) { return p.name == name; });
    if (it == paths.end()) return 3;
    // prepare runs outside the timing; only the operation is timed.
    const Operation op = it->prepare();
    // One run: its time, and of it the waits for files to reach the disk.
    const auto once = [&](std::string& note) {
        // Reset before each run so that only this run's fsyncs count. The flush is capped at the
        // run's time so that t - f is never negative.
        flushSeconds = 0;
        const double start = Now();
        Outcome o = op();
        const double t = Now() - start;
        note = std::move(o.note);
        // A negative seconds field means the operation did not time itself, so the wall time is
        // used.
        const double seconds = o.seconds >= 0 ? o.seconds : t;
        return std::pair(seconds, std::min(double(flushSeconds), seconds));
    };
    std::string note;
    // In repeat mode this run is a warm-up whose times are overwritten; the note kept is that of
    // the last run.
    auto [seconds, flush] = once(note);
    if (mode == "repeat") {
        std::vector<double> times, apart;
        for (int i = 0; i < kRepeats; ++i) {
            const auto [t, f] = once(note);
            times.push_back(t);
            apart.push_back(t - f);
        }
        seconds = MedianOf(times);
        // Chosen so that seconds - flush, as the ratio takes it, equals the median of the
        // flush-free times. Times {10,12,11,13,9} ms with flushes {2,3,2,4,1} give apart
        // {8,9,9,9,8}: the median is 11 and the flush 11 - 9 = 2.
        flush = seconds - MedianOf(apart); // the ratio's time is the median without the flush
    }
    // The parent splits the line at its first two tabs and keeps one row per line, so tabs and
    // newlines in the note become spaces.
    for (char& c : note)
        if (c == '\n' || c == '\t') c = ' ';
    char time[64];
    std::snprintf(time, sizeof time, "%.9f\t%.9f\t", seconds, flush);
    const std::string line = time + note + "\n";
    // A short write exits with 4, which the parent reports as a failed run.
    if (::write(fd, line.data(), line.size()) != ssize_t(line.size())) return 4;
    ::close(fd);
    std::fflush(nullptr);
    return 0;
}

// Measures one path of one size and prints its row; false when it failed.
bool Measure(const Program& program, const std::string& folder, std::size_t size, const Path& path) {
    double rawRead = 0;
    // Reload leaves the archive freshly read into the cache before the raw read median is taken.
    if (!path.archive.empty()) {
        Reload(path.archive);
        rawRead = Median(kRepeats, [&] { RawRead(path.archive, path.record); });
    }
    const ChildResult first = RunChild(folder, size, path.name, "first");
    // The same first run again after an idle pause, as a user starts the
    // program after a while.
    ChildResult paused;
    // Each stage runs only if the one before it succeeded, so a failed first run skips both the
    // pause and the repeats.
    if (first.ok) {
        Pause(PauseSeconds());
        paused = RunChild(folder, size, path.name, "first");
    }
    const ChildResult repeat = paused.ok ? RunChild(folder, size, path.name, "repeat") : ChildResult{};
    std::string note = first.note;
    double raw = rawRead;
    // The written file's size sets the raw write of the same number of bytes, which is added to
    // the raw time.
    if (first.ok && !path.output.empty()) {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(path.output, ec);
        if (ec) {
            note += "; FAILED: no file " + path.output;
        } else {
            const std::string scratch = folder + "raw_write.tmp";
            const double rawWrite = MedianOfNewFiles(scratch, std::size_t(bytes));
            raw += rawWrite;
            note += (note.empty() ? "" : "; ") + std::string("file ") + Mb(double(bytes)) + "; raw = ";
            if (!path.archive.empty()) note += "read " + Ms(rawRead) + " + ";
            note += "write " + Ms(rawWrite) + " ms";
            if (!path.archive.empty()) {
                // For example a peak of 204,800 kB (209,715,200 bytes) over a 50 MB archive gives
                // 4.19 x.
                const double archive = double(std::filesystem::file_size(path.archive));
                char buf[64];
                std::snprintf(buf, sizeof buf, "; peak %.2f x archive (%s)",
                              double(first.peakKb) * 1024 / archive, Mb(archive).c_str());
                note += buf;
            }
        }
    }
    // Appends the note of whichever later stage failed.
    if (first.ok && !paused.ok) note += "; after the pause " + paused.note;
    if (paused.ok && !repeat.ok) note += "; repeats " + repeat.note;
    const bool ok = first.ok && paused.ok && repeat.ok;
    char peak[32];
    // The peak column is the first run's ru_maxrss divided by 1024.
    std::snprintf(peak, sizeof peak, "%.0f", double(first.peakKb) / 1024);
    const auto time = [](const ChildResult& r) { return r.ok ? Ms(r.seconds) : std::string("-"); };
    // A path that writes a file waits for it to reach the disk (the raw
    // write does not): its ratio sets that flush aside, and the note gives it.
    const bool flushAside = !path.output.empty();
    if (flushAside && repeat.ok)
        note += "; flush " + Ms(first.flush) + " / " + Ms(paused.flush) + " / " + Ms(repeat.flush) +
                " ms, aside in the ratios";
    const auto ratio = [raw, flushAside](const ChildResult& r) {
        return r.ok ? Ratio(r.seconds - (flushAside ? r.flush : 0), raw) : std::string("-");
    };
    std::printf("%-11s %-36s %9s %10s %10s %10s %10s %8s %8s %8s %7s  %s\n", program.name.c_str(),
                path.name.c_str(), Grouped(size).c_str(), time(first).c_str(), time(paused).c_str(),
                time(repeat).c_str(), raw > 0 ? Ms(raw).c_str() : "-", ratio(first).c_str(),
                ratio(paused).c_str(), ratio(repeat).c_str(), peak, note.c_str());
    std::fflush(stdout);
    return ok;
}

// Empties the folder between sizes but keeps it. Errors are held in ec and ignored.
void ClearFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

} // namespace

// For example 1234567: with 7 digits, commas go before i=1 (6 digits left) and i=4 (3 left),
// giving "1,234,567".
std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

double Now() {
    // Monotonic seconds; only differences between two calls are meaningful.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint64_t RawRead(const std::string& path, std::size_t record, std::size_t touched) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) Fail("open " + path);
    // A record length of 0 is treated as 1. The buffer holds whole records and is near 1 MiB:
    // records of 300 bytes give 3495 records, or 1,048,500 bytes.
    record = std::max<std::size_t>(record, 1);
    std::vector<unsigned char> buf(std::max<std::size_t>((1 << 20) / record, 1) * record);
    std::uint64_t sum = 0;
    for (;;) {
        std::size_t filled = 0;
        while (filled < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + filled, buf.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            filled += std::size_t(n);
        }
        // Reads one byte of each whole record and sums them, so the data is actually used. A
        // partial record at the end is skipped.
        for (std::size_t r = 0; r + record <= filled; r += record)
            sum += buf[r + touched % record];
        // A buffer left short means end of file or an error, and ends the read.
        if (filled < buf.size()) break;
    }
    ::close(fd);
    return sum;
}

void RawWrite(const std::string& path, std::size_t bytes) {
    // O_EXCL makes creation fail if the file exists, which is why MedianOfNewFiles unlinks it
    // first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) Fail("create " + path);
    std::vector<char> block(1 << 20, 'x');
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t n = std::min(block.size(), bytes - done);
        if (::write(fd, block.data(), n) != ssize_t(n)) Fail("write " + path);
        done += n;
    }
    ::close(fd);
}

void Reload(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) Fail("open " + path);
    // fdatasync writes dirty pages out so that DONTNEED can drop them; the file is then read back
    // from disk into the cache.
    if (::fdatasync(fd) != 0) Fail("fdatasync " + path);
    if (::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) Fail("posix_fadvise " + path);
    ::close(fd);
    RawRead(path, 1 << 20);
}

double MedianOfNewFiles(const std::string& path, std::size_t bytes) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        ::unlink(path.c_str());
        const double start = Now();
        RawWrite(path, bytes);
        times.push_back(Now() - start);
    }
    ::unlink(path.c_str());
    return MedianOf(times);
}

double Median(int rounds, const std::function<void()>& pass) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = Now();
        pass();
        times.push_back(Now() - start);
    }
    return MedianOf(times);
}

int Main(int argc, char** argv, const Program& program) {
    // "--child" runs one measurement and "--header" prints only the header.
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return Child(argc, argv, program);
    if (argc >= 2 && std::strcmp(argv[1], "--header") == 0) {
        PrintHeader();
        return 0;
    }
    std::string base = Env("TMPDIR").empty() ? "/tmp" : Env("TMPDIR");
    std::vector<std::size_t> sizes;
    // An argument starting with a digit is a size; any other argument is the base folder, the last
    // one winning, as in "bench_desktop /var/tmp 5000 20000".
    for (int i = 1; i < argc; ++i) {
        if (std::isdigit(static_cast<unsigned char>(argv[i][0])))
            sizes.push_back(std::size_t(std::strtoull(argv[i], nullptr, 10)));
        else
            base = argv[i];
    }
    if (sizes.empty()) {
        sizes = program.sizes;
        if (Env("BENCH_LARGE") == "1")
            sizes.insert(sizes.end(), program.largeSizes.begin(), program.largeSizes.end());
    }
    std::string folder = base + "/bench_" + program.name + "_XXXXXX";
    // mkdtemp replaces XXXXXX in the string's own buffer.
    if (!::mkdtemp(folder.data())) Fail("mkdtemp " + folder);
    folder += '/';
    // setup also runs in the parent, before paths and data are asked for.
    if (program.setup) program.setup(folder);
    // BENCH_HEADER=0 leaves the header out, for example to put rows under a header printed with
    // --header.
    if (Env("BENCH_HEADER") != "0") PrintHeader();
    bool ok = true;
    for (const std::size_t size : sizes) {
        std::vector<Path> paths = program.paths(folder, size);
        std::erase_if(paths, [](const Path& p) { return !Selected(p.name); });
        // A size with no selected paths writes no data.
        if (paths.empty()) continue;
        std::fprintf(stderr, "bench_%s: data of size %s...\n", program.name.c_str(), Grouped(size).c_str());
        if (program.data) {
            std::printf("%-11s data: %s\n", program.name.c_str(), program.data(folder, size).c_str());
            std::fflush(stdout);
        }
        for (const Path& p : paths) {
            std::fprintf(stderr, "bench_%s: %s, %s\n", program.name.c_str(), p.name.c_str(),
                         Grouped(size).c_str());
            // Measure comes first so every path runs even after a failure.
            ok = Measure(program, folder, size, p) && ok;
        }
        ClearFolder(folder);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // Exits with 1 if any row failed.
    return ok ? 0 : 1;
}

} // namespace bench
