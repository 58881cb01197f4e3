// The installation, run by ./run.sh: the program, its manual and its icon
// into a folder of the user's own, the password store (only when there is
// none) into the data folder, and the desktop entry that starts the program
// on that folder. It never touches a data file. Prints the installed
// program's path.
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
        if (!warnings.empty()) std::fprintf(stderr, "dorneval_install: %s", warnings.c_str());
        std::printf("%s\n", program.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dorneval_install: %s\n", e.what());
        return 1;
    }
    return 0;
}
