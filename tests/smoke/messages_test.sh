#!/usr/bin/env bash
# What the program and the scripts say where they cannot do their work, each said once and right:
#   the program without a display says so in German, naming which of DISPLAY, WAYLAND_DISPLAY and
#     QT_QPA_PLATFORM are not set and which are set but empty;
#   scripts/register without its build folder prints its usage line and nothing else;
#   scripts/deps.sh, for packages that are missing, says first whether it can install them: a
#     user who is neither root nor has sudo is told that it cannot and given the command that
#     would, and nothing is said to be installed; root and a user with sudo install them. The
#     commands it runs (dpkg-query, id, sudo, apt-get) are stand-ins on a PATH of their own that
#     note how they were called; xdotool is the missing package.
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
no_display="BLATTIX braucht eine grafische Anzeige und hat keine gefunden"
what_to_do="BLATTIX in einer Desktop-Sitzung starten oder in QT_QPA_PLATFORM eine andere Qt-Plattform angeben."
while IFS='|' read -r variables why; do
  # shellcheck disable=SC2086 # the variables are words of their own
  env -i PATH="$PATH" HOME="$HOME" $variables "$build/app/blattix" >"$out" 2>&1
  rc=$?
  [ "$rc" -eq 1 ] || fail "the program with \"$variables\" ended with $rc, not 1"
  said "$no_display ($why).
$what_to_do"
  echo "no display with \"$variables\": ($why)"
done <<'EOF'
|DISPLAY, WAYLAND_DISPLAY und QT_QPA_PLATFORM sind nicht gesetzt
DISPLAY= WAYLAND_DISPLAY=|QT_QPA_PLATFORM ist nicht gesetzt; DISPLAY und WAYLAND_DISPLAY sind gesetzt, aber leer
QT_QPA_PLATFORM=|DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt; QT_QPA_PLATFORM ist gesetzt, aber leer
DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM=|DISPLAY, WAYLAND_DISPLAY und QT_QPA_PLATFORM sind gesetzt, aber leer
EOF

# scripts/register without its build folder.
for argument in none empty; do
  if [ "$argument" = none ]; then "$root/scripts/register" >"$out" 2>&1; else "$root/scripts/register" "" >"$out" 2>&1; fi
  rc=$?
  [ "$rc" -ne 0 ] || fail "scripts/register without a build folder ($argument) ended with 0"
  said "usage: scripts/register <build folder>"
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
echo "apt-get $*" >>"$CALLS"
EOF
cat >"$bin/sudo.stand-in" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$CALLS"
exec "$@"
EOF
chmod +x "$bin"/*
deps() {  # uid, sudo or no-sudo, the missing packages
  rm -f "$bin/sudo" "$calls"
  touch "$calls"
  [ "$2" = sudo ] && ln -s sudo.stand-in "$bin/sudo"
  env -i PATH="$bin" FAKE_UID="$1" CALLS="$calls" MISSING="$3" "$bin/bash" "$root/scripts/deps.sh" >"$out" 2>&1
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
said "Missing packages: xdotool
They cannot be installed here: this user is not root and sudo is not installed. As root, run:
  apt-get update && apt-get install --no-install-recommends xdotool"
calls_are ""
echo "deps.sh without root and sudo: cannot install, and the command that would"

install="apt-get update -qq
apt-get install -y -qq --no-install-recommends xdotool"
deps 1000 sudo xdotool || fail "deps.sh with sudo failed"
said "Installing missing packages: xdotool"
calls_are "sudo apt-get update -qq
$(echo "$install" | head -1)
sudo apt-get install -y -qq --no-install-recommends xdotool
$(echo "$install" | tail -1)"
echo "deps.sh with sudo: installs through sudo"

deps 0 no-sudo xdotool || fail "deps.sh as root failed"
said "Installing missing packages: xdotool"
calls_are "$install"
echo "deps.sh as root: installs"

deps 1000 no-sudo "" || fail "deps.sh with nothing missing failed"
said ""
calls_are ""
echo "deps.sh with nothing missing: silent"
echo "PASSED"
