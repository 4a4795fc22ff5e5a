#!/usr/bin/env bash
# Smoke test on a real X server: starts the program under Xvfb and openbox with the xcb platform plugin on
# the full register (start sheet 5025), moves to the northern sheet through the menu, enters it
# into the map list with Alt+1, types a sheet number into the mask, closes a window through the
# window menu (the Return that chose the entry does nothing in the list brought to the front),
# ends the program with "Programm beenden" and "Ja", and checks the exit code 0, the INI file it
# wrote and the map list.
# Exit code 77 (skipped) where Xvfb, openbox or an X tool is missing.
#   smoke_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: smoke_test.sh <build folder> <repository>}
root=${2:?usage: smoke_test.sh <build folder> <repository>}

source "$(dirname "$0")/x_session.sh"
require_tools Xvfb openbox xdotool xwininfo xprop wmctrl
build_register "$build" "$root"

start_desktop 1280x1024

start_blattix "$build"
main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
wait_greeting
ini="$work/home/blattix/blattix.ini"
[ -f "$ini" ] || fail "no INI file at start"

# "Nachbarblätter" > "Nördliches Blatt" (the first item of the second menu): 5025 becomes 4925;
# Alt+1 enters it into the map list.
open_menu 1
close_menu Return
activate "$main" || fail "the main window did not become active"
xdotool key alt+1
# A sheet number typed into the mask's sheet-number field (the tenth stop of the Tab key from
# the mask) and computed with Return.
sync_program
activate "$main" || fail "the main window did not become active"
for _ in $(seq 10); do xdotool key Tab; done
xdotool type --delay 60 "5125"
xdotool key Return
sync_program

# The key that chose a menu entry does nothing in the window that the entry brings to the front.
# The TK25 list by state opens ready to list its state: Return in it opens the chooser "Auswahl".
# Then the corner coordinates open and are the active window; "Fenster" > "Aktives Subfenster
# schließen", chosen with Down and Return, closes them and brings the list to the front. The
# Return is let go only once the list is the active window.
open_menu 2
close_menu Return
list=$(wait_for '^TK25-Liste nach Bundesl') || fail "the TK25 list by state did not open"
open_menu 3
for _ in $(seq 7); do xdotool key Down; done
close_menu Return
corners=$(wait_for '^Eckkoordinaten der Blattwerke$') || fail "the corner coordinates did not open"
activate "$corners" || fail "the corner coordinates did not become active"
open_menu 6
xdotool key Down
xdotool keydown Return
until_true "$patience" no_popup || fail "the window menu did not close"
wait_gone "$corners" || fail "Aktives Subfenster schließen did not close the corner coordinates"
until_true "$patience" is_active "$list" || fail "the TK25 list did not come to the front"
xdotool keyup Return
settle "$list"
[ -z "$(visible '^Auswahl$')" ] || fail "the Return that chose the menu entry opened the chooser in the list"
close_window "$list" || fail "the TK25 list did not close"

# "Programm" > "Programm beenden" (the last item), then "Ja" (the first button of the question).
open_menu 0
close_menu Up Return
box=$(wait_for '^BLATTIX$') || fail "the question \"Programm beenden?\" did not appear"
settle "$box"
read -r X Y _ HEIGHT < <(client "$box")
pointer_to $((X + 20)) $((Y + HEIGHT - 20))
xdotool click 1

until_true "$patience" program_ended || fail "the program did not end"
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"

grep -q '^\[Config\]' "$ini" || fail "section Config missing in blattix.ini"
grep -q '^Ansicht=[0-9]\{20\}' "$ini" || fail "the main window's placement missing in blattix.ini"
grep -q '^BlattNummer=5125' "$ini" || fail "the typed sheet 5125 was not computed: $(grep BlattNummer "$ini")"
list="$work/home/blattix/UserData/blattix.lst"
grep -q '^TK25     4925     ' "$list" 2>/dev/null || fail "the northern sheet 4925 is not in the map list"
echo "PASSED"
