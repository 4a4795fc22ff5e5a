# Shared by the tests on a real X server; sourced after `build` (the build folder) and `root`
# (the repository) are set. A scratch folder `work` removed at the end with every process
# started here, `fail`, the register, Xvfb on a free display, the program and window look-ups.
# Missing tools or an X server that cannot start end the test as skipped (exit code 77).

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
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

# Skips the test unless every tool named is installed.
require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it)"
      exit 77
    fi
  done
}

build_register() {
  if ! "$root/scripts/register" "$build" >"$work/register.log" 2>&1; then
    cat "$work/register.log"
    fail "the register could not be built"
  fi
}

# Xvfb on a free display number, reported by the server itself; exports DISPLAY.
start_xvfb() {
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
}

# The program on the xcb platform with its user folder in $work/home.
start_blattix() {
  env QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/home" HOME="$work/home" \
    BLATTIX_REGISTER_DIR="$build/register" ASAN_OPTIONS=detect_leaks=0 \
    "$build/app/blattix" >"$work/app.log" 2>&1 &
  app_pid=$!
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1; }
# Waits up to 15 s for a visible window whose name matches; prints its id.
wait_for() {
  for _ in $(seq 150); do
    w=$(visible "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
