#!/usr/bin/env bash
# The built program's answers to its command line, as a shell sees them, with no display at all:
# --help and --version on standard output with status 0, a usage error (an unknown option too) in one
# line and a pointer to --help on standard error with status 2. The answers come before Qt opens a
# display, so none is needed; "--" ends the options, and Qt's own options before it are Qt's.
# command_line_test.sh PROGRAM
set -uo pipefail
program=$1
runtime=$(mktemp -d)
out=$runtime/out
err=$runtime/err
trap 'rm -rf "$runtime"' EXIT
status=0

# expect ARGUMENTS... :: STATUS STDOUT-PATTERN STDERR-PATTERN (an empty pattern: nothing at all)
expect() {
  local arguments=()
  while [ "$1" != "::" ]; do arguments+=("$1"); shift; done
  local want=$2 out_pattern=$3 err_pattern=$4
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" timeout 30 "$program" "${arguments[@]}" \
    >"$out" 2>"$err"
  local code=$?
  local what="vanto ${arguments[*]}"
  [ "$code" -eq "$want" ] || { echo "$what: exit status $code, not $want"; status=1; }
  for stream in out err; do
    local pattern file=${!stream}
    [ "$stream" = out ] && pattern=$out_pattern || pattern=$err_pattern
    if [ -z "$pattern" ]; then
      [ ! -s "$file" ] || { echo "$what: standard $stream is not empty:"; cat "$file"; status=1; }
    else
      grep -q -z -E "$pattern" "$file" || { echo "$what: standard $stream does not match $pattern:"; cat "$file"; status=1; }
    fi
  done
}

expect --help :: 0 '^Usage: vanto \[options\] \[file\].*--open PATH.*--delay MS.*--play' ''
expect -v :: 0 '^Vanto [0-9]+\.[0-9]+\.[0-9]+
$' ''
expect --delay 0 :: 2 '' '^vanto: --delay takes a whole number of milliseconds from 1 to 1000, not .0.\.
Try .vanto --help.\.
$'
expect --play --delay :: 2 '' '^vanto: --delay needs a number'
expect --dleay 50 :: 2 '' "^vanto: unknown option '--dleay'
Try 'vanto --help'\.
$"
expect --open walk -x :: 2 '' "^vanto: unknown option '-x'
Try"
expect --delay -- :: 2 '' "^vanto: --delay takes .*not '--'\."
# Qt's own options stay Qt's, wherever they stand before "--".
expect -platform xcb --version :: 0 '^Vanto [0-9.]+
$' ''
expect --version --style fusion -reverse :: 0 '^Vanto [0-9.]+
$' ''
# After "--" nothing is an option, not even a help: the start goes on to look for a display.
expect -- --help :: 1 '' '^vanto: Vanto needs a graphical display'
[ $status -eq 0 ] && echo "command-line test: help, version and usage errors as expected"
exit $status
