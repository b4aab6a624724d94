#!/bin/sh
# Runs the window-place test of the real program on a virtual X display with a window manager,
# which frames each window only once it is shown. Exits 77 (skipped) where Xvfb or openbox is
# missing.
# Usage: window_places_test.sh GUI_APP_TESTS
set -u
tests="$1"
command -v Xvfb >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 || exit 77
work=$(mktemp -d)
trap 'kill "$wm" "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wm=
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
QT_QPA_PLATFORM=xcb "$tests" --gtest_filter='HelpScreensTest.EveryFixedWindowStandsAtItsStoredPlace'
