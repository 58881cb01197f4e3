// Writes the program's manual "Guida.pdf" (every embedded help topic, by
// work area in the order of the start menu) and its icon "dorneval.png" (the
// picture of the about window, 256 x 256 pixels as the desktop's icon
// themes hold it) into a folder. The build runs it beside the program, and
// the package takes both files from there.
//
//   dorneval_manual <folder>
#include "common/HelpText.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"
#include "tools/manual/Icon.h"
#include "tools/manual/ManualPdf.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// The font configuration keeps its caches for the life of the process, which
// the leak checker of sanitizer builds would report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Silent about it: the build shows only what went wrong.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

int main(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    try {
        manual::WriteManualPdf("Guida di Dorneval", HelpChapters(), folder + "Guida.pdf");
        constexpr std::string_view kIcon = "shell/Info.png";
        const auto icon = res::Find(kIcon);
        if (!icon) throw std::runtime_error("the program's icon is missing: " + std::string(kIcon));
        manual::WriteIcon(*icon, manual::kIconSize, folder + "dorneval.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dorneval_manual: %s\n", e.what());
        return 1;
    }
    return 0;
}
