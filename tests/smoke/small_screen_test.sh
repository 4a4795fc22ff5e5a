#!/usr/bin/env bash
# Form windows on a screen smaller than their forms: the program under Xvfb (640 x 400) with the
# openbox window manager. The main window with the mask, the geodata batch window and the
# control-file editor are all larger than the screen by their forms; each must stand wholly on
# the screen, frame included, at the first start and after a restart, and the placement stored
# on closing must be read back unchanged.
# Exit code 77 (skipped) where Xvfb, openbox or an X tool is missing.
#   small_screen_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: small_screen_test.sh <build folder> <repository>}
root=${2:?usage: small_screen_test.sh <build folder> <repository>}

source "$(dirname "$0")/x_session.sh"
require_tools Xvfb openbox xdotool xwininfo xprop wmctrl
build_register "$build" "$root"

screen_w=640
screen_h=400
start_desktop "${screen_w}x${screen_h}"

home="$work/home"
user="$home/blattix"
ini="$user/blattix.ini"
mkdir -p "$user"
printf '[Copyright]\r\nVersion=BLATTIX 23.02\r\n\r\n[Config]\r\nBegruessung=F\r\nEndeNachfrage=F\r\nFensOffen=DATEIPARAGEO STEUER\r\n' >"$ini"

declare -A caption=([DATEIPARAGEO]='Auflistung von Geodaten$'
  [STEUER]='^Steuerdatei-Editor$')
declare -A section=([main]=Config [DATEIPARAGEO]=DateiParaGeo [STEUER]=Steuer)
declare -A window

ini_ansicht() {  # section -> its Ansicht
  awk -v s="[$1]" '{ sub(/\r$/, "") } $0 == s { in_s = 1; next } /^\[/ { in_s = 0 }
      in_s && /^Ansicht=/ { print substr($0, 9) }' "$ini"
}

start() {
  start_program "$build"
  window[main]=$main
  for k in DATEIPARAGEO STEUER; do
    window[$k]=$(wait_for "${caption[$k]}") || fail "$k did not appear"
  done
  settle "${window[@]}"
}

on_screen() {  # kind, run
  local x y w h
  read -r x y w h < <(frame "${window[$1]}")
  [ -n "${h:-}" ] || fail "$1 ($2): no frame"
  if ((x < 0 || y < 0 || x + w > screen_w || y + h > screen_h)); then
    fail "$1 ($2) stands at $x $y $w $h, not wholly on the ${screen_w}x${screen_h} screen"
  fi
  echo "$1 ($2): $x $y $w $h"
}

start
for k in main DATEIPARAGEO STEUER; do on_screen "$k" "first start"; done
stop_program
declare -A stored
for k in main DATEIPARAGEO STEUER; do
  stored[$k]=$(ini_ansicht "${section[$k]}")
  [ -n "${stored[$k]}" ] || fail "$k stored no placement"
done

start
for k in main DATEIPARAGEO STEUER; do on_screen "$k" "restart"; done
stop_program
for k in main DATEIPARAGEO STEUER; do
  now=$(ini_ansicht "${section[$k]}")
  [ "$now" = "${stored[$k]}" ] || fail "$k stored ${stored[$k]}, after a restart $now"
done
echo "PASSED"
