#pragma once
// The installation: the program, its manual and its icon go into a folder of
// the user's own, where only the user (or root) may write, never into the
// data folder, which other accounts may share; the data folder gets the
// password store when it has none; the desktop entry starts the program on
// the data folder. Everything it writes outside the data folder only its
// owner may change, whatever the umask.
#include <functional>
#include <string>
#include <sys/types.h>

namespace install {

// The password of the first access after an installation; the general help
// tells it to the user.
inline constexpr const char* FirstAccessPassword = "DORNEVAL";

// The whole installation of the program `built` (the file the build made)
// for the data folder `data`:
// - into InstallationFolder() (made when missing): the program "dorneval"
//   (replacing an older one by a rename, so that a copy still running keeps
//   its own), the manual, the icon and the record of the data folder
//   (rtl::kDataFolderRecord: the data folder's absolute path with its
//   trailing "/", then a line break);
// - the desktop entry (see InstallDesktopEntry), starting the program in the
//   home folder; a desktop without it is no reason to fail, and `warnings`
//   gets why;
// - into the data folder (made when missing), held by rtl::HoldDataFolder
//   and reached only through the file layer: the password store, only when
//   there is none; when there was one (the folder held an installation), the
//   program, manual and icon that an older installation kept there are
//   removed (every data file stays). What cannot be done there (another
//   account's link in the store's place, a folder that cannot be held) goes
//   into `warnings`, and the rest is done all the same. The data folder is
//   let go (rtl::ResetDataFolder) before it returns.
// Every file it writes outside the data folder is of mode 0644 (the program
// 0755) and every folder it makes 0755, whatever the umask.
// Returns the installed program's path. Throws std::runtime_error, before
// anything is written, when the installation folder is not known, lies in the
// data folder or holds it, when a folder's name cannot stand in the entry,
// when the built program cannot be opened, or when the folders that will
// hold the program or the entry, or the built program or a folder above it,
// may be changed by other accounts (rtl::WritableByOthersOnTheWay; a folder
// not made yet by its nearest existing folder).
std::string Install(const std::string& built, const std::string& data, std::string& warnings);

// Where the program is installed, with its trailing "/":
// $XDG_DATA_HOME/dorneval/, or ~/.local/share/dorneval/ without it; empty
// when neither XDG_DATA_HOME (an absolute path) nor HOME is set.
std::string InstallationFolder();

// Writes the password store "unins000.dll" into the folder (given with its
// trailing "/") holding the scrambled first-access password, only when no
// store is there. Returns true when it wrote one. Throws rtl::FileError when
// the store there cannot be read (another account's link in its place, a
// file kept from the share) or a new one cannot be written (a link that
// leads nowhere).
bool InstallPasswordStore(const std::string& folder);

// Writes the manual "Guida.pdf" into the folder: every embedded help topic
// under its own heading, by work area in the order of the start menu, with a
// contents page and bookmarks (tools/install/ManualPdf.h). Throws
// std::runtime_error (rtl::FileError among them) when the file cannot be
// written.
void InstallManual(const std::string& folder);

// Writes the program's icon "dorneval.png" (the picture of the about window)
// into the folder, replacing an older one.
void InstallIcon(const std::string& folder);

// The user's applications folder of the desktop's menu, with its trailing
// "/": $XDG_DATA_HOME/applications/, or ~/.local/share/applications/ without
// it; empty when neither XDG_DATA_HOME nor HOME is set.
std::string ApplicationsFolder();

// Writes the desktop entry "dorneval.desktop" into `applications` (made when
// missing): Dorneval in the desktop's menu with its icon, started in the
// folder `home` as the program of `program` (the installation folder, an
// absolute path with its trailing "/") with DORNEVAL_HOME naming `data` (the
// data folder, absolute). There is one entry whatever folders it names, so
// installing again replaces it. Throws std::runtime_error when a folder's
// path cannot stand in an entry (it is not UTF-8 or holds a control
// character) or the entry cannot be written.
void InstallDesktopEntry(const std::string& program, const std::string& data, const std::string& home,
                         const std::string& applications);

// Writes the file `path` through `write` (which replaces it whole) so that
// only its owner may change it: it ends with the mode `mode` (0644, or 0755
// for a program) whatever the umask and whatever mode an older file of that
// name had, and is never writable by the group or others meanwhile.
void WriteForOwnerAlone(const std::string& path, mode_t mode, const std::function<void()>& write);

} // namespace install
