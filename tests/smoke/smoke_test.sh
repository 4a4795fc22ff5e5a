#!/usr/bin/env bash
# Smoke test on a real X server: starts the program under Xvfb with the xcb platform plugin on
# the full register, waits for its main window, ends it with "Programm beenden" (Ctrl+B) and
# "Ja", and checks the exit code 0 and the INI file it wrote (start sheet 5025 computed).
# Exit code 77 (skipped) where Xvfb or xdotool is missing or Xvfb cannot start.
#   smoke_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: smoke_test.sh <build folder> <repository>}
root=${2:?usage: smoke_test.sh <build folder> <repository>}

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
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

main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
# The greeting keeps the window disabled for its time.
sleep 5
ini="$work/home/blattix/blattix.ini"
[ -f "$ini" ] || fail "no INI file at start"

# "Programm beenden" through its key, then "Ja" (the first button of the question box).
xdotool windowfocus --sync "$main" && xdotool key ctrl+b
box=$(wait_for '^BLATTIX$') || fail "the question \"Programm beenden?\" did not appear"
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + 20)) $((Y + HEIGHT - 20)) click 1

for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
wait "$app_pid"
rc=$?
app_pid=""
[ "$rc" -eq 0 ] || fail "exit code $rc"

grep -q '^\[Config\]' "$ini" || fail "section Config missing in blattix.ini"
grep -q '^Ansicht=[0-9]\{20\}' "$ini" || fail "the main window's placement missing in blattix.ini"
grep -q '^BlattNummer=5025' "$ini" || fail "the start sheet 5025 was not computed"
echo "PASSED"
