#pragma once
// Who besides the user running the program may change a file or a folder:
// what decides whether a folder is shared with other accounts, and whether a
// place is safe to run the program from.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace rtl {

// True when `gid` is a group of this user alone, which nothing else may be
// in: it is the user's primary group, it bears the user's name (the private
// group Debian gives each account) and it lists no other member. Any other
// group may hold other accounts: whether it does cannot be told without a
// full list of the accounts, which a directory of network accounts does not
// give, so it counts as one that does.
bool GroupOfThisUserAlone(gid_t gid);

// True when an account other than this user and root may write into what
// `st` describes (make, rename or remove names in a folder; change a file):
// its owner is another account, others may write it, or its group may write
// it and that group is not this user's alone.
bool OthersMayWrite(const struct stat& st);

// What WritableByOthersOnTheWay found on the way to a file.
struct Exposure {
    // The first place that another account may change, or that could not be
    // examined; empty when there is none.
    std::string place;
    // Not 0 when `place` could not be examined: why (an errno value).
    int err = 0;
};

// Of the file `path` and the folders that hold it, up to "/", the first that
// another account may change (OthersMayWrite), so that it could replace the
// file or put something beside it, or the first that cannot be examined. The
// path is taken as the system resolves it; a folder stands for the file's
// own folder. Above the file's own folder, a folder with the sticky bit of
// this user or root (as /tmp) is safe, since only the owner of a name there
// may remove or rename it.
Exposure WritableByOthersOnTheWay(const std::string& path);

} // namespace rtl
