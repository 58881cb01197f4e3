#pragma once
// The rules by which the program uses what lies inside its data folder,
// which several user accounts may share. For a file, link or folder opened
// there and the folder that holds it, RefusalOf decides whether a use is
// allowed and gives the reason of a refusal in Italian. The file layer asks
// it before it follows, reads, writes or makes anything inside the data
// folder (FileIo.h: CheckUse, CheckMake); nothing else decides these uses.
// The README's list of the rules of a shared folder is this list, rule for
// rule.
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
//      is not set up for sharing (SetUnsharedFolderNotice, Files.h).
// What is made (FileIo.h: GiveToTheShare, ReplaceFile):
//   7. A file or folder made in a folder that other accounts may write takes
//      the folder's group. One made in a folder that grants its group
//      writing, with that group, grants it reading and writing too (and
//      entering, a folder), whatever the umask; any other keeps the umask's
//      mode.
//   8. A file that replaces another keeps its permission bits (never
//      set-user-id, set-group-id or sticky) and its group.
//
// What is decided is the file opened (its descriptor's stat), never its name
// alone, so no change of names between the check and the use puts another
// file in its place. Outside the data folder none of these rules apply.
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace rtl {

enum class Use {
    FollowLink,   // rules 1 and 3
    Read,         // rule 4
    WriteInPlace, // rules 2, 4 and 5: read and written in place
    Replace,      // rules 2, 5 and 6: replaced by a new file, never read
    Make,         // rule 6
};

// What mends a refusal, for the notice that tells the user (FileIo.h,
// CheckUse): nothing the user could run (a link or a second name that
// another account planted), the share's commands over the data folder (a
// file or folder that is not of the share: copied in, of another group or
// mode), or the removal of a folder's sticky bit.
enum class Mend { None, ShareRecipe, RemoveSticky };

struct Refusal {
    int rule = 0;       // the rule that refuses, as numbered above
    std::string reason; // in Italian: the second line of the failure's message
    Mend mend = Mend::None;
};

// Whether `use` of what `st` describes (a link for FollowLink, the file
// opened otherwise; ignored for Make) is refused in the folder `folder`
// (its stat) inside the data folder. `name` is the link's name, for its
// reason.
std::optional<Refusal> RefusalOf(Use use, const struct stat& folder, const struct stat& st,
                                 std::string_view name = {});

// True when this process may give a file it owns the group `gid`: it is its
// effective group or one of its supplementary groups, or the process is
// root's.
bool MayGiveGroup(gid_t gid);

// True when a new file made in the folder would take its group: the folder
// has the set-group-id bit, or MayGiveGroup.
bool NewFileTakesTheGroupOf(const struct stat& folder);

} // namespace rtl
