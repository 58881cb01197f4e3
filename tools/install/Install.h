#pragma once
// The installation: the program, its manual and its icon go into a folder of
// the user's own, where only the user (or root) may write, never into the
// data folder, which other accounts may share; the data folder gets the
// password store when it has none; the desktop entry starts the program on
// the data folder.
#include <string>

namespace install {

// The password of the first access after an installation; the general help
// tells it to the user.
inline constexpr const char* FirstAccessPassword = "DORNEVAL";

// The whole installation of the program `built` (the file the build made)
// for the data folder `data`, made when missing:
// - into InstallationFolder() (made when missing, each new folder only for
//   its owner to write): the program "dorneval" (replacing an older one by a
//   rename, so that a copy still running keeps its own), the manual and the
//   icon;
// - into the data folder: the password store, only when there is none;
// - out of the data folder: the program, manual and icon that an older
//   installation kept there (every data file stays);
// - the desktop entry (see InstallDesktopEntry); a desktop without it is no
//   reason to fail, and `warnings` gets why.
// Returns the installed program's path. Throws std::runtime_error, before
// anything is written, when the installation folder is not known, lies in the
// data folder, or is a place that other accounts may change.
std::string Install(const std::string& built, const std::string& data, std::string& warnings);

// Where the program is installed, with its trailing "/":
// $XDG_DATA_HOME/dorneval/, or ~/.local/share/dorneval/ without it; empty
// when neither XDG_DATA_HOME (an absolute path) nor HOME is set.
std::string InstallationFolder();

// Writes the password store "unins000.dll" into the folder (given with its
// trailing "/") holding the scrambled first-access password, only when no
// store is there. Returns true when it wrote one.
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

// Writes the desktop entry "dorneval.desktop" into `applications` (created
// when missing): Dorneval in the desktop's menu with its icon, started as the
// program of `program` (the installation folder, an absolute path with its
// trailing "/") with DORNEVAL_HOME naming `data` (the data folder, absolute).
// There is one entry whatever folders it names, so installing again replaces
// it. Throws std::runtime_error when a folder's path cannot stand in an entry
// (it is not UTF-8 or holds a control character) or the entry cannot be
// written.
void InstallDesktopEntry(const std::string& program, const std::string& data,
                         const std::string& applications);

} // namespace install
