# The common set-up of the tests on a real X server, sourced by them: a scratch folder `work`, a
# clean-up at exit that ends the program ($app_pid), the window manager and the server, `fail`,
# the tools check, the register, a free display of Xvfb (the server reports its number itself)
# and, on request, the openbox window manager, which gives every window a frame. Whatever cannot
# start ends the test as skipped (exit 77).
#   require_tools <tool>...
#   build_register <build folder> <repository>
#   start_xvfb <width>x<height> [extra Xvfb arguments]
#   start_openbox
#   start_blattix <build folder>: the program on the xcb platform, its user folder in $work/home
#   client <window id>: the window's client area on the screen, "x y w h", y from the upper edge
#   visible <caption pattern>: the id of a shown window with that caption, if any
#   wait_for <caption pattern>: waits up to 20 s for such a window while the program runs; its id
#   frame <window id>: the window's outer geometry, frame included, "x y w h", y from the upper
#     edge ("no frame" while the window manager has not framed it)
#   start_program <build folder>: start_blattix, then waits for the main window ($main)
#   stop_program: closes the main window with Alt+F4 and waits for the program's normal end

work=$(mktemp -d)
app_pid=""
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  [ -f "$work/app.log" ] && cat "$work/app.log"
  exit 1
}

require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it)"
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

start_xvfb() {
  local screen=$1
  shift
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  exec 3>&-
  if [ ! -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "SKIPPED: Xvfb could not start"
    cat "$work/xvfb.log"
    exit 77
  fi
  export DISPLAY=":$(head -1 "$work/display")"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_openbox() {
  require_tools openbox xprop
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do wm_running && break; sleep 0.1; done
  if ! kill -0 "$wm_pid" 2>/dev/null || ! wm_running; then
    echo "SKIPPED: openbox could not start"
    cat "$work/openbox.log"
    exit 77
  fi
}

start_blattix() {
  mkdir -p "$work/home"
  env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/home" HOME="$work/home" \
    BLATTIX_REGISTER_DIR="$1/register" ASAN_OPTIONS=detect_leaks=0 \
    "$1/app/blattix" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# xwininfo's absolute position; xdotool's getwindowgeometry counts a frame's offset twice.
client() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 + 0 }
      /Absolute upper-left Y/ { y = $2 + 0 } /^ *Width/ { w = $2 + 0 } /^ *Height/ { h = $2 + 0 }
      END { print x, y, w, h }'
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
wait_for() {
  local w
  for _ in $(seq 200); do
    w=$(visible "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

frame() {
  local ax ay cw ch l r t b
  read -r ax ay cw ch < <(client "$1")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ -n "${b:-}" ] || { echo "no frame"; return; }
  echo "$((ax - l)) $((ay - t)) $((cw + l + r)) $((ch + t + b))"
}

start_program() {
  start_blattix "$1"
  main=$(wait_for '^BLATTIX 23\.02$') || fail "the main window did not appear"
}

stop_program() {
  xdotool windowactivate --sync "$main" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
  wait "$app_pid" || fail "exit code $?"
  app_pid=""
}
