#pragma once
// The Italian words of what the file layer tells (ShareNotice.h), and the
// commands by which the system's administrator sets up a shared folder.
#include <string>

#include "platform/rtl/ShareNotice.h"

namespace rtl {

// The text of `notice`: for a folder not set up for sharing, where it is and
// the commands that set up the data folder; for a file refused, the file, the
// rule's reason and the command that mends it: for a file not of the share,
// the share's commands over the data folder for the folder's group, which
// root runs where the file is another account's or root's; for a
// folder with the sticky bit, `chmod -t` over that folder. Empty for a
// refusal that no command mends.
std::string ShareNoticeText(const ShareNotice& notice);

// The commands, one a line, by which the administrator sets up `folder`
// (without its trailing "/", quoted for the shell here) as a folder shared
// by the group `group`.
std::string ShareCommands(const std::string& group, const std::string& folder);

} // namespace rtl
