#!/usr/bin/env bash
# Builds the release program, installs it and starts it. The program, its
# manual and its icon go into a folder of the user's own where no other
# account may write ($XDG_DATA_HOME/dorneval, by default
# ~/.local/share/dorneval), never into the data folder: ~/Dorneval, or the
# folder named by DORNEVAL_HOME (a relative name counts from where run.sh is
# called), which may be shared. The installation places the password store
# only when there is none, removes the program that an older installation
# kept in the data folder, and writes the desktop entry that puts Dorneval in
# the desktop's menu, started on that data folder; it never touches a data
# file, so rebuilding or deleting build/ keeps the data. Installs the missing
# Debian packages first. JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the build
# jobs; all processors by default.
set -euo pipefail
home="$(realpath -m -s -- "${DORNEVAL_HOME:-$HOME/Dorneval}")"
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}" --target dorneval dorneval_install
program="$(./build/release/dorneval_install build/release/dorneval "$home")"
echo "Dorneval installed as $program, on the data folder $home"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: start Dorneval under a virtual display with: xvfb-run -a ./run.sh"
  exit 1
fi
# Started as the desktop's menu starts it: in the home folder, the data
# folder named to it.
cd "${HOME:-/}"
DORNEVAL_HOME="$home" exec "$program"
