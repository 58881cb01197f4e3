#!/usr/bin/env bash
# Builds the release program, installs it and starts it. The program, its
# manual and its icon go into a folder of the user's own where no other
# account may write ($XDG_DATA_HOME/dorneval, by default
# ~/.local/share/dorneval), never into the data folder: ~/Dorneval, or the
# folder named by DORNEVAL_HOME (a relative name counts from where run.sh is
# called), which may be shared. The installation records the data folder
# beside the program, places the password store only when there is none,
# removes the program that an older installation kept in the data folder, and
# writes the desktop entry that puts Dorneval in the desktop's menu, started
# on that data folder; it never touches a data file, so rebuilding or
# deleting build/ keeps the data. JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets
# the build jobs; all processors by default.
#
# Each account runs it as itself, in a clone of its own: run for another
# account (through sudo, or by root in a user's clone) it would leave build/
# to an account that is not the user's and install the program for the
# wrong one, so it stops at once. Only the missing Debian packages need root:
# sudo ./tools/install-deps.sh, once for the machine.
set -euo pipefail
if [ -n "${SUDO_UID:-}${SUDO_USER:-}" ] && [ "${SUDO_UID:-}" != "$EUID" ]; then
  echo "run.sh: started through sudo by ${SUDO_USER:-the account $SUDO_UID}, it would build and install" \
    "Dorneval for the account $(id -un) instead. Run it as yourself, without sudo: ./run.sh" \
    "(only the missing packages need root: sudo ./tools/install-deps.sh)." >&2
  exit 1
fi
home="$(realpath -m -s -- "${DORNEVAL_HOME:-$HOME/Dorneval}")"
cd "$(dirname "$0")"
if [ ! -O . ]; then
  origin="$(git remote get-url origin 2>/dev/null || pwd)"
  echo "run.sh: this clone, $(pwd), belongs to the account $(stat -c %U .), not to $(id -un)." \
    "Each account runs ./run.sh as itself in a clone of its own, kept in a folder of its own:" \
    "git clone $origin ~/dorneval && ~/dorneval/run.sh" >&2
  exit 1
fi
for built in build build/release; do
  if [ -e "$built" ] && [ ! -O "$built" ]; then
    echo "run.sh: $(pwd)/$built belongs to the account $(stat -c %U "$built"), not to $(id -un):" \
      "another account built there. Have it removed (sudo rm -rf $(pwd)/build), then run ./run.sh" \
      "again as yourself." >&2
    exit 1
  fi
done
./tools/install-deps.sh
# The build is made for its owner alone to change whatever the user's umask
# (002 leaves it to a group that may hold other accounts): the installation
# refuses a built program that another account could have replaced.
(
  umask 022
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}" --target dorneval dorneval_install
)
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
