#pragma once
// File facilities: existence tests, folders, copies and
// whole-file reads and writes. Paths are UTF-8 texts. Every failure raises
// FileError with a message naming the file and the cause; nothing reports a
// failed write as done.
//
// Every file is reached by one walk, one folder at a time, and used
// relative to the folder it reached (Walk.h); inside the data folder, which
// several user accounts may share, what may be followed, read, written,
// replaced or made is what the rules of docs/security.md allow (ShareRules.h),
// on the file opened. A refusal is a failure to read or write the file,
// before anything is read or written.
//
// A message of a failure names the action and the file on its first line;
// the reason follows on a second line, in Italian words.
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/DataFolder.h"
#include "platform/rtl/Errors.h"

namespace rtl {

// True for an existing regular file (following links), false otherwise.
bool FileExists(const std::string& path);
// True for an existing folder (following links).
bool FolderExists(const std::string& path);

// Creates the folder and every missing parent; an existing folder is fine.
// Inside the data folder a folder is made as rules 6 and 7 say.
void CreateFolders(const std::string& path);
// The same for a window that only prepares a folder it will use (one that
// cannot be made is tried again at the save): false when it cannot be made,
// and nothing is told (QuietUnsharedFolder, ShareNotice.h).
bool TryCreateFolders(const std::string& path);

// Copies `from` onto `to`, replacing it. The copy is written beside `to` and
// renamed over it, so a failed copy leaves `to` as it was. Copying a file onto
// itself (under any spelling of its path) leaves it intact.
void CopyFile(const std::string& from, const std::string& to);

// The whole content of a file, as bytes. Every read names the largest file
// of its kind, `limit` bytes: a larger one is no file of that kind and is
// refused with FileError before a byte of it is read (its size is asked of
// the open file first), and so is one that grows past it while it is read.
// Nothing larger than `limit` is ever held in memory. A file that is copied
// rather than used (an attachment) goes through CopyFile, which streams it.
std::string ReadWholeFile(const std::string& path, std::size_t limit);
// The same, or nothing when the file (or its folder) does not exist: one
// open, no exception for a missing file. Other failures raise.
std::optional<std::string> ReadFileIfExists(const std::string& path, std::size_t limit);

// Replaces a file with what `fill` writes into a descriptor: a temporary file
// in the same folder, synced, closed and renamed over `path`. Any failure
// raises FileError and leaves `path` as it was. A link is written through to
// the file it names (inside the data folder, only a link the walk may
// follow: see Place); a link that leads nowhere (a share that is not
// mounted) is refused, never replaced by a file of its own. Inside the data
// folder the rules decide (ShareRules.h: Use::Replace, Use::Make), and the
// new file is given what rule 7 gives it; anywhere, the file that replaces
// another keeps its group and bits (rule 8: Replacing), or nothing is
// replaced.
void ReplaceFile(const std::string& path, const std::function<void(int fd)>& fill);

// Opens an existing file for reading without waiting on it: a FIFO or a
// device would hold the open (or the first read) until someone else writes.
// Anything that is not a regular file, and inside the data folder what the
// rules refuse (ShareRules.h: Use::FollowLink, Use::Read), is refused with
// FileError. Returns -1 with errno set when the open itself fails (a missing
// file).
int OpenForReading(const std::string& path);

// Replaces the whole content of a file (creating it when missing) through a
// temporary file in the same folder and a rename: on failure the old file is
// left as it was. Refuses a file that exists but is not writable, and inside
// the data folder what the rules refuse (ShareRules.h). The new file keeps
// the permission bits and group of the old one; a new file inside the data
// folder is given what the rules give it. The program's temporary files
// older than a day, left in that folder by a writer that was stopped, are
// removed (Temporaries.h).
void WriteWholeFile(const std::string& path, std::string_view bytes);
// Makes the file `path` with `bytes` only where no name is, as
// WriteWholeFile makes a new file (a complete temporary file beside it, the
// checks and rules of a file made there), but placed under its name only
// while none is there: nothing that another process placed meanwhile, were
// it an instant before, is ever replaced. False, with nothing made, when
// the name is taken (by a file, a folder, a link, whether it leads anywhere
// or not); any other failure raises FileError.
bool WriteNewFile(const std::string& path, std::string_view bytes);

// The writer that WriteFileInBlocks hands out: bytes are gathered in a block
// of kBlock (256 KiB), and each full block is written into the file (and handed to the
// disk every few MiB) before the next is filled, on the calling thread.
// Failures raise FileError.
class BlockWriter {
public:
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    void Write(std::string_view bytes) {
        if (bytes.size() <= kBlock - used_) {
            std::memcpy(block_ + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        } else {
            WriteLarge(bytes);
        }
    }
    void Write(char c) {
        if (used_ == kBlock) Flush();
        block_[used_++] = c;
    }
    // Room for up to `n` bytes (at most kBlock) right after those gathered:
    // the caller writes there and then tells how many it wrote by Advance.
    // Text formatted this way goes straight into the block, with no copy.
    char* Room(std::size_t n) {
        if (kBlock - used_ < n) Flush();
        return block_ + used_;
    }
    void Advance(std::size_t n) { used_ += n; }

    static constexpr std::size_t kBlock = std::size_t(256) << 10;

private:
    friend void WriteFileInBlocks(const std::string&, const std::function<void(BlockWriter&)>&);
    BlockWriter(int fd, const std::string& path);
    void WriteLarge(std::string_view bytes);
    // Writes the block into the file and goes on with it empty.
    void Flush();
    // Writes the last block.
    void Finish();

    class Disk; // the file and the block
    std::unique_ptr<Disk> disk_;
    char* block_;          // the block being filled
    std::size_t used_ = 0; // bytes in it
};

// Replaces the content of a file as WriteWholeFile does (a temporary file
// renamed over it, the old file left as it was on failure) with the bytes
// that `fill` hands to the writer: a long file is never held whole in memory.
void WriteFileInBlocks(const std::string& path, const std::function<void(BlockWriter&)>& fill);

} // namespace rtl
