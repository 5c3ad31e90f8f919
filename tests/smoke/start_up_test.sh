#!/usr/bin/env bash
# Starts the built program on a private Xvfb display with a name on its command line that cannot be
# opened as a document and could once hang or crash it: a named pipe, a loop of symbolic links and a
# name too long for the system. Each must show the framework's message "Failed to open document."
# (the only window), end with exit code 1 once the message is confirmed, and never open the main window.
# Prints how long each took until the message showed. Usage: start_up_test.sh PROGRAM
set -euo pipefail

program=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "start-up test: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  for pid in $app_pid $xvfb_pid; do kill -9 "$pid" 2>/dev/null || true; done
  for pid in $app_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

fail() {
  echo "start-up test: $*"
  [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log"
  exit 1
}

wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

mkfifo "$work/frames.fifo"
ln -s "$work/loop-b" "$work/loop-a"
ln -s "$work/loop-a" "$work/loop-b"
long="$work/$(printf 'n%.0s' $(seq 300)).bmp"

message_shown() { xdotool search --onlyvisible --name '^Vanto$' >/dev/null; }
main_window_shown() { xdotool search --onlyvisible --name '^Vanto Version1\.0$' >/dev/null; }

for name in "$work/frames.fifo" "$work/loop-a" "$long"; do
  label=${name##*/}
  label=${label:0:24}
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$program" "$name" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for 20 message_shown || fail "$label: no message box"
  shown=$(( ($(date +%s%N) - start) / 1000000 ))
  main_window_shown && fail "$label: the main window appeared"
  text=$(xdotool search --onlyvisible --name '^Vanto$' | head -n1)
  xdotool windowactivate --sync "$text" >/dev/null 2>&1 || xdotool windowfocus --sync "$text" >/dev/null 2>&1 || true
  xdotool key Return
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "$label: still running after the message was confirmed"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 1 ] || fail "$label: exit code $status, not 1"
  echo "start-up test: $label: message after $shown ms, exit code 1"
done
