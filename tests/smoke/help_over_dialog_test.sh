#!/usr/bin/env bash
# Help from a modal dialog on a real X server with a window manager (Xvfb + openbox): the program
# opens "Farben einstellen", presses the dialog's "Hilfe" with the keyboard, and the help window
# must appear above the still open dialog, in the window manager's stacking order.
# Exit code 77 (skipped) where Xvfb, openbox, xdotool or xprop is missing or cannot start.
#   help_over_dialog_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: help_over_dialog_test.sh <build folder> <repository>}
root=${2:?usage: help_over_dialog_test.sh <build folder> <repository>}

source "$(dirname "$0")/x_session.sh"
require_tools Xvfb xdotool xprop
build_register "$build" "$root"
start_xvfb 1280x1024
start_openbox

start_blattix "$build"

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
