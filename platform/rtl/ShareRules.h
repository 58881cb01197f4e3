#pragma once
// The rules by which the program uses what lies inside its data folder,
// which several user accounts may share. For a file, link or folder opened
// there and the folder that holds it, RefusalOf decides whether a use is
// allowed and gives the reason of a refusal in Italian; MadeIn and Replacing
// say what a file or folder made there becomes. The file layer asks them
// before it follows, reads, writes or makes anything inside the data folder
// (FileIo.h: CheckUse, CheckMake, GiveToTheShare; Files.h: ReplaceFile) and
// only carries out what they say; nothing else decides these uses. The
// list of the rules of a shared folder in docs/security.md is this list,
// rule for rule.
//
// Who "this user" is, and which groups are his, is the process's identity
// (Sharing.h: Identity, ThisProcess); what "other accounts may write" means
// is OthersMayWrite (Sharing.h): another owner, the others' write bit, the
// group's write bit for a group that is not this user's alone, or an ACL
// entry (a named user other than this user and root, or a named group other
// than his alone, the mask allowing) that lets another user or group write.
// A group is this user's alone when it is his primary group, bears his name,
// lists no other member, and no other account the system lists has it as its
// primary group. Every function here takes the identity and the folder's stat
// with its writers as values, and reads nothing of the system.
//
// In every folder inside the data folder:
//   1. A link is followed only when it belongs to this user or to root and
//      has one name (a second name is a hard link, which another account may
//      make of any link, root's too, where the kernel lets it).
//   2. A file is written, in place or replaced, only when it has one name
//      (a second name may be another account's link to a private file).
// In a folder that other accounts may write (OthersMayWrite, Sharing.h):
//   3. A link is followed only when it has the folder's group.
//   4. A file is read only when those accounts may read it anyway: others
//      may read it, or it has the folder's group and that group may read it.
//   5. A file is written, in place or replaced, only when it has the
//      folder's group and that group may write it: a file of the share.
//   6. A file or folder is made there (a new one, or the one that replaces
//      a file) only when it will be a file of the share: it takes the
//      folder's group (the folder has the set-group-id bit, or that group is
//      one of this user's) and the folder grants that group writing.
//      Otherwise nothing is made, and the user is told once that the folder
//      is not set up for sharing (ShareNotice.h).
//      What is made takes the folder's default ACL in place of the umask:
//      for this rule and rule 7, a folder whose default ACL lets other
//      accounts write what is made there counts as one they may write
//      (OthersMayWriteWhatIsMade, Sharing.h).
// What is made (MadeIn, Replacing; carried out by FileIo.h: GiveToTheShare,
// Files.h: ReplaceFile):
//   7. A file or folder made in a folder that other accounts may write takes
//      the folder's group. One made in a folder that grants its group
//      writing, with that group, grants it reading and writing too (and
//      entering, a folder), whatever the umask; any other keeps the umask's
//      mode. Where the system refuses the group or the bits, nothing is
//      made.
//   8. A file that replaces another keeps its permission bits (never
//      set-user-id, set-group-id or sticky) and its group, whatever the
//      folder's set-group-id bit gives the new one. Where the system refuses
//      the group or the bits, nothing is replaced; only a file that grants
//      its group nothing may take the group the system gives it (one of
//      another group, which this user is not in).
// And, in a folder that other accounts may write:
//   9. When the folder has the sticky bit, a file is replaced only when it
//      belongs to this user (or the folder does, or the process is root's):
//      the system lets no one else rename over it. The mend is to take the
//      sticky bit away from the folder (chmod -t).
// And anywhere, beside a file that a lock guards:
//  10. A lock file made there takes the read and write bits of the file it
//      guards (LockFileBeside), whatever the umask. Where the system refuses
//      them, it is taken back and the lock fails, as a file that cannot be
//      given to the share.
//
// What is decided is the file opened (its descriptor's stat, and the
// folder's ACL), never its name alone, so no change of names between the
// check and the use puts another file in its place. Outside the data folder
// none of these rules apply but rule 8.
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/rtl/Sharing.h"

namespace rtl {

enum class Use {
    FollowLink,   // rules 1 and 3
    Read,         // rule 4
    WriteInPlace, // rules 2, 4 and 5: read and written in place
    Replace,      // rules 2, 5, 6 and 9: replaced by a new file, never read
    Make,         // rule 6
};

// What mends a refusal, for the notice that tells the user.
enum class Mend {
    None,         // nothing the documentation names (a link, a second name)
    ShareRecipe,  // the chgrp/chmod of the share (docs/shared-folder.md; rules 4, 5, 6)
    RemoveSticky, // chmod -t of the folder (rule 9)
};

struct Refusal {
    int rule = 0;       // the rule that refuses, as numbered above
    std::string reason; // in Italian: the second line of the failure's message
    Mend mend = Mend::None;
};

// Whether `use` of what `st` describes (a link for FollowLink, the file
// opened otherwise; ignored for Make) is refused, for `identity`, in the
// folder `folder` inside the data folder. `name` is the link's name, for its
// reason.
std::optional<Refusal> RefusalOf(Use use, const StatWithWriters& folder, const struct stat& st,
                                 const Identity& identity, std::string_view name = {});

// The refusal of rule 6 for what was made and could not be given the
// folder's group or bits after all (a group left meanwhile).
Refusal NotGivenToTheShare();

// True when `identity` may give a file it owns the group `gid`: it is its
// effective group or one of its supplementary groups, or it is root's.
bool MayGiveGroup(gid_t gid, const Identity& identity);

// True when a new file made in the folder would take its group: the folder
// has the set-group-id bit, or MayGiveGroup.
bool NewFileTakesTheGroupOf(const struct stat& folder, const Identity& identity);

// The group and permission bits (with the set-user-id, set-group-id and
// sticky bits) a file or folder must have.
struct Becomes {
    gid_t group = 0;
    mode_t mode = 0;
    // False when the group may stay as the system gives it where it refuses
    // `group`: the file grants its group nothing, so no group gains by it.
    bool groupRequired = true;
    bool operator==(const Becomes&) const = default;
};

// Rule 7: what the file or folder `made` (its stat as the system made it,
// with the umask's mode) becomes in the folder `folder` inside the data
// folder.
Becomes MadeIn(const StatWithWriters& folder, const struct stat& made, const Identity& identity);

// Whether a folder made in `folder` inside the data folder must be made with
// its group's bits already (the umask kept from taking them): the folder has
// the set-group-id bit, other accounts may write it, and this user may not
// give its group. The new folder inherits the bit, and a change of its mode
// by one outside the group would make the system drop it.
bool MadeWithTheGroupsBits(const StatWithWriters& folder, const Identity& identity);

// Rule 8: what a file that replaces `old` becomes, anywhere.
Becomes Replacing(const struct stat& old);

// Rule 10: what a lock file made beside the file it guards, `guarded`,
// becomes, anywhere (`made` is its stat as the system made it): the read and
// write bits of `guarded`; its other bits and its group stay as made.
Becomes LockFileBeside(const struct stat& guarded, const struct stat& made);

} // namespace rtl
