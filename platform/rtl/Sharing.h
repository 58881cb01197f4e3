#pragma once
// Who besides the user running the program may change a file or a folder:
// what decides whether a folder is shared with other accounts, and whether a
// place is safe to run the program from.
//
// What is decided is a value: the identity of the process (Identity) and the
// stat of a file or folder opened, with the writers its ACL adds
// (StatWithWriters). ThisProcess and FstatWithWriters read them from the
// system; the decisions themselves read nothing, so they can be tried with
// any identity.
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace rtl {

// Who the process acts as.
struct Identity {
    uid_t uid = 0;             // the effective user
    gid_t gid = 0;             // the effective group
    std::vector<gid_t> groups; // the supplementary groups
    // The group of this user alone, when there is one: his primary group, it
    // bears his name (the private group Debian gives each account), it lists
    // no other member, and no other account the system lists has it as its
    // primary group. Any other group may hold other accounts. (A directory of
    // network accounts may not list them all: an account it does not list
    // goes unseen.)
    std::optional<gid_t> privateGroup;
};

// The identity of this process, read once for each effective user and set of
// groups (a process may become another user).
const Identity& ThisProcess();

// True when `gid` is the group of this user alone (Identity::privateGroup).
bool GroupOfThisUserAlone(gid_t gid, const Identity& identity);

// The writers an ACL adds are the users and groups of its named entries
// whose permission and the ACL's mask both grant writing. The owner and the
// owning group are judged by the mode bits, which show the mask's bits for
// the group when there is an ACL.
//
// A folder's default ACL is what a file or folder made there takes in place
// of the umask: `made` tells whom its entries let write what is made, the
// default mask aside (a file made there may be given its group's bits, and
// its mask follows them).
struct StatWithWriters {
    struct stat st {};
    std::vector<uid_t> aclUsers;
    std::vector<gid_t> aclGroups;
    struct Made {
        std::vector<uid_t> users;  // its named users that may write
        std::vector<gid_t> groups; // its named groups that may write
        bool group = false;        // its owning group's entry grants writing
        bool others = false;       // its entry for others grants writing
    } made;
};

// Fills `file` from the descriptor `fd` (any descriptor, O_PATH too): fstat
// and its ACL, and a folder's default ACL. A file system without ACLs has
// none. False, with errno set, when any of them cannot be read.
bool FstatWithWriters(int fd, StatWithWriters& file);

// True when an account other than this user and root may write into what
// `file` describes (make, rename or remove names in a folder; change a file):
// its owner is another account, others may write it, its group may write it
// and that group is not this user's alone, or an ACL entry lets another user
// or a group other than this user's alone write it.
bool OthersMayWrite(const StatWithWriters& file, const Identity& identity);

// True when an account other than this user and root may write what is
// made in the folder that `folder` describes: it may write the folder
// (OthersMayWrite), or the folder's default ACL lets it write what is made
// there: a named user other than this user and root, a named group other
// than his alone, others, or the owning group when the group of what is
// made (the folder's, where it has the set-group-id bit; else this user's
// effective group) is not his alone.
bool OthersMayWriteWhatIsMade(const StatWithWriters& folder, const Identity& identity);

// OthersMayWrite for the file or folder opened as `fd` (a record, a folder;
// any descriptor, O_PATH too). What cannot be examined counts as what others
// may write.
bool OthersMayWriteOpened(int fd, const Identity& identity = ThisProcess());

// What WritableByOthersOnTheWay found on the way to a file.
struct Exposure {
    // The first place that another account may change, or that could not be
    // examined; empty when there is none.
    std::string place;
    // Not 0 when `place` could not be examined: why (an errno value).
    int err = 0;
};

// Of the file `path` and the folders that hold it, up to "/", the first that
// another account may change (OthersMayWrite, ACLs included: each is opened
// without following a link and examined as opened), so that it could replace
// the file or put something beside it, or the first that cannot be examined.
// The path is taken as the system resolves it; a folder stands for the
// file's own folder. Above the file's own folder, a folder with the sticky
// bit of this user or root (as /tmp) is safe, since only the owner of a name
// there may remove or rename it.
Exposure WritableByOthersOnTheWay(const std::string& path, const Identity& identity = ThisProcess());

} // namespace rtl
