#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need,
# only when some are missing: as root (sudo ./tools/install-deps.sh), once
# for the machine. Run by any other account, it says which are missing and
# that command, and stops.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang-format
  # the fuzz target: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # libqt6printsupport6 holds Qt's CUPS print plugin: printers of the system
  qt6-base-dev libqt6svg6 qt6-qpa-plugins libqt6printsupport6
  libgl-dev libjpeg62-turbo-dev libpng-dev
  qt6-translations-l10n libreoffice-calc-nogui
  fonts-liberation fonts-dejavu-core
  # the manual (cairo, Pango) and its reading in the tests (poppler; qpdf,
  # the strict reader of its structure)
  libcairo2-dev libpango1.0-dev libpoppler-glib-dev qpdf
  # the print queue test's private scheduler, queues and PDF driver
  cups
  # the desktop entry's validator
  desktop-file-utils
  # setfacl, for the tests of a data folder shared by an ACL entry
  acl
  xvfb xauth xdg-utils
  # the desktop benchmark's timing to the screen (the X server's damage)
  libxcb-damage0-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, once for the machine. In $(cd "$(dirname "$0")/.." && pwd), run:" >&2
    echo "  sudo ./tools/install-deps.sh" >&2
    echo "then run ./run.sh (or ./test.sh) again as yourself." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
