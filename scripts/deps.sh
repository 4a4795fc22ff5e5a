#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing BLATTIX need, when missing:
# every command the scripts, the tests and the build run comes from one of these packages or from
# Debian's essential set (bash, coreutils, grep, sed, diffutils, perl-base), which every Debian
# system has. With --run, only those that building and running the program need (scripts/run);
# scripts/test installs the rest.
#   deps.sh [--run]
# Where the packages cannot be installed (no root and no sudo, a sudo that this user may not use,
# an apt-get that fails), it says so and names the command to run as root.
# shellcheck disable=SC1111 # German quotation marks in the messages
set -euo pipefail

# The build (CMake with Ninja, the compiler, pkg-config, which finds PROJ, and the libraries) and
# what the program runs with: PROJ's grid (proj-data), Qt's German texts, the fonts, the hand-overs
# through xdg-open and the file types the file dialogs name; getfacl and setfacl (acl), by which
# scripts/register reads the ACL entries of the folders it works in and takes them off what it makes.
# The program asks the X server that DISPLAY names through libxcb before Qt starts.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-serialport-dev libxcb1-dev
  libproj-dev proj-data
  libgeographiclib-dev
  fonts-liberation fonts-dejavu-core
  xdg-utils shared-mime-info
  acl
)
test_packages=(
  # ccache (both builds of scripts/test use it) and PROJ's command-line programs.
  ccache proj-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  # What the tests and scripts run: pdftotext, pdfinfo and pdftoppm (poppler-utils); Xvfb, openbox,
  # xdotool, xprop and xwininfo (x11-utils), wmctrl; awk (mawk); python3 (python3-minimal holds
  # /usr/bin/python3 and the struct module that reads the window manager test's screen file);
  # perl's XBase modules (the NTX test reads the index files with them); desktop-file-validate
  # (desktop-file-utils) checks the installed desktop entry; setfacl and getfacl (acl) set and read
  # the access lists of the tests of who else may write a folder.
  poppler-utils xvfb openbox xdotool x11-utils wmctrl desktop-file-utils acl
  mawk python3-minimal
  libdbd-xbase-perl
  # The fuzz targets: clang 14 with its libFuzzer and sanitizer runtimes.
  clang-14 libclang-rt-14-dev
  # The file systems that the maintenance mode's tests mount (as root): ext4, btrfs and xfs images,
  # and FAT through FUSE (fusefat, on an image that dosfstools makes).
  e2fsprogs btrfs-progs xfsprogs dosfstools fusefat
)

case "${1:-}" in
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  --run) packages=("${run_packages[@]}") ;;
  *)
    echo "Aufruf: scripts/deps.sh [--run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Where the install cannot go on: why, and the command that installs the packages as root.
cannot_install() {
  {
    echo "$1 Als root ausführen:"
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
}

# Whether the packages can be installed is settled before anything is said to be installed.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Es fehlen Pakete: ${missing[*]}" >&2
    cannot_install "Sie können hier nicht installiert werden: dieser Benutzer ist nicht root, und sudo ist nicht installiert."
  fi
  as_root=(sudo)
fi
echo "Fehlende Pakete werden installiert: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
for step in "apt-get update -qq" "apt-get install -y -qq --no-install-recommends ${missing[*]}"; do
  # shellcheck disable=SC2086 # the step's words
  if ! "${as_root[@]}" $step; then
    cannot_install "Die Pakete wurden nicht installiert: „${as_root[*]:+${as_root[*]} }${step}“ ist gescheitert (siehe oben)."
  fi
done
