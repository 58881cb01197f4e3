#!/usr/bin/env bash
# For developers, in a clone of the sources (CI runs it as root; a workstation
# installs the package instead). Checks the C++ files' format, builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# warnings as errors, builds the picture loader's fuzz target and runs it on a
# fixed number of inputs, builds the release program's Debian package
# (build/release/dorneval_<version>_amd64.deb, which the tests examine), then
# runs every test: run by an ordinary account, those that need root or other
# accounts skip, saying why (CONTRIBUTING.md, "Test"). Installs the missing
# Debian packages first (as root; another account is told the command). JOBS
# (or CMAKE_BUILD_PARALLEL_LEVEL) sets the build and test jobs; all
# processors by default.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh --test
./tools/check-format.sh
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
# The fuzz target builds against the code as it is now and survives a few
# thousand inputs grown from the kept corpus; its long report only on failure.
log=build/fuzz-run.log
if ! JOBS=$jobs ./tools/fuzz/run.sh --runs 5000 >"$log" 2>&1; then
  cat "$log" >&2
  echo "The fuzz target failed (see above)." >&2
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$log" || true
# A build/release made with another generator (the release preset built with
# Make before it took Ninja) is made anew: CMake refuses to change a tree's
# generator.
if [ -f build/release/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
# The package, built as a workstation's is (made by its owner alone to
# change, whatever the umask).
(
  umask 022
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target package
)
export QT_QPA_PLATFORM=offscreen
# Qt keeps its run-time files in XDG_RUNTIME_DIR, and without one makes
# runtime-<user> in the temporary folder and leaves it there: without a
# desktop session, the tests get one in the build folder.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$PWD/build/test/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --preset test -j "$jobs"
