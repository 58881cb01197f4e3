#pragma once
// The walk by which the file layer reaches every file: one folder at a time,
// by descriptors, deciding on the way whether it is inside the data folder.
// Not for use outside platform/rtl.
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/rtl/Fd.h"

namespace rtl {

// Where a file lies, reached by one walk: the folder it is in, opened (with
// O_PATH) and checked, and its name there. Every file of the data folder is
// reached this way, and then opened, created, renamed or removed relative to
// `dir` alone, so that nothing is looked up twice by name.
//
// A path spelled with the data folder's name is walked from the data
// folder's own descriptor (the data folder is taken as the system finds it:
// it may be a link, a mounted share); any
// other path from "/" (or the current folder, for a relative path). Each
// folder after that is opened with O_NOFOLLOW. Whether the walk is inside
// the data folder is decided by what it reaches, not by the spelling: the
// folder whose device and inode are the data folder's is the data folder,
// and every folder below it is inside, so a doubled slash, a link to the
// data folder or a second mount of it lead to the same rules as its name.
// A ".." out of the data folder leaves it; a link with an absolute target
// starts again from "/", inside again only once it reaches the data folder.
// A link met on the way is opened itself, its owner, group and count of
// names read from that descriptor and its target read from the same
// descriptor; inside the data folder it is followed only as the rules allow
// (ShareRules.h, Use::FollowLink), else the walk raises FileError (failure,
// path, "Il collegamento ..." and why). A link swapped in after that cannot
// redirect the walk: the target was read from the link that was checked, and
// the walk goes on from there one name at a time. Outside the data folder
// the same walk follows every link.
struct Place {
    Fd dir;                   // the folder; -1 when a folder on the way failed (err)
    std::string name;         // the file's name in it
    bool inside = false;      // `dir` lies in the data folder: the rules of a shared folder apply
    bool throughLink = false; // the name is the target of a link at the path's end
    bool exists = false;      // something has this name (st tells what)
    struct stat st {};
    int err = 0; // why a folder on the way could not be opened (ENOENT: missing)
};
// With `followLast` false a link at the path's end is the place itself.
Place Reach(const std::string& path, std::string_view failure, bool followLast = true);

// Opens the file that `path` names, reached by Reach, with `flags`
// (O_NOFOLLOW and O_CLOEXEC added; with O_CREAT, mode 0666): a name swapped
// for a link between the walk and the open is walked again. Returns -1 with
// errno set when the open fails (ENOENT for a file or a folder on the way
// that is missing); `place` tells where the file lies.
int OpenReached(const std::string& path, std::string_view failure, int flags, Place& place);

// The folder that `path` names, walked as Reach walks, opened with O_PATH;
// with `create`, missing folders are made on the way (CheckMake,
// GiveToTheShare).
// Raises FileError(failure, path, reason).
Fd OpenFolder(const std::string& path, std::string_view failure, bool create);

} // namespace rtl
