#!/usr/bin/env bash
# Installs the Debian packages that Dorneval needs, only when some are
# missing: as root, once for the machine. The packages come in three groups:
#   run-time  what the program needs to run: the Debian package's Depends
#             (the shared libraries, and what it loads at run time)
#   build     what building the program and its package needs
#   test      what the tests, the fuzz target and the benchmarks need
#
#   sudo ./tools/install-deps.sh [--run]   run-time and build (./run.sh)
#   sudo ./tools/install-deps.sh --test    all three groups (./test.sh)
#   ./tools/install-deps.sh --list GROUP   prints a group (run-time, build or
#                                          test), one package a line
# Run by any other account than root, it says which are missing and the
# command that installs them, and stops.
set -euo pipefail

runtime=(
  # the Qt libraries the program links (dpkg-shlibdeps finds them for the
  # package); libqt6printsupport6 also holds Qt's CUPS print plugin, the
  # system's printers
  libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6
  # loaded at run time: Qt's platform plugins (the windows), Qt's Italian
  # texts, the fonts the windows and reports are drawn with, and xdg-open,
  # which opens the manual, mails and exported files
  qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core fonts-liberation xdg-utils
)
build=(
  # the compiler, CMake, and Ninja, which the release preset builds with
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev libpng-dev
  # ACLs of the shared data folder
  libacl1-dev
  # the manual (cairo, Pango)
  libcairo2-dev libpango1.0-dev
  # the Debian package: dpkg-buildflags (the release build's flags),
  # dpkg-parsechangelog (its dates), dpkg-shlibdeps, and file, which CPack
  # uses to find the programs to strip and examine
  dpkg-dev file
)
testing=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  # the fuzz target: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # the manual's reading in the tests (poppler; qpdf, the strict reader of
  # its structure) and the exported spreadsheets' (LibreOffice)
  libpoppler-glib-dev qpdf libreoffice-calc-nogui
  # the print queue test's private scheduler, queues and PDF driver
  cups
  # the desktop entry's validator, and Debian's checker of the package
  desktop-file-utils lintian
  # setfacl, for the tests of a data folder shared by an ACL entry
  acl
  # a virtual display for the tests and benchmarks
  xvfb xauth
  # the desktop benchmark's timing to the screen (the X server's damage)
  libxcb-damage0-dev
)

usage() {
  echo "usage: $0 [--run | --test | --list run-time|build|test]" >&2
  exit 2
}
case "${1:---run}" in
  --run) packages=("${runtime[@]}" "${build[@]}") after="./run.sh" option="" ;;
  --test) packages=("${runtime[@]}" "${build[@]}" "${testing[@]}") after="./test.sh" option=" --test" ;;
  --list)
    case "${2:-}" in
      run-time) printf '%s\n' "${runtime[@]}" ;;
      build) printf '%s\n' "${build[@]}" ;;
      test) printf '%s\n' "${testing[@]}" ;;
      *) usage ;;
    esac
    exit 0
    ;;
  *) usage ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, once for the machine. In $(cd "$(dirname "$0")/.." && pwd), run:" >&2
    echo "  sudo ./tools/install-deps.sh$option" >&2
    echo "then run $after again as yourself." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Waits for the package lock that automatic updates may hold, rather
  # than failing at once.
  apt-get -o DPkg::Lock::Timeout=600 update -q
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
