// The main of every test program. Before any test runs, the program takes a
// guarded folder of its own in the temporary folder and names it as the
// temporary folder ($TMPDIR, and $TEST_TMPDIR for GoogleTest's own files), so
// that whatever the tests and the programs they start put there goes with
// the test program, also when it is killed (ts::CartellaCustodita). Run as
// root, the folder is open to others for reading and entering, never for
// writing, so that the other accounts a test makes reach the folders made in
// it, as they reach those of the temporary folder itself.
#include "tests/support/CartellaCustodita.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::optional<ts::CartellaCustodita> temporanea;
    if (!GTEST_FLAG_GET(list_tests)) {
        temporanea.emplace();
        const std::string& path = temporanea->path;
        if (path.empty() || (::geteuid() == 0 && ::chmod(path.c_str(), 0755) != 0)) {
            std::fprintf(stderr, "No temporary folder of the test program could be made in %s.\n",
                         std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
            return 1;
        }
        const std::string folder = path.substr(0, path.size() - 1);
        ::setenv("TMPDIR", folder.c_str(), 1);
        ::setenv("TEST_TMPDIR", folder.c_str(), 1);
    }
    return RUN_ALL_TESTS();
}
