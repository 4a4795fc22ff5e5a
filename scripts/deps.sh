#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing BLATTIX need, when missing:
# every command the scripts, the tests and the build run comes from one of these packages or from
# Debian's essential set (bash, coreutils, grep, sed, diffutils, perl-base), which every Debian
# system has.
set -euo pipefail

packages=(
  # The build: compiler, CMake with Ninja, ccache, pkg-config (finds PROJ) and the libraries.
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-serialport-dev
  libproj-dev proj-data proj-bin
  libgeographiclib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  # The program's hand-overs through xdg-open and the file types the file dialogs name.
  xdg-utils shared-mime-info
  # What the tests and scripts run: pdftotext, pdfinfo and pdftoppm (poppler-utils); Xvfb, openbox,
  # xdotool, xprop and xwininfo (x11-utils), wmctrl; awk (mawk); python3 (python3-minimal holds
  # /usr/bin/python3 and the struct module that reads the window manager test's screen file);
  # perl's XBase modules (the NTX test reads the index files with them); desktop-file-validate
  # (desktop-file-utils) checks the installed desktop entry.
  poppler-utils xvfb openbox xdotool x11-utils wmctrl desktop-file-utils
  mawk python3-minimal
  libdbd-xbase-perl
  # The fuzz targets: clang 14 with its libFuzzer and sanitizer runtimes.
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Whether the packages can be installed is settled before anything is said to be installed.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "Missing packages: ${missing[*]}"
      echo "They cannot be installed here: this user is not root and sudo is not installed. As root, run:"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
