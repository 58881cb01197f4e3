#pragma once
// Who besides the user running the program may change a file or a folder:
// what decides whether a folder is shared with other accounts, and whether a
// place is safe to run the program from.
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

} // namespace rtl
