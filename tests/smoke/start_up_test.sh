#!/usr/bin/env bash
# Starts the built program on a private Xvfb display under openbox with a name on its command line
# that cannot be opened as a document and could once hang or crash it: a named pipe, a loop of
# symbolic links and a name too long for the system. Each must show the framework's message "Failed to
# open document." as its only window, end with exit code 1 once the message is confirmed, and never
# show the main window. Prints how long each took until the message showed.
# Usage: start_up_test.sh PROGRAM. Needs Xvfb, openbox and xdotool (scripts/packages.txt).
set -euo pipefail

program=$1
source "$(dirname "$0")/smoke_session.sh"
smoke_session_start "start-up test" Xvfb openbox xdotool

mkfifo "$work/frames.fifo"
ln -s "$work/loop-b" "$work/loop-a"
ln -s "$work/loop-a" "$work/loop-b"
long="$work/$(printf 'n%.0s' $(seq 300)).bmp"

main_window_shown() { xdotool search --onlyvisible --name '^Vanto Version1\.0$' >/dev/null; }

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
  smoke_expect_exit 1 20 "$label's message was confirmed"
  echo "start-up test: $label: message after $shown ms, exit code 1"
done
