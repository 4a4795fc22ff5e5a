# The X session of the smoke tests, sourced by them: a free display of Xvfb (the server reports
# its number itself) and, on request, the openbox window manager, which gives every window a
# frame. Each function ends the test as skipped (exit 77) where its part cannot start. The caller
# sets `work` (a scratch folder) and kills $xvfb_pid and $wm_pid when it ends.
#   start_xvfb <width>x<height> [extra Xvfb arguments]
#   start_openbox
#   client <window id>: the window's client area on the screen, "x y w h", y from the upper edge

xvfb_pid=""
wm_pid=""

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
  if ! command -v openbox >/dev/null || ! command -v xprop >/dev/null; then
    echo "SKIPPED: openbox or xprop is not installed (scripts/deps.sh installs them)"
    exit 77
  fi
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do wm_running && break; sleep 0.1; done
  if ! kill -0 "$wm_pid" 2>/dev/null || ! wm_running; then
    echo "SKIPPED: openbox could not start"
    cat "$work/openbox.log"
    exit 77
  fi
}

# xwininfo's absolute position; xdotool's getwindowgeometry counts a frame's offset twice.
client() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 + 0 }
      /Absolute upper-left Y/ { y = $2 + 0 } /^ *Width/ { w = $2 + 0 } /^ *Height/ { h = $2 + 0 }
      END { print x, y, w, h }'
}
