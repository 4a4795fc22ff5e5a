#!/usr/bin/env bash
# Nothing that the tests write reaches the home or the temporary folder of whoever runs them. With
# HOME and TMPDIR pointing at empty folders and no XDG folder set, as in a login shell, three
# things that write into a home leave both empty: a test program run as ctest runs it (run_test),
# the same program started by hand (its main gives it a home of its own), and an X session of the
# smoke tests (the window manager writes its log into the cache folder). The file dialogs' tests
# write Qt's settings of the dialogs into the configuration folder; the deadline's test ends a
# death test's child, which made a scratch folder with a pipe in it, without its clean-up.
#   own_home_test.sh <build folder> <repository>
set -uo pipefail
build=${1:?usage: own_home_test.sh <build folder> <repository>}
source=${2:?usage: own_home_test.sh <build folder> <repository>}
program="$build/tests/test_platform"
filter='FileDialogsTest.*:SupportDeadline.*'

home=$(mktemp -d)
temporary=$(mktemp -d)
log=$(mktemp)
trap 'chmod -R u+rwx "$temporary"; rm -rf "$home" "$temporary" "$log"' EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR BLATTIX_TEST_HOME
export HOME="$home" TMPDIR="$temporary"

fail() {
  echo "FAILED: $*"
  cat "$log"
  exit 1
}
home_untouched() {  # what ran
  local written left
  written=$(cd "$home" && find . -mindepth 1 | head -20)
  [ -z "$written" ] || fail "$1 wrote into the home $home: $(echo $written)"
  left=$(cd "$temporary" && find . -mindepth 1 | head -20)
  [ -z "$left" ] || fail "$1 left in the temporary folder $temporary: $(echo $left)"
  echo "$1 left the home and the temporary folder untouched"
}

"$source/tests/support/run_test" "$program" --gtest_filter="$filter" >"$log" 2>&1 ||
  fail "the file dialogs' and the deadline's tests run as ctest runs them"
grep -q '^\[  PASSED  \] [1-9]' "$log" || fail "no file dialog test ran"
grep -q '^\[       OK \] SupportDeadline\.' "$log" || fail "the deadline's test did not run"
home_untouched "the test program run as ctest runs it"

env QT_QPA_PLATFORM=offscreen "$program" --gtest_filter="$filter" >"$log" 2>&1 ||
  fail "the file dialogs' and the deadline's tests started by hand"
home_untouched "the test program started by hand"

bash -c 'source "$1/tests/smoke/x_session.sh" && start_desktop 640x480' x_session "$source" >"$log" 2>&1
case $? in
  0) home_untouched "an X session with openbox" ;;
  77) echo "no X session: $(cat "$log")" ;;
  *) fail "the X session did not come up" ;;
esac
echo "PASSED"
