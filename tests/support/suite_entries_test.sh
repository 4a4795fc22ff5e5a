#!/usr/bin/env bash
# Checks the ctest entries that support/suite_entries.cmake makes of a test program, on the sample
# program of tests/fixtures/suite_entries: one entry per suite, one per test for a long suite, none
# for a window manager's suite or a disabled one; and, run by ctest through run_test, that a suite
# whose tests all skipped counts as skipped (and is not run again), while one with a failed test
# fails even where another test skipped.
#   suite_entries_test.sh <sample program> <suite_entries.cmake>
set -uo pipefail
program=${1:?usage: suite_entries_test.sh <sample program> <suite_entries.cmake>}
script=${2:?usage: suite_entries_test.sh <sample program> <suite_entries.cmake>}
work=$(mktemp -d "${TMPDIR:-/tmp}/suite-entries.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

# Run as ctest runs the test programs: through run_test.
cmake -DTEST_EXECUTABLE="$program" -DTEST_EXECUTOR="$(dirname "$0")/run_test" -DCTEST_FILE="$work/entries.cmake" \
  -DEXCLUDE='OnAWindowManager$' -DONE_PER_TEST='SampleLong' -DTEST_PROPERTIES='SKIP_RETURN_CODE;77' \
  -DLIST_TIMEOUT=60 -P "$script" || fail "the entries were not made"

names=$(sed -n 's/^add_test(\[==\[\([^]]*\)\]==\].*/\1/p' "$work/entries.cmake" | sort | tr '\n' ' ')
expected="SampleLong.One SampleLong.Two SampleMixed SamplePasses SampleSkips SampleTyped/0 SampleTyped/1 Values/SampleParam "
[ "$names" = "$expected" ] || fail "entries: '$names', expected '$expected'"
grep -q -- '--gtest_filter=Values/SampleParam\.\*\]' "$work/entries.cmake" || fail "a suite's entry runs more or less than the suite"
grep -q -- '--gtest_filter=SampleLong\.Two\]' "$work/entries.cmake" || fail "a long suite's test runs more or less than itself"
echo "entries: $names"

# The entries as ctest runs them.
echo 'include(entries.cmake)' >"$work/CTestTestfile.cmake"
summary() {  # <entry>: its line of ctest's report
  grep -E "Test +#[0-9]+: $1 " "$work/ctest.log"
}
(cd "$work" && ctest --no-label-summary >ctest.log 2>&1)
summary SampleSkips | grep -q 'Skipped' || fail "a suite that only skipped: $(summary SampleSkips)"
summary SampleMixed | grep -q 'Passed' || fail "a suite that passed and skipped: $(summary SampleMixed)"
summary Values/SampleParam | grep -q 'Passed' || fail "a parameterized suite: $(summary Values/SampleParam)"
(cd "$work" && ctest -V -R '^SampleSkips$' >skips.log 2>&1)
grep -q 'the same run again' "$work/skips.log" && fail "run_test ran a suite that only skipped once more"
(cd "$work" && SAMPLE_FAIL=1 ctest --no-label-summary >ctest.log 2>&1) && fail "ctest passed a failed test"
summary SampleMixed | grep -q 'Failed' || fail "a suite with a failed and a skipped test: $(summary SampleMixed)"
echo "PASSED"
