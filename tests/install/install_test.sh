#!/usr/bin/env bash
# The program installed as on a machine that several users share: `cmake --install` of the build
# into a fresh prefix, as root and under a umask that would keep everything from other users.
#   program: the layout (the program in bin/, its own files and the register's folder in
#     share/blattix/, the desktop entry and icon where desktops find them), readable by everyone;
#     root builds the register in the installed folder with scripts/register, under a umask that
#     would keep it from everyone else, and again with the installed program's maintenance mode,
#     which finds the folder by itself; every user may read it; then an ordinary user
#     (nobody), without any of the program's folder settings, starts the installed program
#     (offscreen): it takes its own files from share/blattix, opens root's register there, which it
#     may only read, and builds the index files in its own folder, changing nothing in the prefix.
#   desktop-entry: desktop-file-validate passes the installed desktop entry without a remark.
# Needs a run as root (the install's owner and the second user); exit code 77 (skipped) where the
# run is no root's, or where the register sources or desktop-file-validate are missing.
#   install_test.sh <build folder> <repository> program|desktop-entry
set -uo pipefail
usage="usage: install_test.sh <build folder> <repository> program|desktop-entry"
build=${1:?$usage}
root=${2:?$usage}
mode=${3:?$usage}
patience=300
other_user=65534  # nobody, in its own group (as support/processes.h)

fail() {
  echo "FAILED: $*"
  [ -s "${log:-}" ] && { echo "---- output ----"; cat "$log"; }
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "the install's owner root and a second user need a run as root"

# The scratch folder lies in the test's own home where it has one; the second user may enter it
# (not list it) to reach the prefix and its own home there.
work=$(mktemp -d "${BLATTIX_TEST_HOME:-${TMPDIR:-/tmp}}/install.XXXXXX") || fail "no scratch folder"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 0711 "$work" ${BLATTIX_TEST_HOME:+"$BLATTIX_TEST_HOME"} || fail "the scratch folder cannot be opened to others"
log="$work/output.log"
prefix="$work/prefix"
data="$prefix/share/blattix"

install_into_prefix() {
  (umask 077 && cmake --install "$build" --prefix "$prefix") >"$log" 2>&1 || fail "cmake --install failed"
}

# A key's value in the installed desktop entry.
entry_value() { sed -n "s/^$1=//p" "$prefix/share/applications/blattix.desktop"; }

if [ "$mode" = desktop-entry ]; then
  command -v desktop-file-validate >/dev/null ||
    skip "desktop-file-validate is not installed (scripts/deps.sh installs it with the package desktop-file-utils)"
  install_into_prefix
  desktop-file-validate "$prefix/share/applications/blattix.desktop" >"$log" 2>&1 ||
    fail "desktop-file-validate refused the desktop entry"
  [ ! -s "$log" ] || fail "desktop-file-validate had remarks on the desktop entry"
  echo "PASSED"
  exit 0
fi
[ "$mode" = program ] || fail "$usage"

sources=$(realpath -m -- "${BLATTIX_REGISTER_SOURCES:-$root/../shared/data/register}")
[ -f "$sources/tk25.csv" ] || skip "the register sources are missing in $sources"

# ---- the layout ----
# A folder that was there before the install (as /usr/local/bin is) keeps its permissions.
mkdir -p "$prefix" && mkdir -m 0751 "$prefix/bin" || fail "no prefix"
install_into_prefix
while read -r file mode_bits; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
  [ "$(stat -c %a "$prefix/$file")" = "$mode_bits" ] ||
    fail "$file has the mode $(stat -c %a "$prefix/$file"), not $mode_bits"
done <<'LAYOUT'
bin 751
bin/blattix 755
share/blattix/help/index.html 644
share/blattix/info/bestellen.pdf 644
share/blattix/UserData/demo.dat 644
share/blattix/BLATTIX.AEF 644
share/applications/blattix.desktop 644
LAYOUT
closed=$(find "$prefix" -type d ! -perm 0755 ! -path "$prefix/bin")
[ -z "$closed" ] || fail "folders of the install that others may not read: $closed"
for folder in help info UserData; do
  diff -r "$root/data/$folder" "$data/$folder" >"$log" 2>&1 || fail "share/blattix/$folder differs from data/$folder"
done

# The desktop entry names the installed program and an installed icon of the size its folder says.
exec_name=$(entry_value Exec)
[ -x "$prefix/bin/${exec_name%% *}" ] || fail "the desktop entry's Exec=$exec_name is not the installed program"
icon_name=$(entry_value Icon)
icons=("$prefix"/share/icons/hicolor/*/apps/"$icon_name".png)
[ -f "${icons[0]}" ] || fail "no icon $icon_name.png in the hicolor theme"
for icon in "${icons[@]}"; do
  [ "$(stat -c %a "$icon")" = 644 ] || fail "$icon has the mode $(stat -c %a "$icon")"
  # A PNG's width and height: the first two numbers of its header chunk, from byte 16 on.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
  size="$(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4))x$(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4))"
  [[ $icon == */hicolor/"$size"/apps/* ]] || fail "$icon is $size"
done

# ---- the register, built by root in the installed folder ----
umask 022
# The build's own stamp, as a file: one written anew would call the build's register up to date
# for inputs that only the installed folder's register was built from.
own_stamp() { stat -c '%i %Y %s' "$build/register.stamp" 2>/dev/null && cat "$build/register.stamp"; }
build_stamp=$(own_stamp)
# Under a umask of root's that would keep it from everyone else too, the register is for every user.
register() { (umask 077 && BLATTIX_REGISTER_SOURCES="$sources" BLATTIX_REGISTER_DIR="$data" "$root/scripts/register" "$build") >"$log" 2>&1; }
register || fail "scripts/register did not build the register in $data"
for file in TKME.DBF LAND.DBF ORT.DBF TKKL.DBF KREIS.DBF REGBEZ.DBF GRENZE.SHP GRENZE.SHX GRENZE.DBF; do
  [ -f "$data/$file" ] || fail "scripts/register left no $file in $data"
done
[ "$(own_stamp)" = "$build_stamp" ] || fail "the run for the installed folder wrote the stamp of the build's own register"
register || fail "scripts/register failed the second time"
grep -q "Das Register in $data/ ist aktuell" "$log" || fail "the second run of scripts/register built the register again"
unreadable=$(find "$data" ! -name .makedatabase.lock \( -type d ! -perm -0005 -o ! -type d ! -perm -0004 \))
[ -z "$unreadable" ] || fail "scripts/register under umask 077 left what other users may not read: $unreadable"

# The installed program's maintenance mode takes the installed folder as its target by itself.
tables="$work/tables"
"$build/tools/regconvert/regconvert" "$sources" "$tables" >"$log" 2>&1 || fail "the register sources were not converted"
before=$(stat -c %i "$data/TKME.DBF")
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u BLATTIX_REGISTER_DIR -u BLATTIX_MAKEDATABASE_TARGET \
  BLATTIX_MAKEDATABASE_SOURCE="$tables" ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/blattix" service:makedatabase >"$log" 2>&1 ||
  fail "the installed program's maintenance mode failed"
[ "$(stat -c %i "$data/TKME.DBF")" != "$before" ] || fail "the installed maintenance mode did not replace TKME.DBF in $data"

# ---- an ordinary user's start of the installed program ----
# The installed help page marked, so that its copy tells where the start took the program's files.
echo "<!-- installed -->" >>"$data/help/index.html"
state() { (cd "$prefix" && find . -printf '%p %y %s %m %u %i\n' | sort); }
installed=$(state)
home="$work/home"
mkdir -m 0700 "$home" && chown "$other_user:$other_user" "$home" || fail "no home for the second user"
user="$home/.local/share/blattix"
# setpriv and env replace themselves by the program: app_pid is the program's own.
setpriv --reuid="$other_user" --regid="$other_user" --clear-groups env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" \
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/blattix" >"$log" 2>&1 &
app_pid=$!

# The index files of the register's six tables, which the first start builds in the user's folder.
index_files=(TKMENR TKMENAME TKMELAND TKMEORT LAND LANDNAME ORTORT ORTBREIT ORTLAND ORTREGBZ ORTKREIS TKKLNR
  ORTAGS KRAGS KRKREIS RBAGS RBREGBEZ TKKLNAME)
index_built() {
  kill -0 "$app_pid" 2>/dev/null || return 2
  local present name
  present=$(ls "$user" 2>/dev/null | tr '[:lower:]' '[:upper:]')
  for name in "${index_files[@]}"; do grep -qx "$name.NTX" <<<"$present" || return 1; done
}
deadline=$((SECONDS + patience))
until index_built; do
  (($? == 2)) && fail "the installed program ended at the second user's start"
  ((SECONDS < deadline)) || fail "the second user's start built no index files in $user: $(ls "$user" 2>/dev/null | tr '\n' ' ')"
  sleep 0.1
done
kill "$app_pid" && wait "$app_pid" 2>/dev/null
app_pid=""
grep -q "ERROR: AddressSanitizer\|runtime error" "$log" && fail "the sanitizers reported an error"

cmp -s "$data/help/index.html" "$user/help/index.html" || fail "the start did not take the help pages from $data/help"
for file in blattix.ini UserData/demo.dat bestellen.pdf; do
  [ -f "$user/$file" ] || fail "the start left no $file in the user's folder"
done
strangers=$(find "$user" ! -user "$other_user")
[ -z "$strangers" ] || fail "files in the user's folder that are not the user's: $strangers"
[ "$(state)" = "$installed" ] || fail "the second user's start changed the installation: $(diff <(echo "$installed") <(state))"
echo "PASSED"
