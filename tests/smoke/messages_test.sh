#!/usr/bin/env bash
# What the program and the scripts say where they cannot do their work, each said once and right:
#   the program without a display says so in German, naming which of DISPLAY, WAYLAND_DISPLAY and
#     QT_QPA_PLATFORM are not set and which are set but empty, or the display at which no X server
#     can be reached; the maintenance mode then runs on the terminal;
#   scripts/register without its build folder prints its usage line and nothing else;
#   scripts/deps.sh, for packages that are missing, says first whether it can install them: a
#     user who is neither root nor has sudo is told that it cannot and given the command that
#     would, and nothing is said to be installed; root and a user with sudo install them; where
#     sudo refuses this user or apt-get fails, it says which step failed and names the command
#     to run as root. With --run it asks only for the packages that building and running the
#     program need, and scripts/run, which calls it so, goes on to the build where only a package
#     of the tests is missing. The commands they run (dpkg-query, id, sudo, apt-get, cmake) are
#     stand-ins on a PATH of their own that note how they were called; xdotool, a package of the
#     tests, and cmake, one of the build, are the missing packages.
#   messages_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: messages_test.sh <build folder> <repository>}
root=${2:?usage: messages_test.sh <build folder> <repository>}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
fail() {
  echo "FAILED: $*"
  echo "--- what was said:"
  cat "$out"
  exit 1
}
said() {  # the whole output expected
  [ "$(cat "$out")" = "$1" ] || fail "expected:
$1"
}

# The program without a display, in German like every other message of the program: all it says.
# So too where a display is named but no X server can be reached there, where Qt would end the
# program with its own English message (exit code 134). The display's number is a free one: no X
# server's socket or lock file of it.
no_display="BLATTIX braucht eine grafische Anzeige und hat keine gefunden"
what_to_do="BLATTIX in einer Desktop-Sitzung starten oder in QT_QPA_PLATFORM eine andere Qt-Plattform angeben."
no_server="BLATTIX in einer Desktop-Sitzung starten, in DISPLAY eine Anzeige angeben, an der ein X-Server läuft, oder in QT_QPA_PLATFORM eine andere Qt-Plattform angeben."
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
while IFS='|' read -r variables why advice; do
  # shellcheck disable=SC2086 # the variables are words of their own
  env -i PATH="$PATH" HOME="$HOME" $variables "$build/app/blattix" >"$out" 2>&1
  rc=$?
  [ "$rc" -eq 1 ] || fail "the program with \"$variables\" ended with $rc, not 1"
  said "$no_display ($why).
${!advice}"
  echo "no display with \"$variables\": ($why)"
done <<EOF
|DISPLAY, WAYLAND_DISPLAY und QT_QPA_PLATFORM sind nicht gesetzt|what_to_do
DISPLAY= WAYLAND_DISPLAY=|QT_QPA_PLATFORM ist nicht gesetzt; DISPLAY und WAYLAND_DISPLAY sind gesetzt, aber leer|what_to_do
QT_QPA_PLATFORM=|DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt; QT_QPA_PLATFORM ist gesetzt, aber leer|what_to_do
DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=|DISPLAY, WAYLAND_DISPLAY und QT_QPA_PLATFORM sind gesetzt, aber leer|what_to_do
DISPLAY=:$free|DISPLAY=:$free: dort ist kein X-Server zu erreichen|no_server
DISPLAY=:$free QT_QPA_PLATFORM=xcb|DISPLAY=:$free: dort ist kein X-Server zu erreichen|no_server
QT_QPA_PLATFORM=xcb|QT_QPA_PLATFORM=xcb, aber DISPLAY ist nicht gesetzt|no_server
EOF
# Without an X server to reach, the maintenance mode runs on the terminal.
env -i PATH="$PATH" HOME="$HOME" DISPLAY=":$free" BLATTIX_MAKEDATABASE_TARGET="$work/kein Register" \
  "$build/app/blattix" service:makedatabase >"$out" 2>&1
rc=$?
[ "$rc" -eq 1 ] || fail "the maintenance mode with DISPLAY=:$free ended with $rc, not 1"
grep -q "Zielverzeichnis nicht gefunden!" "$out" || fail "the maintenance mode with DISPLAY=:$free did not run on the terminal"
echo "no X server, the maintenance mode: on the terminal"

# scripts/register without its build folder.
for argument in none empty; do
  if [ "$argument" = none ]; then "$root/scripts/register" >"$out" 2>&1; else "$root/scripts/register" "" >"$out" 2>&1; fi
  rc=$?
  [ "$rc" -ne 0 ] || fail "scripts/register without a build folder ($argument) ended with 0"
  said "Aufruf: scripts/register <Build-Ordner>"
done
echo "scripts/register without a build folder: its usage alone"

# scripts/deps.sh with stand-ins. The PATH holds them and bash and grep, which the script runs.
bin="$work/bin"
calls="$work/calls"
mkdir "$bin"
ln -s "$(command -v bash)" "$bin/bash"
ln -s "$(command -v grep)" "$bin/grep"
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/sh
# dpkg-query -W -f=... <package>: every package installed but those in MISSING.
for p in $MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'install ok installed'
EOF
cat >"$bin/id" <<'EOF'
#!/bin/sh
echo "$FAKE_UID"
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
# Fails the step named in APT_FAILS (update or install), as apt-get does, with a reason.
echo "apt-get $*" >>"$CALLS"
if [ "$1" = "$APT_FAILS" ] || [ "$2" = "$APT_FAILS" ]; then echo "E: stand-in failure" >&2; exit 100; fi
EOF
cat >"$bin/sudo.stand-in" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$CALLS"
exec "$@"
EOF
cat >"$bin/sudo.refusing" <<'EOF'
#!/bin/sh
# A sudo that this user may not use.
echo "sudo $*" >>"$CALLS"
echo "user is not in the sudoers file." >&2
exit 1
EOF
chmod +x "$bin"/*
deps() {  # uid, sudo, refusing-sudo or no-sudo, the missing packages, deps.sh's arguments
  rm -f "$bin/sudo" "$calls"
  touch "$calls"
  [ "$2" = sudo ] && ln -s sudo.stand-in "$bin/sudo"
  [ "$2" = refusing-sudo ] && ln -s sudo.refusing "$bin/sudo"
  env -i PATH="$bin" FAKE_UID="$1" CALLS="$calls" MISSING="$3" APT_FAILS="${APT_FAILS:-}" \
    "$bin/bash" "$root/scripts/deps.sh" "${@:4}" >"$out" 2>&1
}
calls_are() {  # the calls expected, one a line
  [ "$(cat "$calls")" = "$1" ] || fail "the calls were
$(cat "$calls")
expected:
$1"
}

deps 1000 no-sudo xdotool
rc=$?
[ "$rc" -eq 1 ] || fail "deps.sh without root and sudo ended with $rc, not 1"
said "Es fehlen Pakete: xdotool
Sie können hier nicht installiert werden: dieser Benutzer ist nicht root, und sudo ist nicht installiert. Als root ausführen:
  apt-get update && apt-get install --no-install-recommends xdotool"
calls_are ""
echo "deps.sh without root and sudo: cannot install, and the command that would"

install="apt-get update -qq
apt-get install -y -qq --no-install-recommends xdotool"
deps 1000 sudo xdotool || fail "deps.sh with sudo failed"
said "Fehlende Pakete werden installiert: xdotool"
calls_are "sudo apt-get update -qq
$(echo "$install" | head -1)
sudo apt-get install -y -qq --no-install-recommends xdotool
$(echo "$install" | tail -1)"
echo "deps.sh with sudo: installs through sudo"

deps 0 no-sudo xdotool || fail "deps.sh as root failed"
said "Fehlende Pakete werden installiert: xdotool"
calls_are "$install"
echo "deps.sh as root: installs"

# Where the install cannot go on after it began: the step that failed and the command to run as
# root, which its last two lines give.
as_root="Als root ausführen:
  apt-get update && apt-get install --no-install-recommends xdotool"
while IFS='|' read -r uid sudo apt_fails step; do
  APT_FAILS=$apt_fails deps "$uid" "$sudo" xdotool
  rc=$?
  [ "$rc" -eq 1 ] || fail "deps.sh where „${step}“ fails ended with $rc, not 1"
  [ "$(tail -2 "$out")" = "Die Pakete wurden nicht installiert: „${step}“ ist gescheitert (siehe oben). $as_root" ] ||
    fail "deps.sh did not name the failed step „${step}“ and the command to run as root"
  echo "deps.sh where „${step}“ fails: the command to run as root"
done <<'EOF'
1000|refusing-sudo||sudo apt-get update -qq
0|no-sudo|update|apt-get update -qq
1000|sudo|install|sudo apt-get install -y -qq --no-install-recommends xdotool
EOF

# Building and running the program need no package of the tests: with --run, a missing one is not
# asked for; a missing one of the build is.
deps 1000 no-sudo xdotool --run || fail "deps.sh --run failed where only a package of the tests is missing"
said ""
calls_are ""
deps 0 no-sudo "xdotool cmake" --run || fail "deps.sh --run as root failed"
said "Fehlende Pakete werden installiert: cmake"
echo "deps.sh --run: the packages of the build and the program alone"

# scripts/run goes on to the build where only a package of the tests is missing (cmake, a
# stand-in, ends the run at its first call).
cat >"$bin/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >>"$CALLS"
exit 3
EOF
chmod +x "$bin/cmake"
ln -s "$(command -v dirname)" "$bin/dirname"
rm -f "$bin/sudo" "$calls"
touch "$calls"
env -i PATH="$bin" FAKE_UID=1000 CALLS="$calls" MISSING=xdotool "$bin/bash" "$root/scripts/run" >"$out" 2>&1
rc=$?
[ "$rc" -eq 3 ] || fail "scripts/run with a package of the tests missing ended with $rc, not with the build's 3"
grep -qF "cmake -S $(cd "$root" && pwd) " "$calls" || fail "scripts/run did not reach the build"
echo "scripts/run: a missing package of the tests does not stop it"

deps 1000 no-sudo "" || fail "deps.sh with nothing missing failed"
said ""
calls_are ""
echo "deps.sh with nothing missing: silent"
echo "PASSED"
