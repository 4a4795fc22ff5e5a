#!/usr/bin/env bash
# Help from a modal dialog on a real X server with a window manager (Xvfb + openbox): the program
# opens "Farben einstellen", presses the dialog's "Hilfe" with the keyboard, and the help window
# must appear above the still open dialog, in the window manager's stacking order.
# Exit code 77 (skipped) where Xvfb, openbox or an X tool is missing.
#   help_over_dialog_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: help_over_dialog_test.sh <build folder> <repository>}
root=${2:?usage: help_over_dialog_test.sh <build folder> <repository>}

source "$(dirname "$0")/x_session.sh"
require_tools Xvfb openbox xdotool xwininfo xprop wmctrl
build_register "$build" "$root"
start_desktop 1280x1024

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
wait_greeting

# "Programm" (Alt+P) > "Farben einstellen" (the first item).
activate "$main" || fail "the main window did not become active"
xdotool key alt+p
wait_popup "" >/dev/null || fail "Alt+P did not open the menu \"Programm\""
close_menu Return
dialog=$(wait_for '^Farben$') || fail "the colour dialog did not appear"
activate "$dialog" || fail "the colour dialog did not become active"
# The focus is on "Übernehmen"; two steps back lies "Hilfe", pressed with the space bar.
xdotool key shift+Tab shift+Tab space
help=$(wait_for 'BLATTIX - Hilfe') || fail "the help window did not appear"
settle "$dialog" "$help"

[ -n "$(visible '^Farben$')" ] || fail "the colour dialog closed"
help_at=$(stack_place "$help")
dialog_at=$(stack_place "$dialog")
[ "$help_at" -ge 0 ] && [ "$dialog_at" -ge 0 ] || fail "windows not managed: help $help_at, dialog $dialog_at"
[ "$help_at" -gt "$dialog_at" ] || fail "the help window lies below the dialog (help $help_at, dialog $dialog_at)"
echo "PASSED"
