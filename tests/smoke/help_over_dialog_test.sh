#!/usr/bin/env bash
# Help from a modal dialog on a real X server with a window manager (Xvfb + openbox): the program
# opens "Farben einstellen", presses the dialog's "Hilfe" with the keyboard, and the help window
# must appear above the still open dialog, in the window manager's stacking order.
# Exit code 77 (skipped) where Xvfb, openbox, xdotool or xprop is missing or cannot start.
#   help_over_dialog_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: help_over_dialog_test.sh <build folder> <repository>}
root=${2:?usage: help_over_dialog_test.sh <build folder> <repository>}

for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/app.log" ] && cat "$work/app.log"
  exit 1
}

if ! "$root/scripts/register" "$build" >"$work/register.log" 2>&1; then
  cat "$work/register.log"
  fail "the register could not be built"
fi

# A free display number, reported by the server itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
exec 3>&-
if [ ! -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "SKIPPED: Xvfb could not start"
  cat "$work/xvfb.log"
  exit 77
fi
export DISPLAY=":$(head -1 "$work/display")"

mkdir -p "$work/home"
HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
if ! kill -0 "$wm_pid" 2>/dev/null; then
  echo "SKIPPED: openbox could not start"
  cat "$work/openbox.log"
  exit 77
fi

env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/home" HOME="$work/home" \
  BLATTIX_REGISTER_DIR="$build/register" ASAN_OPTIONS=detect_leaks=0 \
  "$build/app/blattix" >"$work/app.log" 2>&1 &
app_pid=$!

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
wait_for() {
  for _ in $(seq 150); do
    w=$(visible "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Position of a client window in the window manager's stacking order (0 the lowest).
stack_place() {
  local hex i=0
  hex=$(printf '0x%x' "$1")
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    [ "$((w))" -eq "$((hex))" ] && { echo "$i"; return 0; }
    i=$((i + 1))
  done
  echo -1
}

main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
# The greeting keeps the window disabled for its time.
sleep 5

# "Programm" (Alt+P) > "Farben einstellen" (the first item).
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
sleep 0.5
xdotool key alt+p
sleep 0.7
xdotool key Return
dialog=$(wait_for '^Farben$') || fail "the colour dialog did not appear"
sleep 1
# The focus is on "Übernehmen"; two steps back lies "Hilfe", pressed with the space bar.
xdotool key shift+Tab shift+Tab space
help=$(wait_for 'BLATTIX - Hilfe') || fail "the help window did not appear"
sleep 1

[ -n "$(visible '^Farben$')" ] || fail "the colour dialog closed"
help_at=$(stack_place "$help")
dialog_at=$(stack_place "$dialog")
[ "$help_at" -ge 0 ] && [ "$dialog_at" -ge 0 ] || fail "windows not managed: help $help_at, dialog $dialog_at"
[ "$help_at" -gt "$dialog_at" ] || fail "the help window lies below the dialog (help $help_at, dialog $dialog_at)"
echo "PASSED"
