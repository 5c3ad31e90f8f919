#!/usr/bin/env bash
# Started without any display, the program says so in one line on standard error and ends with 1.
# no_display_test.sh PROGRAM
set -uo pipefail
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$1" 2>"$errors" >/dev/null
status=$?
cat "$errors"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
[ "$(wc -l <"$errors")" -eq 1 ] || { echo "not one line on standard error"; exit 1; }
grep -q 'needs a graphical display (X11 or Wayland).*xvfb-run' "$errors" || { echo "the line does not say what is needed"; exit 1; }
