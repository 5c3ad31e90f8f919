#!/usr/bin/env bash
# Starts the built program on a private Xvfb display under openbox and checks it as a user sees it:
# the caption and the outer frame (640 x 500 at 100, 100, title bar and borders included), that Space
# changes the bottom line of the picture (and a second Space changes it back), and that the close box
# ends the program with exit code 0. A second run opens the delay dialog from the menu with the mouse,
# types a delay and confirms it, opens a copy of the samples through the file dialog, rewrites the
# first frame on disk and sees its new pixels in the window, then confirms the exit dialog, which
# also ends with exit code 0.
# Usage: smoke_test.sh PROGRAM SAMPLES_FOLDER. Needs Xvfb, openbox, xdotool, xprop, xwininfo and
# ImageMagick (scripts/packages.txt). Everything it starts is stopped again, whatever happens.
set -euo pipefail

program=$1
samples=$2
source "$(dirname "$0")/smoke_session.sh"
# A display of its own, under openbox.
smoke_session_start "smoke test" Xvfb openbox xdotool xprop xwininfo import compare

(cd "$samples" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "$program" >"$work/app.log" 2>&1) &
app_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name '^Vanto Version1\.0$' | head -n1) && [ -n "$window" ]; }
xsession_wait 30 find_window || fail "no window with the caption \"Vanto Version1.0\""

# The outer frame: the window's own rectangle widened by the frame extents that openbox reports.
outer_geometry() {
  local extents x y w h
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<<"$extents"
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
  geometry="$((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
  client="$x $y $w $h"
}
outer_is_expected() { outer_geometry && [ "$geometry" = "100,100 640x500" ]; }
xsession_wait 30 outer_is_expected || fail "outer frame is ${geometry:-unknown}, not 100,100 640x500"
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Vanto Version1.0" ] || fail "caption is \"$caption\""

# The bottom line of the picture: the lowest 40 rows of the window.
read -r cx cy cw ch <<<"$client"
bottom_line() { import -window root -crop "${cw}x40+${cx}+$((cy + ch - 40))" +repage "$work/$1.png"; }
differs() { ! compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>/dev/null; }

xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
sleep 0.5
bottom_line paused
xdotool key space
changed() { bottom_line running && differs paused running; }
xsession_wait 15 changed || fail "Space did not change the bottom line"
xdotool key space
restored() { bottom_line paused-again && ! differs paused paused-again; }
xsession_wait 15 restored || fail "a second Space did not bring the bottom line back"

# The close box: the right-most button of openbox's title bar.
xdotool mousemove $((100 + 640 - top / 2 - 1)) $((100 + top / 2 - 1)) click 1
smoke_expect_exit 0 30 "its close box was clicked"
echo "smoke test: caption, frame 100,100 640x500, Space and the close box all as expected"

# A second run, ended through the exit dialog: the delay dialog opened from the menu with the mouse,
# a value typed and confirmed (the overlay shows it), a copy of the samples opened and one of its
# frames rewritten, then the exit confirmed.
mkdir "$work/frames"
cp "$samples"/frame*.bmp "$work/frames/"
(cd "$work/frames" && XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb exec "$program" >"$work/app.log" 2>&1) &
app_pid=$!
xsession_wait 30 find_window || fail "no window with the caption \"Vanto Version1.0\" the second time"
xsession_wait 30 outer_is_expected || fail "outer frame is ${geometry:-unknown} the second time"
read -r cx cy cw ch <<<"$client"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
sleep 0.5

# The picture starts where the menu bar ends: the first black row at the window's right edge.
view_top=$(import -window root -crop "1x80+$((cx + cw - 3))+${cy}" +repage txt:- |
  awk -F'[,:]' '/#000000/ {print $2; exit}')
[ -n "$view_top" ] || fail "found no picture below the menu bar"
view_height=$((ch - view_top))
# The value of "Frame Delay": drawn at (110, 120) of the 640 x 480 picture, 16 pixels high.
delay_value() {
  import -window root -crop "$((60 * cw / 640))x$((16 * view_height / 480))+$((cx + 110 * cw / 640))+$((cy + view_top + 120 * view_height / 480))" \
    +repage "$work/$1.png"
}
delay_value delay-30

# A menu item with the mouse: pop-up $1 (0 file, 1 functions) and item $2, from the menu bar's layout.
menu_item() {
  xdotool mousemove $((cx + 22 + 37 * $1)) $((cy + view_top / 2)) click 1
  sleep 0.5
  xdotool mousemove $((cx + 60 + 37 * $1)) $((cy + view_top + 10 + 22 * $2)) click 1
}
# A point of a dialog given in its dialog units: window $1 of size $2 x $3 units, point ($4, $5).
click_in_dialog() {
  local x y w h
  x=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$1" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$1" | sed -n 's/.*Height: *//p')
  xdotool mousemove $((x + $4 * w / $2)) $((y + $5 * h / $3)) click 1
}
find_dialog() { dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -n1) && [ -n "$dialog" ]; }

menu_item 1 0
xsession_wait 15 find_dialog '지연시간' || fail "the delay dialog did not open from the menu"
sleep 0.5
xdotool type --delay 50 500  # replaces the selected 30
click_in_dialog "$dialog" 107 77 25 63  # the middle of "확인"
dialog_closed() { ! find_dialog '지연시간'; }
xsession_wait 15 dialog_closed || fail "the delay dialog did not close with 확인"
delay_changed() { delay_value delay-500 && differs delay-30 delay-500; }
xsession_wait 15 delay_changed || fail "the frame delay shown did not change after 500 was confirmed"

# The samples through the file dialog, all names typed; the first frame shows, paused.
menu_item 0 0
xsession_wait 15 find_dialog 'File Open' || fail "the file dialog did not open from the menu"
sleep 0.5
names=""
for frame in "$work"/frames/frame*.bmp; do names="$names \"$(basename "$frame")\""; done
xdotool type --delay 10 "${names# }"
xdotool key Return
file_dialog_closed() { ! find_dialog 'File Open'; }
xsession_wait 15 file_dialog_closed || fail "the file dialog did not close with the typed names"
# The middle of the picture, where the current frame is centred.
centre_colour() {
  local x=$((cx + 320 * cw / 640)) y=$((cy + view_top + 240 * view_height / 480))
  import -window root -crop "1x1+$x+$y" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1
}
frame_shown() { [ -n "$(centre_colour)" ] && [ "$(centre_colour)" != "#000000" ]; }
xsession_wait 15 frame_shown || fail "no frame in the middle of the picture after the samples were opened"
# The first frame rewritten in place: 48 x 48, 24 bits, every pixel (248, 0, 248).
rewrite_first_frame() {
  {
    printf 'BM\x36\x1b\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\x30\x00\x00\x00\x30\x00\x00\x00\x01\x00\x18\x00'
    printf '\x00\x00\x00\x00\x00\x1b\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00'
    for _ in $(seq 2304); do printf '\xf8\x00\xf8'; done
  } >"$work/frames/frame01.bmp"
}
[ "$(centre_colour)" != "#F800F8" ] || fail "the first frame already shows the colour it is about to get"
rewrite_first_frame
reloaded() { [ "$(centre_colour)" = "#F800F8" ]; }
xsession_wait 15 reloaded || fail "the rewritten first frame did not show (the middle is $(centre_colour))"

menu_item 0 1
xsession_wait 15 find_dialog '종료' || fail "the exit dialog did not open from the menu"
sleep 0.5
click_in_dialog "$dialog" 131 42 35 27  # the middle of "종료"
smoke_expect_exit 0 30 "the exit was confirmed"
echo "smoke test: the delay dialog, the file dialog, a frame rewritten on disk and shown, the exit dialog: as expected"
