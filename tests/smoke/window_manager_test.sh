#!/usr/bin/env bash
# Window placement on a real desktop: the program under Xvfb with the openbox window manager,
# where every window has a frame. One window of each family (a graphic window, the overview map,
# a list, a batch window, an editor, a text window) is reopened from the INI file at every start.
# The test has three parts, each a session of its own, so that ctest runs them side by side:
#   stored: the first start takes three stored placements as written, and the program is
#     restarted three times with the six windows open;
#   reopened1, reopened2: after the first start, each of the first three windows (reopened1) or
#     of the last three (reopened2) is closed and reopened three times through the menu, the
#     others staying open;
#   states: a list window whose buttons a failed computation switches off stays in place, a
#     graphic window is maximised and restored by a double click on its title (restore brings the
#     old geometry back), a graphic window minimised while the sheet changes shows the new sheet
#     when restored, and a window opened for the first time stands where its form puts it.
# In the first two, every time each window must stand where its stored Ansicht says, frame
# included, and the Ansicht written on closing must be the one read.
# Exit code 77 (skipped) where Xvfb, openbox or an X tool is missing.
#   window_manager_test.sh <build folder> <repository> stored|reopened1|reopened2|states
set -uo pipefail
build=${1:?usage: window_manager_test.sh <build folder> <repository> stored|reopened1|reopened2|states}
root=${2:?usage: window_manager_test.sh <build folder> <repository> stored|reopened1|reopened2|states}
part=${3:?usage: window_manager_test.sh <build folder> <repository> stored|reopened1|reopened2|states}

source "$(dirname "$0")/x_session.sh"
require_tools Xvfb openbox xdotool xwininfo xprop wmctrl python3
build_register "$build" "$root"

# The screen is kept in a file, to read pictures of windows from.
screen_w=1280
screen_h=1024
mkdir -p "$work/fb"
start_desktop "${screen_w}x${screen_h}" -fbdir "$work/fb"

home="$work/home"
user="$home/blattix"
ini="$user/blattix.ini"
mkdir -p "$user"

# The six windows: kind, INI section, a pattern of the caption, and the menu route that opens
# the window (menu of the bar counted from 0, then the number of Down keys).
kinds=(BLATTSCHNITT UEBERSICHT TK25LISTELAND DATEIPARAGEO STEUER ECKKOORD)
declare -A section=([BLATTSCHNITT]=BlattSchnitt [UEBERSICHT]=Uebersicht [TK25LISTELAND]=Tk25ListeLand
  [DATEIPARAGEO]=DateiParaGeo [STEUER]=Steuer [ECKKOORD]=EckKoord)
declare -A caption=([BLATTSCHNITT]='^Blattschnitt einer TK25$' [UEBERSICHT]='bersicht Bundesrepublik Deutschland$'
  [TK25LISTELAND]='^TK25-Liste nach Bundesl' [DATEIPARAGEO]='Auflistung von Geodaten$'
  [STEUER]='^Steuerdatei-Editor$' [ECKKOORD]='^Eckkoordinaten der Blattwerke$')
declare -A route=([BLATTSCHNITT]="3 2" [UEBERSICHT]="2 7" [TK25LISTELAND]="2 1" [DATEIPARAGEO]="4 2"
  [STEUER]="4 1" [ECKKOORD]="3 8")

# The INI file of the first start: no greeting, no question at the end, the six windows open,
# three of them with a stored placement (x, y from the lower screen edge, width, height).
crlf() { sed 's/$/\r/'; }
crlf >"$ini" <<EOF
[Copyright]
Version=BLATTIX 23.02

[Config]
Begruessung=F
EndeNachfrage=F
FensOffen=${kinds[*]}

[BlattSchnitt]
Ansicht=00700004000037400375

[Uebersicht]
Ansicht=00050000500040000380

[EckKoord]
Ansicht=00860000300040000600
EOF

ini_ansicht() {  # section -> "x y w h" of its Ansicht
  local v
  v=$(awk -v s="[$1]" '{ sub(/\r$/, "") } $0 == s { in_s = 1; next } /^\[/ { in_s = 0 }
        in_s && /^Ansicht=/ { print substr($0, 9) }' "$ini")
  [ ${#v} -eq 20 ] || { echo ""; return; }
  echo "$((10#${v:0:5})) $((10#${v:5:5})) $((10#${v:10:5})) $((10#${v:15:5}))"
}

# The outer geometry of a window, frame included, as "x y w h" with y from the lower screen edge.
outer() {
  local x y w h
  read -r x y w h < <(frame "$1")
  [ -n "${h:-}" ] || { echo "no frame"; return; }
  echo "$x $((screen_h - y - h)) $w $h"
}

# The program with the six windows reopened, all come to rest.
start() {
  local shown w
  start_program "$build"
  shown=("$main")
  for k in "${kinds[@]}"; do
    w=$(wait_for "${caption[$k]}") || fail "$k was not reopened at the start"
    shown+=("$w")
  done
  settle "${shown[@]}"
}

stop() { stop_program; }

# Opens a menu of the main window's menu bar (0 = "Programm") with a click on the first menu and
# Right keys, and runs its item number `item` (1 = the first; a menu reached by Right has its first
# item highlighted, the first menu opened by the click none).
menu() {
  local bar=$1 item=$2
  open_menu "$bar"
  local downs=$((bar > 0 ? item - 1 : item))
  for _ in $(seq "$downs"); do xdotool key Down; done
  close_menu Return
}

# Opens a window through its menu item; its id once it is framed.
open_by_menu() {
  menu ${route[$1]}
  wait_for "${caption[$1]}"
}

# The window comes to stand where the INI file says, frame included (a window just shown is
# placed anew once its frame is known).
stands_at() {
  seen=$(outer "$1")
  [ "$seen" = "$2" ]
}
check_place() {
  local k=$1 what=$2 w stored seen
  stored=$(ini_ansicht "${section[$k]}")
  w=$(visible "${caption[$k]}")
  [ -n "$w" ] || fail "$k is not open ($what)"
  until_true "$patience" stands_at "$w" "$stored" || fail "$k stands at $seen, its Ansicht is $stored ($what)"
}

# Where each window stands once the program has started: first[kind].
declare -A first
note_first_places() {
  for k in "${kinds[@]}"; do first[$k]=$(outer "$(visible "${caption[$k]}")"); done
}

# ---- the first start: three stored placements are taken as written ----
first_start() {
  start
  note_first_places
  [ "${first[BLATTSCHNITT]}" = "700 400 374 375" ] || fail "BLATTSCHNITT opened at ${first[BLATTSCHNITT]}"
  [ "${first[UEBERSICHT]}" = "50 50 400 380" ] || fail "UEBERSICHT opened at ${first[UEBERSICHT]}"
  [ "${first[ECKKOORD]}" = "860 30 400 600" ] || fail "ECKKOORD opened at ${first[ECKKOORD]}"
  stop
  for k in "${kinds[@]}"; do
    [ "$(ini_ansicht "${section[$k]}")" = "${first[$k]}" ] ||
      fail "$k stood at ${first[$k]} and stored $(ini_ansicht "${section[$k]}")"
  done
}

# ---- a restart, with close/reopen cycles of the windows named ----
restart() {  # run cycles [kind...]
  local run=$1 cycles=$2 cycle k w
  shift 2
  local cycled=("$@")
  start
  for k in "${kinds[@]}"; do check_place "$k" "start $run"; done
  for cycle in $(seq "$cycles"); do
    for k in "${cycled[@]}"; do
      w=$(visible "${caption[$k]}")
      close_window "$w" || fail "$k did not close (cycle $cycle)"
      open_by_menu "$k" >/dev/null || fail "the menu did not reopen $k (cycle $cycle)"
      check_place "$k" "reopened $cycle times"
      [ "$(outer "$(visible "${caption[$k]}")")" = "${first[$k]}" ] || fail "$k moved from ${first[$k]}"
    done
  done
  stop
  for k in "${kinds[@]}"; do
    [ "$(ini_ansicht "${section[$k]}")" = "${first[$k]}" ] || fail "$k stored $(ini_ansicht "${section[$k]}") after start $run"
  done
}

case "$part" in
  stored)
    first_start
    for run in 1 2 3; do restart "$run" 0; done
    echo "PASSED"
    exit 0
    ;;
  reopened1 | reopened2)
    first_start
    if [ "$part" = reopened1 ]; then restart 1 3 "${kinds[@]:0:3}"; else restart 1 3 "${kinds[@]:3}"; fi
    echo "PASSED"
    exit 0
    ;;
  states) ;;
  *) fail "unknown part $part (stored, reopened1, reopened2 or states)" ;;
esac

# ---- a list window keeps its place when a failed computation switches its buttons off ----
start
note_first_places
list=$(visible "${caption[TK25LISTELAND]}")
# The state edit has the focus: an unknown state fails, a known one succeeds.
for state in Atlantis Hessen; do
  activate "$list" || fail "the list did not become active"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "$state"
  xdotool key Return
  settle "$list"
  [ "$(outer "$list")" = "${first[TK25LISTELAND]}" ] || fail "the list moved to $(outer "$list") after $state"
done

# ---- maximise and restore through the window manager ----
sheet=$(visible "${caption[BLATTSCHNITT]}")
read -r x y w h <<<"${first[BLATTSCHNITT]}"
maximised() { xprop -id "$sheet" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED'; }
activate "$sheet" || fail "the sheet cut did not become active"
pointer_to $((x + w / 2)) $((screen_h - y - h + 8))
xdotool click --repeat 2 --delay 80 1
settle "$sheet"
xprop -id "$sheet" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' || fail "a double click did not maximise"
read -r mx my mw mh <<<"$(outer "$sheet")"
[ "$mw" -eq "$screen_w" ] || fail "the maximised window is $mw wide, not the screen's $screen_w"
pointer_to $((mx + mw / 2)) $((screen_h - my - mh + 8))
xdotool click --repeat 2 --delay 80 1
settle "$sheet"
maximised && fail "a double click did not restore"
[ "$(outer "$sheet")" = "${first[BLATTSCHNITT]}" ] || fail "restored to $(outer "$sheet"), not ${first[BLATTSCHNITT]}"

# ---- a minimised window shows the new sheet when restored ----
# The client area of the sheet cut, read from the screen file.
snapshot() {
  local ax ay cw ch
  read -r ax ay cw ch < <(client "$sheet")
  # The screen file is an XWD dump: a header, the colour map, then the rows of pixels.
  python3 - "$work/fb/Xvfb_screen0" "$1" "$ax" "$ay" "$cw" "$ch" <<'PY'
import struct, sys
src, dst, x, y, w, h = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
data = open(src, "rb").read()
f = struct.unpack(">25I", data[:100])
header, bpp, line, ncolors = f[0], f[11], f[12], f[19]
start = header + 12 * ncolors
step = bpp // 8
rows = [data[start + (y + r) * line + x * step: start + (y + r) * line + (x + w) * step] for r in range(h)]
open(dst, "wb").write(b"".join(rows))
PY
}
# The picture once the program has drawn all it had to: the same before and after a round
# through the program and the window manager. The mouse pointer, drawn into the screen file,
# stands aside.
picture() {
  pointer_to "$((screen_w - 1))" "$((screen_h - 1))"
  settle "$sheet"
  snapshot "$1"
  for _ in $(seq 20); do
    settle "$sheet"
    snapshot "$work/again.rgb"
    cmp -s "$1" "$work/again.rgb" && return 0
    mv "$work/again.rgb" "$1"
  done
  fail "the picture of the sheet cut kept changing"
}
activate "$sheet" || fail "the sheet cut did not become active"
picture "$work/before.rgb"
xdotool windowminimize --sync "$sheet"
# "Nachbarblätter" > "Nördliches Blatt": 5025 becomes 4925.
menu 1 1
activate "$sheet" || fail "the minimised sheet cut did not come back"
picture "$work/restored.rgb"
# The same window opened anew on the new sheet.
close_window "$sheet" || fail "the sheet cut did not close"
sheet=$(open_by_menu BLATTSCHNITT) || fail "the sheet cut did not reopen"
picture "$work/fresh.rgb"
cmp -s "$work/before.rgb" "$work/fresh.rgb" && fail "the sheet did not change"
cmp -s "$work/restored.rgb" "$work/fresh.rgb" || fail "the restored window shows the old picture"

# ---- a window without a stored placement stands where its form puts it ----
# The place list by district, never opened before, has no Ansicht: its form of 295 x 166 dialog
# units puts it at 15, 13 from the upper-left corner of the screen. Its client area is the form,
# so the client's size gives the form font's dialog units (pixels per 4 units across, per 8
# down), and with them the place of the frame.
[ -z "$(ini_ansicht OrtsListeRegBez)" ] || fail "the place list by district has a placement already"
dlu() { echo $((($1 * $2 + $3 / 2) / $3)); }  # $1 dialog units at $2 pixels per $3 units, rounded
menu 2 5
regbez=$(wait_for '^Ortsliste nach Regierungsbezirken$') || fail "the menu did not open the place list by district"
settle "$regbez"
read -r _ _ cw ch < <(client "$regbez")
cx=$(((cw * 4 + 147) / 295))
cy=$(((ch * 8 + 83) / 166))
[ "$(dlu 295 "$cx" 4) $(dlu 166 "$cy" 8)" = "$cw $ch" ] ||
  fail "the place list's client area $cw x $ch is no form of 295 x 166 dialog units"
form_place="$(dlu 15 "$cx" 4) $(dlu 13 "$cy" 8)"
frame_at() {
  local x y
  read -r x y _ < <(frame "$1")
  seen="$x $y"
  [ "$seen" = "$2" ]
}
until_true "$patience" frame_at "$regbez" "$form_place" ||
  fail "the place list by district stands at $seen, its form puts it at $form_place"
stop
echo "PASSED"
