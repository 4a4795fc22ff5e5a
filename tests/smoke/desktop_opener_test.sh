#!/usr/bin/env bash
# The hand-overs to the desktop (web pages, the map services, the order form, KML files) go
# through xdg-open, which scripts/deps.sh installs with the package xdg-utils: the test fails
# where it is missing. Outside a desktop session xdg-open hands a web address to the browser
# that BROWSER names; a recording one stands in for it, and the address must reach it whole.
set -uo pipefail
if ! command -v xdg-open >/dev/null; then
  echo "FAILED: xdg-open is not installed (scripts/deps.sh installs the package xdg-utils)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/browser" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/opened"
SCRIPT
chmod +x "$work/browser"
address='https://opentopomap.org/#map=13/50.95000/11.05000?a=1&b=2'
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
  BROWSER="$work/browser" HOME="$work" xdg-open "$address" >"$work/log" 2>&1
rc=$?
if [ "$rc" -ne 0 ] || [ "$(cat "$work/opened" 2>/dev/null)" != "$address" ]; then
  echo "FAILED: xdg-open (exit code $rc) did not hand the address to the browser"
  cat "$work/log"
  exit 1
fi
echo "PASSED"
