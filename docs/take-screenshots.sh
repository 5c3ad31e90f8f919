#!/usr/bin/env bash
# Retakes the user's guide's screenshots (docs/guide-*.png) from the real program: a private Xvfb display with openbox, Vanto started in copies of samples/,
# driven with xdotool, captured with ImageMagick and cropped to the main window, which the program
# always places at (100, 100) with an outer size of 640 x 500.
# Usage: docs/take-screenshots.sh [program]   (default: build/app/vanto)
# Needs xvfb, openbox, xdotool and imagemagick (scripts/packages.txt), and the drop test's second X
# client beside the program's build (build/tests/smoke/xdnd_drop, made with the tests), which drops a
# folder as a file manager does. The dialogs' own pictures,
# docs/dialog-*.png (docs/take-dialog-screenshots.sh), and the README's docs/screenshot-playing.png
# (tools/screenshot_playing.sh) are taken by their own scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/docs/screenshot_helpers.sh"
screenshots_begin "${1:-}"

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
xdnd_drop=$(dirname "$program")/../tests/smoke/xdnd_drop
[ -x "$xdnd_drop" ] || { echo "take-screenshots: $xdnd_drop is missing: build with the tests"; exit 1; }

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

drop() {  # drops folder $1 on the middle of the window, then gives the keys back to Vanto
  local main dropper
  main=$(wait_for 'Vanto Version1.0')
  "$xdnd_drop" "$main" "$1" >"$session/drop.log" 2>&1 &
  dropper=$!
  xsession_wait 20 grep -q 'took the drop' "$session/drop.log"
  # Like a file manager it stays open; it has done its part.
  kill "$dropper" 2>/dev/null || true
  wait "$dropper" 2>/dev/null || true
  xdotool windowactivate --sync "$main"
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
