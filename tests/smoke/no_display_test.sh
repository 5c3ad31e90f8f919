#!/usr/bin/env bash
# Started without a display it can use, the program says so in one line on standard error and ends
# with 1: without any display named, that it needs one; with a Wayland display named where no
# compositor listens, which display could not be used and Qt's own reason.
# no_display_test.sh PROGRAM
set -uo pipefail
program=$1
errors=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -rf "$errors" "$runtime"' EXIT
status=0

# expect WHAT PATTERN ENV...: the program run with the environment changes gives one line matching PATTERN.
expect() {
  local what=$1 pattern=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$@" timeout 30 "$program" \
    2>"$errors" >/dev/null
  local code=$?
  echo "$what: $(cat "$errors")"
  [ "$code" -eq 1 ] || { echo "$what: exit status $code, not 1"; status=1; }
  [ "$(wc -l <"$errors")" -eq 1 ] || { echo "$what: not one line on standard error"; status=1; }
  grep -q -E "$pattern" "$errors" || { echo "$what: the line does not match $pattern"; status=1; }
}

expect "no display" '^vanto: Vanto needs a graphical display \(X11 or Wayland\).*xvfb-run'
expect "a Wayland display that is not there" \
  '^vanto: could not use the graphical display named by WAYLAND_DISPLAY=vanto-nowhere; Qt says: .*wl_display' \
  WAYLAND_DISPLAY=vanto-nowhere QT_QPA_PLATFORM=wayland
exit $status
