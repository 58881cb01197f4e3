#pragma once
// For the file layer's own units (Walk, Files, Ini, RecordFile): the bytes of
// an open file, and the checks of the rules of the data folder
// (docs/security.md, ShareRules.h) with what they make a file become. Not
// for use outside platform/rtl.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Fd.h"
#include "platform/rtl/ShareRules.h"

namespace rtl {

// Writes every byte at the current position of `fd`, which moves past them;
// anything less raises FileError naming `path`.
void WriteBytesHere(int fd, const char* data, std::size_t size, const std::string& path);
// Writes every byte at `offset` from the start of the file; the current
// position stays. Bytes that would lie beyond the largest offset a file may
// have (INT64_MAX) are refused with FileError, before anything is written.
void WriteBytesAt(int fd, const char* data, std::size_t size, std::uint64_t offset, const std::string& path);

// Reads at the current position until `size` bytes or the end of the file,
// and returns the count; errors raise FileError.
std::size_t ReadBytesHere(int fd, char* data, std::size_t size, const std::string& path);
// The same at `offset` from the start of the file; the current position
// stays. Nothing lies beyond INT64_MAX: a read there finds the end.
std::size_t ReadBytesAt(int fd, char* data, std::size_t size, std::uint64_t offset, const std::string& path);

// The checks of the rules of the data folder (ShareRules.h), for the file
// layer: each raises FileError(failure, path, reason) when the rules refuse,
// and does nothing outside the data folder (`inside` false).
//
// CheckUse: `use` of what `st` describes (the stat of the descriptor opened:
// a link, a file) in the folder `dir`; `name` is its name there (a link's,
// for its reason). A write refused in a folder where nothing may be made
// raises the notice that the folder is not set up for sharing
// (ShareNotice.h); any other refusal that a command mends (Refusal::mend)
// raises the notice of the file refused, unless the file has a second name
// (it may be another account's link to a private file). Each is raised
// before the failure.
void CheckUse(Use use, int dir, bool inside, const struct stat& st, std::string_view failure,
              const std::string& path, std::string_view name = {});
// CheckRefusedOpen: an open of `name` in the folder `dir` for `use` failed,
// errno saying why. Where the system refused it (EACCES, EPERM), what is there, opened by itself (O_PATH,
// never through a link), is checked as CheckUse checks it, so that a file the rules refuse (one that root or
// another account brought in, which the share's group may not write) is refused, and told, as the rules
// refuse it. Returns, with errno as it was, for any other failure, or when the rules allow it or nothing is
// there: the system's reason stands.
void CheckRefusedOpen(Use use, int dir, bool inside, const std::string& name, std::string_view failure,
                      const std::string& path);
// CheckMake: whether a file or folder may be made in the folder `dir`, before
// it is made; a refusal is told as above.
void CheckMake(int dir, bool inside, std::string_view failure, const std::string& path);
// MayMake: the same question, asked by a reader that makes a file only to
// read it (an archive, a lock file): false when nothing may be made there,
// which a reader takes in silence.
bool MayMake(int dir, bool inside);
// RefuseNotGiven: what was made in `dir` could not be given to the share
// (GiveToTheShare) and was taken back: inside the data folder it is refused
// as CheckMake refuses, or by rule 6 when CheckMake would let it be made.
void RefuseNotGiven(int dir, bool inside, std::string_view failure, const std::string& path);

// Gives the open file or folder `fd` the group and bits `wanted` (ShareRules.h:
// MadeIn, Replacing, LockFileBeside), each only where it differs (the group only where
// `wanted.groupRequired` when the system refuses it): 0 when it has them, else
// the errno of the change that failed (EPERM when the system kept a group or
// dropped a bit without a word).
int Become(int fd, const Becomes& wanted);

// A file or folder just made, `fd`, in the folder `dir`, is given what rule
// 7 gives it (MadeIn). False when it could not take the group or the bits it
// must: the caller takes it back (TakeBackMade) and fails, so that nothing is
// left that the share could not use.
bool GiveToTheShare(int fd, int dir, bool inside);
// Removes `name` from `dir`, a file or (with `folder`) a folder made by this
// process and open as `fd`, only while the name still leads to it.
void TakeBackMade(int dir, const std::string& name, int fd, bool folder) noexcept;

} // namespace rtl
