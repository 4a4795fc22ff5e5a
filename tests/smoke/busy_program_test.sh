#!/usr/bin/env bash
# The program answers while it works: on a real X server (Xvfb with openbox) it handles the window
# system's events while its work goes on, and a close given meanwhile waits for the work and then
# ends the program. The test holds the work at one of the program's test gates (a named pipe in
# the folder BLATTIX_TEST_GATES names, see gated_program.cpp, the program that this test starts),
# which holds the thread that comes to it
# as a long step of the work would, and lets it go on by writing a line there: it acts while the
# work is surely still going on, never after a span of time.
#   rebuild: a start whose index files are missing renews them behind its notice; held after the
#     first table, the program takes a key (noting its time, as it does when it answers the window
#     manager) and a close of the main window. Let go, it renews every index file and ends.
#   maintenance: a maintenance run with a display, held in its work after it has built the
#     tables, takes a key; let go, it puts the new tables in and ends.
#   reopening: a start that reopens the six windows of the last run is held after the first, as
#     by a window that takes long to open, and the main window is closed meanwhile; let go, the
#     start reopens the other five, and the close, carried out then, stores all six for the next
#     start and ends the program.
# Without the closing question the program ends with the close (or after the run). Exit code 77
# (skipped) where a tool is missing.
#   busy_program_test.sh <build folder> <repository> rebuild|maintenance|reopening
set -uo pipefail
build=${1:?usage: busy_program_test.sh <build folder> <repository> rebuild|maintenance|reopening}
root=${2:?usage: busy_program_test.sh <build folder> <repository> rebuild|maintenance|reopening}
mode=${3:?usage: busy_program_test.sh <build folder> <repository> rebuild|maintenance|reopening}

source "$(dirname "$0")/x_session.sh"
blattix_program=blattix-gated
require_tools Xvfb openbox xdotool xwininfo xprop wmctrl
build_register "$build" "$root"
start_desktop 1280x1024

# The user's folder holds the settings and, on a local installation, the index files.
user="$work/home/blattix"
mkdir -p "$user"
settings() {  # FensOffen
  printf '[Copyright]\r\nVersion=BLATTIX 23.02\r\n\r\n[Config]\r\nBegruessung=F\r\nEndeNachfrage=F\r\nFensOffen=%s\r\n' \
    "$1" >"$user/blattix.ini"
}
ini_value() {  # key
  sed -n "s/^$1=\(.*\)\r\$/\1/p" "$user/blattix.ini"
}

# The gate at which the program waits once, until a line is written into it. Writing waits for
# the program to read, so a program that never comes to the gate fails the test at the deadline.
gates="$work/gates"
mkdir -p "$gates"
export BLATTIX_TEST_GATES="$gates"
hold_at() { mkfifo "$gates/$1" || fail "the gate $1 could not be made"; }
let_go() {
  program_runs || fail "the program ended while it was held"
  timeout "$patience" sh -c 'echo >"$1"' sh "$gates/$1" || fail "the program did not come to the gate $1"
}

# The program takes a key while it is held: the key's time is noted once the program has handled
# the events that came before it.
takes_a_key() {
  local noted
  activate "$main" || fail "the main window did not become active"
  noted=$(input_time)
  xdotool key shift
  until_true "$patience" input_noted_after "$noted" || fail "the program took no key while $1"
}

ends_with_code_0() {
  until_true "$patience" program_ended || fail "the program did not end $1"
  wait "$app_pid"
  local rc=$?
  app_pid=""
  [ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
}

case "$mode" in
  rebuild)
    settings ""
    hold_at opening
    start_blattix "$build"
    main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
    notice=$(wait_for '^BLATTIX$') || fail "the notice of the renewed index files did not appear"
    takes_a_key "it renewed the index files"
    # The window manager's close, as its close button gives it: held until the register is open.
    wmctrl -i -c "$main"
    sync_program
    viewable "$notice" || fail "the notice went while the renewal was held"
    viewable "$main" || fail "the close did not wait for the renewal of the index files"
    let_go opening
    ends_with_code_0 "after the renewal with the close given meanwhile"
    count=$(find "$user" -maxdepth 1 -iname '*.ntx' | wc -l)
    [ "$count" -eq 18 ] || fail "$count index files instead of 18 after the renewal"
    ;;
  maintenance)
    # The run works on a copy of the program's register, which the other tests use.
    target="$work/target"
    cp -r "$build/register" "$target" || fail "the register could not be copied"
    old_table=$(stat -c %i "$target/TKME.DBF") || fail "no table TKME.DBF in the register"
    settings ""
    hold_at install
    BLATTIX_MAKEDATABASE_TARGET="$target" BLATTIX_MAKEDATABASE_SOURCE="$build/regsources" \
      start_blattix "$build" service:makedatabase
    main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
    notice=$(wait_for '^BLATTIX Service$') || fail "the run's notice did not appear"
    takes_a_key "the run built the tables"
    viewable "$notice" || fail "the run's notice went while the run was held"
    let_go install
    ends_with_code_0 "after the run"
    [ "$(stat -c %i "$target/TKME.DBF")" != "$old_table" ] || fail "the run did not put new tables in place"
    ;;
  reopening)
    kinds="BLATTSCHNITT UEBERSICHT TK25LISTELAND DATEIPARAGEO STEUER ECKKOORD"
    settings "$kinds"
    hold_at reopening
    start_blattix "$build"
    main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
    wait_for '^Blattschnitt einer TK25$' >/dev/null || fail "the first window of the last run did not reopen"
    # The close lies with the program before the start goes on: openbox has handled the request
    # to close once it has handled the one after it.
    wmctrl -i -c "$main"
    sync_wm
    viewable "$main" || fail "the main window closed while the windows of the last run reopened"
    [ -z "$(visible 'bersicht Bundesrepublik Deutschland$')" ] || fail "the start was not held after the first window"
    let_go reopening
    ends_with_code_0 "after the windows of the last run reopened with the close given meanwhile"
    [ "$(ini_value FensOffen)" = "$kinds" ] || fail "the close stored \"$(ini_value FensOffen)\", not \"$kinds\""
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASSED"
