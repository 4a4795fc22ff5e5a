# The common set-up of the tests on a real X server, sourced by them: a scratch folder `work` that
# also holds the session's home and XDG folders (the server, the window manager, the X tools and
# the program write there, never into the home of whoever runs the test), a clean-up at exit that
# ends the program ($app_pid), the window manager and the server, `fail`, the tools check, the
# register, Xvfb with the openbox window manager on a free display, and waits for what the server,
# the window manager and the program do, never for a span of time. A missing tool skips the test
# (exit 77); a server or window manager that does not come up is started again on a fresh display,
# and fails the test with its log when it does not come up at all.
#
# Every wait polls its condition until a deadline of $patience seconds, generous because a busy
# machine is slow, not wrong; a wait past its deadline fails the test. What the waits ask the X
# server goes to one process that start_desktop starts for the session (blattix-xquery, built with
# the tests in <build folder>/tests, found through the script's $build): a busy machine starts a
# process of xprop, xwininfo or xdotool slowly, and the waits ask thousands of times.
#   require_tools <tool>...
#   build_register <build folder> <repository>
#   start_desktop <width>x<height> [extra Xvfb arguments]: Xvfb and openbox, managing windows, and
#     the session's query process
#   xq <question>: the query process's answer (tests/smoke/x_query.cpp)
#   start_blattix <build folder> [argument...]: the program on the xcb platform, its user folder in
#     $work/home
#   start_program <build folder>: start_blattix, then waits for the main window ($main)
#   stop_program: closes the main window and waits for the program's normal end
#   client <window id>: the window's client area on the screen, "x y w h", y from the upper edge
#   frame <window id>: the window's outer geometry, frame included, "x y w h", y from the upper
#     edge ("no frame" while the window manager has not framed it)
#   visible <caption pattern>: the id of a shown window with that caption, if any
#   wait_for <caption pattern>: waits, while the program runs, for such a window to be shown and
#     framed by the window manager; its id
#   wait_gone <window id>: waits for the window to be closed or hidden
#   close_window <window id>: asks the window manager to close it (as its close button does) and
#     waits for it to go
#   activate <window id>: asks the window manager to activate it and waits until it is the active
#     window, so that keys sent next go to it
#   pointer_to <x> <y>: moves the mouse pointer there and waits until it stands there
#   wait_greeting: waits for the end of the greeting, during which the main window takes no input
#   open_menu <n>: opens the first menu of the main window's menu bar with a click, then the one
#     n menus further on with the Right key; close_menu <keys...>: sends the keys to the open menu
#     and waits for the menus to close
#   sync_program: returns once the program has handled all input sent before
#   settle [window id...]: returns once the program and the window manager have handled all that
#     is pending and the windows have come to rest

patience=120
work=$(mktemp -d)
app_pid=""
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "${XQUERY_PID:-}" ] && kill "$XQUERY_PID" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/with_own_home"
own_home "$work" || { echo "FAILED: no home and XDG folders could be made in $work" >&2; exit 1; }

show_log() {  # title file
  [ -s "$2" ] || return 0
  echo "---- $1 ----"
  cat "$2"
}
# On the error output: a failure inside a command whose output is taken or dropped still shows.
fail() {
  {
    echo "FAILED: $*"
    show_log "program" "$work/app.log"
    show_log "openbox" "$work/openbox.log"
    show_log "Xvfb" "$work/xvfb.log"
  } >&2
  exit 1
}

# The Debian package of each tool the tests require, all of which scripts/deps.sh installs.
declare -A tool_package=([Xvfb]=xvfb [openbox]=openbox [xdotool]=xdotool [xwininfo]=x11-utils
  [xprop]=x11-utils [wmctrl]=wmctrl [python3]=python3-minimal)
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      if [ -n "${tool_package[$tool]:-}" ]; then
        echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it with the package ${tool_package[$tool]})"
      else
        echo "SKIPPED: $tool is not installed (name its package in scripts/deps.sh and in tool_package)"
      fi
      exit 77
    fi
  done
}

build_register() {
  if ! "$2/scripts/register" "$1" >"$work/register.log" 2>&1; then
    cat "$work/register.log"
    fail "the register could not be built"
  fi
}

# A tenth of a second between two looks, without a process of its own: a read that nothing ever
# answers, from a pipe that this shell holds.
mkfifo "$work/pause" && exec {pause_fd}<>"$work/pause" ||
  { echo "FAILED: no pipe could be made in $work" >&2; exit 1; }
pause() { read -r -t 0.1 -u "$pause_fd" _ || :; }

# Runs the command until it succeeds, a tenth of a second apart; false when the deadline passes
# or at once when the command returns 2 (what it waits for can no longer happen).
until_true() {  # seconds command...
  local deadline=$((SECONDS + $1)) rc
  shift
  while :; do
    "$@"
    rc=$?
    ((rc == 0)) && return 0
    ((rc == 2 || SECONDS >= deadline)) && return 1
    pause
  done
}

# ---- questions to the X server ----

# Starts the session's query process (tests/smoke/x_query.cpp) once the server answers. Not where
# no build folder is known (a session that only comes up and goes): xq then fails.
xquery_start() {
  [ -n "${build:-}" ] || return 0
  local tool="$build/tests/blattix-xquery"
  [ -x "$tool" ] || fail "the X query program $tool is not built (the build's target blattix-xquery)"
  coproc XQUERY { ASAN_OPTIONS=detect_leaks=0 exec "$tool"; }
}
# One question (see x_query.cpp) and its answer, a line each.
xq() {
  local answer to=${XQUERY[1]:-} from=${XQUERY[0]:-}
  [ -n "${XQUERY_PID:-}" ] || fail "no X query process runs (start_desktop starts it)"
  [ -n "$to" ] && [ -n "$from" ] || fail "the X query process ended"
  { printf '%s\n' "$*" >&"$to" && IFS= read -r answer <&"$from"; } 2>/dev/null || fail "the X query process ended"
  printf '%s\n' "$answer"
}

# ---- the server and the window manager ----

running() { kill -0 "$1" 2>/dev/null || return 2; }

# Xvfb writes the number of the display it took, once it listens, to the descriptor -displayfd
# names.
display_numbered() { running "$xvfb_pid" && grep -q '^[0-9][0-9]*$' "$work/display"; }
server_answers() { running "$xvfb_pid" && xprop -root >/dev/null 2>&1; }

# The window manager names its check window on the root window and on the check window itself.
wm_check_window() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p'; }
wm_running() {
  running "$wm_pid" || return 2
  local check
  check=$(wm_check_window)
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "# $check\$"
}

stop_desktop() {
  [ -n "$wm_pid" ] && { kill "$wm_pid" && wait "$wm_pid"; } 2>/dev/null
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" && wait "$xvfb_pid"; } 2>/dev/null
  wm_pid=""
  xvfb_pid=""
}

# Openbox's own settings, but a double click may take as long as any other step: on a busy
# machine the two clicks of `xdotool click --repeat 2` can lie further apart than its half second.
openbox_config() {
  local system=/etc/xdg/openbox/rc.xml
  [ -f "$system" ] || fail "openbox's settings $system are missing"
  sed "s|<doubleClickTime>[0-9]*</doubleClickTime>|<doubleClickTime>$((patience * 1000))</doubleClickTime>|" \
    "$system" >"$work/openbox-rc.xml"
  grep -q "<doubleClickTime>$((patience * 1000))<" "$work/openbox-rc.xml" ||
    fail "no double-click time to set in $system"
}

# One try: the server on a free display, answering; then openbox, managing windows. The server
# does not reset when its last client leaves: a client connecting during a reset is refused. It
# repeats no key (-r): a key whose press and release lie further apart than the repeat delay
# (0.66 s), as they can on a busy machine, would otherwise arrive twice or more, so a menu would
# run the item below the one meant. Sets `why` when it fails.
try_desktop() {
  local screen=$1
  shift
  : >"$work/display"
  : >"$work/openbox.log"
  Xvfb -displayfd 3 -noreset -r -screen 0 "${screen}x24" -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  until_true "$patience" display_numbered || { why="Xvfb did not report a display"; return 1; }
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
  until_true "$patience" server_answers || { why="Xvfb on $DISPLAY did not answer"; return 1; }
  openbox --sm-disable --config-file "$work/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  until_true "$patience" wm_running || { why="openbox on $DISPLAY did not come up"; return 1; }
}

start_desktop() {
  require_tools Xvfb openbox xprop
  local try why
  openbox_config
  for try in 1 2 3; do
    if try_desktop "$@"; then
      xquery_start
      return 0
    fi
    {
      echo "try $try: $why"
      show_log "Xvfb" "$work/xvfb.log"
      show_log "openbox" "$work/openbox.log"
    } >>"$work/desktop.log"
    stop_desktop
  done
  rm -f "$work/xvfb.log" "$work/openbox.log"
  cat "$work/desktop.log"
  fail "Xvfb with openbox did not come up in 3 tries"
}

# ---- the program ----

# The program that start_blattix starts, in <build folder>/app/.
blattix_program=blattix
start_blattix() {
  env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/home" \
    BLATTIX_REGISTER_DIR="$1/register" ASAN_OPTIONS=detect_leaks=0 \
    "$1/app/$blattix_program" "${@:2}" >"$work/app.log" 2>&1 &
  app_pid=$!
}

program_runs() { kill -0 "$app_pid" 2>/dev/null; }
program_ended() { ! program_runs; }

start_program() {
  start_blattix "$1"
  main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
}

stop_program() {
  wmctrl -i -c "$main"
  until_true "$patience" program_ended || fail "the program did not end"
  wait "$app_pid" || fail "exit code $?"
  app_pid=""
}

# ---- windows ----

# The absolute position of the client area (xwininfo's; xdotool's getwindowgeometry counts a
# frame's offset twice).
client() { xq client "$1"; }

frame() { xq frame "$1"; }

visible() { xq visible "$1"; }
viewable() { [ "$(xq viewable "$1")" = 1 ]; }
gone() { ! viewable "$1"; }

# Shown, inside a frame of the window manager (its parent is not the root window) and with the
# frame's extents set.
framed() { [ "$(xq framed "$1")" = 1 ]; }

# The last framed window whose caption matches the pattern.
framed_window() {
  local found
  found=$(xq framed_window "$1")
  [ -n "$found" ] && echo "$found"
}

wait_for() {
  local deadline=$((SECONDS + patience)) w
  while program_runs; do
    w=$(framed_window "$1") && { echo "$w"; return 0; }
    ((SECONDS < deadline)) || return 1
    pause
  done
  return 1
}

wait_gone() { until_true "$patience" gone "$1"; }

close_window() {
  wmctrl -i -c "$1" && wait_gone "$1"
}

active_window() {
  local a
  a=$(xq active)
  [ -n "$a" ] && echo "$a"
}
is_active() {
  local a
  a=$(active_window)
  [ -n "$a" ] && (($(printf '%d' "$a") == $1))
}

activate() {
  xdotool windowactivate "$1" 2>/dev/null
  until_true "$patience" is_active "$1"
}

# ---- the mouse pointer ----

# Moves the pointer to x y (from the upper-left screen corner) and waits until it stands there.
# xdotool's --sync waits for a motion, so to a pointer already in place it would answer only at
# its own time-out, seconds later.
pointer_to() {
  [ "$(xq pointer)" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}

# ---- menus ----

# The program's shown popup menu, if any: a shown window that the window manager does not frame
# (a child of the root window with a class, as menus and tool tips are) that is no tool tip (Qt
# does not always mark a menu by its window type) and not one of openbox's own.
popup_menu() {
  local found
  found=$(xq popup)
  [ -n "$found" ] && echo "$found"
}
no_popup() { ! popup_menu >/dev/null; }
# A popup menu other than the given one (the one a key or click has just replaced).
other_popup() {
  local p
  [ -z "$1" ] || gone "$1" || return 1
  p=$(popup_menu) && [ "$p" != "$1" ]
}
wait_popup() {
  local deadline=$((SECONDS + patience))
  until other_popup "$1"; do
    ((SECONDS < deadline)) || return 1
    pause
  done
  popup_menu
}

# The first menu's title, a little right and below the upper-left corner of the client area.
click_first_menu() {
  local x y
  read -r x y _ < <(client "$main")
  pointer_to $((x + 25)) $((y + 10))
  xdotool click 1
}

# Each menu is shown and the program done with showing it before the next key goes to it.
open_menu() {
  local p
  activate "$main" || fail "the main window did not become active"
  click_first_menu
  p=$(wait_popup "") || fail "the first menu did not open"
  sync_program
  for _ in $(seq "$1"); do
    xdotool key Right
    p=$(wait_popup "$p") || fail "the menu to the right did not open"
    sync_program
  done
}

close_menu() {
  xdotool key "$@"
  until_true "$patience" no_popup || fail "the menu did not close after $*"
}

# The greeting keeps the main window disabled for its time: a click on the menu bar then opens
# nothing. A click after it opens the first menu; the sync tells a click the program has taken
# from one it has not handled yet. A second click on the menu's title closes it (Escape would
# leave the menu bar in its keyboard mode).
wait_greeting() {
  local deadline=$((SECONDS + patience))
  activate "$main" || fail "the main window did not become active"
  until popup_menu >/dev/null; do
    ((SECONDS < deadline)) || fail "the greeting did not end: the menu bar takes no click"
    click_first_menu
    sync_program
  done
  click_first_menu
  until_true "$patience" no_popup || fail "the first menu did not close"
}

# ---- in step with the program and the window manager ----

# The latest input time the program has noted: Qt notes the time of each key press as it takes
# the key, before it acts on it, on the window with the focus or, while a menu holds the keyboard,
# on the menu (_NET_WM_USER_TIME of the active window and of the unframed ones, or of the window
# that their _NET_WM_USER_TIME_WINDOW names where the window manager asks for one).
input_time() { xq input_time; }
# Whether the program has noted a later input time than the given one; the time it has noted in
# $noted.
input_noted_after() {
  noted=$(input_time)
  ((noted > $1))
}

# The program handles events in order, each round of its event loop first taking the events that
# arrived, then acting on them. A key pressed once the first key's time is noted is taken in a
# later round, after the program has acted on all that came before the first key. Shift alone
# does nothing in the program's windows and menus.
sync_program() {
  local active noted
  active=$(active_window)
  [ -n "$active" ] && [ "$active" != "0x0" ] || activate "$main" || fail "no window of the program has the keyboard"
  noted=$(input_time)
  for _ in 1 2; do
    xdotool key shift
    until_true "$patience" input_noted_after "$noted" || fail "the program took no key"
  done
}

# Openbox handles its requests in order: once it has answered a change of the number of desktops
# (and the change back), it has handled all that was asked of it before.
desktops() { xq desktops; }
desktops_are() { [ "$(desktops)" = "$1" ]; }
sync_wm() {
  local n
  n=$(desktops)
  wmctrl -n $((n + 1))
  until_true "$patience" desktops_are $((n + 1)) || fail "openbox did not answer"
  wmctrl -n "$n"
  until_true "$patience" desktops_are "$n" || fail "openbox did not answer"
}

# Rounds through the program and the window manager until one leaves the windows' geometry as it
# was: a window placed anew once its frame is known has come to rest.
geometries() { xq geometry "$@"; }
settle() {
  local before after deadline=$((SECONDS + patience))
  after=$(geometries "$@")
  while :; do
    before=$after
    sync_program
    sync_wm
    after=$(geometries "$@")
    [ "$before" = "$after" ] && return 0
    ((SECONDS < deadline)) || fail "the windows did not come to rest: $after"
  done
}
