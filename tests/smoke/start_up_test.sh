#!/usr/bin/env bash
# Starts the built program on a private Xvfb display under openbox with a name on its command line
# that cannot be opened as a document and could once hang or crash it: a named pipe, a loop of
# symbolic links and a name too long for the system. Each must show the framework's message "Failed to
# open document." as its only window, end with exit code 1 once the message is confirmed, and never
# show the main window. Prints how long each took until the message showed.
# Usage: start_up_test.sh PROGRAM. Needs Xvfb, openbox and xdotool (scripts/packages.txt).
set -euo pipefail

program=$1
source "$(dirname "$0")/../../scripts/xsession.sh"
xsession_require "start-up test" Xvfb openbox xdotool
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
  xsession_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

fail() {
  echo "start-up test: $*"
  [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log"
  exit 1
}

xsession_start "$work" || fail "no private X display"

mkfifo "$work/frames.fifo"
ln -s "$work/loop-b" "$work/loop-a"
ln -s "$work/loop-a" "$work/loop-b"
long="$work/$(printf 'n%.0s' $(seq 300)).bmp"

main_window_shown() { xdotool search --onlyvisible --name '^Vanto Version1\.0$' >/dev/null; }
running() { kill -0 "$app_pid" 2>/dev/null; }

for name in "$work/frames.fifo" "$work/loop-a" "$long"; do
  label=${name##*/}
  label=${label:0:24}
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$program" "$name" >"$work/app.log" 2>&1 &
  app_pid=$!
  box=$(xsession_window Vanto 20) || fail "$label: no message box"
  shown=$(( ($(date +%s%N) - start) / 1000000 ))
  main_window_shown && fail "$label: the main window appeared"
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  xdotool key Return
  xsession_wait 20 eval '! running' || fail "$label: still running after the message was confirmed"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 1 ] || fail "$label: exit code $status, not 1"
  echo "start-up test: $label: message after $shown ms, exit code 1"
done
