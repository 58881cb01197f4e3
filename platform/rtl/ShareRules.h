#pragma once
// The rules by which the program uses what lies inside its data folder,
// which several user accounts may share: docs/security.md ("The rules of a
// data folder") says each rule in full, with the numbers and titles of
// kRules below, where it applies and why. Here, for a file, link or folder
// opened and the folder that holds it, RefusalOf decides whether a use is
// allowed and gives the reason of a refusal in Italian; MadeIn, Replacing and
// LockFileBeside say what a file or folder made becomes. The file layer asks
// them before it follows, reads, writes or makes anything (FileIo.h:
// CheckUse, CheckMake, GiveToTheShare, Become) and only carries out what
// they say; nothing else decides these uses.
//
// Who "this user" is, and which groups are his, is the process's identity
// (Sharing.h: Identity, ThisProcess); what "other accounts may write" means
// is OthersMayWrite (Sharing.h). Every function here takes the identity and
// the folder's stat with its writers as values, and reads nothing of the
// system. What is decided is the file opened (its descriptor's stat), never
// its name alone, so no change of names between the check and the use puts
// another file in its place.
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Sharing.h"

namespace rtl {

// A rule, as docs/security.md numbers and titles it, and the cause of a
// failure it brings (Errors.h), which decides what the user is told to do.
struct Rule {
    int number;
    std::string_view title;
    Cause cause;
};
inline constexpr Rule kRules[] = {
    {1, "Links are the user's or root's", Cause::Link},
    {2, "A file with a second name is never written", Cause::SecondName},
    {3, "Links have the folder's group", Cause::Link},
    {4, "Only what others may read is read", Cause::NotOfTheShare},
    {5, "Only a file of the share is written", Cause::NotOfTheShare},
    {6, "Only a file of the share is made", Cause::Unshared},
    // What is made could not take them: the folder is not set up for it.
    {7, "What is made takes the folder's group and writing", Cause::Unshared},
    // The system refuses this user the group or the bits of the old file.
    {8, "A file replaced keeps its group and bits", Cause::Denied},
    {9, "In a sticky folder only one's own file is replaced", Cause::Sticky},
    {10, "A lock file takes the read and write bits of the file it guards", Cause::Denied},
};

// The cause of a failure brought by the rule numbered `rule` of kRules.
constexpr Cause CauseOfRule(int rule) {
    for (const Rule& r : kRules)
        if (r.number == rule) return r.cause;
    return Cause::Other;
}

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
    int rule = 0;       // the number of the rule that refuses (kRules)
    std::string reason; // in Italian: the second line of the failure's message
    Mend mend = Mend::None;
    // The cause of the failure: the rule's (kRules), except for a file with
    // a second name refused as not of the share, which has that cause: it
    // may be another account's link to a private file, which no command
    // over the share is advised for.
    Cause cause = Cause::Other;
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
