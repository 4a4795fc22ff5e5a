#!/usr/bin/env bash
# A maintenance run that finds the register's lock held by another run waits for it, and the other
# run lets go meanwhile: the run then goes on and succeeds (exit code 0).
#   terminal: without a display the run's wait text reaches its output file while it waits (the
#     line is not held back until the run ends).
#   window: on a real X server (Xvfb with openbox) the program handles the window system's events
#     while it waits: it takes a key (noting its time, as it does when it answers the window
#     manager), where a run that handled no events would take it only after its 30 s, refused.
#     The run's notice takes no keyboard: the main window stays the active one.
# The test itself holds the lock exclusively, as another run does (with the build's lock tool
# blattix-lock on a descriptor of its own for reading and writing: flock(1) locks do not meet the
# program's), on the run's own copy of the register until it sees what it waits for. Exit code 77
# (skipped) where a tool is missing.
#   maintenance_wait_test.sh <build folder> <repository> terminal|window
set -uo pipefail
build=${1:?usage: maintenance_wait_test.sh <build folder> <repository> terminal|window}
root=${2:?usage: maintenance_wait_test.sh <build folder> <repository> terminal|window}
mode=${3:?usage: maintenance_wait_test.sh <build folder> <repository> terminal|window}

source "$(dirname "$0")/x_session.sh"
if [ "$mode" = window ]; then require_tools Xvfb openbox xdotool xwininfo xprop wmctrl; fi
lock_tool="$build/tools/lockfile/blattix-lock"
[ -x "$lock_tool" ] || fail "the lock tool $lock_tool is not built"
build_register "$build" "$root"

# The run works on a copy of the program's register, which the other tests use.
target="$work/target"
cp -r "$build/register" "$target" || fail "the register could not be copied"
lock="$target/.makedatabase.lock"
# A run puts its new tables in place by renaming them: the table file is another one afterwards.
old_table=$(stat -c %i "$target/TKME.DBF") || fail "no table TKME.DBF in the register"

# The test holds the lock as another run does, on a lock file only for its owner (as a run makes
# it). The lock belongs to the open file, which the processes started afterwards would share: the
# run gets the descriptor closed, and letting go unlocks the open file itself. The lock goes with
# the test at the latest.
hold_lock() {
  (umask 077 && : >>"$lock") || fail "the lock file could not be made"
  exec {lock_fd}<>"$lock" || fail "the lock file could not be opened"
  "$lock_tool" --exclusive --nonblock "$lock_fd" || fail "the lock was not taken"
}
release() {
  program_runs || fail "the run ended while the lock was held"
  "$lock_tool" --unlock "$lock_fd" || fail "the lock was not let go"
  exec {lock_fd}<&-
}

maintenance() {
  env BLATTIX_MAKEDATABASE_TARGET="$target" BLATTIX_MAKEDATABASE_SOURCE="$build/regsources" \
    ASAN_OPTIONS=detect_leaks=0 "$@" "$build/app/blattix" service:makedatabase {lock_fd}<&- >"$work/app.log" 2>&1 &
  app_pid=$!
}

finished() {
  until_true "$patience" program_ended || fail "the run did not end (was it refused after its wait?)"
  wait "$app_pid"
  local rc=$?
  app_pid=""
  [ "$rc" -eq 0 ] || fail "the run ended with exit code $rc"
  [ "$(stat -c %i "$target/TKME.DBF")" != "$old_table" ] || fail "the run did not put new tables in place"
}

says_it_waits() {
  program_runs || return 2
  # The log appears with the program's first line; until then the run has said nothing yet.
  [ -f "$work/app.log" ] || return 1
  grep -q 'Zielverzeichnis wird gerade bearbeitet: bis zu 30 Sekunden warten' "$work/app.log"
}

case "$mode" in
  terminal)
    hold_lock
    maintenance env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
    until_true "$patience" says_it_waits || fail "the run did not say that it waits while it waited"
    release
    finished
    ;;
  window)
    start_desktop 1280x1024
    hold_lock
    # Without the closing question: the program ends once the run is done. The main window is
    # made the active one during the greeting, before the run begins.
    mkdir -p "$work/home/blattix"
    printf '[Copyright]\r\nVersion=BLATTIX 23.02\r\n\r\n[Config]\r\nEndeNachfrage=F\r\n' \
      >"$work/home/blattix/blattix.ini"
    maintenance env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/home" HOME="$work/home"
    main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
    activate "$main" || fail "the main window did not become active"
    # The run's notice stands once it has begun; it then waits for the lock at once.
    wait_for '^BLATTIX Service$' >/dev/null || fail "the run's notice did not appear"
    sync_wm
    is_active "$main" || fail "the run's notice took the keyboard from the main window"
    noted=$(input_time)
    xdotool key shift
    until_true "$patience" input_noted_after "$noted" || fail "the program took no key while the run waited"
    release
    finished
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASSED"
