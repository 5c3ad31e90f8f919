#!/usr/bin/env bash
# Retakes the user's guide's screenshots (docs/guide-*.png) from the real program: a private Xvfb display with openbox, Vanto started in copies of samples/,
# driven with xdotool, captured with ImageMagick and cropped to the main window, which the program
# always places at (100, 100) with an outer size of 640 x 500.
# Usage: docs/take-screenshots.sh [program]   (default: build/app/vanto)
# Needs xvfb, openbox, xdotool, imagemagick and a C compiler with Xlib's headers (scripts/packages.txt):
# tools/xdnd_drop.c drops a folder as a file manager does. The dialogs' own pictures,
# docs/dialog-*.png (docs/take-dialog-screenshots.sh), and the README's docs/screenshot-playing.png
# (tools/screenshot_playing.sh) are taken by their own scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/app/vanto}")
out=$root/docs
# A fixed folder, so that the paths in the pictures read well.
work=/tmp/vanto-guide
rm -rf "$work"

source "$root/scripts/xsession.sh"
session=$(mktemp -d)
cleanup() {
  xsession_stop
  rm -rf "$work" "$session"
}
trap cleanup EXIT
xsession_start "$session"
export XDG_CONFIG_HOME=$work/config

# Five sets: the samples; four samples and a text file named like a bitmap; 101 files; the samples as
# PNG frames four times as large on a blue ground whose edges fade out (soft alpha); and a folder of BMP
# and PNG frames.
mkdir -p "$work/walk" "$work/mixed" "$work/many" "$work/soft" "$work/drop"
cp "$root"/samples/*.bmp "$work/walk/"
cp "$root"/samples/frame0[1-4].bmp "$work/mixed/"
echo "not a picture" > "$work/mixed/frame05.bmp"
for i in $(seq -w 1 101); do cp "$root/samples/frame01.bmp" "$work/many/f$i.bmp"; done
for frame in "$root"/samples/*.bmp; do
  convert "$frame" -filter point -resize 400% -fill '#4878d0' -opaque black \( +clone -alpha off -fill black -colorize 100 -fill white \
    -draw "roundrectangle 28,28 163,163 36,36" -blur 0x14 \) -alpha off -compose CopyOpacity -composite \
    "$work/soft/$(basename "$frame" .bmp).png"
done
cp "$root"/samples/frame0[1-6].bmp "$work/drop/"
cp "$work"/soft/frame0[7-9].png "$work"/soft/frame1[0-2].png "$work/drop/"
cc -o "$session/xdnd_drop" "$root/tools/xdnd_drop.c" -lX11

wait_for() {  # a window whose name is $1; prints its id
  xsession_window "$1" 10 || exit 1
}

start() {  # starts Vanto in folder $1
  xsession_launch "$1" "$program"
  xdotool windowactivate --sync "$(wait_for 'Vanto Version1.0')"
  sleep 1
}

origin() {  # the client area's top-left corner of window $1 on the screen, as X and Y
  X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

shot() {  # the main window's frame as docs/$1.png
  sleep "${2:-0.5}"
  import -window root -crop 640x500+100+100 +repage "$out/$1.png"
  echo "took docs/$1.png"
}

menu() {  # pop-up $1 (0 file, 1 functions), item $2 (from 0); the menu bar is the frame's second row
  xdotool mousemove $((122 + 37 * $1)) 128 click 1
  sleep 0.4
  [ -n "${2:-}" ] && xdotool mousemove $((160 + 37 * $1)) $((149 + 22 * $2)) click 1
  return 0
}

open_all() {  # the open command, every file of the folder selected
  menu 0 0
  local dialog
  dialog=$(wait_for 'File Open')
  sleep 0.5
  origin "$dialog"
  xdotool mousemove $((X + 173)) $((Y + 71)) click 1
  xdotool key ctrl+a
  [ "${1:-}" = show ] && shot guide-file-dialog
  xdotool key Return
  sleep 1
}

start "$work/walk"
shot guide-empty
open_all show
shot guide-loaded
xdotool key space
sleep 1.3
xdotool key space
xdotool key Right Right Right
shot guide-stepped
menu 1
shot guide-menu-functions
xdotool key Escape
menu 1 1
dialog=$(wait_for '프레임 편집')
origin "$dialog"
xdotool mousemove $((X + 332)) $((Y + 85)) click 1  # 짝수 선택
shot guide-frame-edit-even
xdotool mousemove $((X + 52)) $((Y + 313)) click 1  # 확인
shot guide-even-frames 1
xsession_end_launched

start "$work/mixed"
open_all
xdotool key Right Right Right Right
shot guide-not-bitmap
xsession_end_launched

start "$work/many"
open_all
wait_for '화일열기' >/dev/null
shot guide-too-many
xsession_end_launched

drop() {  # drops folder $1 on the middle of the drawing area
  local main
  main=$(wait_for 'Vanto Version1.0')
  origin "$main"
  "$session/xdnd_drop" "$main" $((X + 320)) $((Y + 260)) "$1"
  sleep 1
}

start "$work/walk"
drop "$work/soft"
xdotool key space
shot guide-png-playing 1.5
drop "$work/drop"
xdotool key Right Right Right Right Right Right
shot guide-mixed-drop
xsession_end_launched
