#pragma once
// Who besides the user running the program may change a file or a folder:
// what decides whether a folder is shared with other accounts, and whether a
// place is safe to run the program from.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace rtl {

// True when `gid` is a group of this user alone: no other account has it as
// its primary group or names it among its groups (a user's private group,
// as Debian gives each account).
bool GroupOfThisUserAlone(gid_t gid);

// True when an account other than this user and root may write into what
// `st` describes (make, rename or remove names in a folder; change a file):
// its owner is another account, others may write it, or its group may write
// it and that group is not this user's alone.
bool OthersMayWrite(const struct stat& st);

// Of the file `path` and the folders that hold it, up to "/", the first that
// another account may change (OthersMayWrite), so that it could replace the
// file or put something beside it: empty when there is none, the path when
// it cannot be examined. The path is taken as the system resolves it; a
// folder stands for the file's own folder. Above the file's own folder, a
// folder with the sticky bit of this user or root (as /tmp) is safe, since
// only the owner of a name there may remove or rename it.
std::string WritableByOthersOnTheWay(const std::string& path);

} // namespace rtl
