#!/usr/bin/env bash
# Builds the release program (with its manual and icon beside it, in
# build/release) and starts it from the home folder. It installs nothing:
# the program chooses its data folder itself (DORNEVAL_HOME when it is set,
# else ~/Dorneval, made at the first start). A build in an account's clone
# reads no machine record: only a program in a folder that root alone may
# write (the package's, or a build of root's own) reads
# /etc/dorneval/CartellaDati.txt. A workstation of an office installs the
# Debian package instead (cmake --build --preset release --target package).
# JOBS (or CMAKE_BUILD_PARALLEL_LEVEL) sets the build jobs; all processors
# by default.
#
# An older installation that run.sh made in the account (the program, its
# manual, icon and record in ~/.local/share/dorneval, and its menu entry,
# which would hide the package's) is removed, saying so and which data
# folder it used: that folder is left as it is. Only the account's own files
# are removed, in folders reached without a link; anything else is named.
#
# Each account runs it as itself, in a clone of its own: run for another
# account (through sudo, or by root in a user's clone) it would leave build/
# to an account that is not the user's, so it stops at once. Only the missing
# Debian packages need root: sudo ./tools/install-deps.sh, once for the
# machine.
set -euo pipefail
if [ -n "${SUDO_UID:-}${SUDO_USER:-}" ] && [ "${SUDO_UID:-}" != "$EUID" ]; then
  echo "run.sh: started through sudo by ${SUDO_USER:-the account $SUDO_UID}, it would build and start" \
    "Dorneval for the account $(id -un) instead. Run it as yourself, without sudo: ./run.sh" \
    "(only the missing packages need root: sudo ./tools/install-deps.sh)." >&2
  exit 1
fi
# A data folder named by a relative path counts from where run.sh is called,
# not from the home folder the program starts in.
if [ -n "${DORNEVAL_HOME:-}" ]; then
  DORNEVAL_HOME="$(realpath -m -s -- "$DORNEVAL_HOME")"
  export DORNEVAL_HOME
fi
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
./tools/install-deps.sh --run
# A build/release made with another generator (the release preset built with
# Make before it took Ninja) is made anew: CMake refuses to change a tree's
# generator.
if [ -f build/release/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
# The build is made for its owner alone to change whatever the user's umask
# (002 leaves it to a group that may hold other accounts).
(
  umask 022
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}" --target dorneval
)
program="$(pwd)/build/release/dorneval"

# An older installation of the account: its program, manual, icon and record
# of the data folder, and its menu entry when that starts this program. Only
# the account's own regular files and links are removed, each in a folder
# reached without passing a link (from the home, or from / for an
# XDG_DATA_HOME outside it): a link on the way may lead to another account's
# files, in a share say. Anything else is named and left.
home="$(realpath -m -s -- "$HOME")"
me="$(id -un 2>/dev/null || echo "$EUID")"
places=("$home/.local/share")
if [[ "${XDG_DATA_HOME:-}" == /* ]]; then
  xdg="$(realpath -m -s -- "$XDG_DATA_HOME")"
  [ "$xdg" = "${places[0]}" ] || places=("$xdg" "${places[0]}")
fi
# Enters the folder `$1`, then the folders of the path `$2` below it one by
# one, each a real folder and not a link: the device and inode seen before
# entering one are checked after, so that a folder swapped for a link
# meanwhile is not followed. Else fails, with `stop` the path where the way
# stops.
descend() {
  local rest="$2/" step id
  stop="$1"
  cd -P -- "$1" || return 1
  while [ -n "$rest" ]; do
    step="${rest%%/*}"
    rest="${rest#*/}"
    [ -n "$step" ] || continue
    stop="${stop%/}/$step"
    [ -d "$step" ] && [ ! -L "$step" ] || return 1
    id="$(stat -c %d:%i -- "$step")" && cd -P -- "./$step" && [ "$(stat -c %d:%i .)" = "$id" ] || return 1
  done
}
# Removes, of the files named after `$1` and `$2` (as for descend), those in
# the folder they lead to that are the account's own regular files or links,
# and prints each one removed; anything else is named on the standard error
# and left.
remove_own() (
  folder="${1%/}/${2#/}"
  reached=true
  descend "$1" "$2" || reached=false
  for name in "${@:3}"; do
    if ! $reached; then
      [ -e "$folder/$name" ] || [ -L "$folder/$name" ] || continue
      why="it is reached through the link $stop"
    elif [ ! -e "$name" ] && [ ! -L "$name" ]; then
      continue
    elif [ ! -L "$name" ] && [ ! -f "$name" ]; then
      why="it is neither a regular file nor a link"
    elif [ "$(stat -c %u -- "$name")" != "$EUID" ]; then
      why="it belongs to the account $(stat -c %U -- "$name"), not to $me"
    else
      if rm -f -- "./$name"; then echo "$folder/$name"; fi
      continue
    fi
    echo "run.sh: left $folder/$name of an older installation of Dorneval: $why." >&2
  done
  exit 0
)
for place in "${places[@]}"; do
  base=/
  [[ "$place/" == "$home/"* ]] && base="$home"
  way="${place#"${base%/}"}"
  way="${way#/}"
  old="$place/dorneval"
  [ -f "$old/dorneval" ] && [ ! -L "$old/dorneval" ] || continue
  data=""
  if [ -f "$old/CartellaDati.txt" ] && [ ! -L "$old/CartellaDati.txt" ]; then
    data="$(head -c 4096 -- "$old/CartellaDati.txt" | head -n 1)"
  fi
  entry="$place/applications/dorneval.desktop"
  entry_gone=""
  if [ -f "$entry" ] && [ ! -L "$entry" ] && grep '^Exec=' -- "$entry" | grep -qF -- "$old/dorneval"; then
    entry_gone="$(remove_own "$base" "$way/applications" dorneval.desktop)"
  fi
  gone="$(remove_own "$base" "$way/dorneval" dorneval Guida.pdf dorneval.png CartellaDati.txt)"
  # The folder goes when it is a real folder left empty.
  (descend "$base" "$way" && [ -d dorneval ] && [ ! -L dorneval ] && rmdir -- ./dorneval 2>/dev/null) || true
  if grep -qxF -- "$old/dorneval" <<<"$gone"; then
    removed="the older installation of Dorneval in $old${entry_gone:+ and its menu entry $entry_gone}"
  elif [ -n "$gone$entry_gone" ]; then
    removed=""
    while IFS= read -r file; do
      if [ -n "$file" ]; then removed="${removed:+$removed, }$file"; fi
    done <<<"$gone"$'\n'"$entry_gone"
    removed="$removed of the older installation of Dorneval in $old"
  else
    continue
  fi
  {
    echo "run.sh: removed $removed: Dorneval now starts from" \
      "$program (or, installed from its Debian package, from the menu)."
    if [ -z "$data" ]; then
      echo "run.sh: its data folder is not known (no record of it was left); it was not touched."
    elif [ "${data%/}" = "$home/Dorneval" ]; then
      echo "run.sh: its data folder, $data, was not touched. The program that ./run.sh builds works" \
        "on it unless DORNEVAL_HOME names another folder; the program installed from the Debian" \
        "package, started from the menu, works on the folder that /etc/dorneval/CartellaDati.txt" \
        "names when it names one, else on this one."
    else
      echo "run.sh: its data folder, $data, was not touched. To keep working on it, name it:" \
        "DORNEVAL_HOME=$(printf %q "$data") ./run.sh, or have the administrator write it in" \
        "/etc/dorneval/CartellaDati.txt for every account of the workstation (the program" \
        "installed from the Debian package reads it)."
    fi
  } >&2
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: start Dorneval under a virtual display with: xvfb-run -a ./run.sh" >&2
  exit 1
fi
# Started as the desktop's menu starts it, in the home folder.
cd "${HOME:-/}"
exec "$program"
