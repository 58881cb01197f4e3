#pragma once
// The failures the program expects from its data: a file or an archive that
// cannot be opened, read or written, or something it holds that cannot be used
// (a picture that does not decode, a record number or a date that is none).
// The places that work with data catch this kind, and report it or drop it as
// their window says; any other failure is a fault of the program and reaches
// the standard error box with its own text.
#include <stdexcept>
#include <string>
#include <string_view>

namespace rtl {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a file could not be used, as far as it decides what the user is told
// to do: a window's message names it in place of an advice that this cause
// makes wrong (no "privileges" for a full disk).
enum class Cause {
    Other,         // anything else: the message's second line says what
    Missing,       // the file, or a folder on its way, does not exist
    Denied,        // the system refuses this user the access
    ReadOnly,      // a disk or share that may only be read
    DiskFull,      // no room left on the disk
    Quota,         // the user's share of the disk is used up
    NotAFile,      // a folder, a FIFO or a device where a file belongs
    TooLarge,      // larger than any file of its kind (not a write past the
                   // system's limit of a file's size, which is Other)
    InUse,         // held by another workstation past the wait
    Unreachable,   // a network share that does not answer
    Link,          // a link the rules of a shared folder do not follow
    SecondName,    // a file with a second name, never written
    NotOfTheShare, // a file of a shared folder that its group may not use
    Sticky,        // another account's file in a shared folder with the sticky bit
    Unshared,      // a folder that others may write, not set up for sharing
};

// The reason of a folder, a FIFO or a device where a regular file belongs.
inline constexpr std::string_view kNotAFile = "Non è un file.";

// The cause that the system's reason `err` (an errno value) stands for.
Cause CauseOf(int err);

// A file that cannot be used: the message names the action and the file on
// its first line, and the reason follows on a second line, in Italian words.
class FileError : public DataError {
public:
    FileError(const std::string& message, std::string path, rtl::Cause cause = rtl::Cause::Other)
        : DataError(message), path_(std::move(path)), cause_(cause) {}
    const std::string& Path() const { return path_; }
    rtl::Cause Cause() const { return cause_; }

private:
    std::string path_;
    rtl::Cause cause_;
};

// A file that another workstation keeps locked for longer than the program
// waits for it (about 5 s): the action is refused and may be tried again.
class FileBusy : public FileError {
public:
    FileBusy(const std::string& message, std::string path)
        : FileError(message, std::move(path), rtl::Cause::InUse) {}
};

// The reason of a failure in Italian words, for an errno value: what may
// follow a message on its second line. Never the C library's English text.
std::string ErrnoText(int err);

// A failure as the user reads it: "<failure> \"<path>\"." and, on a second
// line, the reason ("Accesso negato.").
std::string FailureText(std::string_view failure, const std::string& path, std::string_view reason);
// Raises FileError with FailureText: the reason and the cause of `err`, or
// the reason given and its cause.
[[noreturn]] void Fail(std::string_view failure, const std::string& path, int err);
[[noreturn]] void Fail(std::string_view failure, const std::string& path, std::string_view reason,
                       Cause cause = Cause::Other);

} // namespace rtl
