#include "tests/platform/qt/QtApp.h"

#include "tests/support/CartellaCustodita.h"

#include <cstdlib>

namespace {

// Qt keeps its run-time files in XDG_RUNTIME_DIR, and without one makes
// runtime-<user> in the temporary folder and leaves it there: unless the
// run names one (./test.sh does), the test program gets a folder of its own
// that goes with it, also when it is killed.
void OwnRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    static const ts::CartellaCustodita runtime;
    if (!runtime.path.empty())
        setenv("XDG_RUNTIME_DIR", runtime.path.substr(0, runtime.path.size() - 1).c_str(), 1);
}

} // namespace

QApplication& QtApplication() {
    static QApplication* app = [] {
        OwnRuntimeFolder();
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "qt_backend_test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv); // lives until the program ends
    }();
    return *app;
}

// Qt and the libraries below it keep caches for the life of the process
// (the font configuration, the print system's printer descriptions), which
// the leak checker of sanitizer builds would report; our own allocations are
// still checked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libcups.so\n";
}
