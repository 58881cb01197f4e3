// The installation, run by ./run.sh: the program, its manual, its icon and
// the record of its data folder into a folder of the user's own, the
// desktop entry that starts the program on that folder, and the password
// store (only when there is none) into the data folder. It never touches a
// data file. Prints the installed program's path; refuses, with status 1 and
// nothing written, a place that other accounts may change; what could not be
// done in the data folder is told on the standard error.
//
//   dorneval_install <built program> <data folder>
#include "tools/install/Install.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || !*argv[1] || !*argv[2]) {
        std::fprintf(stderr, "usage: %s <built program> <data folder>\n", argv[0]);
        return 2;
    }
    try {
        std::string warnings;
        const std::string program = install::Install(argv[1], argv[2], warnings);
        // One warning a line, each named as the installer's.
        for (std::size_t at = 0, end; (end = warnings.find('\n', at)) != std::string::npos; at = end + 1)
            std::fprintf(stderr, "dorneval_install: %s\n", warnings.substr(at, end - at).c_str());
        std::printf("%s\n", program.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dorneval_install: %s\n", e.what());
        return 1;
    }
    return 0;
}
