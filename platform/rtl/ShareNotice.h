#pragma once
// What the file layer tells the user, beside a failure, when the rules of a
// shared data folder (ShareRules.h) refuse what a command of the system's
// administrator mends. The checks (FileIo.h) raise it as a value; the user
// interface words it (ShareNoticeText.h) and shows it.
#include <functional>
#include <string>
#include <sys/stat.h>

#include "platform/rtl/ShareRules.h"

namespace rtl {

struct ShareNotice {
    enum class Kind {
        // Nothing may be made in `folder`: other accounts may write it, but
        // a file made there would not be one of the share (rule 6).
        UnsharedFolder,
        // `file` is refused by `refusal`, which a command mends.
        RefusedFile,
    };
    Kind kind = Kind::UnsharedFolder;
    Refusal refusal;        // for RefusedFile: the rule, its reason and its mend
    std::string file;       // for RefusedFile: the file, as the system names it
    std::string folder;     // the folder of the file, or the one not set up, as the system names it
    std::string group;      // for RefusedFile: the name of that folder's group
    std::string dataFolder; // the data folder as the system names it, without a trailing "/"
    std::string owner;      // for RefusedFile: the name of the file's owner, when not this user
};

// Who is told: `notice` is called once for each folder not set up for
// sharing, and once for each file and rule that refuses it, before the
// failure is raised. It runs only on the thread that set it (the user
// interface's), never while that thread is quiet (QuietUnsharedFolder).
// Setting it again forgets the folders and files told. Empty: nothing is
// told.
void SetShareNotice(std::function<void(const ShareNotice&)> notice);

// While one lives, the calling thread tells nothing of a folder not set up
// for sharing (for what only prepares a folder, before any save).
class QuietUnsharedFolder {
public:
    QuietUnsharedFolder();
    ~QuietUnsharedFolder();
    QuietUnsharedFolder(const QuietUnsharedFolder&) = delete;
    QuietUnsharedFolder& operator=(const QuietUnsharedFolder&) = delete;

private:
    bool before_;
};

// For the checks that raise a notice (FileIo.cpp):
// whether one may be told now: it is set, this is the thread that set it,
// and the thread is not quiet;
bool MayTellShareNotice();
// whether the folder `folder`, named `path`, is told not set up for sharing
// for the first time since the notice was set (it is remembered as told);
bool FirstTellingOfFolder(const struct stat& folder, const std::string& path);
// whether the file `file` is told refused by the rule `rule` for the first
// time since the notice was set (it is remembered as told);
bool FirstTellingOfFile(const struct stat& file, int rule);
// tells `notice`.
void TellShareNotice(const ShareNotice& notice);

} // namespace rtl
