#!/usr/bin/env bash
# A drop from another application, as a user makes it: the built program runs on a private Xvfb
# display under openbox, a second X client (xdnd_drop) takes the focus and drops a folder of frames on
# the program's window with the drag-and-drop protocol, and the dropped set must then be on screen,
# although the drag left the other application active. Then a folder of 150 frames is dropped: the
# drop must be answered while the program's message about it is still open, not only once it closes,
# so that the other application's drag is not left hanging.
# Usage: drop_test.sh PROGRAM XDND_DROP. Needs Xvfb, openbox, xdotool, xwininfo and ImageMagick
# (scripts/packages.txt).
set -euo pipefail

program=$1
xdnd_drop=$2
source "$(dirname "$0")/smoke_session.sh"
smoke_session_start "drop test" Xvfb openbox xdotool xwininfo import
drop_pid=""
trap '[ -z "$drop_pid" ] || kill "$drop_pid" 2>/dev/null || true; smoke_session_cleanup' EXIT

# Three 48 x 48 frames, 24 bits, every pixel (0, 248, 248).
mkdir "$work/set"
for name in a b c; do
  {
    printf 'BM\x36\x1b\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\x30\x00\x00\x00\x30\x00\x00\x00\x01\x00\x18\x00'
    printf '\x00\x00\x00\x00\x00\x1b\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00'
    for _ in $(seq 2304); do printf '\xf8\xf8\x00'; done
  } >"$work/set/$name.bmp"
done

(cd "$work" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "$program" >"$work/app.log" 2>&1) &
app_pid=$!
window=$(xsession_window 'Vanto Version1\.0') || fail "no window with the caption \"Vanto Version1.0\""
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
sleep 0.5

# The middle of the picture, where the first frame is centred.
centre_colour() {
  local x y w h
  read -r x y w h < <(xsession_geometry "$window")
  import -window root -crop "1x1+$((x + w / 2))+$((y + h / 2 + 10))" +repage -depth 8 txt:- |
    grep -o '#[0-9A-F]\{6\}' | head -n1
}
[ "$(centre_colour)" != "#00F8F8" ] || fail "the frames' colour shows before the drop"

# The other client stays open after the drop, as a file manager does, keeping the focus unless the
# program is granted it.
"$xdnd_drop" "$window" "$work/set" >"$work/drop.log" 2>&1 &
drop_pid=$!
answered() { grep -q "the target" "$1"; }
xsession_wait 20 answered "$work/drop.log" || fail "no answer to the drop: $(cat "$work/drop.log")"
grep -q "the target took the drop" "$work/drop.log" || fail "the drop was not taken: $(cat "$work/drop.log")"
shown() { [ "$(centre_colour)" = "#00F8F8" ]; }
xsession_wait 15 shown || fail "the dropped set is not on screen (the middle is $(centre_colour))"
echo "drop test: a folder dropped from another application is on screen"

# More than the table holds: refused with a message box, which nobody closes here.
kill "$drop_pid" 2>/dev/null || true
wait "$drop_pid" 2>/dev/null || true
mkdir "$work/many"
for i in $(seq 1000 1149); do cp "$work/set/a.bmp" "$work/many/f$i.bmp"; done
"$xdnd_drop" "$window" "$work/many" >"$work/many-drop.log" 2>&1 &
drop_pid=$!
xsession_wait 20 answered "$work/many-drop.log" || fail "no answer to the drop of 150 files: $(cat "$work/many-drop.log")"
grep -q "the target took the drop" "$work/many-drop.log" ||
  fail "the drop of 150 files was not answered while its message was open: $(cat "$work/many-drop.log")"
xsession_window '화일열기' 20 >/dev/null || fail "no message about the 150 files"
echo "drop test: a drop of 150 files is answered, and its message shows"
