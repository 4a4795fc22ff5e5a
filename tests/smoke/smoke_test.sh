#!/usr/bin/env bash
# Smoke test on a real X server: starts the program under Xvfb and openbox with the xcb platform plugin on
# the full register (start sheet 5025), moves to the northern sheet through the menu, enters it
# into the map list with Alt+1, types a sheet number into the mask, ends the program with
# "Programm beenden" and "Ja", and checks the exit code 0, the INI file it wrote and the map list.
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
