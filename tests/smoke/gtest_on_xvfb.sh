#!/usr/bin/env bash
# Runs tests of a test program on a real X server with a window manager (Xvfb + openbox) on the
# xcb platform: windows get their frames from the window manager some time after they are shown,
# and fonts and styles are those of X. The test must run and pass; a test that skips itself does
# not count.
# Exit code 77 (skipped) where Xvfb or openbox is missing.
#   gtest_on_xvfb.sh <build folder> <test program> <gtest filter>
set -uo pipefail
build=${1:?usage: gtest_on_xvfb.sh <build folder> <test program> <gtest filter>}
program=${2:?usage: gtest_on_xvfb.sh <build folder> <test program> <gtest filter>}
filter=${3:?usage: gtest_on_xvfb.sh <build folder> <test program> <gtest filter>}

source "$(dirname "$0")/x_session.sh"
start_desktop 1280x1024

env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  "$build/tests/$program" --gtest_filter="$filter" >"$work/test.log" 2>&1
rc=$?
cat "$work/test.log"
[ "$rc" -eq 0 ] || fail "$program $filter failed (exit code $rc)"
grep -q 'SKIPPED' "$work/test.log" && fail "$program $filter skipped itself"
grep -q '^\[  PASSED  \] [1-9]' "$work/test.log" || fail "$program $filter ran no test"
echo "PASSED"
