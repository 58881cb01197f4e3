#pragma once
// The program's temporary files: a writer fills one beside the file it
// replaces and renames it over that file. Their names follow one pattern,
// ".dorneval-<pid>-<n>.tmp" (the writer's process id and a count), which
// both the writer that names one and the clean-up that recognises those
// left behind take from here.
#include <string>

namespace rtl {

// A name of that pattern that this process has not given before: short
// whatever the name of the file it stands beside, so that any name the
// folder can hold can be written.
std::string NewTemporaryName();

// Removes the temporary files of the program older than a day from the
// folder `dir`: what a writer stopped in the middle of a write (killed, a
// machine switched off) left behind. Every writer of a folder calls it.
// Only regular files whose name follows the pattern; nothing is said when
// one cannot be removed.
void RemoveStaleTemporaries(int dir);

} // namespace rtl
