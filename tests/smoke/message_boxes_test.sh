#!/usr/bin/env bash
# The message boxes on a real X server with a window manager (Xvfb + openbox): the test program
# of the shell runs its test of the boxes' stacking on the xcb platform, where each box gets its
# frame from the window manager some time after it is shown.
# Exit code 77 (skipped) where Xvfb or openbox is missing or cannot start.
#   message_boxes_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: message_boxes_test.sh <build folder> <repository>}

source "$(dirname "$0")/x_session.sh"
require_tools Xvfb
start_xvfb 1280x1024
start_openbox

env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 HOME="$work" XDG_RUNTIME_DIR="$work" \
  "$build/tests/test_shell" --gtest_filter='MessageBoxesOnAWindowManager.*' >"$work/test.log" 2>&1
rc=$?
cat "$work/test.log"
[ "$rc" -eq 0 ] || fail "the boxes' test failed (exit code $rc)"
grep -q '^\[  PASSED  \] 1 test' "$work/test.log" || fail "the boxes' test did not run"
echo "PASSED"
