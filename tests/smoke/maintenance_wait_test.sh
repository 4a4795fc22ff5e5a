#!/usr/bin/env bash
# A maintenance run that finds the register's lock held by another program waits for it, and the
# other program lets go meanwhile: the run then goes on and succeeds (exit code 0).
#   terminal: without a display the run's wait text reaches its output file while it waits (the
#     line is not held back until the run ends).
#   window: on a real X server (Xvfb with openbox) the program handles the window system's events
#     while it waits: it takes a key (noting its time, as it does when it answers the window
#     manager), where a run that handled no events would take it only after its 30 s, refused.
# The lock is held shared by `flock` on the run's own copy of the register until the test sees
# what it waits for. Exit code 77 (skipped) where a tool is missing.
#   maintenance_wait_test.sh <build folder> <repository> terminal|window
set -uo pipefail
build=${1:?usage: maintenance_wait_test.sh <build folder> <repository> terminal|window}
root=${2:?usage: maintenance_wait_test.sh <build folder> <repository> terminal|window}
mode=${3:?usage: maintenance_wait_test.sh <build folder> <repository> terminal|window}

source "$(dirname "$0")/x_session.sh"
tool_package[flock]=util-linux
if [ "$mode" = window ]; then require_tools flock Xvfb openbox xdotool xwininfo xprop wmctrl; else require_tools flock; fi
build_register "$build" "$root"

# The run works on a copy of the program's register, which the other tests use.
target="$work/target"
cp -r "$build/register" "$target" || fail "the register could not be copied"
lock="$target/.makedatabase.lock"
: >"$lock"
# A run puts its new tables in place by renaming them: the table file is another one afterwards.
old_table=$(stat -c %i "$target/TKME.DBF") || fail "no table TKME.DBF in the register"

# Another program holds the lock (as one opening its tables does) until a line comes through the
# pipe `release`.
mkfifo "$work/release" || fail "no pipe"
flock --shared --close "$lock" cat "$work/release" >/dev/null &
holder=$!
lock_held() { ! flock --nonblock --exclusive "$lock" true; }
until_true "$patience" lock_held || fail "the lock was not taken"
release() {
  kill -0 "$holder" 2>/dev/null || fail "the lock was let go too early"
  echo >"$work/release"
  wait "$holder"
}

maintenance() {
  env BLATTIX_MAKEDATABASE_TARGET="$target" BLATTIX_MAKEDATABASE_SOURCE="$build/regsources" \
    ASAN_OPTIONS=detect_leaks=0 "$@" "$build/app/blattix" service:makedatabase >"$work/app.log" 2>&1 &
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
  grep -q 'Zielverzeichnis wird gerade bearbeitet: bis zu 30 Sekunden warten' "$work/app.log"
}

case "$mode" in
  terminal)
    maintenance env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
    until_true "$patience" says_it_waits || fail "the run did not say that it waits while it waited"
    release
    finished
    ;;
  window)
    start_desktop 1280x1024
    # Without the greeting and the closing question: the program ends once the run is done.
    mkdir -p "$work/home/blattix"
    printf '[Copyright]\r\nVersion=BLATTIX 23.02\r\n\r\n[Config]\r\nBegruessung=F\r\nEndeNachfrage=F\r\n' \
      >"$work/home/blattix/blattix.ini"
    maintenance env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/home" HOME="$work/home"
    main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
    # The run's notice stands once it has begun; it then waits for the lock at once.
    wait_for '^BLATTIX Service$' >/dev/null || fail "the run's notice did not appear"
    activate "$main" || fail "the main window did not become active"
    noted=$(input_time)
    xdotool key shift
    until_true "$patience" input_noted_after "$noted" || fail "the program took no key while the run waited"
    release
    finished
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "PASSED"
