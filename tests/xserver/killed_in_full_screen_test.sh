#!/usr/bin/env bash
# Nothing of the program's shared memory outlives it: the built program switches to full screen on a
# private Xvfb display (1600 x 1200, where the picture goes out at twice its size from the window's
# own pictures) and is killed, again and again, at a random moment of the switch (within 0.1 s of
# the key). The System V segments it made (each names its creator) are counted after every kill, and
# removed again. A first run also checks that the full-screen pictures are in memory of the process's
# own, with no segment made for them, so that the count is not zero only because the pictures went
# elsewhere.
# Usage: killed_in_full_screen_test.sh PROGRAM SAMPLES_FOLDER [KILLS] (20 unless given). Prints the
# figure; fails when any segment is left. Needs Xvfb, openbox and xdotool (scripts/packages.txt).
set -euo pipefail

program=$(realpath "$1")
samples=$(realpath "$2")
kills=${3:-20}
export XSESSION_SCREEN=1600x1200
source "$(dirname "$0")/../smoke/smoke_session.sh"
smoke_session_start "killed in full screen" Xvfb openbox xdotool

# The System V segments that process $1 made and that are still there: their ids, one a line.
segments_of() { awk -v pid="$1" 'NR > 1 && $5 == pid {print $2}' /proc/sysvipc/shm; }
# Removes the segments named by id, one a line, that are still there.
remove_segments() { echo "$1" | xargs -r -n1 ipcrm -m 2>/dev/null || true; }

# Starts the program on the samples, gives its window the focus and switches it to full screen.
start_full_screen() {
  (cd "$samples" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "$program" >"$work/app.log" 2>&1) &
  app_pid=$!
  local window
  window=$(xsession_window 'Vanto Version1\.0') || fail "no window with the caption \"Vanto Version1.0\""
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  xdotool key F11
}

kill_program() {
  kill -KILL "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  killed=$app_pid
  app_pid=""
}

start_full_screen
pictures_out() { grep -q '/memfd:vanto-picture' "/proc/$app_pid/maps" || [ -n "$(segments_of "$app_pid")" ]; }
xsession_wait 20 pictures_out || fail "full screen sends no picture from the window's own pictures"
made=$(segments_of "$app_pid")
kill_program
[ -z "$made" ] || { remove_segments "$made"; fail "full screen made System V segments:" $made; }

left=0
for ((kill = 1; kill <= kills; kill++)); do
  start_full_screen
  sleep "0.0$(printf "%02d" $((RANDOM % 100)))"
  kill_program
  segments=$(segments_of "$killed")
  if [ -n "$segments" ]; then
    left=$((left + $(echo "$segments" | wc -l)))
    remove_segments "$segments"
  fi
done
echo "killed in full screen: $kills kills at random moments of the switch, $left segments left"
[ "$left" -eq 0 ] || fail "$left segments outlived the program"
