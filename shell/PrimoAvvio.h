#pragma once
// The first start on a data folder: what the installation of a program kept
// in each user's account once did, done by the program itself, since one
// installed for the whole machine cannot know anyone's data folder.
#include "platform/rtl/DataFolder.h"

#include <string>

// The password of the first access; the general help tells it to the user.
inline constexpr const char* kPasswordPrimoAccesso = "DORNEVAL";

// Prepares the data folder of the run whose choice is `dati` (its folder is
// rtl::DataFolder()):
// - the default folder (rtl::DataFolderOrigin::Default) is made when it is
//   missing, for the user alone; no other folder is ever made, so a mistyped
//   name makes nothing;
// - a data folder that holds no password store and nothing else the
//   program keeps (rtl::IsDataFileName: archives, settings, photo and
//   attachment folders, exports) gets the store "unins000.dll" holding the
//   first-access password, written through the file layer, so that the
//   shared folder's rules apply (in a share, the store is a file of the
//   share), and placed only where no name is (rtl::WriteNewFile): a store
//   that another workstation placed since the folder was listed is left,
//   and the login takes it. A folder with any of those but no store is left
//   as it is: the login says that the store cannot be read, and a lost
//   store never resets the password.
// Returns the message that keeps the program from starting (the folder, the
// reason and, for a folder not set up for sharing, the commands that set it
// up), empty when it may start. It sets the notice of a folder not set up
// for sharing, and clears it: it runs before the application's object.
std::string PrimoAvvio(const rtl::DataFolderChoice& dati);
